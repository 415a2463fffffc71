// The "Language" setting of ClientConfig.ini chooses the translation the
// windows are built in: zh_CN gives the Chinese captions, "en" the English
// source texts, and a language we have no translation for stays English.
#include "tests/app/ClientAppFixture.h"
#include "app/ClientLanguage.h"
#include "fleet/FleetDock.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace {

// The lookup runs again on each call, so the result follows whichever translators are installed at
// that moment. With no match, translate() hands back the source text, "History Query".
QString HistoryCaption() { return QCoreApplication::translate("TfrmHistory", "History Query"); }

}  // namespace

TEST(ClientLanguage, TheSettingChoosesTheTranslationAndItsEndRestoresEnglish)
{
    // An empty Loaded stands for English, with no translation loaded. The rows cover a bare
    // language code ("zh" gives "zh_CN"), surrounding blanks, letter case ("EN") and a language
    // without a translation ("fr_FR").
    const struct {
        const char* Setting;
        const char* Loaded;
    } cases[] = {{"zh_CN", "zh_CN"}, {"zh", "zh_CN"}, {" zh_CN ", "zh_CN"},
                 {"en", ""},         {"EN", ""},    {"fr_FR", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Setting);
        // The setting as the file holds it, blanks and all.
        QTemporaryDir dir;
        QFile ini(dir.filePath("ClientConfig.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[Set]\nLanguage=") + c.Setting + "\n");
        // QFile buffers its writes. Closing puts the text on disk before SettingIn reads the
        // directory.
        ini.close();
        {
            // The object must have a name and its own block: it has to live through both checks
            // below, and be gone before the English caption is checked after the brace.
            const TClientLanguage language(TClientLanguage::SettingIn(dir.path()));
            EXPECT_EQ(language.Loaded(), QString::fromLatin1(c.Loaded));
            // *c.Loaded is the first character: 'z' picks the Chinese caption, the terminating
            // zero of "" the English one.
            EXPECT_EQ(HistoryCaption(), *c.Loaded ? QStringLiteral("历史记录查询") : QStringLiteral("History Query"));
        }
        EXPECT_EQ(HistoryCaption(), QStringLiteral("History Query"));
    }
}

TEST(ClientLanguage, NoSettingsFileIsTheSystemsLanguage)
{
    QTemporaryDir dir;
    // QString compares null and empty as equal, so either result passes here.
    EXPECT_EQ(TClientLanguage::SettingIn(dir.path()), QString());
}

class LanguageSwitch : public ClientAppFixture {
protected:
    struct TCaptions {
        QString Login, LoginButton, UserName, Tools, AddBooster, SearchBooster, History, AlarmTab, NotYetReturned,
            Site, Fleet;
    };
    // Reads the captions as they stand at the time of the call and returns them as strings of
    // their own, so they stay valid after the windows are destroyed. The initialisers fill
    // TCaptions by position; as every member is a QString, a changed order would still compile and
    // put captions under the wrong names.
    TCaptions captions()
    {
        TfrmMain& main = app->Main();
        TfrmHistory& history = app->HistoryWindow();
        // A missing menu gives null, which becomes an empty caption below and fails the comparison
        // instead of crashing.
        QMenu* tools = main.menuBar()->findChild<QMenu*>("miTool");
        return {app->Login().windowTitle(),
                Ctl<QPushButton>(app->Login(), "btnLogin")->text(),
                Ctl<QLabel>(app->Login(), "lblUserName")->text(),
                // Alt letters are put in once a menu has shown: the text without them.
                tools ? QString(tools->title()).remove('&') : QString(),
                main.findChild<QAction*>("miAddEquipment")->text().remove('&'),
                main.findChild<QAction*>("miSearchSite")->text().remove('&'),
                history.windowTitle(),
                Ctl<QTabWidget>(history, "pcHistory")->tabText(0),
                Ctl<QCheckBox>(history, "chkReturning")->text(),
                Ctl<QCheckBox>(history, "chkQuerySite")->text(),
                app->Fleet().windowTitle()};
    }
};

TEST_F(LanguageSwitch, CaptionsInChineseThenBackInEnglish)
{
    // A fatal assertion inside start() only leaves start() itself; this wrapper ends the test too,
    // before app is used.
    ASSERT_NO_FATAL_FAILURE(start("[Set]\nRemoteMode=1\nLanguage=zh_CN\n"));
    EXPECT_EQ(app->Language().Loaded(), "zh_CN");
    TCaptions zh = captions();
    EXPECT_EQ(zh.Login, QStringLiteral("登录"));
    EXPECT_EQ(zh.LoginButton, QStringLiteral("登录"));
    EXPECT_EQ(zh.UserName, QStringLiteral("用户名"));
    EXPECT_EQ(zh.Tools, QStringLiteral("工具"));
    EXPECT_EQ(zh.AddBooster, QStringLiteral("添加放大器"));
    EXPECT_EQ(zh.SearchBooster, QStringLiteral("查找放大器"));
    EXPECT_EQ(zh.History, QStringLiteral("历史记录查询"));
    EXPECT_EQ(zh.AlarmTab, QStringLiteral("告警记录"));
    EXPECT_EQ(zh.NotYetReturned, QStringLiteral("发送成功暂未返回"));
    EXPECT_EQ(zh.Site, QStringLiteral("站点"));
    EXPECT_EQ(zh.Fleet, QStringLiteral("设备总览"));

    // The next start in English: nothing of the Chinese is left installed.
    app.reset();
    ASSERT_NO_FATAL_FAILURE(start("[Set]\nRemoteMode=1\nLanguage=en\n"));
    // As in the "en" row of the table above, English is reported as an empty name.
    EXPECT_EQ(app->Language().Loaded(), "");
    TCaptions en = captions();
    EXPECT_EQ(en.Login, "Login");
    EXPECT_EQ(en.LoginButton, "Login");
    EXPECT_EQ(en.UserName, "Username");
    EXPECT_EQ(en.Tools, "Tools");
    EXPECT_EQ(en.AddBooster, "Add Booster");
    EXPECT_EQ(en.SearchBooster, "Search Booster");
    EXPECT_EQ(en.History, "History Query");
    EXPECT_EQ(en.AlarmTab, "Alarm Records");
    EXPECT_EQ(en.NotYetReturned, "Sent, not yet returned");
    EXPECT_EQ(en.Site, "Site");
    EXPECT_EQ(en.Fleet, "Fleet");
    EXPECT_EQ(dialogs.Verify(), "");
}
