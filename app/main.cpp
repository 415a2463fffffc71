// FM_Client: the client on the local data file of the working folder and
// the settings beside the program.
//
// --quit-at-login ends the program as soon as the login window is shown:
// the start-up check of the benchmarks and the smoke test.
// --routers shows only the router window, for installers: the main window's
// "Router Operate" item is never visible.
#include "ClientApp.h"
#include "DialogService.h"
#include "RouterWindowModule.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

const char kUsage[] =
    "Usage: FM_Client [OPTION]\n"
    "The Orbel monitoring client: LocalData.mdb in the working folder, ClientConfig.ini and\n"
    "RouterFile.txt beside the program.\n"
    "\n"
    "  --routers         only the router window (RouterFile.txt), for installers\n"
    "  --quit-at-login   end as soon as the login window is shown (start-up checks)\n"
    "  --help            this text\n";

// The router window from its module beside the program; a module that does
// not load is said in an error box.
void showRouters(const QString& programDir, QWidget* parent)
{
    QString error;
    if (!ShowRouterWindow(QCoreApplication::applicationDirPath(), programDir, parent, error))
        Dialogs().Error(QString(), error);
}

}  // namespace

int main(int argc, char** argv)
{
    // Before the application object, which needs a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    PrepareWebEngine();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Qt's own options (-platform, ...) are gone from here.
    const QStringList args = app.arguments().mid(1);
    for (const QString& arg : args) {
        if (arg != QLatin1String("--routers") && arg != QLatin1String("--quit-at-login")) {
            std::fprintf(stderr, "FM_Client: unknown option %s\n%s", qPrintable(arg), kUsage);
            return 2;
        }
    }
    const QString programDir = QCoreApplication::applicationDirPath();
    // The router window alone; the program ends when it closes.
    if (args.contains(QLatin1String("--routers"))) {
        showRouters(programDir, nullptr);
        return 0;
    }

    const bool quitAtLogin = args.contains(QLatin1String("--quit-at-login"));
    TClientApp client(QStringLiteral("LocalData.mdb"), programDir);
    client.Main().ShowRouterOperate = [&] { showRouters(programDir, &client.Main()); };
    client.Start(!quitAtLogin);
    if (quitAtLogin) {
        // Checked after each round of events: quits once the login window has been painted.
        auto* poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, &app, [&] {
            if (client.Login().isVisible()) QCoreApplication::exit(0);
        });
        poll->start(0);
    }
    return app.exec();
}
