#pragma once
// The field tool's commands, apart from main() so tests can run them in
// process. Each command maps one input item to one output line.
#include <QString>
#include <QStringList>
#include <functional>

struct TFmToolOptions {
    QString Db = QStringLiteral("LocalData.mdb");
    QString EquipmentType = QStringLiteral("01");
    QString Site;
    QString Equip;
    int Serial = 1;
};

struct TFmToolResult {
    QStringList Out;  // lines for stdout
    QStringList Err;  // lines for stderr
    int Status = 0;   // 0 ok, 2 bad input
};

// args: the command and its arguments (program name excluded). readLine
// gives standard input lines for "-" and returns false at the end.
TFmToolResult RunFmTool(const QStringList& args, const std::function<bool(QString&)>& readLine);
