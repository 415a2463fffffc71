/*
 * Turns the arguments of one fmtool command into answer lines, with the protocol, store, history
 * and page code doing the real work. A command checks its text first, mostly through requireHex
 * and requireCode, then calls the library and formats the result, often as tab-separated fields.
 * Refusals travel as exceptions: TBadInput when there is no answer, TPartialAnswer when some lines
 * are still worth showing. Settings instead catches them and fills in its own output and exit
 * status. Commands that look up codes share the global Public().Dict, so TDictionary::Require must
 * run before requireCode or any conversion. The caller must supply the arguments a command
 * indexes, as only Settings counts them.
 */
#include "cli/FmToolCommands.h"
#include "store/ClientConfig.h"
#include "store/ClientPaths.h"
#include "protocol/FrameAnalysis.h"
#include "protocol/FrameCodec.h"
#include "protocol/HexText.h"
#include "history/HistorySchema.h"
#include "cli/LegacyImport.h"
#include "store/LogoCode.h"
#include "pages/PageDef.h"
#include "protocol/ParamDictionary.h"
#include "cli/Printable.h"
#include "protocol/PublicU.h"
#include "pages/SettingsFile.h"
#include "history/TrendQuery.h"
#include "protocol/ValueFormat.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <limits>

namespace FmTool {

namespace {

// Gives the text back trimmed and in upper case, so " a5 " becomes "A5". Callers may rely on whole
// bytes: empty text, a non-hex character or an odd digit count such as "A5B" is refused, with
// `what` naming the argument in the message.
QString requireHex(const QString& text, const char* what)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) throw TBadInput(QStringLiteral("%1 is empty").arg(QLatin1String(what)));
    if (!HexText::IsHex(t)) throw TBadInput(QStringLiteral("%1 is not hex text: %2").arg(QLatin1String(what), t));
    if (t.size() % 2) throw TBadInput(QStringLiteral("%1 has an odd number of digits: %2").arg(QLatin1String(what), t));
    return t.toUpper();
}

// Needs a loaded dictionary, since the code is looked up in Public().Dict; before
// TDictionary::Require a good code could be refused as unknown. The lookup uses the upper-case
// form from requireHex, so "00a1" and "00A1" are the same code.
QString requireCode(const QString& text)
{
    const QString code = requireHex(text, "CODE");
    if (code.size() != 4) throw TBadInput(QStringLiteral("CODE must be 4 hex digits: %1").arg(code));
    if (!Public().Dict.lstParamProperty.contains(code))
        throw TBadInput(QStringLiteral("unknown code %1").arg(code));
    return code;
}

// Walks the tree depth first, a parent before its children, with two blanks per level: a
// grandchild of a root is at depth 2 and gets four blanks.
void printTree(const QList<TAnalysisNode>& nodes, int depth, QStringList& out)
{
    for (const TAnalysisNode& n : nodes) {
        out << QString(2 * depth, QLatin1Char(' ')) + Printable(n.Text);
        printTree(n.Children, depth + 1, out);
    }
}

// Whether any group table of the history file holds a request of the site.
bool siteRecorded(const QString& path, const QString& site)
{
    bool found = false;
    History::WithReadOnly(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        for (const QString& table : History::GroupTables()) {
            // A table another tool left out holds no rows of it either.
            if (!q.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE SiteName = ? LIMIT 1").arg(table))) continue;
            // The site is bound as a value, so a quote in a name stays plain data. Only the table
            // name goes into the SQL text, because a placeholder cannot stand for an identifier,
            // and it comes from GroupTables, not from the user.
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
QStringList trendLines(const QString& path, const History::TTrendRequest& request)
{
    if (!QFileInfo::exists(path)) throw TBadInput(QStringLiteral("no history at %1").arg(path));
    // The callback only collects lines and error text; the refusals are thrown after WithReadOnly
    // has returned. Failure to open is tested first, then the query's error, and only then is an
    // empty result taken to say something about the site name.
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
    if (lines.isEmpty() && !siteRecorded(path, request.Site))
        throw TBadInput(QStringLiteral("no booster named '%1' was recorded in %2").arg(request.Site, path));
    // An empty list can still be a good answer: the site is in the history, but the request
    // matched no points. A gap is a line with its time, a tab and no value, so a reader of the
    // output can tell it from a zero.
    return lines;
}

// A file that cannot be opened and one that cannot be parsed both end as TBadInput with the path
// in the message, which matters to diff, where two files are read.
TSettingsFile readSettings(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw TBadInput(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    TSettingsFile file;
    QString error;
    if (!ParseSettingsFile(f.readAll(), file, error)) throw TBadInput(path + QStringLiteral(": ") + error);
    return file;
}

}  // namespace

void TDictionary::Require()
{
    // The flag is set only at the very end, so a failed attempt is not remembered as loaded and
    // the next call opens the file and tries again.
    if (m_loaded) return;
    if (!QFileInfo::exists(m_path)) throw TBadInput(QStringLiteral("no dictionary at %1").arg(m_path));
    QString failure;
    // An open failure arrives through the callback, not as an exception, so `failure` has to be
    // tested before qryLocal is used.
    m_db = std::make_unique<TdmNet>(m_path, [&](const QString& e) { failure = e; });
    if (!failure.isEmpty()) throw TBadInput(QStringLiteral("cannot read the dictionary: %1").arg(failure));  // names the file
    try {
        Public().Dict.Load(m_db->qryLocal());
    } catch (const TAppError& e) {
        throw TBadInput(QStringLiteral("cannot load the dictionary: %1").arg(e.Message()));  // names the file
    }
    m_loaded = true;
}

void TDictionary::Optional()
{
    // Only a missing file is tolerated. A dictionary that exists but cannot be read or loaded
    // still throws, as in Require.
    if (QFileInfo::exists(m_path)) Require();
}

QString ClientCodePage()
{
    TIniFile ini(QDir(ResolveClientPaths(CurrentClientPathsInput()).ConfigDir).filePath(QStringLiteral("ClientConfig.ini")));
    return TClientConfig(ini).CodePage();
}

// LocalData.mdb of the working directory in a portable run; for an installed
// one the user's copy (made from the bundled one first when `prepare`, so an
// import has a target), or the bundled one while there is no copy yet.
QString ClientDatabase(bool prepare)
{
    const TClientPaths paths = ResolveClientPaths(CurrentClientPathsInput());
    if (!paths.Installed) return QStringLiteral("LocalData.mdb");
    if (prepare) {
        const QString failed = PrepareClientPaths(paths);
        if (!failed.isEmpty()) throw TBadInput(failed);
    }
    // With neither a user's copy nor a bundled file, the user's path is returned although nothing
    // is there; Require and the import then refuse it by that name.
    if (QFileInfo::exists(paths.DatabasePath) || paths.BundledDatabase.isEmpty()) return paths.DatabasePath;
    return paths.BundledDatabase;
}

QStringList Crc(TRun&, const QStringList& a)
{
    // No bytes have a CRC too: the initial value.
    if (a[0].trimmed().isEmpty()) return QStringList{GetCRC16(QString())};
    return QStringList{GetCRC16(requireHex(a[0], "HEX"))};
}

QStringList Escape(TRun&, const QStringList& a)
{
    QByteArray buf;
    return QStringList{SendTransFormatBuf(requireHex(a[0], "HEX"), buf)};
}

QStringList Unescape(TRun&, const QStringList& a)
{
    // Blanks between bytes are allowed here, so the check runs on a copy without them and its
    // result is dropped. ReceiveTransFormat gets the argument itself, trimmed and in upper case,
    // with inner blanks still in place.
    QString text = a[0];
    text.remove(QLatin1Char(' '));
    requireHex(text, "HEX");
    return QStringList{ReceiveTransFormat(a[0].trimmed().toUpper())};
}

QStringList Build(TRun& run, const QStringList& a)
{
    const TFmToolOptions& opt = run.Opt;
    const QString flag = requireHex(a[0], "FLAG");
    if (flag.size() != 2) throw TBadInput(QStringLiteral("FLAG must be 2 hex digits: %1").arg(flag));
    // A blank body is a valid frame without data, so it skips requireHex; the flag, site and
    // equipment number have no such exception.
    const QString body = a[1].trimmed().isEmpty() ? QString() : requireHex(a[1], "BODY");
    TFrameAddress addr;
    // A site with an odd number of digits gets a leading zero to fill whole bytes: "123" is sent
    // as "0123". An empty site is not padded, and requireHex refuses it. The equipment number is
    // never padded, so "5" is refused and "05" accepted.
    addr.OperateSiteNumber = requireHex(opt.Site.size() % 2 ? QLatin1Char('0') + opt.Site : opt.Site, "--site");
    addr.OperateEquipmentNumber = requireHex(opt.Equip, "--equip");
    if (addr.OperateEquipmentNumber.size() != 2)
        throw TBadInput(QStringLiteral("--equip must be 2 hex digits: %1").arg(opt.Equip));
    return QStringList{BuildFrame(addr, flag, body, opt.Serial)};
}

QStringList Analyze(TRun& run, const QStringList& a)
{
    // The frame text goes to AnalyzeFrame without requireHex, so whatever it finds wrong comes
    // back in an.Error, after the nodes it could build.
    run.Dict.Optional();
    const TFrameAnalysis an = AnalyzeFrame(a[0]);
    QStringList lines;
    printTree(an.Roots, 0, lines);
    // The nodes built before a field failed still tell where it failed.
    if (!an.Error.isEmpty()) throw TPartialAnswer(lines, an.Error);
    return lines;
}

QStringList Resolve(TRun& run, const QStringList& a)
{
    run.Dict.Require();
    QStringList lines;
    TResolveStop stop;
    // Sorting changes only the order of the lines; without --sort code the objects keep the order
    // in which they came in the data unit.
    const TObjectOrder order = run.Opt.SortByCode ? TObjectOrder::ParameterCode : TObjectOrder::Arrival;
    for (const TCommPackInfo& p : OrderObjects(
             ResolveCommPack(Public().Dict, requireHex(a[0], "DATAUNIT"), run.Opt.EquipmentType, &stop), order))
        lines << QStringList{p.ParamCode, Printable(p.Name), Printable(p.DestContent), QString::number(p.AlertLevel),
                             Printable(p.ErrorHint)}
                     .join(QLatin1Char('\t'));
    // The objects resolved before the stop are handed over with the reason, so the caller can show
    // both instead of losing the good part.
    if (stop.Byte > 0)
        throw TPartialAnswer(lines, QStringLiteral("the walk stopped at byte %1 of the data unit: %2").arg(stop.Byte).arg(stop.Reason));
    return lines;
}

QStringList Decode(TRun& run, const QStringList& a)
{
    run.Dict.Require();
    // Must precede the Record call below, whose result is dereferenced without a null test.
    const QString code = requireCode(a[0]);
    quint8 alert = 0;
    // FromAscToNormal returns the shown text and sets `alert` through its reference; the line
    // carries both, text first, then the level as a number.
    const QString text =
        FromAscToNormal(Public().Dict, *Public().Dict.Record(code), code, requireHex(a[1], "VALUEHEX"), alert);
    return QStringList{Printable(text) + QLatin1Char('\t') + QString::number(alert)};
}

QStringList Encode(TRun& run, const QStringList& a)
{
    run.Dict.Require();
    const QString code = requireCode(a[0]);
    // The value is passed on as typed, untrimmed and not checked as hex, because it is the shown
    // form and not bytes. An empty result is the sign that no encoding exists.
    const QString hex = FromNormalToASC(Public().Dict, *Public().Dict.Record(code), code, a[1]);
    if (hex.isEmpty()) throw TBadInput(QStringLiteral("code %1 has no encoding for its data type").arg(code));
    return QStringList{hex};
}

QStringList Pages(TRun&, const QStringList& a)
{
    const QString t = a[0].trimmed();
    bool ok = false;
    const int type = t.toInt(&ok, 16);
    // The type is read as hex, so "10" means 16. toInt alone would also take a sign or a "0x"
    // prefix; the length and IsHex tests keep out "-1" and "0x1". The dictionary is not needed
    // here.
    const TPageDef* page = ok && t.size() <= 2 && HexText::IsHex(t) ? PageForType(type) : nullptr;
    if (!page) throw TBadInput(QStringLiteral("no page for equipment type %1").arg(t));
    QStringList lines;
    for (const QString& l : PrintControlTree(page->Root)) lines << Printable(l);
    return lines;
}

QStringList Trend(TRun& run, const QStringList& a)
{
    run.Dict.Require();
    History::TTrendRequest r;
    r.Code = requireCode(a[0]);
    r.Site = run.Opt.Site;
    r.EquipmentType = run.Opt.EquipmentType;
    if (r.Site.isEmpty()) throw TBadInput(QStringLiteral("--site NAME is missing"));
    // Null means the option was not given and leaves r.Since at its default; an empty --since was
    // given and is refused as an invalid time.
    if (!run.Opt.Since.isNull()) {
        r.Since = QDateTime::fromString(run.Opt.Since.trimmed(), QString::fromLatin1(History::TimeFormat));
        if (!r.Since.isValid()) throw TBadInput(QStringLiteral("--since takes \"yyyy-MM-dd HH:mm:ss\": %1").arg(run.Opt.Since));
    }
    r.MaxPoints = std::numeric_limits<int>::max();  // a script gets every row
    return trendLines(run.HistoryPath, r);
}

QStringList ImportMdb(TRun& run, const QStringList& a)
{
    // Without --db the target is worked out again with `prepare` set, so that an installed
    // client's own copy exists and is the file replaced, not the bundled one.
    const QString target = run.DbGiven ? run.Opt.Db : ClientDatabase(true);
    const QString codePage = run.Opt.CodePage.isNull() ? ClientCodePage() : run.Opt.CodePage;
    const TLegacyImport r = ImportLegacyDictionary(a[0], target, codePage);
    // The promise in this message rests on ImportLegacyDictionary, which writes to a copy named
    // with ".import" added, checks that it loads, and only then renames it over the target. A
    // failure on the way removes the copy.
    if (!r.Error.isEmpty()) throw TBadInput(r.Error + QStringLiteral("; nothing was changed"));
    return r.Report;
}

QStringList LogoCodeCommand(TRun& run, const QStringList&)
{
    // Opens the database on its own connection and leaves run.Dict alone. This happens before the
    // first prompt, so nobody types a code for a file that cannot be opened.
    const QString& path = run.Opt.Db;
    if (!QFileInfo::exists(path)) throw TBadInput(QStringLiteral("no database at %1").arg(path));
    QString failure;
    TdmNet db(path, [&](const QString& e) { failure = e; });
    if (!failure.isEmpty()) throw TBadInput(QStringLiteral("cannot read the database: %1").arg(failure));
    // Both entries come from standard input and not from the arguments, so a script must pipe the
    // code on two lines. One trailing carriage return is dropped, so lines with CRLF ends work;
    // other blanks are kept and count in the checks below.
    auto ask = [&](const char* prompt) {
        if (run.Streams.Prompt) run.Streams.Prompt(QString::fromLatin1(prompt));
        QString line;
        if (!run.ReadLine(line)) throw TBadInput(QStringLiteral("no code given; nothing stored"));
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        return line;
    };
    const QString code = ask("Logo access code:");
    if (code.size() < LogoCode::MinLength)
        throw TBadInput(QStringLiteral("the code needs at least %1 characters; nothing stored").arg(LogoCode::MinLength));
    if (code != code.trimmed()) throw TBadInput(QStringLiteral("the code cannot begin or end with a blank; nothing stored"));
    // Every check on the code, this comparison last, comes before Store, which is why the refusals
    // can say that nothing was stored.
    if (ask("The same code again:") != code) throw TBadInput(QStringLiteral("the two entries differ; nothing stored"));
    try {
        LogoCode::Store(db.qryLocal(), code);
    } catch (const TAppError& e) {
        throw TBadInput(QStringLiteral("cannot store the code: %1").arg(e.Message()));
    }
    return QStringList{QStringLiteral("logo access code stored in %1").arg(path)};
}

// "diff A B": one line per code, differing codes first: "=" or "!", code,
// name, the value shown in A, the value shown in B ("-" for a code one
// side lacks), tab-separated. Values compare as Apply sends them, through
// the dictionary; a row whose shown value and bytes disagree is named on
// stderr. Exit status 1 when any code differs, as diff.
// "check FILE": one line per fault on stderr, exit status 2 with faults,
// a shown value that disagrees with its bytes among them.
TFmToolResult Settings(TRun& run, const QStringList& positional)
{
    TFmToolResult result;
    // value(0) gives an empty string when there are no arguments, which then falls through to the
    // usage message.
    const QString sub = positional.value(0);
    try {
        if (sub == QLatin1String("diff") && positional.size() == 3) {
            const TSettingsFile a = readSettings(positional[1]);
            const TSettingsFile b = readSettings(positional[2]);
            run.Dict.Require();
            // `side` is also the index into `positional`, so each message names the file it is
            // about. In a diff these messages leave the exit status as it is.
            for (int side : {1, 2})
                for (const QString& flag : SettingsDisagreements(side == 1 ? a : b))
                    result.Err << QStringLiteral("fmtool settings: %1: %2").arg(positional[side], flag);
            if (a.EquipmentType != b.EquipmentType)
                result.Err << QStringLiteral("fmtool settings: the files are of equipment types %1 and %2")
                                  .arg(a.EquipmentType, b.EquipmentType);
            // A null row means the code is absent on that side and shows as "-".
            auto shown = [](const TSettingsRow* r) { return r ? Printable(r->Text) : QStringLiteral("-"); };
            bool differs = false;
            for (const TSettingsDiffRow& d : DiffSettings(a, b)) {
                differs = differs || d.Differs;
                result.Out << QStringList{d.Differs ? QStringLiteral("!") : QStringLiteral("="), d.Code,
                                          Printable(d.Name), shown(d.Left), shown(d.Right)}
                                  .join(QLatin1Char('\t'));
            }
            // Files of different equipment types give 1 even when no row differs.
            result.Status = differs || a.EquipmentType != b.EquipmentType ? 1 : 0;
            return result;
        }
        if (sub == QLatin1String("check") && positional.size() == 2) {
            const TSettingsFile file = readSettings(positional[1]);
            run.Dict.Require();
            // Both kinds of fault go into one list, and the status follows from whether that list
            // is empty; the "sound" line is printed only then.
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
    // Reached after the usage message or a caught error; a finished diff or check has already
    // returned with its own status. Lines gathered before the error stay in the result.
    result.Status = 2;
    return result;
}

}  // namespace FmTool
