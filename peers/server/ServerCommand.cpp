/*
 * Takes the server from its command line to the event loop: options, dictionary, database, demo
 * data, statement guard, units, outbox and listening socket. The later objects work on the earlier
 * ones, and all are locals of RunServerCommand, so they live until exec returns and go in reverse
 * order, the server before the database. A start that fails ends with a nonzero status, except
 * that a refused seeding is only reported.
 */
#include "peers/server/ServerCommand.h"
#include <QCoreApplication>
#include <cstdio>
#include "peers/server/DemoSeed.h"
#include "peers/server/MailOutbox.h"
#include "peers/common/PeerCommand.h"
#include "peers/server/ServerDatabase.h"
#include "peers/server/SimServer.h"
#include "peers/server/StatementGuard.h"
#include "peers/server/UnitHost.h"

int RunServerCommand(const QStringList& args)
{
    const auto command = ServerCommandLine();
    TServerOptions o;
    QString error;
    if (!command->TryParse(args, error) || !ReadServerOptions(*command, o, error)) return command->RefuseUsage(error);
    if (o.Help) return command->ShowHelp();
    // Answered before the dictionary and the database are touched, so it needs neither.
    if (o.PrintAccounts) {
        for (const TDemoAccount& a : DemoAccounts())
            std::printf("%s %s %s\n", a.UserName.toLocal8Bit().constData(), a.Password.toLocal8Bit().constData(),
                        a.Role.toLocal8Bit().constData());
        return 0;
    }
    // The units' parameter sets come from the dictionary.
    if (!command->HaveApplication() || !command->LoadDictionary(o.DictPath)) return 1;

    TServerDatabase db(o.DbPath);
    if (!db.IsOpen()) {
        command->Say(stderr, QStringLiteral("cannot open %1: %2").arg(o.DbPath, db.OpenError()));
        return 1;
    }
    // SeedDemo refuses a database that holds data, so a restart with the same options goes on with
    // what is there.
    if (o.SeedDemo) {
        QString why;
        if (SeedDemo(db, &why))
            command->Say(stderr, QStringLiteral("%1 filled with the demo data").arg(o.DbPath));
        else
            command->Say(stderr, QStringLiteral("%1 not seeded: %2").arg(o.DbPath, why));
    }
    TStatementGuard guard(db);
    if (!guard.IsReady()) {
        command->Say(stderr, QStringLiteral("cannot guard the statements on %1: %2").arg(o.DbPath, guard.Error()));
        return 1;
    }
    TUnitHost units;
    // Seeds count up from 1 in the order of Units(), so an unchanged table gives a unit the same
    // seed at each start.
    quint32 seed = 1;
    for (const TUnitRecord& u : db.Units()) units.Add(u, seed++);
    const TMailOutbox outbox(o.EffectiveOutboxPath());

    // The lambda holds command by reference, so command must outlive the server.
    TServerContext ctx{
        db, guard, units, outbox, o.Faults, o.PackageSize, [&](const QString& line) { command->Say(stderr, line); }};
    TSimServer server(ctx, o);
    if (!server.Listen(o.Port, &error)) {
        command->Say(stderr, QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(o.Port).arg(error));
        return 1;
    }
    // The first line of standard output is the port alone, for whoever
    // started the server with --port 0.
    std::printf("%u\n", unsigned(server.Port()));
    // Output to a pipe is buffered, and exec does not return, so without the flush the waiting
    // starter would not see the port.
    std::fflush(stdout);
    command->Say(stderr, QStringLiteral("listening on 127.0.0.1:%1 (%2 units, mail to %3)")
                          .arg(server.Port())
                          .arg(units.Codes().size())
                          .arg(outbox.Path()));
    return QCoreApplication::exec();
}
