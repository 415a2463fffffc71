// The router window on a local page and its router list, photographed on a
// real X server (scripts/screenshots runs this under xvfb-run): the web view
// has nothing to draw with on the offscreen platform.
#include "widgets/DialogService.h"
#include "routers/RouterOperateF.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QWindow>
#include <cstdio>

namespace {

// Lays out a throwaway folder with a status page and a router list, opens the router window on
// that list and saves two pictures into the folder named on the command line. The files are
// written before the window is built, because its constructor is handed the list's path. Nothing
// here calls exec(), so main turns the event loop by hand, both while it waits for the page title
// and through runEventsFor before a picture. A page that does not load or a picture that cannot be
// saved adds to g_failures and the run goes on; the count decides the exit code.
QString g_out;
int g_failures = 0;

void runEventsFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// From the X server, so the web view's GPU-drawn page is in the picture.
void save(QWidget* w, const QString& name)
{
    const QString path = g_out + QLatin1Char('/') + name;
    const QPixmap shot = w->screen()->grabWindow(w->winId());
    // The image format follows from the suffix of the name, here .png.
    if (shot.isNull() || !shot.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++g_failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A router's status page as a small office router serves it.
const char kPage[] = R"(<html><head><title>Router status</title><style>
body { font-family: sans-serif; margin: 0; background: #f2f4f7; }
header { background: #1d4e89; color: white; padding: 14px 24px; font-size: 22px; }
table { margin: 24px; border-collapse: collapse; background: white; }
td { border: 1px solid #ccd; padding: 8px 18px; }
a { display: inline-block; margin: 0 24px; }
</style></head><body><header>Site router 192.168.1.1</header>
<table><tr><td>WAN</td><td>Connected, 10.20.0.14</td></tr>
<tr><td>LAN</td><td>192.168.1.1 / 24</td></tr>
<tr><td>Booster monitor port</td><td>5212 forwarded</td></tr>
<tr><td>Uptime</td><td>12 days 04:31</td></tr></table>
<a href="settings.html" target="_blank">Settings</a><a href="log.html">System log</a></body></html>)";

}  // namespace

int main(int argc, char** argv)
{
    PrepareWebEngine();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qapp(argc, argv);
    // Checked after QApplication has taken its own options, such as -platform, out of argv, so
    // they do not count towards the one argument expected.
    if (argc != 2) {
        std::fprintf(stderr, "usage: router_screenshots DIR\n");
        return 2;
    }
    g_out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(g_out);
    // Declared before the window, so the folder outlives it and is deleted with its files when
    // main returns.
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    const QString page = QUrl::fromLocalFile(dir.filePath(QStringLiteral("status.html"))).toString();
    if (!writeFile(dir.filePath(QStringLiteral("status.html")), kPage) ||
        !writeFile(dir.filePath(QStringLiteral("RouterFile.txt")),
                   "1Office router#@*&" + page.toUtf8() + "#@*%Ground floor, rack 2\r\n"
                   "0Roof booster link#@*&192.168.1.20#@*%Outdoor unit\r\n"
                   "0Warehouse#@*&http://10.0.4.1/#@*%Loading bay\r\n")) {
        std::fprintf(stderr, "cannot write the router file in %s\n", qPrintable(tmp.path()));
        return 1;
    }

    TfrmRouterOperate routers(TRouterFile(dir.filePath(QStringLiteral("RouterFile.txt")), TCodePage()));
    // The list is photographed after btnAddClick returns, so that call must not sit in a modal
    // loop until the list is closed.
    routers.ModalManagement = false;
    routers.show();
    QDeadlineTimer deadline(30000);
    while (routers.findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"))->title() !=
               QLatin1String("Router status") &&
           !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks for the title again instead of the deadline, since the page may have loaded on the last
    // pass. After a timeout the picture is still taken.
    if (routers.findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"))->title() != QLatin1String("Router status")) {
        std::fprintf(stderr, "router_screenshots: the local page did not load\n");
        ++g_failures;
    }
    // The page is painted a moment after it has loaded.
    runEventsFor(800);
    save(&routers, QStringLiteral("router-operate.png"));

    routers.btnAddClick();
    TfrmRouterManagement& list = routers.Management();
    runEventsFor(300);
    save(&list, QStringLiteral("router-list.png"));
    list.reject();
    return g_failures == 0 ? 0 : 1;
}
