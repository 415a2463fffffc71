#include "channels/ServerText.h"

#include <QCoreApplication>

namespace ServerText {

QStringList Separators()
{
    // "*" first: its refusal is the one the windows have always shown.
    return {MessageEnd, FieldSep, RecordSep, RecoverySep};
}

QString FieldName(const QString& name)
{
    const QByteArray key = name.toUtf8();
    return QCoreApplication::translate("ServerText", key.constData());
}

QString Refusal(const QString& fieldName, const QString& text)
{
    for (const QString& separator : Separators()) {
        if (!text.contains(separator)) continue;
        if (separator == MessageEnd)
            return QCoreApplication::translate("ServerText", "%1 cannot contain '*' char.").arg(FieldName(fieldName));
        return QCoreApplication::translate("ServerText", "%1 cannot contain '%2'.").arg(FieldName(fieldName), separator);
    }
    return QString();
}

QString Quoted(const QString& text)
{
    QString t = text;
    // Doubling comes before the outer quotes are added, or those would be doubled too: O'Neil
    // becomes 'O''Neil'.
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

}  // namespace ServerText
