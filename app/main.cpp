// FM_Client: the client on the local data file of the working folder and
// the settings beside the program.
//
// --quit-at-login ends the program as soon as the login window is shown:
// the start-up check of the benchmarks and the smoke test.
// --routers shows only the router window, for installers: the main window's
// "Router Operate" item is never visible.
#include "ClientApp.h"
#include "DialogService.h"
#include "RouterOperateF.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char kUsage[] =
    "Usage: FM_Client [OPTION]\n"
    "The Orbel monitoring client: LocalData.mdb in the working folder, ClientConfig.ini and\n"
    "RouterFile.txt beside the program.\n"
    "\n"
    "  --routers         only the router window (RouterFile.txt), for installers\n"
    "  --quit-at-login   end as soon as the login window is shown (start-up checks)\n"
    "  --help            this text\n";

// The router window alone; the program ends when it closes.
int runRouters(const QString& programDir)
{
    QString codePageError;
    const TRouterFile file = ProgramRouterFile(programDir, &codePageError);
    if (!codePageError.isEmpty()) Dialogs().Error(QString(), codePageError);
    TfrmRouterOperate routers(file);
    routers.exec();
    return 0;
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
    if (args.contains(QLatin1String("--routers"))) return runRouters(programDir);

    const bool quitAtLogin = args.contains(QLatin1String("--quit-at-login"));
    TClientApp client(QStringLiteral("LocalData.mdb"), programDir);
    // Made when first asked for: the web engine's start would otherwise slow
    // every start of the client for a window its menu never shows.
    std::unique_ptr<TfrmRouterOperate> routers;
    client.Main().ShowRouterOperate = [&] {
        if (!routers) routers = std::make_unique<TfrmRouterOperate>(ProgramRouterFile(programDir), &client.Main());
        routers->exec();
    };
    client.Start(!quitAtLogin);
    if (quitAtLogin) {
        // Checked after each round of events: quits once the login window has been painted.
        auto* poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, &app, [&] {
            if (client.Login().isVisible()) QCoreApplication::exit(0);
        });
        poll->start(0);
    }
    const int rc = app.exec();
    routers.reset();
    return rc;
}
