#pragma once
// The texts a client puts into server messages. The server splits a message
// at its separators before it reads any field, so a field that holds one
// becomes two fields (or, in a "05" message, two statements); quoting cannot
// help there. The composer (ServerMessages.h) checks every field here and
// composes nothing when one is refused.
#include <QLatin1String>
#include <QString>
#include <QStringList>

namespace ServerText {

// The separators of server messages: "*" opens and ends a message, ";@"
// parts fields and statements, "##@@" records, "%@%" the password-recovery
// fields.
inline constexpr QLatin1String MessageEnd{"*"};
inline constexpr QLatin1String FieldSep{";@"};
inline constexpr QLatin1String RecordSep{"##@@"};
inline constexpr QLatin1String RecoverySep{"%@%"};

// The four, "*" first.
QStringList Separators();

// A field's name as a refusal shows it: the name is the key callers and
// request records use, its translation (context "ServerText") the text.
QString FieldName(const QString& name);

// Empty when `text` may travel as a field; otherwise the refusal naming the
// field, e.g. "Folder name cannot contain ';@'." ("*" keeps the windows'
// "... cannot contain '*' char.").
QString Refusal(const QString& fieldName, const QString& text);

// A text value in a database statement of a "05" or "06" message: a quoted
// literal with each single quote doubled.
QString Quoted(const QString& text);

}  // namespace ServerText
