#pragma once
// Folder cli/: fmtool, on protocol/, store/ and pages/ data only (no widgets).
//
// The field tool's commands, apart from main() so tests can run them in
// process. Each item of input gets its answer; read from standard input,
// each line gets exactly one output line.
#include <QString>
#include <QStringList>
#include <functional>

struct TFmToolOptions {
    QString Db;  // --db; null: the client's dictionary (ClientDatabase)
    QString EquipmentType = QStringLiteral("01");
    QString Site;
    QString Equip;
    int Serial = 1;
    bool SortByCode = false;  // resolve --sort code
    QString CodePage;         // import-mdb --codepage; null: the client's setting
    QString Since;            // trend --since; null: from the first row
};

struct TFmToolResult {
    QStringList Out;  // lines for stdout
    QStringList Err;  // lines for stderr
    int Status = 0;   // 0 ok, 2 bad input
};

// Where the answers of standard input lines go as soon as each line is
// answered; lines not handed out stay in the result.
struct TFmToolStreams {
    std::function<void(const QString&)> Out;
    std::function<void(const QString&)> Err;
    // Asks the person at the terminal; unset when standard input is not one,
    // so a script piping a code sees no prompts.
    std::function<void(const QString&)> Prompt;
};

// args: the command and its arguments (program name excluded). readLine
// gives standard input lines for "-" and returns false at the end.
TFmToolResult RunFmTool(const QStringList& args, const std::function<bool(QString&)>& readLine,
                        const TFmToolStreams& streams = {});
