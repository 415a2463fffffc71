// The command line of `orbelsim server` and the demo data it seeds.
#include <QProcess>
#include <QSet>
#include "peers/server/DemoSeed.h"
#include "protocol/HexText.h"
#include "peers/server/ServerOptions.h"
#include "tests/peers/server/ServerTestClient.h"

using namespace servertest;

// Covers three stages of the server program: reading its arguments, starting it as a real process,
// and filling its database with demo data. The first and last call the functions directly, while
// the process test runs the built program and sees only its output, exit code and port. Nothing is
// shared between the tests; databases that get written lie in a temporary directory of their own.
TEST(ServerOptions, ReadsEverySwitchAndRefusesBadValues)
{
    TServerOptions o;
    QString error;
    ASSERT_TRUE(ParseServerOptions(
        {"--port", "6000", "--db", "/data/x.db", "--seed", "demo", "--dict", "d.mdb", "--online-ms", "250",
         "--notice-ms", "0", "--drop-after", "3", "--fragment", "--garbage", "--delay", "40", "--refuse-relogin"},
        o, error))
        << error.toStdString();
    EXPECT_EQ(o.Port, 6000);
    EXPECT_EQ(o.DbPath, QStringLiteral("/data/x.db"));
    EXPECT_TRUE(o.SeedDemo);
    EXPECT_EQ(o.DictPath, QStringLiteral("d.mdb"));
    EXPECT_EQ(o.OnlineMs, 250);
    EXPECT_EQ(o.NoticeMs, 0);
    EXPECT_EQ(o.Faults.DropAfter, 3);
    EXPECT_TRUE(o.Faults.Fragment && o.Faults.Garbage && o.Faults.RefuseRelogin);
    EXPECT_EQ(o.Faults.DelayMs, 40);
    // No --outbox was given, so the path falls back to a fixed file name in the directory of the
    // database.
    EXPECT_EQ(o.EffectiveOutboxPath(), QStringLiteral("/data/orbelsim-outbox.txt"));

    // In turn: a port above 65535, a switch without its value, an unknown seed, a negative delay,
    // a count that is no number, an unknown switch and an argument that belongs to none. Zero is
    // no fault, as --notice-ms above shows.
    const QStringList bad[] = {{"--port", "70000"},   {"--port"},   {"--seed", "full"}, {"--delay", "-1"},
                               {"--drop-after", "x"}, {"--verbose"}, {"stray"}};
    for (const QStringList& args : bad) {
        TServerOptions p;
        EXPECT_FALSE(ParseServerOptions(args, p, error)) << args.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

// Whoever starts a server reads its port from the first line it prints, so
// two servers started at once never race for a port probed beforehand.
TEST(ServerProcess, PrintsThePortItListensOnAsItsFirstLine)
{
    // Declared before the processes, so it is removed only after they are gone and no longer use
    // their database files.
    QTemporaryDir dir;
    auto start = [&](QProcess& p, const QString& port, const QString& db) {
        p.start(QStringLiteral(ORBELSIM_PATH),
                {"server", "--port", port, "--db", dir.filePath(db), "--dict", ORBEL_LOCALDATA_PATH, "--online-ms", "0",
                 "--notice-ms", "0", "--tick-ms", "0", "--toggle-ms", "0"});
        return p.waitForStarted(5000);
    };
    auto firstLine = [](QProcess& p) {
        QDeadlineTimer deadline(5000);
        while (!p.canReadLine() && p.state() == QProcess::Running && !deadline.hasExpired()) p.waitForReadyRead(50);
        return QString::fromLatin1(p.readLine()).trimmed();
    };
    QProcess a, b;
    // Port 0 leaves the choice of a free port to the system, which is why both servers can run
    // side by side and must report different numbers.
    ASSERT_TRUE(start(a, "0", "a.db"));
    ASSERT_TRUE(start(b, "0", "b.db"));
    const QString portA = firstLine(a);
    const QString portB = firstLine(b);
    ASSERT_GT(portA.toInt(), 0) << portA.toStdString() << a.readAllStandardError().toStdString();
    ASSERT_GT(portB.toInt(), 0) << portB.toStdString() << b.readAllStandardError().toStdString();
    EXPECT_NE(portA, portB);
    for (const QString& port : {portA, portB}) {
        QTcpSocket s;
        // The printed number must be the port really open, not just a plausible one.
        s.connectToHost(QHostAddress::LocalHost, quint16(port.toUInt()));
        EXPECT_TRUE(s.waitForConnected(2000)) << port.toStdString();
    }

    // A port that is taken: the server says so and prints no port.
    QProcess c;
    // Starting succeeds even here, as it only means that the process runs; the refusal shows in
    // the exit code. Standard output must stay empty, or a caller would take its first line for a
    // port.
    ASSERT_TRUE(start(c, portA, "c.db"));
    ASSERT_TRUE(c.waitForFinished(5000));
    EXPECT_EQ(c.exitCode(), 1);
    EXPECT_TRUE(c.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(c.readAllStandardError().contains("cannot listen"));

    QProcess help;
    help.start(QStringLiteral(ORBELSIM_PATH), {"server", "--help"});
    ASSERT_TRUE(help.waitForFinished(5000));
    EXPECT_EQ(help.exitCode(), 0);
    const QByteArray usage = help.readAllStandardOutput();
    // Looks for each switch with the name of its value, so a switch renamed or added to the
    // program needs its entry here as well.
    for (const char* option : {"--port <N>", "first line of standard", "--db <FILE>", "--seed <demo>",
                               "--print-accounts", "--dict <FILE>", "--outbox <FILE>", "--online-ms <N>",
                               "--notice-ms <N>", "--tick-ms <N>", "--toggle-ms <N>", "--drop-after <N>", "--fragment",
                               "--garbage", "--delay <MS>", "--refuse-relogin", "--help", "\";@\""})
        EXPECT_TRUE(usage.contains(option)) << option;
    for (QProcess* p : {&a, &b}) {
        p->terminate();
        // Asks politely first and kills a server that is still up after 3 seconds. The last wait
        // collects the killed process before its QProcess is destroyed.
        if (!p->waitForFinished(3000)) p->kill();
        p->waitForFinished(3000);
    }
}

TEST(DemoSeed, FillsAnEmptyDatabaseWithEveryEquipmentType)
{
    QTemporaryDir dir;
    TServerDatabase db(dir.filePath(QStringLiteral("demo.db")), 1);
    ASSERT_TRUE(SeedDemo(db));

    QStringList roles;
    for (const TDemoAccount& a : DemoAccounts()) {
        const auto u = db.FindUser(a.UserName);
        // Stops the test here, since the user is dereferenced two lines further on.
        ASSERT_TRUE(u) << a.UserName.toStdString();
        EXPECT_TRUE(db.PasswordMatches(a.UserName, a.Password));
        EXPECT_EQ(u->SuperUser, a.Role == QLatin1String("super"));
        roles << a.Role;
    }
    EXPECT_EQ(roles.count(QStringLiteral("user")), 2);
    EXPECT_EQ(roles.count(QStringLiteral("super")), 1);

    QSet<QString> types;
    int boosters = 0, inFolders = 0, topLevel = 0, folders = 0;
    for (const TEquipmentRow& r : db.AllEquipment()) {
        // Folders are rows of the same table but no boosters, so they are counted apart and add no
        // type to the set.
        if (r.IsFolder()) {
            ++folders;
            continue;
        }
        ++boosters;
        types << r.EquipmentType;
        (r.FolderClassify.isEmpty() ? topLevel : inFolders)++;
    }
    EXPECT_GE(boosters, 20);
    // Together with the loop below this is exact: 19 distinct types, and 1 to 19 all present,
    // leave no room for another. The types are two-digit hex text, so the last one is 13. At least
    // 20 boosters means that some type occurs more than once.
    EXPECT_EQ(types.size(), 19);
    for (int t = 1; t <= 19; ++t) EXPECT_TRUE(types.contains(HexText::Fixed(t, 2))) << t;
    EXPECT_GT(folders, 0);
    EXPECT_GT(inFolders, 0);
    EXPECT_GT(topLevel, 0);
    int offline = 0, alarming = 0;
    // The demo needs units that are offline and units with alarms, so that a client has both
    // states to show.
    for (const TUnitRecord& u : db.Units()) {
        offline += u.Online ? 0 : 1;
        alarming += u.AlarmCodes.isEmpty() ? 0 : 1;
    }
    EXPECT_GT(offline, 0);
    EXPECT_GT(alarming, 0);

    // A second seed leaves the data alone.
    QString why;
    EXPECT_FALSE(SeedDemo(db, &why));
    EXPECT_FALSE(why.isEmpty());
    // Compared with the rows counted after the first seed, so a second one that added or removed
    // rows before giving up would be noticed.
    EXPECT_EQ(db.AllEquipment().size(), boosters + folders);
}
