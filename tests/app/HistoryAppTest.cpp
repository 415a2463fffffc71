// The history window in the running client: reached from the tree's menu,
// its lists come from the loaded tree and it reads History.db beside the
// local data file.
#include "historywin/CheckStringGridU.h"
#include "tests/app/ClientAppFixture.h"
#include "tests/common/Controls.h"
#include "history/HistoryRecorder.h"
#include "history/HistorySchema.h"

#include <QAction>
#include <QFileInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>

namespace {

using HistoryAppTest = ClientAppFixture;

// Seeds one alarm row for a booster of the first non-empty folder, then checks that the window
// offers the tree's boosters folder by folder and that a search finds that row.
TEST_F(HistoryAppTest, TheTreeMenuOpensItOnTheUsersBoosters)
{
    TPeerProcess server;
    ASSERT_NO_FATAL_FAILURE(loginDemo(server));
    TfrmMain& main = app->Main();
    QTreeWidget* tree = main.Tree().TreeView();
    // The tree may still be empty when the login returns, so its contents are read only after the
    // first top-level item appears.
    ASSERT_TRUE(WaitFor([&] { return tree->topLevelItemCount() > 0; }, 8000));
    // The first folder of the tree and its boosters.
    QString folder;
    QStringList inFolder;
    QStringList unfiled;
    // Names are gathered in tree order, and the site lists are later compared with them as ordered
    // lists. Only the first folder with children is taken; later folders and empty ones are
    // skipped.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree->topLevelItem(i);
        if (TEquipmentTree::IsBooster(top)) unfiled << top->text(0);
        else if (folder.isEmpty() && top->childCount() > 0) {
            folder = top->text(0);
            for (int c = 0; c < top->childCount(); ++c) inFolder << top->child(c)->text(0);
        }
    }
    // A folder name is set only together with at least one child, so passing this check also means
    // inFolder.first() has an element to return.
    ASSERT_FALSE(folder.isEmpty());
    {
        // The inner scope destroys the query and its database handle before removeDatabase; Qt
        // warns that the connection is still in use if a handle outlives it.
        const QString c = QStringLiteral("seed");
        ASSERT_EQ(History::Open(dir.filePath("History.db"), c), QString());
        QSqlQuery q(QSqlDatabase::database(c));
        q.prepare("INSERT INTO AlarmReport (SiteName, AlarmType, AlarmValue, AlarmTime) VALUES (?, 'Power', ?, ?)");
        q.bindValue(0, inFolder.first());
        q.bindValue(1, QString::fromLatin1(History::AlarmAlert));
        q.bindValue(2, QDateTime::currentDateTime().toString(QString::fromLatin1(History::TimeFormat)));
        ASSERT_TRUE(q.exec());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("seed"));

    // Runs before the entry is looked up, so the visibility check sees the menu in the state this
    // handler leaves.
    main.PopupMenu1Popup();
    QAction* entry = main.findChild<QAction*>("miHistoryQuery");
    ASSERT_TRUE(entry && entry->isVisible());
    entry->trigger();
    TfrmHistory& w = app->HistoryWindow();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(Ctl<QComboBox>(w, "cboAlertCity")->count(), 1);
    EXPECT_EQ(Ctl<QComboBox>(w, "cboAlertCity")->currentText(), QStringLiteral("demo"));
    // findText gives -1 for a missing folder, which clears the selection; the check of currentText
    // then stops the test before the site list is compared.
    Ctl<QComboBox>(w, "cboAlertArea")->setCurrentIndex(Ctl<QComboBox>(w, "cboAlertArea")->findText(folder));
    ASSERT_EQ(Ctl<QComboBox>(w, "cboAlertArea")->currentText(), folder);
    QStringList sites;
    for (int i = 0; i < Ctl<QComboBox>(w, "cboAlertSite")->count(); ++i)
        sites << Ctl<QComboBox>(w, "cboAlertSite")->itemText(i);
    EXPECT_EQ(sites, inFolder);
    Ctl<QComboBox>(w, "cboAlertArea")->setCurrentIndex(Ctl<QComboBox>(w, "cboAlertArea")->findText(NoFolderArea));
    sites.clear();
    for (int i = 0; i < Ctl<QComboBox>(w, "cboAlertSite")->count(); ++i)
        sites << Ctl<QComboBox>(w, "cboAlertSite")->itemText(i);
    EXPECT_EQ(sites, unfiled);

    // Back to the folder of the seeded booster, since the previous step left the area on the
    // boosters outside any folder.
    Ctl<QComboBox>(w, "cboAlertArea")->setCurrentIndex(Ctl<QComboBox>(w, "cboAlertArea")->findText(folder));
    Ctl<QCheckBox>(w, "chkReportAlertState")->setChecked(true);
    Ctl<QPushButton>(w, "btnAlertSearch")->click();
    EXPECT_EQ(w.AlertStatusText(), QStringLiteral("Tatol search 1 record"));
    EXPECT_EQ(Ctl<TCheckStringGrid>(w, "AlertGrid")->Cell(1, 0), inFolder.first());
    w.close();
    EXPECT_EQ(dialogs.Verify(), "");
}

// Local mode end to end: what the client recorded of a query is found from
// the Tools menu's entry and exported.
TEST_F(HistoryAppTest, LocalQueriesAreFoundAndExported)
{
    const QString pty = dir.filePath("ttyOrbel");
    TPeerProcess unit;
    ASSERT_TRUE(unit.Start({"unit", "--pty", pty, "--type", "01", "--code", "DEMO0001", "--site", "ABCDEF", "--equip",
                            "1", "--db", ORBEL_LOCALDATA_PATH}));
    // The client is given this path as its port, so it is started only once the unit has created
    // it.
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(pty); })) << unit.Stderr().toStdString();
    start("[Set]\nRemoteMode=0\nExtraComPorts=" + pty + "\nComName=" + pty + "\n");
    Ctl<QPushButton>(app->Login(), "btnLogin")->click();
    // Checked without waiting: the local login has to finish within the click.
    ASSERT_TRUE(app->Login().isHidden()) << dialogs.Verify().toStdString();
    TDevicePage* page = app->Main().PageOf("01");
    ASSERT_TRUE(WaitFor([&] { return !page->pnParam1()->isHidden(); }, 10000)) << unit.Stderr().toStdString();
    app->Main().Engine().timIntervalClick().stop();
    static_cast<QPushButton*>(page->Find("btnQuery2"))->click();
    TfrmHistory& w = app->HistoryWindow();
    // Searched again until the recorded reply is found; a search still
    // running is let be.
    auto search = [&] {
        // Each pass judges the results of an earlier search before it starts another, so a record
        // found by a click is noticed on a later pass. Returning early here keeps a second click
        // from landing on a running search.
        if (w.QuerySearching()) return false;
        for (const auto& info : w.lstHistory())
            if (info->Body.State.contains(QStringLiteral("General Success"))) return true;
        // Rows still queued in the recorder are written first, otherwise the search could miss the
        // reply in the file.
        app->HistoryRecorder().Flush();
        Ctl<QPushButton>(w, "btnQuerySearch")->click();
        return false;
    };
    QAction* entry = app->Main().findChild<QAction*>("miHistoryQuery2");
    ASSERT_TRUE(entry && entry->isVisible());
    entry->trigger();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(Ctl<QComboBox>(w, "cboQueryCity")->currentText(), QStringLiteral("Local"));
    Ctl<QComboBox>(w, "cboQueryArea")->setCurrentIndex(Ctl<QComboBox>(w, "cboQueryArea")->findText(NoFolderArea));
    ASSERT_EQ(Ctl<QComboBox>(w, "cboQuerySite")->count(), 1);
    EXPECT_EQ(Ctl<QComboBox>(w, "cboQuerySite")->itemText(0), QStringLiteral("DEMO0001"));
    Ctl<QCheckBox>(w, "chkQuerySite")->setChecked(true);
    Ctl<QComboBox>(w, "cboQuerySite")->setCurrentIndex(0);
    Ctl<QCheckBox>(w, "chkNormalQuery")->setChecked(true);
    Ctl<QCheckBox>(w, "chkReturnSuccess")->setChecked(true);
    ASSERT_TRUE(WaitFor(search, 10000)) << w.QueryStatusText().toStdString();
    // The list has a front element here, because the wait ends only when a record in it matched.
    EXPECT_EQ(w.lstHistory().front()->Body.SiteName, QStringLiteral("DEMO0001"));

    const QString file = dir.filePath("local.xlsx");
    // The answer to the save dialog is set up before the click that asks for it.
    dialogs.ExpectSaveFile(file);
    Ctl<QPushButton>(w, "btnHistoryOutputExcel")->click();
    // A missing file has size 0 in QFileInfo, so this covers both that the export exists and that
    // it is not empty.
    EXPECT_GT(QFileInfo(file).size(), 0);
    w.close();
    EXPECT_EQ(dialogs.Verify(), "");
}

}  // namespace
