/*
 * Makes salted password texts and checks passwords against them. Make draws a salt, derives a key
 * and joins method, count and key with $ signs; Matches splits that text and derives again with
 * the stored count and salt, so both must go through derive. Salts and recovery passwords draw on
 * the system generator.
 */
#include "peers/server/PasswordHash.h"
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

constexpr char Method[] = "pbkdf2-sha256";
constexpr int KeyBytes = 32;
constexpr int SaltBytes = 16;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              KeyBytes);
}

// Compares in time independent of where the texts differ.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Differences are gathered in diff with no early exit.
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

namespace PasswordHash {

TPasswordHash Make(const QString& password, int iterations)
{
    // Matches refuses a count below 1, so such a count must not get into the stored text.
    if (iterations < 1) iterations = 1;
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    for (auto& c : salt) c = char(QRandomGenerator::system()->bounded(256));
    TPasswordHash h;
    h.Salt = QString::fromLatin1(salt.toHex());
    h.Hash = QStringLiteral("%1$%2$%3")
                 .arg(QLatin1String(Method))
                 .arg(iterations)
                 .arg(QString::fromLatin1(derive(password, salt, iterations).toHex()));
    return h;
}

bool Matches(const QString& password, const TPasswordHash& stored)
{
    const QStringList parts = stored.Hash.split(QLatin1Char('$'));
    // A text of another shape or method matches no password.
    if (parts.size() != 3 || parts[0] != QLatin1String(Method)) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1) return false;
    const QByteArray key = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray salt = QByteArray::fromHex(stored.Salt.toLatin1());
    return sameBytes(derive(password, salt, iterations), key);
}

QString RandomPassword(int length)
{
    // Leaves out l, o, I, O, 0 and 1, which are easily confused when read. The closing NUL counts
    // in sizeof, hence the minus 1 below.
    static const char Alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString s;
    for (int i = 0; i < length; ++i)
        s += QLatin1Char(Alphabet[QRandomGenerator::system()->bounded(int(sizeof(Alphabet) - 1))]);
    return s;
}

}  // namespace PasswordHash
