#include "UnitCommand.h"
#include "HexText.h"
#include "NetD.h"
#include "OrbelError.h"
#include "ParamDictionary.h"
#include "PtyLink.h"
#include "PublicU.h"
#include "SimUnit.h"
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char Usage[] =
    "usage: orbelsim unit --pty LINK --type TT --code IDCODE [--site HEX] [--equip N]\n"
    "                     [--db FILE] [--seed N] [--tick-ms N] [--alarm-rate PERMILLE]\n"
    "                     [--split] [--noise] [--silent-after N] [--hangup-after N [--replug-ms M]]\n"
    "                     [--report-at-open] [--hold-reports]\n"
    "  --report-at-open  start with one alarm standing and send a report of the raised alarms\n"
    "                    each time a client opens the line\n"
    "  --hold-reports    keep reports back until the site number (0101) has been read\n"
    "                    (a real unit reports whenever an alarm changes)\n";

struct TUnitOptions {
    QString Pty;
    QString Db = QStringLiteral("LocalData.mdb");
    int TickMs = 1000;
    TSimUnitConfig Unit;
    TLinkFaults Faults;
    bool ReportAtOpen = false;
};

void printLine(FILE* to, const QString& line)
{
    std::fprintf(to, "orbelsim unit: %s\n", line.toLocal8Bit().constData());
    std::fflush(to);
}

bool parseInt(const QString& text, qint64 low, qint64 high, qint64& out)
{
    bool ok = false;
    out = text.toLongLong(&ok, 10);
    return ok && out >= low && out <= high;
}

// False with the reason in `error` for anything it does not understand.
bool parseOptions(const QStringList& args, TUnitOptions& o, QString& error)
{
    bool haveType = false;
    bool haveCode = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](QString& v) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("%1 needs a value").arg(a);
                return false;
            }
            v = args[++i];
            return true;
        };
        auto number = [&](qint64 low, qint64 high, qint64& n) {
            QString v;
            if (!value(v)) return false;
            if (parseInt(v, low, high, n)) return true;
            error = QStringLiteral("%1 takes a whole number from %2 to %3, not '%4'").arg(a).arg(low).arg(high).arg(v);
            return false;
        };
        qint64 n = 0;
        QString v;
        if (a == QLatin1String("--pty")) {
            if (!value(o.Pty)) return false;
        } else if (a == QLatin1String("--db")) {
            if (!value(o.Db)) return false;
        } else if (a == QLatin1String("--type")) {
            if (!value(v)) return false;
            quint64 t = 0;
            if (v.size() > 2 || !HexText::TryValue(v, t) || t < 1 || t > 0x13) {
                error = QStringLiteral("--type takes an equipment type of two hex digits, 01 to 13, not '%1'").arg(v);
                return false;
            }
            o.Unit.EquipmentType = HexText::Byte(quint8(t));
            haveType = true;
        } else if (a == QLatin1String("--code")) {
            if (!value(v)) return false;
            // The code travels as 24 one-byte characters and inside server
            // messages, which "*" would end.
            bool printable = !v.isEmpty() && v.size() <= 24;
            for (QChar c : v) printable = printable && c.unicode() > 0x20 && c.unicode() < 0x7F && c != u'*';
            if (!printable) {
                error = QStringLiteral("--code takes 1 to 24 printable characters without blanks or '*', not '%1'")
                            .arg(v);
                return false;
            }
            o.Unit.IdCode = v;
            haveCode = true;
        } else if (a == QLatin1String("--site")) {
            if (!value(v)) return false;
            if (v.isEmpty() || v.size() > 8 || !HexText::IsHex(v)) {
                error = QStringLiteral("--site takes one to eight hex digits, not '%1'").arg(v);
                return false;
            }
            o.Unit.SiteHex = v.toUpper();
        } else if (a == QLatin1String("--equip")) {
            // FF is the equipment number of the property query, not a unit's.
            if (!number(0, 254, n)) return false;
            o.Unit.EquipmentNumber = quint8(n);
        } else if (a == QLatin1String("--seed")) {
            if (!number(0, 0xFFFFFFFFll, n)) return false;
            o.Unit.Seed = quint32(n);
        } else if (a == QLatin1String("--tick-ms")) {
            if (!number(10, 3600000, n)) return false;
            o.TickMs = int(n);
        } else if (a == QLatin1String("--alarm-rate")) {
            if (!number(0, 1000, n)) return false;
            o.Unit.AlarmPerMille = int(n);
        } else if (a == QLatin1String("--report-at-open")) {
            o.ReportAtOpen = true;
            o.Unit.StandingAlarm = true;
        } else if (a == QLatin1String("--hold-reports")) {
            o.Unit.HoldReportsUntilDiscovered = true;
        } else if (a == QLatin1String("--split")) {
            o.Faults.Split = true;
        } else if (a == QLatin1String("--noise")) {
            o.Faults.Noise = true;
        } else if (a == QLatin1String("--silent-after")) {
            if (!number(0, 1 << 30, n)) return false;
            o.Faults.SilentAfter = int(n);
        } else if (a == QLatin1String("--hangup-after")) {
            if (!number(0, 1 << 30, n)) return false;
            o.Faults.HangupAfter = int(n);
        } else if (a == QLatin1String("--replug-ms")) {
            if (!number(0, 3600000, n)) return false;
            o.Faults.ReplugMs = int(n);
        } else {
            error = QStringLiteral("unknown option '%1'").arg(a);
            return false;
        }
    }
    if (o.Pty.isEmpty() || !haveType || !haveCode) {
        error = QStringLiteral("--pty, --type and --code are required");
        return false;
    }
    return true;
}

// SIGTERM and SIGINT reach the event loop through a pipe.
int g_signalPipe[2] = {-1, -1};

extern "C" void onStopSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t w = ::write(g_signalPipe[1], &c, 1);
}

}  // namespace

int RunUnitCommand(const QStringList& args)
{
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        std::fputs(Usage, stdout);
        return 0;
    }
    TUnitOptions o;
    QString error;
    if (!parseOptions(args, o, error)) {
        printLine(stderr, error);
        std::fputs(Usage, stderr);
        return 2;
    }
    if (!QCoreApplication::instance()) {
        printLine(stderr, QStringLiteral("needs an application object"));
        return 1;
    }

    QStringList dbErrors;
    TdmNet db(o.Db, [&](const QString& e) { dbErrors << e; });
    if (!db.IsOpen() || !dbErrors.isEmpty()) {
        printLine(stderr, QStringLiteral("cannot open %1: %2").arg(o.Db, dbErrors.join(QStringLiteral("; "))));
        return 1;
    }
    try {
        Public().Dict.Load(db.qryLocal());
    } catch (const TAppError& e) {
        printLine(stderr, QStringLiteral("cannot load the dictionary from %1: %2").arg(o.Db, e.Message()));
        return 1;
    }
    if (Public().Dict.EquipmentTypeToName(int(HexText::Value(o.Unit.EquipmentType))).isEmpty()) {
        printLine(stderr, QStringLiteral("equipment type %1 is not in %2").arg(o.Unit.EquipmentType, o.Db));
        return 1;
    }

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

    QObject::connect(&link, &TPtyLink::LogLine, [](const QString& line) { printLine(stderr, line); });
    QObject::connect(&link, &TPtyLink::FrameReceived, [&](const QString& frame) {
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

    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        printLine(stderr, QStringLiteral("cannot create the signal pipe"));
        return 1;
    }
    QSocketNotifier stop(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    struct sigaction oldTerm {};
    struct sigaction oldInt {};
    ::sigaction(SIGTERM, &sa, &oldTerm);
    ::sigaction(SIGINT, &sa, &oldInt);

    announce();
    QCoreApplication::exec();

    ::sigaction(SIGTERM, &oldTerm, nullptr);
    ::sigaction(SIGINT, &oldInt, nullptr);
    stop.setEnabled(false);
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
    link.Close();
    return 0;
}
