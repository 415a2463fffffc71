#pragma once
// A booster's settings as a text file: what a page showed of one booster,
// saved so another booster of the same model can be set alike, or so the
// state before an installer's visit is on record. Plain Qt Core, so fmtool
// checks and compares the files too. The format is described in the README
// ("Settings files"); Write and Parse are its only writer and reader.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct TSettingsRow {
    QString Code;         // four uppercase hex digits
    bool Settable = false;  // "set": the page can set it; "read": kept for the record
    QString Name;
    QString Text;         // the display text, as the page showed it
    QString ValueHex;     // the value bytes the booster reported, hex; may be empty
    int Line = 0;         // where Parse found it
};

struct TSettingsFile {
    QString EquipmentType;  // two hex digits
    QString Model;
    QString BoosterName;
    QString IdCode;
    QString ClientVersion;
    QDateTime Saved;  // UTC
    QList<TSettingsRow> Rows;
    int TypeLine = 0;  // the line of EquipmentType, for messages about it
};

// The version this build writes into the files it saves.
QString SettingsClientVersion();

// The whole file, UTF-8, lines ending in "\n".
QByteArray WriteSettingsFile(const TSettingsFile& file);

// Reads a file. On failure returns false and `error` names the line
// ("line 7: ..."); nothing of `file` is to be used then. A UTF-16 file
// (with or without its byte-order mark) is refused naming the encoding.
bool ParseSettingsFile(const QByteArray& bytes, TSettingsFile& file, QString& error);

// The row of a code, or nullptr.
const TSettingsRow* FindSettingsRow(const TSettingsFile& file, const QString& code);

// The value bytes Apply sends for a row: its shown value through the
// dictionary's conversion for the code (Public().Dict), as a set of the
// page encodes what is typed. Empty when the code is not in the dictionary,
// its type has no encoding, or the text does not convert.
QString SettingsSentBytes(const TSettingsRow& row);

// Whether a row's shown value and its value bytes say the same value: the
// bytes read as the text, or the text converts to the bytes. True when the
// row has no bytes or the dictionary cannot judge them. A row that fails
// was edited by hand on one field only; Apply sends the shown value.
bool SettingsTextMatchesBytes(const TSettingsRow& row);

// Each row whose shown value and value bytes disagree, one message naming
// its line, what the bytes read as and what Apply sends.
QStringList SettingsDisagreements(const TSettingsFile& file);

// One code of two sets of settings side by side.
struct TSettingsDiffRow {
    QString Code;
    QString Name;
    bool Settable = false;
    bool Differs = false;
    bool Flagged = false;  // a side's shown value and value bytes disagree
    const TSettingsRow* Left = nullptr;   // nullptr: the code is not on that side
    const TSettingsRow* Right = nullptr;
};

// Whether two rows of one code hold the same value as Apply would send it:
// the bytes their shown values convert to when both convert; else (a code
// the dictionary cannot convert) the reported bytes when both sides have
// them, else the shown values.
bool SameSettingValue(const TSettingsRow& a, const TSettingsRow& b);

// The codes of both sides, the differing ones first; in each group the
// order of `left`, then the codes only `right` has. The rows point into
// the two files, which must outlive the result.
QList<TSettingsDiffRow> DiffSettings(const TSettingsFile& left, const TSettingsFile& right);

// What stands in the way of applying the file to a booster of its type,
// with the dictionary loaded (Public().Dict): a type without a page, codes
// not on its page or not in the dictionary, a "set" row the page cannot
// set, a text that does not convert or is outside the code's range rule.
// One message per fault, each naming its line; empty when the file can be
// applied. A shown value that disagrees with its bytes is not among them
// (SettingsDisagreements).
QStringList CheckSettingsFile(const TSettingsFile& file);

// Texts of a row's fields as the file writes them: a backslash as "\\",
// a control character as "\xNN", so no field breaks its line.
QString EscapeSettingsField(const QString& text);
