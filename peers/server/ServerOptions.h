#pragma once
// What `orbelsim server` is told on its command line. The fault switches are
// one structure that a test turns on one by one.
#include <QString>
#include <QStringList>
#include <memory>

struct TServerFaults {
    int DropAfter = 0;           // close each connection after this many messages (0: never)
    bool Fragment = false;       // write messages in random small pieces
    bool Garbage = false;        // junk text and empty messages between messages
    int DelayMs = 0;             // hold every outgoing message this long
    bool RefuseRelogin = false;  // answer "16" with "03"
};

struct TServerOptions {
    quint16 Port = 5212;  // 0: any free port (printed on the first line of standard output)
    QString DbPath = QStringLiteral("orbelsim-server.db");
    bool SeedDemo = false;
    bool PrintAccounts = false;
    bool Help = false;
    QString DictPath = QStringLiteral("LocalData.mdb");
    QString OutboxPath;     // empty: orbelsim-outbox.txt next to the database
    int OnlineMs = 10000;   // online states to every client that asked for them
    int NoticeMs = 120000;  // a "21" text to every logged-in client
    int TickMs = 3000;      // one step of the simulated units (drift, alarms, reports)
    int ToggleMs = 60000;   // one booster goes off or on line
    int PackageSize = 500;  // sent with every online state
    TServerFaults Faults;

    QString EffectiveOutboxPath() const;
};

class TPeerCommand;

// The command line of "server": every option, its value and its help.
std::unique_ptr<TPeerCommand> ServerCommandLine();
// The arguments after "server". False with a one-line error.
bool ParseServerOptions(const QStringList& args, TServerOptions& options, QString& error);
// The options of a command line ServerCommandLine() has parsed.
bool ReadServerOptions(const TPeerCommand& command, TServerOptions& options, QString& error);
QString ServerUsage();
