// The Help menu on the main window in both modes, and its windows: the user
// guide with its topics and the pictures it finds, the keys as the window
// has them, and About with both versions said apart and the files of the run.
#include "tests/mainwindow/MainWindowFixture.h"

#include "help/HelpMenu.h"
#include "help/HelpWindows.h"
#include "store/ClientPaths.h"
#include "widgets/Mnemonics.h"

#include <QHeaderView>
#include <QImage>
#include <QMenuBar>
#include <QTableWidget>
#include <QTextBrowser>

namespace {

class HelpTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        AttachHelpMenu(*frm);
        frm->show();
    }
    template <class T>
    T* opened(const char* item, const char* window)
    {
        action(item)->trigger();
        auto* w = frm->findChild<T*>(window);
        EXPECT_NE(w, nullptr) << window;
        if (w) EXPECT_TRUE(w->isVisible()) << window;
        return w;
    }
    QString labelText(QWidget* w, const char* name)
    {
        auto* label = w->findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
};

TEST_F(HelpTest, HelpMenuInBothModesWithItsThreeItems)
{
    for (const bool remote : {true, false}) {
        SCOPED_TRACE(remote ? "remote" : "local");
        if (remote) {
            Public().Login.RemoteMode = true;
            frm->RemoteLoginSucceeded("127.0.0.1");
        } else {
            frm->LocalLoginSucceeded("/dev/pts/7");
        }
        QList<QAction*> bar;
        for (QAction* a : frm->menuBar()->actions())
            if (a->isVisible()) bar << a;
        ASSERT_FALSE(bar.isEmpty());
        QMenu* help = bar.last()->menu();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->objectName(), "miHelp") << "Help comes last";
        EXPECT_EQ(WithoutMnemonic(bar.last()->text()), "Help");
        emit help->aboutToShow();
        QStringList items;
        for (QAction* a : help->actions())
            if (a->isVisible() && !a->isSeparator()) items << WithoutMnemonic(a->text());
        EXPECT_EQ(items, (QStringList{"User Guide", "Keyboard Shortcuts", "About"}));
    }
}

// Each version says what it is the version of; the files are the ones
// FM_Client --paths prints; reopened, the window reads them again.
TEST_F(HelpTest, AboutSaysWhichVersionIsWhichAndTheFilesOfTheRun)
{
    Public().Settings.SoftWareVerNumber = "2.6.1";
    auto* about = opened<TfrmAbout>("miAbout", "frmAbout");
    ASSERT_NE(about, nullptr);
    const QString program = labelText(about, "lblProgramVersion");
    const QString dictionary = labelText(about, "lblDictionaryVersion");
    EXPECT_TRUE(program.startsWith(ORBEL_VERSION " ")) << program.toStdString();
    EXPECT_TRUE(program.contains("FM_Client --version")) << program.toStdString();
    EXPECT_TRUE(dictionary.startsWith("2.6.1 ")) << dictionary.toStdString();
    EXPECT_TRUE(dictionary.contains("(Version:2.6.1)")) << "as the login window shows it";
    EXPECT_TRUE(dictionary.contains("LocalData.mdb"));
    // The captions beside them, and the value under its caption for a screen reader.
    auto* programLabel = about->findChild<QLabel*>("lblProgramVersion");
    ASSERT_NE(programLabel, nullptr);
    EXPECT_EQ(programLabel->accessibleName(), "Program version");
    EXPECT_EQ(about->findChild<QLabel*>("lblDictionaryVersion")->accessibleName(), "Dictionary version");
    EXPECT_TRUE(labelText(about, "lblQtVersion").startsWith(QString::fromLatin1(qVersion())));

    const QStringList paths = ResolveClientPaths(CurrentClientPathsInput()).Report();
    EXPECT_EQ(labelText(about, "lblPaths"), paths.join('\n'));
    for (const char* line : {"Run: ", "Settings: ", "Dictionary: ", "History: "})
        EXPECT_TRUE(labelText(about, "lblPaths").contains(line)) << line;
    const QString licences = about->findChild<QTextBrowser*>("txtLicences")->toPlainText();
    for (const char* library : {"Qt 6", "Qt Charts", "SQLite", "libxlsxwriter"})
        EXPECT_TRUE(licences.contains(library)) << library;

    about->close();
    Public().Settings.SoftWareVerNumber = "2.7";  // a new login loaded another dictionary
    auto* again = opened<TfrmAbout>("miAbout", "frmAbout");
    EXPECT_EQ(again, about) << "one window, shown again";
    EXPECT_TRUE(labelText(about, "lblDictionaryVersion").startsWith("2.7 "));
}

// The guide opens (also on F1) on its start, and every topic linked from
// there is in it.
TEST_F(HelpTest, GuideOpensWithItsTopics)
{
    QApplication::setActiveWindow(frm.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    QTest::keyClick(frm.get(), Qt::Key_F1);
    auto* guide = frm->findChild<TfrmUserGuide*>("frmUserGuide");
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    QTextDocument* doc = guide->Browser()->document();
    const QString text = doc->toPlainText();
    const QStringList topics = {"Logging in", "The tree", "Reading and setting values", "Adding a booster",
                                "The field tools", "History", "Trends", "Settings files"};
    QStringList links, anchors;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isAnchor() && f.anchorHref().startsWith('#')) links << f.anchorHref().mid(1);
            anchors << f.anchorNames();
        }
    EXPECT_EQ(links.size(), topics.size());
    for (const QString& link : links) EXPECT_TRUE(anchors.contains(link)) << link.toStdString();
    for (const QString& topic : topics) EXPECT_TRUE(text.contains("\n" + topic + "\n")) << topic.toStdString();
    EXPECT_TRUE(text.contains("Add Booster")) << "how to add a booster, without leaving the program";

    QTest::keyClick(guide->Browser(), Qt::Key_Escape);
    EXPECT_FALSE(guide->isVisible()) << "Esc closes it";
}

// A picture shows when a file of its name is in a picture folder, and its
// paragraph is left out when none is, so no broken image shows.
TEST_F(HelpTest, GuideShowsThePicturesItFinds)
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(dir.filePath("main-remote.png")));
    const QString html = TfrmUserGuide::GuideHtml({dir.filePath("none"), dir.path()});
    const QString url = QUrl::fromLocalFile(dir.filePath("main-remote.png")).toString();
    EXPECT_TRUE(html.contains("src=\"" + url + "\"")) << html.toStdString();
    EXPECT_FALSE(html.contains("login-remote.png")) << "not in any folder";
    EXPECT_TRUE(TfrmUserGuide::GuideHtml({}).contains("Adding a booster")) << "no pictures, the text all the same";
    EXPECT_FALSE(TfrmUserGuide::GuideHtml({}).contains("<img"));

    TfrmUserGuide guide({dir.path()});
    const QVariant image = guide.Browser()->loadResource(QTextDocument::ImageResource, QUrl(url));
    EXPECT_FALSE(image.toByteArray().isEmpty()) << "the browser reads the picture";
}

// The keys listed are the keys the window has.
TEST_F(HelpTest, ShortcutsListTheWindowsKeys)
{
    auto* keys = opened<TfrmShortcuts>("miKeyboardShortcuts", "frmShortcuts");
    ASSERT_NE(keys, nullptr);
    auto* grid = keys->findChild<QTableWidget*>("grdShortcuts");
    ASSERT_NE(grid, nullptr);
    QStringList listed;
    for (int row = 0; row < grid->rowCount(); ++row) listed << grid->item(row, 0)->text();
    for (const char* name : {"miRefreshPage", "miSearchBoosterKey", "miUserGuide"}) {
        const QString key = action(name)->shortcut().toString(QKeySequence::NativeText);
        EXPECT_FALSE(key.isEmpty()) << name;
        EXPECT_TRUE(listed.contains(key)) << name << " " << key.toStdString();
    }
    EXPECT_TRUE(listed.contains("Esc"));
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(keys->isVisible());
}

}  // namespace
