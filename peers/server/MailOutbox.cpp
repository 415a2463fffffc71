/*
 * Each call opens the outbox, appends one mail and closes it again, so no file stays open between
 * mails.
 */
#include "peers/server/MailOutbox.h"
#include <QFile>
#include "peers/server/ServerDatabase.h"

bool TMailOutbox::Deliver(const QString& to, const QString& subject, const QString& body) const
{
    QFile f(m_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return false;
    const QString mail =
        QStringLiteral("Date: %1\nTo: %2\nSubject: %3\n\n%4\n.\n").arg(TServerDatabase::Now(), to, subject, body);
    const QByteArray bytes = mail.toUtf8();
    // The flush makes a failed buffered write show here.
    return f.write(bytes) == bytes.size() && f.flush();
}
