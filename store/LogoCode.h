#pragma once
// The logo access code: the settings table keeps only its salted hash
// (PBKDF2-SHA256), one text "pbkdf2$iterations$salt$hash" with the salt and
// hash as hex, under the item "LogoAccessCode". The program holds no code of
// its own: without a stored hash the logo cannot be unlocked.
#include "protocol/LocalQuery.h"
#include <QString>

namespace LogoCode {

inline const QString Item = QStringLiteral("LogoAccessCode");
constexpr int DefaultIterations = 60000;
constexpr int MinLength = 8;

// A new hash text of `code` with a random salt.
QString Hash(const QString& code, int iterations = DefaultIterations);
// Whether `entry` is the code of the hash text; false for a malformed text.
bool Matches(const QString& hashText, const QString& entry);

// The stored hash text; empty when none is stored. Throws TDataError.
QString Read(TLocalQuery& q);
// Stores the hash of `code`. Throws TDataError.
void Store(TLocalQuery& q, const QString& code, int iterations = DefaultIterations);

}  // namespace LogoCode
