#pragma once
// The sub-commands of fmtool, one function each, and what they share; the
// command line and the items from standard input are FmTool.cpp's.
#include "cli/FmTool.h"
#include "store/NetD.h"
#include "protocol/OrbelError.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace FmTool {

class TBadInput : public TAppError {
public:
    using TAppError::TAppError;
};

// An answer cut short: the lines that could be given, and why the rest
// could not.
class TPartialAnswer : public TAppError {
public:
    TPartialAnswer(QStringList lines, QString why) : TAppError(std::move(why)), Lines(std::move(lines)) {}
    QStringList Lines;
};

// Loads the dictionary once; commands that need names call it.
class TDictionary {
public:
    explicit TDictionary(QString path) : m_path(std::move(path)) {}
    void Require();
    // The analyzer names flags when a dictionary is there and works without.
    void Optional();

private:
    QString m_path;
    std::unique_ptr<TdmNet> m_db;
    bool m_loaded = false;
};

// What one run of a command works with.
struct TRun {
    TFmToolOptions Opt;
    bool DbGiven = false;  // --db was given; else Opt.Db is the client's dictionary
    QString HistoryPath;   // trend's History.db
    TDictionary Dict;
    const std::function<bool(QString&)>& ReadLine;
    const TFmToolStreams& Streams;
};

// The "CodePage" setting of the client's ClientConfig.ini, found as the client finds it.
QString ClientCodePage();
// The dictionary the client uses where fmtool is run (see FmToolCommands.cpp).
QString ClientDatabase(bool prepare);

// One item's answer lines; a refusal throws TBadInput or TPartialAnswer.
QStringList Crc(TRun& run, const QStringList& a);
QStringList Escape(TRun& run, const QStringList& a);
QStringList Unescape(TRun& run, const QStringList& a);
QStringList Build(TRun& run, const QStringList& a);
QStringList Analyze(TRun& run, const QStringList& a);
QStringList Resolve(TRun& run, const QStringList& a);
QStringList Decode(TRun& run, const QStringList& a);
QStringList Encode(TRun& run, const QStringList& a);
QStringList Pages(TRun& run, const QStringList& a);
QStringList Trend(TRun& run, const QStringList& a);
QStringList ImportMdb(TRun& run, const QStringList& a);
QStringList LogoCodeCommand(TRun& run, const QStringList& a);
// "settings diff A B" and "settings check FILE": their own exit statuses.
TFmToolResult Settings(TRun& run, const QStringList& positional);

}  // namespace FmTool
