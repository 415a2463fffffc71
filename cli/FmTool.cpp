/*
 * Runs one fmtool command line and returns its output lines, error lines and exit status.
 * RunFmTool parses the arguments twice, first with every option known to find the command, then
 * with the command's own options to refuse foreign ones. It then settles which database is used
 * and hands a TRun to the command, either directly or through runItems, which answers one item or
 * each line of standard input. The table in subCommands drives all of this, and its option names
 * must exist in option(). Errors of a command arrive as exceptions and become messages with status
 * 2.
 */
#include "cli/FmTool.h"
#include "cli/FmToolCommands.h"
#include "protocol/HexText.h"
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <vector>

using namespace FmTool;

namespace {

// Shown for --help without a known command, for a missing command and for an unknown one. It is
// converted with fromLatin1, so characters outside Latin-1 would come out wrong.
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
    "control character \\xNN, so no value breaks a line or a tab-separated field.\n"
    "An argument that begins with '-' is an option unless it is a number (encode\n"
    "CODE -3); every argument after '--' is none. COMMAND --help lists its options.";

// Every option of every command; each command takes the global ones and its own.
const QCommandLineOption& option(const QString& name)
{
    // Built once and kept for the whole run, so the references handed out stay valid.
    static const std::vector<QCommandLineOption> all = {
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Prints the usage and ends.")},
        {QStringLiteral("version"), QStringLiteral("Prints the version and ends.")},
        {QStringLiteral("db"), QStringLiteral("The dictionary (default: the client's), for trend History.db."), QStringLiteral("FILE")},
        {QStringLiteral("type"), QStringLiteral("The equipment type, two hex digits (default 01)."), QStringLiteral("TT")},
        {QStringLiteral("site"), QStringLiteral("build: the site number in hex; trend: the booster's name."), QStringLiteral("HEX|NAME")},
        {QStringLiteral("equip"), QStringLiteral("The equipment number, two hex digits."), QStringLiteral("HH")},
        {QStringLiteral("serial"), QStringLiteral("The frame's serial number, 0-65535 (default 1)."), QStringLiteral("N")},
        {QStringLiteral("sort"), QStringLiteral("code: objects by the code's last 3 digits."), QStringLiteral("code")},
        {QStringLiteral("since"), QStringLiteral("The first time, \"yyyy-MM-dd HH:mm:ss\"."), QStringLiteral("TIME")},
        {QStringLiteral("codepage"), QStringLiteral("The code page of the old texts (default: the client's \"CodePage\")."),
         QStringLiteral("NAME")},
    };
    for (const QCommandLineOption& o : all)
        if (o.names().contains(name)) return o;
    // Reaching this is undefined behaviour, so a name in GlobalOptions or in a command's Options
    // needs its entry above.
    Q_UNREACHABLE();
}

// The short "h" comes along as a second name of "help"; code must ask for "help", since
// TParser::IsSet looks the name up in this list.
const QStringList GlobalOptions = {QStringLiteral("help"), QStringLiteral("version"), QStringLiteral("db"), QStringLiteral("type")};

// Where a command's --db points when it is not given.
enum class TDbDefault {
    ClientDictionary,
    ImportTarget,  // found when the import runs (it may first copy the bundled one)
    History,       // History.db; the dictionary beside it, else the client's
};

struct TSubCommand {
    QString Name;
    const char* Synopsis;
    QStringList Options;  // beyond the global ones
    // Checked by runItems only; it has no effect on a command that has Whole.
    int Arity;            // positional arguments per item
    // Answers one item with its output lines and reports failure by throwing. It may be null only
    // where Whole is set, because runItems calls it without a check.
    QStringList (*Item)(TRun&, const QStringList&);
    TFmToolResult (*Whole)(TRun&, const QStringList&) = nullptr;  // takes its arguments itself
    TDbDefault Db = TDbDefault::ClientDictionary;
};

const std::vector<TSubCommand>& subCommands()
{
    // A new command needs a row here, and any new option an entry in option(); parsing, help and
    // the reading of "-" then follow from the row.
    static const std::vector<TSubCommand> table = {
        {QStringLiteral("crc"), "crc HEX", {}, 1, Crc},
        {QStringLiteral("escape"), "escape HEX", {}, 1, Escape},
        {QStringLiteral("unescape"), "unescape HEX", {}, 1, Unescape},
        {QStringLiteral("build"), "build FLAG BODY --site HEX --equip HH [--serial N]",
         {QStringLiteral("site"), QStringLiteral("equip"), QStringLiteral("serial")}, 2, Build},
        {QStringLiteral("analyze"), "analyze FRAME", {}, 1, Analyze},
        {QStringLiteral("resolve"), "resolve DATAUNIT [--sort code]", {QStringLiteral("sort")}, 1, Resolve},
        {QStringLiteral("decode"), "decode CODE VALUEHEX", {}, 2, Decode},
        {QStringLiteral("encode"), "encode CODE TEXT", {}, 2, Encode},
        {QStringLiteral("pages"), "pages TT", {}, 1, Pages},
        {QStringLiteral("settings"), "settings diff A B | settings check FILE", {}, 0, nullptr, Settings},
        {QStringLiteral("trend"), "trend CODE --site NAME [--since \"yyyy-MM-dd HH:mm:ss\"] --db History.db",
         {QStringLiteral("site"), QStringLiteral("since")}, 1, Trend, nullptr, TDbDefault::History},
        {QStringLiteral("import-mdb"), "import-mdb OLD.mdb [--codepage NAME]", {QStringLiteral("codepage")}, 1, ImportMdb,
         nullptr, TDbDefault::ImportTarget},
        {QStringLiteral("logo-code"), "logo-code --db LocalData.mdb", {}, 0, LogoCodeCommand},
    };
    return table;
}

const TSubCommand* findSubCommand(const QString& name)
{
    // Names must match exactly, case included. The pointer leads into the static table and stays
    // valid.
    for (const TSubCommand& c : subCommands())
        if (c.Name == name) return &c;
    return nullptr;
}

// QCommandLineParser reads "-3" as an option; here it is a value
// (encode CODE -3). Such arguments are marked while it parses.
const QChar NumberMark(0xFDD0);

bool negativeNumber(const QString& a)
{
    // "-3" and "-.5" count as numbers. A lone "-", which stands for standard input, and anything
    // beginning with "--" do not.
    return a.size() > 1 && a[0] == QLatin1Char('-') && (a[1].isDigit() || a[1] == QLatin1Char('.'));
}

QString unmarked(QString a)
{
    // Takes off one mark at most, so arguments that were never marked come back unchanged.
    if (a.startsWith(NumberMark)) a.remove(0, 1);
    return a;
}

// A parser of the global options and the given ones, like orbelsim's: only
// long options, so "-x" is never read as a bundle of letters.
class TParser {
public:
    explicit TParser(const QStringList& options)
    {
        m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        m_names = GlobalOptions + options;
        for (const QString& name : m_names) m_parser.addOption(option(name));
    }
    // False with QCommandLineParser's one-line message for an unknown
    // option or a missing value.
    bool Parse(const QStringList& args, QString& error)
    {
        // QCommandLineParser takes the first entry for the program's name and skips it; without
        // this one the command word would be lost.
        QStringList marked{QStringLiteral("fmtool")};
        // Values of options are marked as well as positional arguments, so whatever is read back
        // from the parser has to go through unmarked().
        for (const QString& a : args) marked << (negativeNumber(a) ? NumberMark + a : a);
        if (m_parser.parse(marked)) return true;
        error = m_parser.errorText();
        return false;
    }
    // False too for an option the command does not take.
    bool IsSet(const char* name) const
    {
        // The list is asked first because QCommandLineParser prints a warning when asked about an
        // option it was not given. That lets readOptions ask every command about every option.
        return m_names.contains(QLatin1String(name)) && m_parser.isSet(QLatin1String(name));
    }
    // Null when not given.
    QString Value(const char* name) const
    {
        // Null is a signal of its own: RunFmTool takes a null Db to mean that --db was not given.
        return IsSet(name) ? unmarked(m_parser.value(QLatin1String(name))) : QString();
    }
    QStringList Positional() const
    {
        // The command word is still the first entry; RunFmTool removes it.
        QStringList out;
        for (const QString& a : m_parser.positionalArguments()) out << unmarked(a);
        return out;
    }
    // Its options, as QCommandLineParser lists them.
    QString OptionsText() const
    {
        const QString text = m_parser.helpText();
        // Cuts off the parser's own usage line, since the command's Synopsis takes its place. If
        // the heading were not found, mid(-1) would give the whole text.
        return text.mid(text.indexOf(QLatin1String("Options:")));
    }

private:
    QStringList m_names;
    QCommandLineParser m_parser;
};

// The command's options into `opt`; false with the message for a value
// out of its form.
bool readOptions(const TParser& p, TFmToolOptions& opt, QString& error)
{
    opt.Db = p.Value("db");
    if (p.IsSet("type")) {
        // Resolving with a type the dictionary cannot have would print
        // plausible names of no booster at all.
        const QString type = p.Value("type");
        if (type.size() != 2 || !HexText::IsHex(type)) {
            error = QStringLiteral("fmtool: --type takes an equipment type of two hex digits: '%1'").arg(type);
            return false;
        }
        // Brings "0a" and "0A" to one spelling. Without --type the default in TFmToolOptions
        // stays.
        opt.EquipmentType = type.toUpper();
    }
    opt.Site = p.Value("site");
    opt.Equip = p.Value("equip");
    if (p.IsSet("serial")) {
        bool ok = false;
        opt.Serial = p.Value("serial").toInt(&ok);
        // A text that is no number gives 0, which is within the range, so `ok` has to be tested
        // too.
        if (!ok || opt.Serial < 0 || opt.Serial > 0xFFFF) {
            error = QStringLiteral("fmtool: --serial takes a decimal number 0-65535");
            return false;
        }
    }
    opt.Since = p.Value("since");
    opt.CodePage = p.Value("codepage");
    if (p.IsSet("sort")) {
        // Another value is refused rather than ignored, so a typing error does not pass as the
        // unsorted order.
        if (p.Value("sort") != QLatin1String("code")) {
            error = QStringLiteral("fmtool: --sort takes 'code'");
            return false;
        }
        opt.SortByCode = true;
    }
    return true;
}

TFmToolResult refused(QStringList err)
{
    TFmToolResult r;
    r.Err = std::move(err);
    r.Status = 2;
    return r;
}

// One input line's answer as one output line.
QString joinedAnswer(const QStringList& lines)
{
    QStringList parts;
    // Escaping comes before joining, so a bare " | " can only be a join: the lines "a|b" and "c"
    // become "a\|b | c". The loop variable is a copy because replace() changes it in place. No
    // lines at all give an empty string.
    for (QString l : lines) parts << l.replace(QLatin1Char('|'), QLatin1String("\\|"));
    return parts.join(QLatin1String(" | "));
}

// Runs the command on its arguments, or on each line of standard input when
// the last argument is "-".
TFmToolResult runItems(const TSubCommand& command, TRun& run, const QStringList& positional)
{
    TFmToolResult result;
    // lineNo > 0: the item came from that line of standard input, and gets
    // exactly one output line.
    auto runItem = [&](const QStringList& itemArgs, int lineNo) {
        const QString where = lineNo > 0 ? QStringLiteral("line %1: ").arg(lineNo) : QString();
        QStringList lines;
        try {
            lines = command.Item(run, itemArgs);
        } catch (const TPartialAnswer& e) {
            // What was answered before the failure is still printed, together with the message and
            // status 2.
            lines = e.Lines;
            result.Err << QStringLiteral("fmtool %1: %2%3").arg(command.Name, where, e.Message());
            result.Status = 2;
        } catch (const TAppError& e) {
            result.Err << QStringLiteral("fmtool %1: %2%3").arg(command.Name, where, e.Message());
            // Set and never taken back, so one failed line decides the exit status even when later
            // lines succeed. `lines` is empty here.
            result.Status = 2;
        }
        // A refused line still adds an empty string, which keeps answers and input lines in step.
        // A single item given as an argument keeps its separate lines.
        if (lineNo > 0)
            result.Out << joinedAnswer(lines);
        else
            result.Out << lines;
    };

    // A script that writes a line and waits for its answer gets it at once.
    auto flush = [&] {
        // Lines that were passed on are removed from the result, so the caller does not print them
        // again. Without a stream they collect there until the end.
        if (run.Streams.Out) {
            for (const QString& l : std::as_const(result.Out)) run.Streams.Out(l);
            result.Out.clear();
        }
        if (run.Streams.Err) {
            for (const QString& l : std::as_const(result.Err)) run.Streams.Err(l);
            result.Err.clear();
        }
    };

    const int arity = command.Arity;
    // "-" has this meaning only in last place; elsewhere it is an ordinary argument.
    if (!positional.isEmpty() && positional.last() == QLatin1String("-")) {
        // The last argument comes from each line; with only "-" given, a line
        // holds all arguments, the last one taking the rest of the line.
        const QStringList fixed = positional.mid(0, positional.size() - 1);
        QString line;
        int lineNo = 0;
        while (run.ReadLine(line)) {
            ++lineNo;
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);  // a file from Windows
            QStringList itemArgs = fixed;
            // "decode -" takes two arguments and has none fixed, so the line "101 0A FF" is split
            // at its first space into "101" and "0A FF".
            if (fixed.size() + 1 < arity) {
                QString rest = line.trimmed();
                for (int k = int(fixed.size()); k < arity - 1; ++k) {
                    const qsizetype sp = rest.indexOf(QLatin1Char(' '));
                    // When the words run out, the remaining arguments become empty strings. The
                    // count is therefore right in this branch, and the command itself has to judge
                    // an empty value.
                    itemArgs << (sp < 0 ? rest : rest.left(sp));
                    rest = sp < 0 ? QString() : rest.mid(sp + 1).trimmed();
                }
                itemArgs << rest;
            } else {
                // With a single argument left the line is passed on whole, neither trimmed nor
                // split, because its spaces may belong to the value.
                itemArgs << line;
            }
            // Happens when too many arguments stand before the "-", as in "crc AA -", or when the
            // command takes none. The empty output line keeps the answers in step with the input.
            if (itemArgs.size() != arity) {
                result.Err << QStringLiteral("fmtool %1: line %2: takes %3 argument(s)").arg(command.Name).arg(lineNo).arg(arity);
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
    if (positional.size() != arity)
        return refused({QStringLiteral("fmtool %1: takes %2 argument(s)").arg(command.Name).arg(arity)});
    // Line number 0 marks an item from the command line. Nothing is flushed on this path; the
    // caller finds the lines in the result.
    runItem(positional, 0);
    return result;
}

}  // namespace

TFmToolResult RunFmTool(const QStringList& args, const std::function<bool(QString&)>& readLine,
                        const TFmToolStreams& streams)
{
    // The command is the first argument that is no option nor an option's
    // value: found with every option known, then parsed with its own.
    QStringList every;
    // In "--site 12 build ..." only a parser that knows --site takes a value can tell that "12" is
    // not the command.
    for (const TSubCommand& c : subCommands()) every += c.Options;
    every.removeDuplicates();
    TParser first(every);
    QString error;
    if (!first.Parse(args, error)) return refused({QStringLiteral("fmtool: ") + error});
    const QStringList words = first.Positional();
    const TSubCommand* command = words.isEmpty() ? nullptr : findSubCommand(words.first());

    TFmToolResult result;
    // Comes before the command's own parse and the argument count, so help is available however
    // incomplete the rest of the line is.
    if (first.IsSet("help")) {
        if (command) {
            const TParser own(command->Options);
            result.Out << QStringLiteral("usage: fmtool %1\n").arg(QLatin1String(command->Synopsis)) +
                              own.OptionsText().trimmed();
        } else {
            result.Out << QString::fromLatin1(Usage);
        }
        return result;
    }
    if (first.IsSet("version")) {
        result.Out << QStringLiteral("fmtool " ORBEL_VERSION);
        return result;
    }
    if (words.isEmpty()) return refused({QString::fromLatin1(Usage)});
    if (!command)
        return refused({QStringLiteral("fmtool: unknown command '%1'").arg(words.first()), QString::fromLatin1(Usage)});

    TParser own(command->Options);
    // Here an option of another command is refused: "crc 00 --site 5" passes the first parse and
    // fails in this one.
    if (!own.Parse(args, error)) return refused({QStringLiteral("fmtool %1: ").arg(command->Name) + error});
    TFmToolOptions opt;
    if (!readOptions(own, opt, error)) return refused({error});
    // Has to be read now, because opt.Db may be replaced below.
    const bool dbGiven = !opt.Db.isNull();
    QString historyPath;
    if (command->Db == TDbDefault::History) {
        // For this kind of command --db names the history file, not the dictionary. With
        // "/data/History.db" the dictionary is "/data/LocalData.mdb" if that exists, otherwise the
        // client's.
        historyPath = dbGiven ? opt.Db : QStringLiteral("History.db");
        const QString beside = QFileInfo(historyPath).absoluteDir().filePath(QStringLiteral("LocalData.mdb"));
        opt.Db = QFileInfo::exists(beside) ? beside : ClientDatabase(false);
    } else if (!dbGiven && command->Db == TDbDefault::ClientDictionary) {
        opt.Db = ClientDatabase(false);
    }
    // The dictionary is made from opt.Db, so the path must be settled before this line.
    TRun run{opt, dbGiven, historyPath, TDictionary(opt.Db), readLine, streams};
    const QStringList positional = own.Positional().mid(1);
    return command->Whole ? command->Whole(run, positional) : runItems(*command, run, positional);
}
