// The floor of the start-up figure: a bare Qt Widgets program that shows one
// window and ends as FM_Client --quit-at-login does, once it is shown.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.showMaximized();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (window.isVisible()) QCoreApplication::exit(0);
    });
    poll.start(0);
    return app.exec();
}
