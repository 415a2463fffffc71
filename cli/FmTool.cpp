#include "FmTool.h"
#include "FrameAnalysis.h"
#include "FrameCodec.h"
#include "HexText.h"
#include "LegacyImport.h"
#include "ClientConfig.h"
#include "ClientPaths.h"
#include "LogoCode.h"
#include "NetD.h"
#include "OrbelError.h"
#include "PageDef.h"
#include "Printable.h"
#include "ParamDictionary.h"
#include "SettingsFile.h"
#include "PublicU.h"
#include "HistorySchema.h"
#include "TrendQuery.h"
#include "ValueFormat.h"
#include <QFile>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <limits>
#include <QFileInfo>
#include <QHash>
#include <memory>

namespace {

const char* const Usage =
    "usage: fmtool COMMAND ARGS [--db FILE] [--type TT]\n"
    "  crc HEX                 CRC-16 of the bytes (\"\" gives 0000)\n"
    "  escape HEX | unescape HEX\n"
    "  build FLAG BODY --site HEX --equip HH [--serial N]\n"
    "  analyze FRAME           the frame analyzer's tree, one node per line\n"
    "  resolve DATAUNIT [--sort code]  code, name, display, alert level, error hint\n"
    "                          per object; --sort code orders by the code's last 3 digits\n"
    "  decode CODE VALUEHEX    display text and alert level\n"
    "  encode CODE TEXT        value hex text for a set\n"
    "  pages TT                the control tree of the page of equipment type TT (hex)\n"
    "  settings diff A B       the settings of two files side by side, differing codes first\n"
    "  settings check FILE     every code known for the file's type, every value in its range\n"
    "  trend CODE --site NAME [--since \"yyyy-MM-dd HH:mm:ss\"] --db History.db\n"
    "                          the recorded values of CODE of booster NAME, one line per\n"
    "                          request: its time, a tab, the value (empty: not returned;\n"
    "                          a state or enumeration as its number); the dictionary is\n"
    "                          the LocalData.mdb beside History.db, else the client's\n"
    "  import-mdb OLD.mdb [--codepage NAME]  converts the older client's Access\n"
    "                          dictionary into --db, table by table; its texts are read in\n"
    "                          NAME (default: the client's \"CodePage\" setting)\n"
    "  logo-code               asks for the login logo's access code twice (from\n"
    "                          standard input) and stores its salted hash in --db\n"
    "Bad input: a message on stderr, exit status 2. resolve also fails when its walk\n"
    "stops before the end of the data unit (stderr names the byte); what it resolved\n"
    "up to there is still printed.\n"
    "An argument '-' reads one item per line from standard input and answers each\n"
    "line with exactly one line, in order: the lines of a longer answer (analyze,\n"
    "resolve, pages) are joined by \" | \", a '|' inside them written \\|; a refused\n"
    "line gives an empty line, its message on stderr names the input line, and the\n"
    "exit status is 2 at the end. In every answer a backslash is written \\\\ and a\n"
    "control character \\xNN, so no value breaks a line or a tab-separated field.";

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

// One input line's answer as one output line.
QString joinedAnswer(const QStringList& lines)
{
    QStringList parts;
    for (QString l : lines) parts << l.replace(QLatin1Char('|'), QLatin1String("\\|"));
    return parts.join(QLatin1String(" | "));
}

QString requireHex(const QString& text, const char* what)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) throw TBadInput(QStringLiteral("%1 is empty").arg(QLatin1String(what)));
    if (!HexText::IsHex(t)) throw TBadInput(QStringLiteral("%1 is not hex text: %2").arg(QLatin1String(what), t));
    if (t.size() % 2) throw TBadInput(QStringLiteral("%1 has an odd number of digits: %2").arg(QLatin1String(what), t));
    return t.toUpper();
}

QString requireCode(const QString& text)
{
    const QString code = requireHex(text, "CODE");
    if (code.size() != 4) throw TBadInput(QStringLiteral("CODE must be 4 hex digits: %1").arg(code));
    if (!Public().Dict.lstParamProperty.contains(code))
        throw TBadInput(QStringLiteral("unknown code %1").arg(code));
    return code;
}

// Loads the dictionary once; commands that need names call it.
class TDictionary {
public:
    explicit TDictionary(QString path) : m_path(std::move(path)) {}
    void Require()
    {
        if (m_loaded) return;
        if (!QFileInfo::exists(m_path)) throw TBadInput(QStringLiteral("no dictionary at %1").arg(m_path));
        QString failure;
        m_db = std::make_unique<TdmNet>(m_path, [&](const QString& e) { failure = e; });
        if (!failure.isEmpty()) throw TBadInput(QStringLiteral("cannot read the dictionary: %1").arg(failure));  // names the file
        try {
            Public().Dict.Load(m_db->qryLocal());
        } catch (const TAppError& e) {
            throw TBadInput(QStringLiteral("cannot load the dictionary: %1").arg(e.Message()));  // names the file
        }
        m_loaded = true;
    }
    // The analyzer names flags when a dictionary is there and works without.
    void Optional()
    {
        if (QFileInfo::exists(m_path)) Require();
    }

private:
    QString m_path;
    std::unique_ptr<TdmNet> m_db;
    bool m_loaded = false;
};

void printTree(const QList<TAnalysisNode>& nodes, int depth, QStringList& out)
{
    for (const TAnalysisNode& n : nodes) {
        out << QString(2 * depth, QLatin1Char(' ')) + Printable(n.Text);
        printTree(n.Children, depth + 1, out);
    }
}

// The "CodePage" setting of the client's ClientConfig.ini, found as the client finds it.
QString ClientCodePage()
{
    TIniFile ini(QDir(ResolveClientPaths(CurrentClientPathsInput()).ConfigDir).filePath(QStringLiteral("ClientConfig.ini")));
    return TClientConfig(ini).CodePage();
}

// The dictionary the client uses where fmtool is run: LocalData.mdb of the
// working directory in a portable run; for an installed one the user's copy
// (made from the bundled one first when `prepare`, so an import has a
// target), or the bundled one while there is no copy yet.
QString ClientDatabase(bool prepare)
{
    const TClientPaths paths = ResolveClientPaths(CurrentClientPathsInput());
    if (!paths.Installed) return QStringLiteral("LocalData.mdb");
    if (prepare) {
        const QString failed = PrepareClientPaths(paths);
        if (!failed.isEmpty()) throw TBadInput(failed);
    }
    if (QFileInfo::exists(paths.DatabasePath) || paths.BundledDatabase.isEmpty()) return paths.DatabasePath;
    return paths.BundledDatabase;
}

// Whether any group table of the history file holds a request of the site.
bool SiteRecorded(const QString& path, const QString& site)
{
    bool found = false;
    History::WithReadOnly(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        for (const QString& table : History::GroupTables()) {
            // A table another tool left out holds no rows of it either.
            if (!q.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE SiteName = ? LIMIT 1").arg(table))) continue;
            q.addBindValue(site);
            if (q.exec() && q.next()) {
                found = true;
                return;
            }
        }
    });
    return found;
}

// The points of a trend as "time<TAB>value" lines, read from the history file
// without writing to it.
QStringList TrendLines(const QString& path, const History::TTrendRequest& request)
{
    if (!QFileInfo::exists(path)) throw TBadInput(QStringLiteral("no history at %1").arg(path));
    QStringList lines;
    QString queryError;
    const QString openError = History::WithReadOnly(path, [&](QSqlDatabase& db) {
        const History::TTrendSeries s = History::QueryTrend(db, request);
        if (!s.Error.isEmpty()) queryError = QStringLiteral("%1: %2").arg(path, s.Error);
        const QString fmt = QString::fromLatin1(History::TimeFormat);
        for (const History::TTrendPoint& p : s.Points)
            lines << p.Time.toString(fmt) + QLatin1Char('\t') + (p.Gap ? QString() : QString::number(p.Value, 'g', 15));
    });
    if (!openError.isEmpty()) throw TBadInput(openError);
    if (!queryError.isEmpty()) throw TBadInput(queryError);
    // Nothing at all for a name the client never recorded is a mistyped
    // name, not a quiet booster.
    if (lines.isEmpty() && !SiteRecorded(path, request.Site))
        throw TBadInput(QStringLiteral("no booster named '%1' was recorded in %2").arg(request.Site, path));
    return lines;
}

struct TCommand {
    int Arity;  // positional arguments per item
    std::function<QStringList(const QStringList&)> Run;
};

}  // namespace

namespace {

TSettingsFile readSettings(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw TBadInput(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    TSettingsFile file;
    QString error;
    if (!ParseSettingsFile(f.readAll(), file, error)) throw TBadInput(path + QStringLiteral(": ") + error);
    return file;
}

// "diff A B": one line per code, differing codes first: "=" or "!", code,
// name, the value shown in A, the value shown in B ("-" for a code one
// side lacks), tab-separated. Values compare as Apply sends them, through
// the dictionary; a row whose shown value and bytes disagree is named on
// stderr. Exit status 1 when any code differs, as diff.
// "check FILE": one line per fault on stderr, exit status 2 with faults,
// a shown value that disagrees with its bytes among them.
TFmToolResult runSettings(const QStringList& positional, TDictionary& dict)
{
    TFmToolResult result;
    const QString sub = positional.value(0);
    try {
        if (sub == QLatin1String("diff") && positional.size() == 3) {
            const TSettingsFile a = readSettings(positional[1]);
            const TSettingsFile b = readSettings(positional[2]);
            dict.Require();
            for (int side : {1, 2})
                for (const QString& flag : SettingsDisagreements(side == 1 ? a : b))
                    result.Err << QStringLiteral("fmtool settings: %1: %2").arg(positional[side], flag);
            if (a.EquipmentType != b.EquipmentType)
                result.Err << QStringLiteral("fmtool settings: the files are of equipment types %1 and %2")
                                  .arg(a.EquipmentType, b.EquipmentType);
            auto shown = [](const TSettingsRow* r) { return r ? Printable(r->Text) : QStringLiteral("-"); };
            bool differs = false;
            for (const TSettingsDiffRow& d : DiffSettings(a, b)) {
                differs = differs || d.Differs;
                result.Out << QStringList{d.Differs ? QStringLiteral("!") : QStringLiteral("="), d.Code,
                                          Printable(d.Name), shown(d.Left), shown(d.Right)}
                                  .join(QLatin1Char('\t'));
            }
            result.Status = differs || a.EquipmentType != b.EquipmentType ? 1 : 0;
            return result;
        }
        if (sub == QLatin1String("check") && positional.size() == 2) {
            const TSettingsFile file = readSettings(positional[1]);
            dict.Require();
            for (const QString& fault : CheckSettingsFile(file) + SettingsDisagreements(file))
                result.Err << QStringLiteral("fmtool settings: %1: %2").arg(positional[1], fault);
            result.Status = result.Err.isEmpty() ? 0 : 2;
            if (result.Err.isEmpty())
                result.Out << QStringLiteral("%1: %2 settings of a %3 (type %4), sound")
                                  .arg(positional[1])
                                  .arg(file.Rows.size())
                                  .arg(file.Model, file.EquipmentType);
            return result;
        }
        result.Err << QStringLiteral("fmtool settings: takes 'diff A B' or 'check FILE'");
    } catch (const TAppError& e) {
        result.Err << QStringLiteral("fmtool settings: %1").arg(e.Message());
    }
    result.Status = 2;
    return result;
}

}  // namespace

TFmToolResult RunFmTool(const QStringList& args, const std::function<bool(QString&)>& readLine,
                        const TFmToolStreams& streams)
{
    TFmToolResult result;
    TFmToolOptions opt;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&]() -> QString {
            if (i + 1 >= args.size()) return QString();
            return args[++i];
        };
        if (a == QLatin1String("--db")) {
            opt.Db = value();
        } else if (a == QLatin1String("--type")) {
            // Resolving with a type the dictionary cannot have would print
            // plausible names of no booster at all.
            const QString type = value();
            if (type.size() != 2 || !HexText::IsHex(type)) {
                result.Err << QStringLiteral("fmtool: --type takes an equipment type of two hex digits: '%1'").arg(type);
                result.Status = 2;
                return result;
            }
            opt.EquipmentType = type.toUpper();
        } else if (a == QLatin1String("--site")) {
            opt.Site = value();
        } else if (a == QLatin1String("--equip")) {
            opt.Equip = value();
        } else if (a == QLatin1String("--serial")) {
            bool ok = false;
            opt.Serial = value().toInt(&ok);
            if (!ok || opt.Serial < 0 || opt.Serial > 0xFFFF) {
                result.Err << QStringLiteral("fmtool: --serial takes a decimal number 0-65535");
                result.Status = 2;
                return result;
            }
        } else if (a == QLatin1String("--since")) {
            opt.Since = value();
        } else if (a == QLatin1String("--codepage")) {
            opt.CodePage = value();
        } else if (a == QLatin1String("--sort")) {
            const QString order = value();
            if (order != QLatin1String("code")) {
                result.Err << QStringLiteral("fmtool: --sort takes 'code'");
                result.Status = 2;
                return result;
            }
            opt.SortByCode = true;
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            result.Out << QString::fromLatin1(Usage);
            return result;
        } else if (a == QLatin1String("--version")) {
            result.Out << QStringLiteral("fmtool " ORBEL_VERSION);
            return result;
        } else {
            positional << a;
        }
    }
    if (positional.isEmpty()) {
        result.Err << QString::fromLatin1(Usage);
        result.Status = 2;
        return result;
    }

    const QString command = positional.takeFirst();
    const bool dbGiven = !opt.Db.isNull();
    // trend reads History.db through --db; its names come from the dictionary
    // kept beside it (both live in the working directory), else the client's.
    const bool trend = command == QLatin1String("trend");
    QString historyPath;
    if (trend) {
        historyPath = dbGiven ? opt.Db : QStringLiteral("History.db");
        const QString beside = QFileInfo(historyPath).absoluteDir().filePath(QStringLiteral("LocalData.mdb"));
        opt.Db = QFileInfo::exists(beside) ? beside : ClientDatabase(false);
    } else if (!dbGiven && command != QLatin1String("import-mdb")) {
        opt.Db = ClientDatabase(false);
    }
    TDictionary dict(opt.Db);
    QHash<QString, TCommand> commands;
    commands[QStringLiteral("crc")] = {1, [](const QStringList& a) {
        // No bytes have a CRC too: the initial value.
        if (a[0].trimmed().isEmpty()) return QStringList{GetCRC16(QString())};
        return QStringList{GetCRC16(requireHex(a[0], "HEX"))};
    }};
    commands[QStringLiteral("escape")] = {1, [](const QStringList& a) {
        QByteArray buf;
        return QStringList{SendTransFormatBuf(requireHex(a[0], "HEX"), buf)};
    }};
    commands[QStringLiteral("unescape")] = {1, [](const QStringList& a) {
        QString text = a[0];
        text.remove(QLatin1Char(' '));
        requireHex(text, "HEX");
        return QStringList{ReceiveTransFormat(a[0].trimmed().toUpper())};
    }};
    commands[QStringLiteral("build")] = {2, [&opt](const QStringList& a) {
        const QString flag = requireHex(a[0], "FLAG");
        if (flag.size() != 2) throw TBadInput(QStringLiteral("FLAG must be 2 hex digits: %1").arg(flag));
        const QString body = a[1].trimmed().isEmpty() ? QString() : requireHex(a[1], "BODY");
        TFrameAddress addr;
        addr.OperateSiteNumber = requireHex(opt.Site.size() % 2 ? QLatin1Char('0') + opt.Site : opt.Site, "--site");
        addr.OperateEquipmentNumber = requireHex(opt.Equip, "--equip");
        if (addr.OperateEquipmentNumber.size() != 2)
            throw TBadInput(QStringLiteral("--equip must be 2 hex digits: %1").arg(opt.Equip));
        return QStringList{BuildFrame(addr, flag, body, opt.Serial)};
    }};
    commands[QStringLiteral("analyze")] = {1, [&dict](const QStringList& a) {
        dict.Optional();
        const TFrameAnalysis an = AnalyzeFrame(a[0]);
        QStringList lines;
        printTree(an.Roots, 0, lines);
        // The nodes built before a field failed still tell where it failed.
        if (!an.Error.isEmpty()) throw TPartialAnswer(lines, an.Error);
        return lines;
    }};
    commands[QStringLiteral("resolve")] = {1, [&dict, &opt](const QStringList& a) {
        dict.Require();
        QStringList lines;
        TResolveStop stop;
        const TObjectOrder order = opt.SortByCode ? TObjectOrder::ParameterCode : TObjectOrder::Arrival;
        for (const TCommPackInfo& p :
             OrderObjects(ResolveCommPack(requireHex(a[0], "DATAUNIT"), opt.EquipmentType, &stop), order))
            lines << QStringList{p.ParamCode, Printable(p.Name), Printable(p.DestContent),
                                 QString::number(p.AlertLevel), Printable(p.ErrorHint)}
                         .join(QLatin1Char('\t'));
        if (stop.Byte > 0)
            throw TPartialAnswer(lines, QStringLiteral("the walk stopped at byte %1 of the data unit: %2")
                                            .arg(stop.Byte)
                                            .arg(stop.Reason));
        return lines;
    }};
    commands[QStringLiteral("decode")] = {2, [&dict](const QStringList& a) {
        dict.Require();
        const QString code = requireCode(a[0]);
        quint8 alert = 0;
        const QString text = FromAscToNormal(*Public().Dict.Record(code), code, requireHex(a[1], "VALUEHEX"), alert);
        return QStringList{Printable(text) + QLatin1Char('\t') + QString::number(alert)};
    }};
    commands[QStringLiteral("encode")] = {2, [&dict](const QStringList& a) {
        dict.Require();
        const QString code = requireCode(a[0]);
        const QString hex = FromNormalToASC(*Public().Dict.Record(code), code, a[1]);
        if (hex.isEmpty()) throw TBadInput(QStringLiteral("code %1 has no encoding for its data type").arg(code));
        return QStringList{hex};
    }};
    commands[QStringLiteral("pages")] = {1, [](const QStringList& a) {
        const QString t = a[0].trimmed();
        bool ok = false;
        const int type = t.toInt(&ok, 16);
        const TPageDef* page = ok && t.size() <= 2 && HexText::IsHex(t) ? PageForType(type) : nullptr;
        if (!page) throw TBadInput(QStringLiteral("no page for equipment type %1").arg(t));
        QStringList lines;
        for (const QString& l : PrintControlTree(page->Root)) lines << Printable(l);
        return lines;
    }};
    commands[QStringLiteral("trend")] = {1, [&dict, &opt, historyPath](const QStringList& a) {
        dict.Require();
        History::TTrendRequest r;
        r.Code = requireCode(a[0]);
        r.Site = opt.Site;
        r.EquipmentType = opt.EquipmentType;
        if (r.Site.isEmpty()) throw TBadInput(QStringLiteral("--site NAME is missing"));
        if (!opt.Since.isNull()) {
            r.Since = QDateTime::fromString(opt.Since.trimmed(), QString::fromLatin1(History::TimeFormat));
            if (!r.Since.isValid()) throw TBadInput(QStringLiteral("--since takes \"yyyy-MM-dd HH:mm:ss\": %1").arg(opt.Since));
        }
        r.MaxPoints = std::numeric_limits<int>::max();  // a script gets every row
        return TrendLines(historyPath, r);
    }};

    commands[QStringLiteral("import-mdb")] = {1, [&opt, dbGiven](const QStringList& a) {
        const QString target = dbGiven ? opt.Db : ClientDatabase(true);
        const TLegacyImport r = ImportLegacyDictionary(a[0], target, opt.CodePage.isNull() ? ClientCodePage() : opt.CodePage);
        if (!r.Error.isEmpty()) throw TBadInput(r.Error + QStringLiteral("; nothing was changed"));
        return r.Report;
    }};
    commands[QStringLiteral("logo-code")] = {0, [&](const QStringList&) {
        if (!QFileInfo::exists(opt.Db)) throw TBadInput(QStringLiteral("no database at %1").arg(opt.Db));
        QString failure;
        TdmNet db(opt.Db, [&](const QString& e) { failure = e; });
        if (!failure.isEmpty()) throw TBadInput(QStringLiteral("cannot read the database: %1").arg(failure));
        auto ask = [&](const char* prompt) {
            if (streams.Prompt) streams.Prompt(QString::fromLatin1(prompt));
            QString line;
            if (!readLine(line)) throw TBadInput(QStringLiteral("no code given; nothing stored"));
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
            return line;
        };
        const QString code = ask("Logo access code:");
        if (code.size() < LogoCode::MinLength)
            throw TBadInput(QStringLiteral("the code needs at least %1 characters; nothing stored").arg(LogoCode::MinLength));
        if (code != code.trimmed())
            throw TBadInput(QStringLiteral("the code cannot begin or end with a blank; nothing stored"));
        if (ask("The same code again:") != code) throw TBadInput(QStringLiteral("the two entries differ; nothing stored"));
        try {
            LogoCode::Store(db.qryLocal(), code);
        } catch (const TAppError& e) {
            throw TBadInput(QStringLiteral("cannot store the code: %1").arg(e.Message()));
        }
        return QStringList{QStringLiteral("logo access code stored in %1").arg(opt.Db)};
    }};

    if (command == QLatin1String("settings")) return runSettings(positional, dict);

    const auto it = commands.constFind(command);
    if (it == commands.cend()) {
        result.Err << QStringLiteral("fmtool: unknown command '%1'").arg(command) << QString::fromLatin1(Usage);
        result.Status = 2;
        return result;
    }

    // lineNo > 0: the item came from that line of standard input, and gets
    // exactly one output line.
    auto runItem = [&](const QStringList& itemArgs, int lineNo) {
        const QString where = lineNo > 0 ? QStringLiteral("line %1: ").arg(lineNo) : QString();
        QStringList lines;
        try {
            lines = it->Run(itemArgs);
        } catch (const TPartialAnswer& e) {
            lines = e.Lines;
            result.Err << QStringLiteral("fmtool %1: %2%3").arg(command, where, e.Message());
            result.Status = 2;
        } catch (const TAppError& e) {
            result.Err << QStringLiteral("fmtool %1: %2%3").arg(command, where, e.Message());
            result.Status = 2;
        }
        if (lineNo > 0)
            result.Out << joinedAnswer(lines);
        else
            result.Out << lines;
    };

    // A script that writes a line and waits for its answer gets it at once.
    auto flush = [&] {
        if (streams.Out) {
            for (const QString& l : std::as_const(result.Out)) streams.Out(l);
            result.Out.clear();
        }
        if (streams.Err) {
            for (const QString& l : std::as_const(result.Err)) streams.Err(l);
            result.Err.clear();
        }
    };

    const int arity = it->Arity;
    if (!positional.isEmpty() && positional.last() == QLatin1String("-")) {
        // The last argument comes from each line; with only "-" given, a line
        // holds all arguments, the last one taking the rest of the line.
        const QStringList fixed = positional.mid(0, positional.size() - 1);
        QString line;
        int lineNo = 0;
        while (readLine(line)) {
            ++lineNo;
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);  // a file from Windows
            QStringList itemArgs = fixed;
            if (fixed.size() + 1 < arity) {
                QString rest = line.trimmed();
                for (int k = int(fixed.size()); k < arity - 1; ++k) {
                    const qsizetype sp = rest.indexOf(QLatin1Char(' '));
                    itemArgs << (sp < 0 ? rest : rest.left(sp));
                    rest = sp < 0 ? QString() : rest.mid(sp + 1).trimmed();
                }
                itemArgs << rest;
            } else {
                itemArgs << line;
            }
            if (itemArgs.size() != arity) {
                result.Err << QStringLiteral("fmtool %1: line %2: takes %3 argument(s)").arg(command).arg(lineNo).arg(arity);
                result.Out << QString();
                result.Status = 2;
                flush();
                continue;
            }
            runItem(itemArgs, lineNo);
            flush();
        }
        return result;
    }
    if (positional.size() != arity) {
        result.Err << QStringLiteral("fmtool %1: takes %2 argument(s)").arg(command).arg(arity);
        result.Status = 2;
        return result;
    }
    runItem(positional, 0);
    return result;
}
