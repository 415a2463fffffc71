// orbelsim: the monitoring server and the Orbel units the client is tested
// and demonstrated against. Not part of the client.
#include "peers/server/ServerCommand.h"
#include "peers/unit/UnitCommand.h"
#include <QCoreApplication>
#include <cstdio>

// The application object is built before either mode runs, so HaveApplication finds one. The
// program name and then the mode are taken off the list, leaving each mode its own options only.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    const QString mode = args.isEmpty() ? QString() : args.takeFirst();
    if (mode == QLatin1String("unit")) return RunUnitCommand(args);
    if (mode == QLatin1String("server")) return RunServerCommand(args);
    if (mode == QLatin1String("--version")) {
        std::printf("orbelsim %s\n", ORBEL_VERSION);
        return 0;
    }
    // Help that was asked for goes to stdout with status 0; a missing or unknown mode prints the
    // same text to stderr with status 2.
    const bool help = mode == QLatin1String("--help") || mode == QLatin1String("-h");
    std::fprintf(help ? stdout : stderr,
                 "usage: orbelsim unit --pty LINK --type TT --code IDCODE [--site HEX] [--equip N] [faults]\n"
                 "       orbelsim server [--port 5212|0] [--db FILE] [--seed demo] [--print-accounts] [faults]\n"
                 "       orbelsim unit --help | orbelsim server --help  (every option)\n");
    return help ? 0 : 2;
}
