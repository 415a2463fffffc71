// FM_Client: the client on the local data file of the working folder and
// the settings beside the program.
//
// --quit-at-login ends the program as soon as the login window is shown:
// the start-up check of the benchmarks and the smoke test.
#include "ClientApp.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool quitAtLogin = app.arguments().contains(QStringLiteral("--quit-at-login"));
    TClientApp client(QStringLiteral("LocalData.mdb"), QCoreApplication::applicationDirPath());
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
