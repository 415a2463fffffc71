// The router window's web view on a real display (Xvfb): the current host's
// page opens, a link that asks for a new window opens in the same view, and
// back, forward and refresh walk its history. Qt WebEngine has no graphics
// backend on the offscreen platform, so this binary runs under xvfb-run, in
// the plain build only: under AddressSanitizer Qt WebEngine's own library
// aborts when a page closes (a new/delete size mismatch inside Chromium,
// not in our code). The router list is tested in every build (test_routers).
#include "tests/common/Controls.h"
#include "widgets/DialogService.h"
#include "tests/common/QtGTest.h"
#include "tests/common/TranslationMark.h"
#include "routers/RouterOperateF.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Before the application object: the sandbox flag as root, shared GL contexts.
const bool kWebEnginePrepared = [] {
    PrepareWebEngine();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

constexpr int kLoadMs = 30000;

// Lets events run until `done` holds or `ms` have passed.
bool WaitFor(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(10);
    }
    return true;
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

class RouterWeb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kWebEnginePrepared);
        ASSERT_TRUE(dir.isValid());
        // The link fills the top of page a, so a click at (100, 50) is on it.
        writeText(dir.filePath("a.html"),
                  "<html><head><title>Page A</title></head><body style='margin:0'>"
                  "<a id='l' href='b.html' target='_blank' style='display:block;height:200px;font-size:40px'>"
                  "to b</a></body></html>");
        writeText(dir.filePath("b.html"), "<html><head><title>Page B</title></head><body>b</body></html>");
        const QString host = QUrl::fromLocalFile(dir.filePath("a.html")).toString();
        writeText(dir.filePath("RouterFile.txt"),
                  "0Other#@*&http://127.0.0.1:9/#@*%\r\n1Lab#@*&" + host.toUtf8() + "#@*%Bench\r\n");
        frm = std::make_unique<TfrmRouterOperate>(TRouterFile(dir.filePath("RouterFile.txt"), TCodePage()));
        frm->ModalManagement = false;
        frm->resize(800, 600);
    }
    QString title() const { return Ctl<QWebEngineView>(frm, "WebBrowser1")->title(); }
    QUrl url() const { return Ctl<QWebEngineView>(frm, "WebBrowser1")->url(); }
    // Waits for the page with this title to be shown.
    bool waitTitle(const char* expected)
    {
        return WaitFor([&] { return title() == QLatin1String(expected); }, kLoadMs);
    }
    QWidget* surface() const { return Ctl<QWebEngineView>(frm, "WebBrowser1")->focusProxy(); }

    QTemporaryDir dir;
    TDialogRecorder dialogs;
    std::unique_ptr<TfrmRouterOperate> frm;
};

TEST_F(RouterWeb, OpensTheCurrentHostFollowsANewWindowLinkInPlaceAndWalksHistory)
{
    QSignalSpy loads(Ctl<QWebEngineView>(frm, "WebBrowser1"), &QWebEngineView::loadFinished);
    frm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm.get()));
    EXPECT_EQ(frm->windowTitle(), "Router Operate");
    EXPECT_EQ(Ctl<QLabel>(frm, "lblRouterInfo")->text(),
              "Name:Lab   Host:" + QUrl::fromLocalFile(dir.filePath("a.html")).toString() + "   Describe:Bench");
    ASSERT_TRUE(waitTitle("Page A"));
    ASSERT_TRUE(WaitFor([&] { return !loads.isEmpty(); }, kLoadMs));
    EXPECT_TRUE(loads.last().value(0).toBool());

    // Hovering the link puts its address in the status text.
    ASSERT_NE(surface(), nullptr);
    const QUrl b = QUrl::fromLocalFile(dir.filePath("b.html"));
    for (int i = 0; i < 100 && frm->NewURL.isEmpty(); ++i) {
        QTest::mouseMove(surface(), QPoint(100 + i % 5, 50));
        WaitFor([&] { return !frm->NewURL.isEmpty(); }, 50);
    }
    EXPECT_EQ(frm->NewURL, b.toString());

    // target=_blank: no second window, the same view goes to page b.
    QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(100, 50));
    ASSERT_TRUE(waitTitle("Page B"));
    EXPECT_EQ(url(), b);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w != frm.get()) << w->metaObject()->className();

    QTest::mouseClick(Ctl<QPushButton>(frm, "btnBack"), Qt::LeftButton);
    ASSERT_TRUE(waitTitle("Page A"));
    QTest::mouseClick(Ctl<QPushButton>(frm, "btnForward"), Qt::LeftButton);
    ASSERT_TRUE(waitTitle("Page B"));
    const qsizetype before = loads.size();
    QTest::mouseClick(Ctl<QPushButton>(frm, "btnRefresh"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return loads.size() > before; }, kLoadMs));
    EXPECT_EQ(title(), "Page B");
    EXPECT_EQ(dialogs.Verify(), QString());
}

TEST_F(RouterWeb, TheListChoosesTheHostTheViewShows)
{
    frm->show();
    ASSERT_TRUE(waitTitle("Page A"));
    // "+": the list; choosing "Other" moves the view there, deleting every
    // router blanks it.
    QTest::mouseClick(Ctl<QPushButton>(frm, "btnAdd"), Qt::LeftButton);
    TfrmRouterManagement& list = frm->Management();
    ASSERT_TRUE(list.isVisible());
    Ctl<QListWidget>(list, "lstRouter")->setCurrentRow(0);
    list.miSelectHostClick();
    EXPECT_FALSE(list.isVisible());
    EXPECT_TRUE(WaitFor([&] { return url() == QUrl("http://127.0.0.1:9/"); }, kLoadMs)) << url().toString().toStdString();
    EXPECT_EQ(Ctl<QLabel>(frm, "lblRouterInfo")->text(), "Name:Other   Host:http://127.0.0.1:9/   Describe:");

    list.open();
    for (int i = 0; i < 2; ++i) {
        dialogs.ExpectConfirm(TDialogAnswer::Yes, "Delete Router?");
        dialogs.Expect(TDialogKind::Information, "Delete successfully.");
        list.miDeleteClick();
    }
    EXPECT_TRUE(WaitFor([&] { return url() == QUrl("about:blank"); }, kLoadMs)) << url().toString().toStdString();
    EXPECT_EQ(Ctl<QLabel>(frm, "lblRouterInfo")->text(), "No router yet: press + (Add Router) to add one.");
    EXPECT_EQ(dialogs.Verify(), QString());
}

// Opened on its own with no router to show, the window says how to get one.
TEST_F(RouterWeb, WithoutAHostTheWindowSaysHowToAddOne)
{
    struct {
        const char* File;  // nullptr: no router file
        const char* Info;
    } cases[] = {
        {nullptr, "No router yet: press + (Add Router) to add one."},
        {"0Lab#@*&about:blank#@*%\r\n", "No router is chosen as the host: press + and use Select Host on one."},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath("Routers-none.txt");
        QFile::remove(path);
        if (c.File) writeText(path, c.File);
        TfrmRouterOperate window(TRouterFile(path, TCodePage()));
        window.show();
        EXPECT_EQ(Ctl<QLabel>(window, "lblRouterInfo")->text(), c.Info);
    }
    EXPECT_EQ(dialogs.Verify(), QString());
}

// FM_Client's way to the window: the module beside the program, loaded when
// first asked for, on the router file and code page of the program's folder.
// Every caption of the window comes from Qt's translation; "+" is a symbol.
TEST(RouterOperateTexts, AreTranslated)
{
    const TMarkingTranslator translator;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TfrmRouterOperate frm(TRouterFile(dir.filePath("RouterFile.txt"), TCodePage()));
    EXPECT_EQ(UnmarkedTexts(&frm, {"+"}).join(QLatin1Char('\n')), "");
}

TEST(RouterWindowModule, ShowsTheWindowOnTheProgramFolder)
{
    TDialogRecorder dialogs;
    QTemporaryDir dir;
    writeText(dir.filePath("ClientConfig.ini"), "[Set]\nCodePage=UTF-8\n");
    writeText(dir.filePath("RouterFile.txt"), "1Caf\xc3\xa9#@*&about:blank#@*%\r\n");
    QString error;
    EXPECT_FALSE(ShowRouterWindow(dir.path(), dir.path(), nullptr, error));
    EXPECT_TRUE(error.startsWith("The router window cannot be opened: ")) << error.toStdString();

    QString title, info;
    // The module's window, found among the top-level windows once it is up.
    const auto shown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == "frmRouterOperate") return w;
        return static_cast<QWidget*>(nullptr);
    };
    QTimer::singleShot(0, [&] {
        WaitFor([&] { return shown() != nullptr; }, kLoadMs);
        if (QWidget* w = shown()) {
            title = w->windowTitle();
            if (auto* label = w->findChild<QLabel*>("lblRouterInfo")) info = label->text();
            w->close();
        }
    });
    EXPECT_TRUE(ShowRouterWindow(QStringLiteral(ORBEL_BINARY_DIR "/app"), dir.path(), nullptr, error))
        << error.toStdString();
    EXPECT_EQ(title, "Router Operate");
    EXPECT_EQ(info, QString::fromUtf8("Name:Café   Host:about:blank   Describe:"));
}

}  // namespace
