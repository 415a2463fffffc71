/*
 * Runs a simulated unit on a pseudo-terminal until a signal ends it. RunUnitCommand registers the
 * option table, parses and checks the arguments into one options struct, loads the dictionary, and
 * then builds a unit that decides what to say and a link that carries the frames. Inside the event
 * loop, received frames and timer ticks go to the unit, and the frames it returns go out through
 * the link. The handlers are connected before the link opens, and the stop signals are hooked up
 * last, just before the loop starts.
 */
#include "peers/unit/UnitCommand.h"
#include "protocol/HexText.h"
#include "protocol/ParamDictionary.h"
#include "peers/common/PeerCommand.h"
#include "peers/unit/PtyLink.h"
#include "protocol/PublicU.h"
#include "peers/unit/SimUnit.h"
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char Synopsis[] =
    "usage: orbelsim unit --pty LINK --type TT --code IDCODE [--site HEX] [--equip N]\n"
    "                     [--db FILE] [--seed N] [--tick-ms N] [--alarm-rate PERMILLE]\n"
    "                     [--split] [--noise] [--silent-after N] [--hangup-after N [--replug-ms M]]\n"
    "                     [--report-at-open] [--hold-reports]\n";

struct TUnitOption {
    const char* name;
    const char* value;  // empty: a switch
    const char* description;
};

// Used only to register options with the parser. The ranges named in the descriptions are enforced
// in readOptions, and Synopsis repeats the names, so a new option touches all three places.
const TUnitOption Options[] = {
    {"pty", "LINK", "Open a pseudo-terminal and put a link to it here (required)."},
    {"type", "TT", "Equipment type, two hex digits 01 to 13 (required)."},
    {"code", "IDCODE", "ID code: 1 to 24 printable characters without blanks or '*' (required)."},
    {"site", "HEX", "Site number, one to eight hex digits."},
    {"equip", "N", "Equipment number, 0 to 254."},
    {"db", "FILE", "The parameter dictionary (default LocalData.mdb)."},
    {"seed", "N", "Seed of the simulated values."},
    {"tick-ms", "N", "One step of the simulated values every N ms (default 1000)."},
    {"alarm-rate", "PERMILLE", "Chance per step and alarm code that the alarm changes."},
    {"split", "", "Fault: write frames in pieces."},
    {"noise", "", "Fault: junk bytes between frames."},
    {"silent-after", "N", "Fault: answer nothing after N frames."},
    {"hangup-after", "N", "Fault: hang the line up after N frames."},
    {"replug-ms", "M", "With --hangup-after: come back after M ms."},
    {"report-at-open", "", "Start with one alarm standing and send a report of the raised alarms each time a "
                           "client opens the line."},
    {"hold-reports", "", "Keep reports back until the site number (0101) has been read (a real unit reports "
                         "whenever an alarm changes)."},
};

struct TUnitOptions {
    QString Pty;
    QString Db = QStringLiteral("LocalData.mdb");
    int TickMs = 1000;
    TSimUnitConfig Unit;
    TLinkFaults Faults;
    bool ReportAtOpen = false;
};

// False with the reason in `error` for anything it does not understand.
bool readOptions(const TPeerCommand& c, TUnitOptions& o, QString& error)
{
    const QCommandLineParser& p = c.Parser();
    auto set = [&](const char* name) { return p.isSet(QLatin1String(name)); };
    auto value = [&](const char* name) { return p.value(QLatin1String(name)); };
    // An option that was not given succeeds and leaves `out` at its default, so the calls can be
    // chained with || and stop at the first refusal.
    auto number = [&](const char* name, qint64 low, qint64 high, auto& out) {
        qint64 n = 0;
        if (!set(name)) return true;
        if (!c.Number(QLatin1String(name), low, high, n, error)) return false;
        // `out` is a reference, so the cast needs its bare type. The value is narrowed from 64
        // bits without a further check: the low and high passed in must fit the field.
        out = std::remove_reference_t<decltype(out)>(n);
        return true;
    };
    if (value("pty").isEmpty() || !set("type") || !set("code")) {
        error = QStringLiteral("--pty, --type and --code are required");
        return false;
    }
    o.Pty = value("pty");
    const QString type = value("type");
    quint64 t = 0;
    // One digit is enough: "5" passes and is stored as "05" by HexText::Byte below. The upper
    // limit is hexadecimal, so "13" is type 19 and "14" is refused.
    if (type.size() > 2 || !HexText::TryValue(type, t) || t < 1 || t > 0x13) {
        error = QStringLiteral("--type takes an equipment type of two hex digits, 01 to 13, not '%1'").arg(type);
        return false;
    }
    o.Unit.EquipmentType = HexText::Byte(quint8(t));
    // The code travels as 24 one-byte characters and inside server
    // messages, which "*" would end.
    const QString code = value("code");
    bool printable = !code.isEmpty() && code.size() <= 24;
    // Both bounds are strict: 0x20 (the blank) and 0x7F (DEL) are out, as is everything beyond
    // ASCII. One bad character makes the whole code fail.
    for (QChar ch : code) printable = printable && ch.unicode() > 0x20 && ch.unicode() < 0x7F && ch != u'*';
    if (!printable) {
        error = QStringLiteral("--code takes 1 to 24 printable characters without blanks or '*', not '%1'").arg(code);
        return false;
    }
    o.Unit.IdCode = code;
    if (set("site")) {
        const QString site = value("site");
        if (site.isEmpty() || site.size() > 8 || !HexText::IsHex(site)) {
            error = QStringLiteral("--site takes one to eight hex digits, not '%1'").arg(site);
            return false;
        }
        o.Unit.SiteHex = site.toUpper();
    }
    if (set("db")) o.Db = value("db");
    // FF is the equipment number of the property query, not a unit's.
    if (!number("equip", 0, 254, o.Unit.EquipmentNumber) || !number("seed", 0, 0xFFFFFFFFll, o.Unit.Seed) ||
        !number("tick-ms", 10, 3600000, o.TickMs) || !number("alarm-rate", 0, 1000, o.Unit.AlarmPerMille) ||
        !number("silent-after", 0, 1 << 30, o.Faults.SilentAfter) ||
        !number("hangup-after", 0, 1 << 30, o.Faults.HangupAfter) ||
        !number("replug-ms", 0, 3600000, o.Faults.ReplugMs))
        return false;
    o.ReportAtOpen = set("report-at-open");
    // Without a standing alarm there might be nothing to report when a client opens the line.
    if (o.ReportAtOpen) o.Unit.StandingAlarm = true;
    if (set("hold-reports")) o.Unit.HoldReportsUntilDiscovered = true;
    o.Faults.Split = set("split");
    o.Faults.Noise = set("noise");
    return true;
}

// SIGTERM and SIGINT reach the event loop through a pipe.
int g_signalPipe[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe calls such as write are allowed; quitting
// is therefore left to the notifier in RunUnitCommand.
extern "C" void onStopSignal(int)
{
    const char c = 1;
    // The result can be ignored: the pipe does not block, and if it is full it is already
    // readable, which is all the notifier needs.
    [[maybe_unused]] const ssize_t w = ::write(g_signalPipe[1], &c, 1);
}

}  // namespace

int RunUnitCommand(const QStringList& args)
{
    TPeerCommand command("unit", QLatin1String(Synopsis));
    for (const TUnitOption& u : Options) {
        QCommandLineOption option(QLatin1String(u.name), QLatin1String(u.description));
        if (*u.value) option.setValueName(QLatin1String(u.value));
        command.Parser().addOption(option);
    }
    // Help wins over anything else on the line.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) return command.ShowHelp();
    TUnitOptions o;
    QString error;
    // readOptions runs only on a line that parsed, and `error` holds the reason from whichever
    // step failed.
    if (!command.TryParse(args, error) || !readOptions(command, o, error)) return command.RefuseUsage(error);
    if (!command.HaveApplication() || !command.LoadDictionary(o.Db)) return 1;
    auto printLine = [&](std::FILE* to, const QString& line) { command.Say(to, line); };
    // A type within 01 to 13 can still be absent from the loaded dictionary, so this check has to
    // follow LoadDictionary.
    if (Public().Dict.EquipmentTypeToName(int(HexText::Value(o.Unit.EquipmentType))).isEmpty()) {
        printLine(stderr, QStringLiteral("equipment type %1 is not in %2").arg(o.Unit.EquipmentType, o.Db));
        return 1;
    }

    // The handlers below capture these locals by reference, so both must live until the event loop
    // has returned. The link is declared second and thus destroyed first.
    TSimUnit unit(o.Unit);
    TPtyLink link(o.Pty, o.Faults, o.Unit.Seed);
    auto flushUnitLog = [&] {
        for (const QString& line : unit.TakeLog()) printLine(stderr, line);
    };
    auto announce = [&] {
        printLine(stdout, QStringLiteral("%1 -> %2, equipment type %3, ID code %4, site %5, equipment %6")
                              .arg(link.LinkPath(), link.DevicePath(), o.Unit.EquipmentType, o.Unit.IdCode,
                                   unit.SiteHex())
                              .arg(o.Unit.EquipmentNumber));
    };

    QObject::connect(&link, &TPtyLink::LogLine, [&](const QString& line) { printLine(stderr, line); });
    QObject::connect(&link, &TPtyLink::FrameReceived, [&](const QString& frame) {
        // A frame may yield no reply or several; they are sent in the order the unit gives them,
        // after its log lines are printed.
        const QStringList replies = unit.HandleFrame(frame);
        flushUnitLog();
        for (const QString& r : replies) link.SendFrame(r);
    });
    // With --hold-reports whoever is on the line next has to discover the
    // unit before it reports.
    QObject::connect(&link, &TPtyLink::HungUp, [&] { unit.ResetDiscovery(); });
    QObject::connect(&link, &TPtyLink::Unheard, [&] { unit.ResetDiscovery(); });
    QObject::connect(&link, &TPtyLink::Replugged, [&] { announce(); });
    if (o.ReportAtOpen)
        QObject::connect(&link, &TPtyLink::LineOpened, [&] {
            // Asked anew at each opening, so the report shows the alarms raised at that moment.
            const QString report = unit.ActiveAlarmReport();
            if (report.isEmpty()) return;
            printLine(stderr, QStringLiteral("line opened: reporting the standing alarms"));
            link.SendFrame(report);
        });

    if (!link.Open(&error)) {
        printLine(stderr, error);
        return 1;
    }

    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const QStringList reports = unit.Tick();
        flushUnitLog();
        for (const QString& r : reports) link.SendFrame(r);
    });
    tick.start(o.TickMs);

    // The pipe must exist before the handlers are installed, since a signal could arrive at once.
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        printLine(stderr, QStringLiteral("cannot create the signal pipe"));
        return 1;
    }
    QSocketNotifier stop(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    // The previous handlers are kept so that they can be put back after the loop.
    struct sigaction oldTerm {};
    struct sigaction oldInt {};
    ::sigaction(SIGTERM, &sa, &oldTerm);
    ::sigaction(SIGINT, &sa, &oldInt);

    // Printed when the link is open and the handlers are in place, so a script that waits for this
    // line can already connect or send SIGTERM.
    announce();
    QCoreApplication::exec();

    ::sigaction(SIGTERM, &oldTerm, nullptr);
    ::sigaction(SIGINT, &oldInt, nullptr);
    // The old handlers are back by now, so no signal writes to the pipe any more; the notifier is
    // switched off before its descriptor is closed.
    stop.setEnabled(false);
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
    link.Close();
    return 0;
}
