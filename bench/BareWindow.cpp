// The floor of the start-up figure: a bare Qt Widgets program that shows one
// window with a line of text (the login window cannot show without its
// fonts, so neither does the floor) and ends as FM_Client --quit-at-login
// does, once it is shown.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Orbel Remote Monitoring and Control System"), &window));
    window.showMaximized();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (window.isVisible()) QCoreApplication::exit(0);
    });
    poll.start(0);
    return app.exec();
}
