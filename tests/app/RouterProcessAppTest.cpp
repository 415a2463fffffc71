// The main window's "Router Operate" starts the router window as a process
// of its own, with the client's settings folder and platform; one that runs
// is not started twice, and one that cannot start is said.
#include "tests/app/ClientAppFixture.h"
#include "app/RouterProcess.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>

namespace {

class RouterProcessApp : public ClientAppFixture {
protected:
    struct TStarted {
        QString Program;
        QStringList Arguments;
    };
    // Records each start and runs `stand` in the process object instead.
    void standIn(const QString& stand)
    {
        app->Routers().SetStart([this, stand](QProcess& process, const QString& program, const QStringList& args) {
            started.append({program, args});
            running = &process;
            process.start(stand, {});
        });
    }
    void request() { app->Main().findChild<QAction*>("miRouter")->trigger(); }

    QList<TStarted> started;
    QProcess* running = nullptr;
};

TEST_F(RouterProcessApp, StartsOnceWithTheClientsSettingsWhileItRuns)
{
    ASSERT_NO_FATAL_FAILURE(start("[Set]\nRemoteMode=1\n"));
    // cat runs until its input closes: a router window left open.
    standIn(QStringLiteral("cat"));
    request();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].Program, QCoreApplication::applicationFilePath());
    EXPECT_EQ(started[0].Arguments, QStringList({"--routers", "--config-dir", dir.path(), "-platform",
                                                 QGuiApplication::platformName()}));
    ASSERT_TRUE(WaitFor([&] { return running->state() == QProcess::Running; }));
    request();
    EXPECT_EQ(started.size(), 1) << "a second request while the window is open starts nothing";
    // Closed: the next request opens it again.
    running->closeWriteChannel();
    ASSERT_TRUE(WaitFor([&] { return !app->Routers().Running(); }));
    request();
    EXPECT_EQ(started.size(), 2);
    EXPECT_EQ(dialogs.Verify(), "");
}

TEST_F(RouterProcessApp, ProcessThatCannotStartIsSaid)
{
    ASSERT_NO_FATAL_FAILURE(start("[Set]\nRemoteMode=1\n"));
    standIn(dir.filePath("no-such-program"));
    dialogs.Expect(TDialogKind::Error);
    request();
    ASSERT_TRUE(WaitFor([&] { return dialogs.PendingCount() == 0; }));
    EXPECT_TRUE(dialogs.Shown().at(0).Text.startsWith("The router window cannot be opened: "))
        << dialogs.Shown().at(0).Text.toStdString();
    EXPECT_FALSE(app->Routers().Running());
    dialogs.Expect(TDialogKind::Error);
    request();
    EXPECT_EQ(started.size(), 2) << "a failed start does not block the next";
    ASSERT_TRUE(WaitFor([&] { return dialogs.PendingCount() == 0; }));
    EXPECT_EQ(dialogs.Verify(), "");
}

}  // namespace
