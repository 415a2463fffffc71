/*
 * Turns a logo code into a salted PBKDF2 text and checks entries against such a text. Hash and
 * Matches share derive, so an entry matches when the salt and iteration count taken from the text
 * reproduce its stored bytes. Read and Store move the text through one settings row.
 */
#include "store/LogoCode.h"
#include "store/SettingsRow.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace LogoCode {

namespace {

constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;
// Far beyond what any stored text should ask, so a damaged one cannot hang
// the unlock.
constexpr int MaxIterations = 10'000'000;

QByteArray derive(const QString& code, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt, iterations,
                                              HashBytes);
}

}  // namespace

QString Hash(const QString& code, int iterations)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    // The range is counted in 32-bit words: 16 / 4 = 4 of them fill the salt. SaltBytes must stay
    // a multiple of 4, or its last bytes would remain uninitialised.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), SaltBytes / 4);
    return QStringLiteral("pbkdf2$%1$%2$%3")
            .arg(iterations)
            .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(derive(code, salt, iterations).toHex()));
}

bool Matches(const QString& hashText, const QString& entry)
{
    const QStringList parts = hashText.trimmed().split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2")) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > MaxIterations) return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray want = QByteArray::fromHex(parts[3].toLatin1());
    // fromHex skips characters that are not hex digits, so the decoded length is checked here; the
    // loop below indexes HashBytes bytes of both arrays.
    if (salt.isEmpty() || want.size() != HashBytes) return false;
    const QByteArray got = derive(entry, salt, iterations);
    // Every byte compared, so the time says nothing about where they differ.
    unsigned char diff = 0;
    for (int i = 0; i < HashBytes; ++i) diff |= static_cast<unsigned char>(got[i] ^ want[i]);
    return diff == 0;
}

QString Read(TLocalQuery& q)
{
    return ReadSettingsRow(q, Item).value_or(QString()).trimmed();
}

void Store(TLocalQuery& q, const QString& code, int iterations)
{
    WriteSettingsRow(q, Item, Hash(code, iterations));
}

}  // namespace LogoCode
