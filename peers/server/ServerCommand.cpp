#include "ServerCommand.h"
#include <QCoreApplication>
#include <cstdio>
#include "DemoSeed.h"
#include "MailOutbox.h"
#include "NetD.h"
#include "OrbelError.h"
#include "ParamDictionary.h"
#include "PublicU.h"
#include "ServerDatabase.h"
#include "SimServer.h"
#include "StatementGuard.h"
#include "UnitHost.h"

namespace {

void printLine(std::FILE* f, const QString& s)
{
    std::fprintf(f, "orbelsim server: %s\n", s.toLocal8Bit().constData());
    std::fflush(f);
}

}  // namespace

int RunServerCommand(const QStringList& args)
{
    TServerOptions o;
    QString error;
    if (!ParseServerOptions(args, o, error)) {
        printLine(stderr, error);
        std::fputs(ServerUsage().toLocal8Bit().constData(), stderr);
        return 2;
    }
    if (o.Help) {
        std::fputs(ServerUsage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (o.PrintAccounts) {
        for (const TDemoAccount& a : DemoAccounts())
            std::printf("%s %s %s\n", a.UserName.toLocal8Bit().constData(), a.Password.toLocal8Bit().constData(),
                        a.Role.toLocal8Bit().constData());
        return 0;
    }
    if (!QCoreApplication::instance()) {
        printLine(stderr, QStringLiteral("needs an application object"));
        return 1;
    }

    // The units' parameter sets come from the dictionary.
    QStringList dictErrors;
    TdmNet dict(o.DictPath, [&](const QString& e) { dictErrors << e; });
    if (!dict.IsOpen() || !dictErrors.isEmpty()) {
        printLine(stderr, QStringLiteral("cannot open %1: %2").arg(o.DictPath, dictErrors.join(QStringLiteral("; "))));
        return 1;
    }
    try {
        Public().Dict.Load(dict.qryLocal());
    } catch (const TAppError& e) {
        printLine(stderr, QStringLiteral("cannot load the dictionary from %1: %2").arg(o.DictPath, e.Message()));
        return 1;
    }

    TServerDatabase db(o.DbPath);
    if (!db.IsOpen()) {
        printLine(stderr, QStringLiteral("cannot open %1: %2").arg(o.DbPath, db.OpenError()));
        return 1;
    }
    if (o.SeedDemo) {
        QString why;
        if (SeedDemo(db, &why))
            printLine(stderr, QStringLiteral("%1 filled with the demo data").arg(o.DbPath));
        else
            printLine(stderr, QStringLiteral("%1 not seeded: %2").arg(o.DbPath, why));
    }
    TStatementGuard guard(db);
    if (!guard.IsReady()) {
        printLine(stderr, QStringLiteral("cannot guard the statements on %1: %2").arg(o.DbPath, guard.Error()));
        return 1;
    }
    TUnitHost units;
    quint32 seed = 1;
    for (const TUnitRecord& u : db.Units()) units.Add(u, seed++);
    const TMailOutbox outbox(o.EffectiveOutboxPath());

    TServerContext ctx{
        db, guard, units, outbox, o.Faults, o.PackageSize, [](const QString& line) { printLine(stderr, line); }};
    TSimServer server(ctx, o);
    if (!server.Listen(o.Port, &error)) {
        printLine(stderr, QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(o.Port).arg(error));
        return 1;
    }
    // The first line of standard output is the port alone, for whoever
    // started the server with --port 0.
    std::printf("%u\n", unsigned(server.Port()));
    std::fflush(stdout);
    printLine(stderr, QStringLiteral("listening on 127.0.0.1:%1 (%2 units, mail to %3)")
                          .arg(server.Port())
                          .arg(units.Codes().size())
                          .arg(outbox.Path()));
    return QCoreApplication::exec();
}
