/*
 * Describes the server's command line once, in a table, and turns its arguments into
 * TServerOptions. ServerCommandLine builds the parser from the table, and ReadServerOptions copies
 * the values over after parsing, checking ranges. ParseServerOptions joins the two steps, and
 * ServerUsage builds the same parser just for its help text. An option needs both a table row and
 * a line in ReadServerOptions to take effect.
 */
#include "peers/server/ServerOptions.h"
#include "peers/common/PeerCommand.h"
#include <QDir>
#include <QFileInfo>

// An explicit path wins. Otherwise the folder of DbPath is used: "/data/x.db" gives
// "/data/orbelsim-outbox.txt". It is worked out at each call, so a later change of DbPath still
// counts.
QString TServerOptions::EffectiveOutboxPath() const
{
    if (!OutboxPath.isEmpty()) return OutboxPath;
    const QFileInfo db(DbPath);
    return db.dir().filePath(QStringLiteral("orbelsim-outbox.txt"));
}

namespace {

struct TServerOption {
    const char* name;
    const char* value;  // empty: a switch
    const char* description;
};

const TServerOption Options[] = {
    {"port", "N", "Listen on 127.0.0.1:N (default 5212); 0 takes any free port. The first line of standard "
                  "output is the port listened on."},
    {"db", "FILE", "Users, boosters, folders and the recycle bin (default orbelsim-server.db)."},
    {"seed", "demo", "Fill an empty database with the demo accounts and boosters."},
    {"print-accounts", "", "Print the demo accounts (USER PASSWORD ROLE) and end."},
    {"dict", "FILE", "The parameter dictionary of the simulated units (default LocalData.mdb)."},
    {"outbox", "FILE", "Where mail goes (default orbelsim-outbox.txt next to the database)."},
    {"online-ms", "N", "Online states to every client that asked for them, every N ms (0: never)."},
    {"notice-ms", "N", "A \"21\" notice to every logged-in client every N ms (0: never)."},
    {"tick-ms", "N", "One step of the simulated units (drift, alarms, reports) every N ms (0: never)."},
    {"toggle-ms", "N", "One booster goes off or on line every N ms (0: never)."},
    {"drop-after", "N", "Fault: close each connection after N messages."},
    {"fragment", "", "Fault: write messages in random small pieces."},
    {"garbage", "", "Fault: junk text and empty messages between messages."},
    {"delay", "MS", "Fault: hold every outgoing message MS ms."},
    {"refuse-relogin", "", "Fault: answer a re-login (\"16\") with \"03\"."},
};

}  // namespace

std::unique_ptr<TPeerCommand> ServerCommandLine()
{
    auto c = std::make_unique<TPeerCommand>("server",
                   QStringLiteral(
                       "usage: orbelsim server [--port 5212] [--db FILE] [--seed demo] [--print-accounts] [--dict FILE]\n"
                       "                       [--outbox FILE] [--online-ms N] [--notice-ms N] [--tick-ms N] [--toggle-ms N]\n"
                       "                       [--drop-after N] [--fragment] [--garbage] [--delay MS] [--refuse-relogin]\n"),
                   QStringLiteral("\nThe statements of a \"*05\" message are split at every \";@\" and run one by one;\n"
                                  "one that is refused or fails stops none of the others.\n"));
    for (const TServerOption& o : Options) {
        QCommandLineOption option(QLatin1String(o.name), QLatin1String(o.description));
        // Without a value name Qt treats the option as a plain switch and does not take the next
        // argument as its value.
        if (*o.value) option.setValueName(QLatin1String(o.value));
        c->Parser().addOption(option);
    }
    return c;
}

QString ServerUsage() { return ServerCommandLine()->Help(); }

bool ParseServerOptions(const QStringList& args, TServerOptions& o, QString& error)
{
    const auto c = ServerCommandLine();
    // The values can be read only after a successful parse, so the order of the two calls matters.
    return c->TryParse(args, error) && ReadServerOptions(*c, o, error);
}

bool ReadServerOptions(const TPeerCommand& c, TServerOptions& o, QString& error)
{
    const QCommandLineParser& p = c.Parser();
    // An option that was not given keeps the number already in the structure, which is how the
    // defaults survive. The limits passed below all fit an int, so the narrowing from qint64 loses
    // nothing within them.
    auto number = [&](const char* name, int& out, int max) {
        qint64 n = out;
        if (p.isSet(QLatin1String(name)) && !c.Number(QLatin1String(name), 0, max, n, error)) return false;
        out = int(n);
        return true;
    };
    // Port is a quint16 and cannot bind to int&, hence the detour; 65535 is the largest value that
    // fits it.
    int port = o.Port;
    if (!number("port", port, 65535)) return false;
    o.Port = quint16(port);
    if (p.isSet(QStringLiteral("db"))) o.DbPath = p.value(QStringLiteral("db"));
    if (p.isSet(QStringLiteral("seed"))) {
        if (p.value(QStringLiteral("seed")) != QLatin1String("demo")) {
            // On false, options read earlier, such as the port and the database path, are already
            // stored; callers should use the structure only after true.
            error = QStringLiteral("--seed: only 'demo' is known");
            return false;
        }
        o.SeedDemo = true;
    }
    o.Help = p.isSet(QStringLiteral("help"));
    o.PrintAccounts = p.isSet(QStringLiteral("print-accounts"));
    if (p.isSet(QStringLiteral("dict"))) o.DictPath = p.value(QStringLiteral("dict"));
    if (p.isSet(QStringLiteral("outbox"))) o.OutboxPath = p.value(QStringLiteral("outbox"));
    // Milliseconds of one day, 24 * 60 * 60 * 1000, the upper limit of the intervals.
    const int day = 86400000;
    // The chain stops at the first number refused, so the error speaks of that one.
    if (!number("online-ms", o.OnlineMs, day) || !number("notice-ms", o.NoticeMs, day) ||
        !number("tick-ms", o.TickMs, day) || !number("toggle-ms", o.ToggleMs, day) ||
        !number("drop-after", o.Faults.DropAfter, 1000000000) || !number("delay", o.Faults.DelayMs, 600000))
        return false;
    // Switches are assigned outright: one that is absent sets false, whatever the structure held
    // before.
    o.Faults.Fragment = p.isSet(QStringLiteral("fragment"));
    o.Faults.Garbage = p.isSet(QStringLiteral("garbage"));
    o.Faults.RefuseRelogin = p.isSet(QStringLiteral("refuse-relogin"));
    return true;
}
