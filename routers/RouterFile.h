#pragma once
// RouterFile.txt: the site routers whose web page the router window shows,
// one per line: a flag character ("1" for the current host, "0" otherwise),
// the name, "#@*&", the host, "#@*%", the description. Widgets-free, so the
// fuzz target reads it the way the windows do.
#include "channels/CodePage.h"

#include <QList>
#include <QString>
#include <optional>

// One line of the file.
struct TRouterLine {
    bool Current = false;
    QString Name;
    QString Host;
    QString Describe;
    // The line as read when it lacked a separator (a file written by some
    // other tool): written back as it was unless the flag changes.
    std::optional<QString> Foreign;

    // Name + " √" for the current host: the list's text of the line.
    QString ListText() const;
    // "Name:" + name + "   Host:" + host + "   Describe:" + description.
    QString InfoText() const;
    // The line as written to the file.
    QString FileText() const;
};

inline constexpr char16_t RouterNameEnd[] = u"#@*&";
inline constexpr char16_t RouterHostEnd[] = u"#@*%";

// Lines of the decoded file text; "\r\n" and "\n" both end a line, empty lines
// carry no router and are dropped.
QList<TRouterLine> ParseRouterText(const QString& text);
// The file text: every line ended by "\r\n", as the Windows client writes it.
QString RouterText(const QList<TRouterLine>& lines);

// Empty when the three fields can be stored; else the refusal shown to the
// user (a separator, a line break or a blank at either end would change what
// the file says when it is read back).
QString RouterFieldsError(const QString& name, const QString& host, const QString& describe);
// The line (from 1) of the first character no router list holds (a control
// character other than a tab, a byte the code page did not decode), or 0
// when the text is a router list.
int RouterTextFaultLine(const QString& text);
// The first line flagged "1", or -1.
int CurrentRouter(const QList<TRouterLine>& lines);

// The file at one path, in the code page of the setting "CodePage".
class TRouterFile {
public:
    TRouterFile(const QString& path, const TCodePage& codePage) : m_path(path), m_codePage(codePage) {}
    const QString& Path() const { return m_path; }

    // A missing or unreadable file reads as no routers. A file that is not
    // a router list (binary data, another encoding) reads as none too, and
    // `error` says which file could not be read.
    QList<TRouterLine> Read(QString* error = nullptr) const;
    // Writes through a temporary file that replaces the old one only once it
    // is complete, so a crash never leaves half a file. Empty on success,
    // else what went wrong (a character the code page cannot carry, a disk
    // error, an existing file that could not be read or is no router list).
    QString Write(const QList<TRouterLine>& lines) const;

private:
    QString m_path;
    TCodePage m_codePage;
};

// RouterFile.txt in the program's folder, in the code page its
// ClientConfig.ini names. An unknown code page reads as Windows-1252 and,
// when `codePageError` is given, puts the refusal there.
TRouterFile ProgramRouterFile(const QString& programDir, QString* codePageError = nullptr);
