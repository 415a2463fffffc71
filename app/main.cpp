// FM_Client: the client on the local data file and the settings that
// ClientPaths chooses (beside the program in a portable run, in the user's
// folders when installed).
//
// --quit-at-login ends the program as soon as the login window is shown:
// the start-up check of the benchmarks and the smoke test.
// --routers shows only the router window, for installers: the main window's
// "Router Operate" item is never visible.
#include "ClientApp.h"
#include "ClientPaths.h"
#include "DialogService.h"
#include "RouterWindowModule.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

// One option a line: each option of the program adds its own.
const char* const Options[][2] = {
    {"--help", "print this text and end"},
    {"--version", "print the version and end"},
    {"--paths", "print the files this run uses (settings, dictionary, history) and end"},
    {"--quit-at-login", "end as soon as the login window is shown (start-up check)"},
    {"--routers", "show only the router window (RouterFile.txt in the settings folder), for installers"},
};

// The router window from its module (beside the program, or where the
// package puts it); a module that does not load is said in an error box.
void showRouters(const QString& settingsDir, QWidget* parent)
{
    const QString programDir = QCoreApplication::applicationDirPath();
    const QStringList moduleDirs = {programDir, programDir + QStringLiteral("/" ORBEL_ROUTER_MODULE_DIR)};
    QString error;
    for (const QString& dir : moduleDirs)
        if (ShowRouterWindow(dir, settingsDir, parent, error)) return;
    Dialogs().Error(ClientProductName, error);
}

void printHelp(FILE* to)
{
    std::fprintf(to, "usage: FM_Client [OPTION]\n"
                     "The desktop client of the Orbel Remote Monitoring and Control System.\n\n");
    for (const auto& o : Options) std::fprintf(to, "  %-18s %s\n", o[0], o[1]);
}

bool known(const char* arg)
{
    for (const auto& o : Options)
        if (std::strcmp(arg, o[0]) == 0) return true;
    return false;
}

// The options that answer and end without a display.
int runTextOption(int argc, char** argv, const char* option)
{
    if (std::strcmp(option, "--help") == 0) {
        printHelp(stdout);
        return 0;
    }
    if (std::strcmp(option, "--version") == 0) {
        std::printf("FM_Client %s\n", ORBEL_VERSION);
        return 0;
    }
    QCoreApplication app(argc, argv);
    const TClientPaths paths = ResolveClientPaths(CurrentClientPathsInput());
    std::printf("Run: %s\n", paths.Installed ? "installed" : "portable");
    for (const QString& line : paths.Describe())
        std::printf("%s\n", qPrintable(line));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    bool quitAtLogin = false;
    bool routersOnly = false;
    for (int i = 1; i < argc; ++i) {
        // Anything else is Qt's own (-platform, -style ...).
        if (!known(argv[i])) continue;
        if (std::strcmp(argv[i], "--quit-at-login") == 0)
            quitAtLogin = true;
        else if (std::strcmp(argv[i], "--routers") == 0)
            routersOnly = true;
        else
            return runTextOption(argc, argv, argv[i]);
    }

    PrepareWebEngine();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Boxes before any window (the router window alone too) carry the product's name.
    QGuiApplication::setApplicationDisplayName(ClientProductName);
    const TClientPaths paths = ResolveClientPaths(CurrentClientPathsInput());
    const QString prepared = PrepareClientPaths(paths);
    if (!prepared.isEmpty()) std::fprintf(stderr, "FM_Client: %s\n", qPrintable(prepared));
    // The router window alone; the program ends when it closes.
    if (routersOnly) {
        showRouters(paths.ConfigDir, nullptr);
        return 0;
    }
    TClientApp client(paths.DatabasePath, paths.ConfigDir);
    client.Main().ShowRouterOperate = [&] { showRouters(paths.ConfigDir, &client.Main()); };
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
