#pragma once
// Salted password hashes: PBKDF2-HMAC-SHA256 with a random salt per user.
// The stored text names the method and the iteration count, so the count can
// change without invalidating older hashes.
#include <QString>

struct TPasswordHash {
    QString Hash;  // "pbkdf2-sha256$" + iterations + "$" + hex key
    QString Salt;  // hex
};

namespace PasswordHash {

inline constexpr int DefaultIterations = 20000;

TPasswordHash Make(const QString& password, int iterations = DefaultIterations);
bool Matches(const QString& password, const TPasswordHash& stored);
// A random password of letters and digits (for recovery mails).
QString RandomPassword(int length = 10);

}  // namespace PasswordHash
