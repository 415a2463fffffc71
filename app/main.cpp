// FM_Client: the client on the local data file and the settings that
// ClientPaths chooses (beside the program in a portable run, in the user's
// folders when installed).
//
// --quit-at-login ends the program as soon as the login window is shown:
// the start-up check of the benchmarks and the smoke test.
// --routers shows only the router window, for installers: the main window's
// "Router Operate" item is never visible. The client opens its router window
// the same way, as a process of its own (app/RouterProcess.h), so Qt
// WebEngine and OpenGL load only there; --config-dir then names the client's
// settings folder.
#include "app/ClientApp.h"
#include "app/ClientLanguage.h"
#include "store/ClientPaths.h"
#include "widgets/DialogService.h"
#include "routers/RouterWindowModule.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEvent>
#include <QTimer>
#include <cstdio>

namespace {

// The router window from its module (beside the program, or where the
// package puts it); a module that does not load is said in an error box.
void showRouters(const QString& settingsDir)
{
    const QString programDir = QCoreApplication::applicationDirPath();
    const QStringList moduleDirs = {programDir, programDir + QStringLiteral("/" ORBEL_ROUTER_MODULE_DIR)};
    QString error;
    for (const QString& dir : moduleDirs)
        if (ShowRouterWindow(dir, settingsDir, nullptr, error)) return;
    Dialogs().Error(ClientProductName, error);
}

// Like orbelsim's: only long options, so "-x" is never read as a bundle of letters.
void addOptions(QCommandLineParser& parser)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("print this text and end")});
    parser.addOption({QStringLiteral("version"), QStringLiteral("print the version and end")});
    parser.addOption({QStringLiteral("paths"),
                      QStringLiteral("print the files this run uses (settings, dictionary, history) and end")});
    parser.addOption({QStringLiteral("quit-at-login"),
                      QStringLiteral("end as soon as the login window is shown (start-up check)")});
    parser.addOption({QStringLiteral("routers"),
                      QStringLiteral("show only the router window (RouterFile.txt in the settings folder), for installers")});
    parser.addOption({QStringLiteral("config-dir"),
                      QStringLiteral("with --routers: the settings folder to use (the client passes its own)"),
                      QStringLiteral("DIR")});
}

QString helpText(const QCommandLineParser& parser)
{
    // QCommandLineParser's own first line names the program by its path.
    const QString options = parser.helpText();
    return QStringLiteral("usage: FM_Client [OPTION]\n"
                          "The desktop client of the Orbel Remote Monitoring and Control System.\n\n") +
           options.mid(options.indexOf(QLatin1String("Options:")));
}

// The options that answer and end without a display.
int runTextOption(int argc, char** argv, const QCommandLineParser& parser)
{
    QCoreApplication app(argc, argv);
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(helpText(parser)), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("FM_Client %s\n", ORBEL_VERSION);
        return 0;
    }
    const TClientPaths paths = ResolveClientPaths(CurrentClientPathsInput());
    for (const QString& line : paths.Report())
        std::printf("%s\n", qPrintable(line));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    addOptions(parser);
    // Anything else is Qt's own (-platform, -style ...), which QApplication
    // reads: an unknown option is no fault here.
    parser.parse(args);
    for (const char* option : {"help", "version", "paths"})
        if (parser.isSet(QLatin1String(option))) return runTextOption(argc, argv, parser);
    const bool quitAtLogin = parser.isSet(QStringLiteral("quit-at-login"));
    const bool routersOnly = parser.isSet(QStringLiteral("routers"));

    // The web view's needs, in its process alone: shared OpenGL contexts load
    // the software OpenGL stack on a display.
    if (routersOnly) {
        PrepareWebEngine();
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    }
    QApplication app(argc, argv);
    // Boxes before any window (the router window alone too) carry the product's name.
    QGuiApplication::setApplicationDisplayName(ClientProductName);
    const TClientPaths paths = ResolveClientPaths(CurrentClientPathsInput());
    const QString prepared = PrepareClientPaths(paths);
    if (!prepared.isEmpty()) std::fprintf(stderr, "FM_Client: %s\n", qPrintable(prepared));
    // The router window alone; the program ends when it closes.
    if (routersOnly) {
        const QString configDir = parser.isSet(QStringLiteral("config-dir"))
                                      ? parser.value(QStringLiteral("config-dir"))
                                      : paths.ConfigDir;
        const TClientLanguage language(TClientLanguage::SettingIn(configDir));
        showRouters(configDir);
        return 0;
    }
    TClientApp client(paths.DatabasePath, paths.ConfigDir);
    client.Start(!quitAtLogin);
    if (quitAtLogin) {
        // Quits once the login window is shown, after the events its showing queued.
        struct TQuitOnShow : QObject {
            using QObject::QObject;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Show)
                    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
                return QObject::eventFilter(watched, event);
            }
        };
        client.Login().installEventFilter(new TQuitOnShow(&app));
    }
    return app.exec();
}
