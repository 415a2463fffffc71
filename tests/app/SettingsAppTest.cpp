// Booster settings to a file and back, against the simulated unit on the
// serial port (local mode) and through the simulated server (remote mode):
// save booster A, change two values, compare, apply the file back; and the
// files the apply window refuses before anything is sent.
#include "tests/app/ClientAppFixture.h"
#include "tests/common/QueuedProbe.h"
#include "tests/common/Controls.h"
#include "mainwindow/SettingsTransfer.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QAction>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

class SettingsAppTest : public ClientAppFixture {
protected:
    TfrmMain& main() { return app->Main(); }
    QWidget* page() { return main().CurrentPage(); }
    bool settled() { return main().DataState().Current(); }
    void waitSettled()
    {
        ASSERT_TRUE(WaitFor([&] { return settled(); }, 15000)) << main().DataState().Text().toStdString();
    }
    // A page button, pressed outside the request spacing as a user would.
    void press(const char* name)
    {
        main().Engine().timIntervalClick().stop();
        auto* b = page()->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b && b->isEnabled()) << name;
        b->click();
    }
    void refresh()
    {
        // In local mode the reply comes while the query is sent.
        ASSERT_NO_FATAL_FAILURE(press("btnQuery2"));
        waitSettled();
    }
    QString text(const QString& code)
    {
        for (const TSettingsControl& c : SettingsControls(page()))
            if (c.Code == code) return SettingsControlText(c.Control);
        return QStringLiteral("<none>");
    }
    QWidget* control(const QString& code)
    {
        for (const TSettingsControl& c : SettingsControls(page()))
            if (c.Code == code) return c.Control;
        return nullptr;
    }
    void loginLocal(TPeerProcess& unit, const QString& type = "01")
    {
        const QString pty = dir.filePath("ttyOrbel");
        ASSERT_TRUE(unit.Start({"unit", "--pty", pty, "--type", type, "--code", "DEMO0001", "--site", "ABCDEF",
                                "--equip", "1", "--db", ORBEL_LOCALDATA_PATH}));
        ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(pty); })) << unit.Stderr().toStdString();
        start("[Set]\nRemoteMode=0\nExtraComPorts=" + pty + "\nComName=" + pty + "\n");
        Ctl<QPushButton>(app->Login(), "btnLogin")->click();
        ASSERT_TRUE(app->Login().isHidden()) << dialogs.Verify().toStdString();
        ASSERT_TRUE(WaitFor([&] { return page() && !page()->isHidden(); }, 10000)) << unit.Stderr().toStdString();
        ASSERT_NO_FATAL_FAILURE(waitSettled());  // the unit is read when found
    }
    // A settings command's request (query or set) has ended.
    void waitCommand()
    {
        ASSERT_TRUE(WaitFor([&] { return !main().Settings().Request().Busy(); }, 25000)) << main().DataState().Text().toStdString();
    }
    void clickApply(TfrmSettingsTable* apply)
    {
        Ctl<QPushButton>(apply, "btnApplyTicked")->click();
        waitCommand();
    }
    void saveTo(const QString& path)
    {
        dialogs.ExpectSaveFile(path);
        dialogs.Expect(TDialogKind::Information, QString());
        ASSERT_NO_FATAL_FAILURE(press("btnSaveSettings"));
        ASSERT_NO_FATAL_FAILURE(waitCommand());
        ASSERT_EQ(dialogs.Verify(), "");
        ASSERT_TRUE(QFileInfo::exists(path));
    }
    TSettingsFile read(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        TSettingsFile file;
        QString error;
        EXPECT_TRUE(ParseSettingsFile(f.readAll(), file, error)) << error.toStdString();
        return file;
    }
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Saves the booster's settings to `path`, changes two values on the page
    // and opens the Apply preview of the saved file: the window and the
    // changed edit's code.
    void previewChanged(const QString& path, QString& editCode, TfrmSettingsTable*& apply)
    {
        ASSERT_NO_FATAL_FAILURE(saveTo(path));
        QString comboCode;
        ASSERT_NO_FATAL_FAILURE(changeTwo(editCode, comboCode));
        dialogs.ExpectOpenFile(path);
        ASSERT_NO_FATAL_FAILURE(press("btnApplySettings"));
        ASSERT_NO_FATAL_FAILURE(waitCommand());
        apply = main().Settings().Window();
        ASSERT_TRUE(apply) << dialogs.Verify().toStdString();
    }
    // Two values changed on the page and set: the first settable edit and
    // the first settable combo.
    void changeTwo(QString& editCode, QString& comboCode)
    {
        for (const TSettingsControl& c : SettingsControls(page())) {
            if (!c.Settable || !c.Control->isEnabled()) continue;
            if (auto* e = qobject_cast<QLineEdit*>(c.Control); e && editCode.isEmpty()) {
                editCode = c.Code;
                e->setText(e->text() == "7" ? "9" : "7");
                SetFontColor(e, TColors::clBlue);
            } else if (auto* cb = qobject_cast<QComboBox*>(c.Control); cb && comboCode.isEmpty() && cb->count() > 1) {
                comboCode = c.Code;
                cb->setCurrentIndex(cb->currentIndex() == 0 ? 1 : 0);
                SetFontColor(cb, TColors::clBlue);
            }
        }
        ASSERT_FALSE(editCode.isEmpty());
        ASSERT_FALSE(comboCode.isEmpty());
        ASSERT_NO_FATAL_FAILURE(press("btnSet2"));
        waitSettled();
    }

    // Save, change two, compare (two rows differ), apply back: the unit
    // holds the saved values again.
    void roundTrip(bool viaMenu)
    {
        const QString path = dir.filePath("boosterA.orbset");
        ASSERT_NO_FATAL_FAILURE(saveTo(path));
        const TSettingsFile saved = read(path);
        EXPECT_EQ(saved.EquipmentType, Public().Booster.OperateEquipmentType);
        EXPECT_EQ(saved.IdCode, Public().Booster.OperateEquipmentCode);
        QString editCode, comboCode;
        ASSERT_NO_FATAL_FAILURE(changeTwo(editCode, comboCode));
        const TSettingsRow* e = FindSettingsRow(saved, editCode);
        const TSettingsRow* c = FindSettingsRow(saved, comboCode);
        ASSERT_TRUE(e && c);
        EXPECT_TRUE(e->Settable && c->Settable);
        EXPECT_FALSE(e->ValueHex.isEmpty()) << "the bytes the booster reported";
        ASSERT_NE(text(editCode), e->Text) << "the set took";
        ASSERT_NE(text(comboCode), c->Text);

        dialogs.ExpectOpenFile(path);
        if (viaMenu) {
            // The Tools menu's entry, enabled as the page's own button is.
            auto* tools = main().findChild<QMenu*>("miTool");
            auto* entry = main().findChild<QAction*>("miCompareSettings");
            ASSERT_TRUE(tools && entry);
            emit tools->aboutToShow();
            ASSERT_TRUE(entry->isEnabled());
            entry->trigger();
        } else {
            ASSERT_NO_FATAL_FAILURE(press("btnCompareSettings"));
        }
        TfrmSettingsTable* compare = main().Settings().Window();
        ASSERT_TRUE(compare && compare->isVisible()) << dialogs.Verify().toStdString();
        EXPECT_FALSE(Ctl<QPushButton>(compare, "btnApplyTicked")->isVisible());
        EXPECT_EQ(compare->DifferingRows(), 2);
        const QStringList firstTwo{compare->CodeAt(0), compare->CodeAt(1)};
        EXPECT_TRUE(firstTwo.contains(editCode) && firstTwo.contains(comboCode)) << firstTwo.join(',').toStdString();
        compare->close();

        dialogs.ExpectOpenFile(path);
        ASSERT_NO_FATAL_FAILURE(press("btnApplySettings"));
        ASSERT_NO_FATAL_FAILURE(waitCommand());
        TfrmSettingsTable* apply = main().Settings().Window();
        ASSERT_TRUE(apply && apply->ApplyUse()) << dialogs.Verify().toStdString();
        // The differing rows ticked, the other settable ones not.
        EXPECT_EQ(apply->CellText(0, TfrmSettingsTable::colApply), "ticked");
        EXPECT_EQ(apply->CellText(1, TfrmSettingsTable::colApply), "ticked");
        int unticked = 0;
        for (int row = 2; row < apply->RowCount(); ++row)
            unticked += apply->CellText(row, TfrmSettingsTable::colApply) == "unticked";
        EXPECT_GT(unticked, 0);
        EXPECT_EQ(apply->Ticked().size(), 2);
        main().Engine().timIntervalClick().stop();
        ASSERT_NO_FATAL_FAILURE(clickApply(apply));
        EXPECT_EQ(apply->CellText(0, TfrmSettingsTable::colNow), apply->CellText(0, TfrmSettingsTable::colFile))
            << apply->Status().toStdString();
        EXPECT_EQ(apply->CellText(1, TfrmSettingsTable::colNow), apply->CellText(1, TfrmSettingsTable::colFile));
        // Only the rows sent say whether they were taken.
        auto* table = apply->findChild<QTableWidget*>("tblSettings");
        ASSERT_TRUE(table);
        for (int row = 0; row < apply->RowCount(); ++row)
            EXPECT_EQ(table->item(row, TfrmSettingsTable::colNow)->background().style() != Qt::NoBrush, row < 2)
                << apply->CodeAt(row).toStdString();
        ASSERT_NO_FATAL_FAILURE(refresh());
        EXPECT_EQ(text(editCode), e->Text);
        EXPECT_EQ(text(comboCode), c->Text);
        EXPECT_EQ(dialogs.Verify(), "");
    }
};

TEST_F(SettingsAppTest, LocalRoundTripThroughTheSerialPort)
{
    TPeerProcess unit;
    ASSERT_NO_FATAL_FAILURE(loginLocal(unit));
    roundTrip(false);
}

TEST_F(SettingsAppTest, RemoteRoundTripThroughTheServer)
{
    TPeerProcess server;
    ASSERT_NO_FATAL_FAILURE(loginDemo(server));
    ASSERT_TRUE(WaitFor([&] { return selectOnlineBooster("01") != nullptr; }, 8000)) << server.Stderr().toStdString();
    // The save needs a settled page, and the booster has only just been selected.
    waitSettled();
    roundTrip(true);
}

// Files refused before anything is sent: another model's, a truncated one,
// a value outside its range; the page is left as it was.
TEST_F(SettingsAppTest, RefusedFilesSendNothing)
{
    TPeerProcess unit;
    ASSERT_NO_FATAL_FAILURE(loginLocal(unit));
    const QString path = dir.filePath("boosterA.orbset");
    // The last query went unanswered: the page's values are older than it,
    // so the save queries first and writes what the unit reports.
    auto* att = qobject_cast<QLineEdit*>(control("0470"));
    ASSERT_TRUE(att);
    const QString reported = att->text();
    att->setText(reported == "29" ? "28" : "29");
    main().DataState().Sent("02", 1);
    main().DataState().DeadlinePassed();
    ASSERT_NO_FATAL_FAILURE(saveTo(path));
    EXPECT_EQ(att->text(), reported);
    EXPECT_EQ(FindSettingsRow(read(path), "0470")->Text, reported);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();

    // Another model: named by its type line.
    QByteArray foreign = good;
    foreign.replace("EquipmentType: 01", "EquipmentType: 02").replace("Model: Brava5", "Model: Coriol5");
    writeFile(dir.filePath("coriol5.orbset"), foreign);
    dialogs.ExpectOpenFile(dir.filePath("coriol5.orbset"));
    dialogs.Expect(TDialogKind::Error, QString());
    ASSERT_NO_FATAL_FAILURE(press("btnApplySettings"));
    ASSERT_NO_FATAL_FAILURE(waitCommand());
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_TRUE(dialogs.Shown().last().Text.contains("line 5: the file holds the settings of a Coriol5 (type 02)"))
        << dialogs.Shown().last().Text.toStdString();
    EXPECT_EQ(main().Settings().Window(), nullptr);

    // Cut short in the middle of a row.
    dialogs.Clear();
    writeFile(dir.filePath("cut.orbset"), good.left(good.size() / 2));
    dialogs.ExpectOpenFile(dir.filePath("cut.orbset"));
    dialogs.Expect(TDialogKind::Error, QString());
    ASSERT_NO_FATAL_FAILURE(press("btnCompareSettings"));
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_TRUE(dialogs.Shown().last().Text.contains("cut.orbset, line 54: the file ends in the middle of this line"))
        << dialogs.Shown().last().Text.toStdString();
    EXPECT_EQ(main().Settings().Window(), nullptr);

    // An attenuation of 40 dB: refused by the preview, naming the line, as
    // the page's range rule would refuse the set.
    TSettingsFile file = read(path);
    QString code;
    for (TSettingsRow& r : file.Rows)
        if (r.Settable && qobject_cast<QLineEdit*>(control(r.Code))) {
            code = r.Code;
            r.Text = "40";
            r.ValueHex.clear();
            break;
        }
    ASSERT_FALSE(code.isEmpty());
    const QString before = text(code);
    const QString range = dir.filePath("range.orbset");
    writeFile(range, WriteSettingsFile(file));
    const int line = FindSettingsRow(read(range), code)->Line;
    dialogs.Clear();
    dialogs.ExpectOpenFile(range);
    dialogs.Expect(TDialogKind::Error, QStringLiteral("%1, line %2: %3: \"40\" is outside its range: Attenuation must be 0 to 31 dB.\n"
                                                      "Nothing was applied.")
                                           .arg(range)
                                           .arg(line)
                                           .arg(code));
    ASSERT_NO_FATAL_FAILURE(press("btnApplySettings"));
    ASSERT_NO_FATAL_FAILURE(waitCommand());
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_EQ(main().Settings().Window(), nullptr);
    EXPECT_FALSE(main().DataState().Waiting());
    EXPECT_EQ(text(code), before) << "the page is as it was";
    EXPECT_NE(FontColor(control(code)), TColors::clBlue);
}

// A shown value edited by hand in the file, its bytes left: Compare counts
// and flags it, Apply sends it, and the read-back finds it taken; only the
// row that was sent is coloured.
TEST_F(SettingsAppTest, AHandEditedValueIsWhatCompareAndApplyJudge)
{
    TPeerProcess unit;
    ASSERT_NO_FATAL_FAILURE(loginLocal(unit));
    const QString path = dir.filePath("boosterA.orbset");
    ASSERT_NO_FATAL_FAILURE(saveTo(path));
    TSettingsFile file = read(path);
    TSettingsRow* edit = nullptr;
    for (TSettingsRow& r : file.Rows)
        if (r.Settable && !r.ValueHex.isEmpty() && qobject_cast<QLineEdit*>(control(r.Code))) {
            edit = &r;
            break;
        }
    ASSERT_TRUE(edit);
    const QString code = edit->Code;
    edit->Text = edit->Text == "6" ? "4" : "6";
    const QString wanted = edit->Text;
    writeFile(path, WriteSettingsFile(file));

    dialogs.ExpectOpenFile(path);
    ASSERT_NO_FATAL_FAILURE(press("btnCompareSettings"));
    TfrmSettingsTable* compare = main().Settings().Window();
    ASSERT_TRUE(compare) << dialogs.Verify().toStdString();
    EXPECT_EQ(compare->DifferingRows(), 1);
    EXPECT_EQ(compare->CodeAt(0), code);
    EXPECT_TRUE(compare->Flagged(0));
    for (int row = 1; row < compare->RowCount(); ++row) EXPECT_FALSE(compare->Flagged(row)) << row;
    compare->close();

    dialogs.ExpectOpenFile(path);
    ASSERT_NO_FATAL_FAILURE(press("btnApplySettings"));
    ASSERT_NO_FATAL_FAILURE(waitCommand());
    TfrmSettingsTable* apply = main().Settings().Window();
    ASSERT_TRUE(apply) << dialogs.Verify().toStdString();
    ASSERT_EQ(apply->Ticked().size(), 1);
    EXPECT_EQ(apply->Ticked()[0].Code, code);
    main().Engine().timIntervalClick().stop();
    ASSERT_NO_FATAL_FAILURE(clickApply(apply));
    EXPECT_EQ(text(code), wanted) << apply->Status().toStdString();
    auto* table = apply->findChild<QTableWidget*>("tblSettings");
    ASSERT_TRUE(table);
    EXPECT_EQ(apply->CellText(0, TfrmSettingsTable::colNow), wanted);
    EXPECT_EQ(table->item(0, TfrmSettingsTable::colNow)->background().color(), QColor(214, 240, 214)) << "taken";
    for (int row = 1; row < apply->RowCount(); ++row)
        EXPECT_EQ(table->item(row, TfrmSettingsTable::colNow)->background().style(), Qt::NoBrush)
            << apply->CodeAt(row).toStdString() << " was not sent";
    EXPECT_EQ(dialogs.Verify(), "");
}

// The apply window is for the booster it was opened for: selecting another
// one (here one whose type shows the same page) makes Apply refuse and send
// nothing.
TEST_F(SettingsAppTest, ApplyAfterSelectingAnotherBoosterSendsNothing)
{
    TPeerProcess server;
    ASSERT_NO_FATAL_FAILURE(loginDemo(server));
    QTreeWidget* tree = main().Tree().TreeView();
    auto node = [&](const QString& name) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == name) return *it;
        return nullptr;
    };
    ASSERT_TRUE(WaitFor([&] { return node("Floor 2") && TEquipmentTree::NodeIcon(node("Floor 2")) == TEquipmentTree::IconOnline; }, 8000));
    tree->setCurrentItem(node("Floor 2"));
    waitSettled();
    ASSERT_EQ(Public().Booster.OperateEquipmentType, "09");
    const QString path = dir.filePath("floor2.orbset");
    QString editCode;
    TfrmSettingsTable* apply = nullptr;
    ASSERT_NO_FATAL_FAILURE(previewChanged(path, editCode, apply));
    ASSERT_EQ(apply->Ticked().size(), 2);

    // Reception is a type 0B, shown on the same page object as type 09.
    QWidget* floor2Page = page();
    tree->setCurrentItem(node("Reception"));
    ASSERT_EQ(Public().Booster.OperateEquipmentType, "0B");
    ASSERT_EQ(page(), floor2Page);
    waitSettled();
    const QString before = text(editCode);
    main().Engine().timIntervalClick().stop();
    dialogs.Expect(TDialogKind::Information, "The selected booster changed; this window is for Floor 2.");
    ASSERT_NO_FATAL_FAILURE(clickApply(apply));
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_FALSE(main().DataState().Waiting()) << "nothing was sent";
    EXPECT_FALSE(main().Engine().timIntervalClick().isActive());
    EXPECT_EQ(text(editCode), before);
    EXPECT_NE(FontColor(control(editCode)), TColors::clBlue);
    EXPECT_EQ(apply->Status(), "The selected booster changed; this window is for Floor 2.");
}
// A reload rebuilds the tree and selects its first node, here the very
// booster the window is for: the window still refuses, as the tree it was
// opened on is gone.
TEST_F(SettingsAppTest, ApplyAfterATreeReloadSendsNothing)
{
    TPeerProcess server;
    ASSERT_NO_FATAL_FAILURE(loginDemo(server));
    QTreeWidget* tree = main().Tree().TreeView();
    ASSERT_TRUE(WaitFor([&] { return selectOnlineBooster("01") != nullptr; }, 8000)) << server.Stderr().toStdString();
    waitSettled();
    const QString lobby = Public().Booster.OperateEquipmentCode;
    ASSERT_EQ(tree->currentItem(), tree->topLevelItem(0)) << "the node a reload selects";
    const QString path = dir.filePath("lobby.orbset");
    QString editCode;
    TfrmSettingsTable* apply = nullptr;
    ASSERT_NO_FATAL_FAILURE(previewChanged(path, editCode, apply));

    int loads = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&main().Tree(), &TEquipmentTree::Loaded, apply, [&loads] { ++loads; });
    main().Tree().miRefreshLoadClick();
    const bool reloaded = WaitFor([&] {
        const int icon = tree->currentItem() ? TEquipmentTree::NodeIcon(tree->currentItem()) : -1;
        return loads == 1 && (icon == TEquipmentTree::IconOnline || icon == TEquipmentTree::IconAlarm);
    }, 8000);
    QObject::disconnect(counting);
    ASSERT_TRUE(reloaded);
    ASSERT_EQ(Public().Booster.OperateEquipmentCode, lobby);
    waitSettled();
    main().Engine().timIntervalClick().stop();
    dialogs.Expect(TDialogKind::Information, "The selected booster changed; this window is for Lobby.");
    ASSERT_NO_FATAL_FAILURE(clickApply(apply));
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_FALSE(main().DataState().Waiting()) << "nothing was sent";
    EXPECT_FALSE(main().Engine().timIntervalClick().isActive());
}

// Apply goes on by signals, never by waiting inside its handler: a set the
// engine refuses ends it with the refusal, nothing sent; within the request
// spacing the click sends nothing, and the set goes out when the spacing's
// tick runs; a set nobody answers ends with the no-reply text, and the next
// Apply reads back.
TEST_F(SettingsAppTest, ApplyMovesOnBySignalsNotByWaiting)
{
    TPeerProcess server;
    ASSERT_NO_FATAL_FAILURE(loginDemo(server));
    ASSERT_TRUE(WaitFor([&] { return selectOnlineBooster("01") != nullptr; }, 8000)) << server.Stderr().toStdString();
    waitSettled();
    const QString path = dir.filePath("lobby.orbset");
    QString editCode;
    TfrmSettingsTable* apply = nullptr;
    ASSERT_NO_FATAL_FAILURE(previewChanged(path, editCode, apply));
    ASSERT_EQ(apply->Ticked().size(), 2);
    TSettingsRequest& request = main().Settings().Request();
    // Only the queued calls for the request: no reply is read meanwhile.
    const auto deliver = [&request] { QCoreApplication::sendPostedEvents(&request, QEvent::MetaCall); };
    const int line = FindSettingsRow(read(path), editCode)->Line;
    auto* table = apply->findChild<QTableWidget*>("tblSettings");
    ASSERT_TRUE(table);
    const auto nowColumn = [&](int row) {
        const QTableWidgetItem* item = table->item(row, TfrmSettingsTable::colNow);
        return std::make_pair(item->text().toStdString(), item->background().color().name().toStdString());
    };
    std::vector<std::pair<std::string, std::string>> before;
    for (int row = 0; row < apply->RowCount(); ++row) before.push_back(nowColumn(row));

    // The edit's control no longer shown: the engine refuses the set.
    QWidget* edit = control(editCode);
    ASSERT_TRUE(edit);
    edit->hide();
    main().Engine().timIntervalClick().stop();
    dialogs.Expect(TDialogKind::Error, QString());
    ASSERT_NO_FATAL_FAILURE(clickApply(apply));
    edit->show();
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_TRUE(apply->Status().startsWith(QStringLiteral("line %1: ").arg(line))) << apply->Status().toStdString();
    EXPECT_TRUE(apply->Status().endsWith(": the page cannot set it; nothing was sent.")) << apply->Status().toStdString();
    EXPECT_EQ(dialogs.Shown().last().Text, apply->Status());
    EXPECT_FALSE(main().DataState().Waiting());
    EXPECT_FALSE(main().Engine().timIntervalClick().isActive());

    // Within the spacing: nothing goes out, and nothing queued before the
    // click ran inside it.
    main().Engine().timIntervalClick().start();
    {
        TQueuedProbe probe;
        Ctl<QPushButton>(apply, "btnApplyTicked")->click();
        EXPECT_FALSE(probe.Ran());
    }
    EXPECT_EQ(request.Step(), TSettingsRequest::TStep::Spacing);
    EXPECT_FALSE(main().DataState().Waiting()) << "nothing sent";
    main().Engine().timIntervalClickTimer();
    EXPECT_FALSE(main().DataState().Waiting()) << "sent from the event loop, not from the tick";
    deliver();
    EXPECT_EQ(request.Step(), TSettingsRequest::TStep::Sent);
    EXPECT_TRUE(main().DataState().Waiting());
    EXPECT_EQ(apply->Status(), "Settings sent, reading back\u2026");

    // The reply held back past its deadline.
    main().DataState().DeadlinePassed();
    EXPECT_EQ(request.Step(), TSettingsRequest::TStep::Sent);
    deliver();
    EXPECT_FALSE(request.Busy());
    EXPECT_EQ(apply->Status(), "The booster did not answer; the page shows what it last reported.");
    for (int row = 0; row < apply->RowCount(); ++row) {
        EXPECT_EQ(nowColumn(row), before[row]) << "not read back: " << row;
    }

    // Sent again and answered: read back.
    ASSERT_TRUE(WaitFor([&] { return !main().Engine().timIntervalClick().isActive(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(clickApply(apply));
    EXPECT_EQ(apply->Status(), "The booster now reports the values in the column Now Reported.");
    EXPECT_EQ(apply->CellText(0, TfrmSettingsTable::colNow), apply->CellText(0, TfrmSettingsTable::colFile));
    EXPECT_EQ(dialogs.Verify(), "");
}

// What the client saves of any model passes the check the Apply preview
// runs, and its shown values agree with their bytes.
TEST_F(SettingsAppTest, EveryModelsSavedSettingsPassThePreviewCheck)
{
    // The super user sees every booster of the demo, of every model.
    TPeerProcess server;
    quint16 port = 0;
    ASSERT_TRUE(StartDemoServer(server, port, dir.filePath("server.db"))) << server.Stderr().toStdString();
    start("[Set]\nRemoteMode=1\nServerIp=127.0.0.1\nServerPort=" + QString::number(port) + "\nUserName=super\n");
    Ctl<QLineEdit>(app->Login(), "edtPassword")->setText("super1234");
    Ctl<QPushButton>(app->Login(), "btnLogin")->click();
    ASSERT_TRUE(WaitFor([&] { return app->Login().isHidden(); }, 8000)) << dialogs.Verify().toStdString();
    QTreeWidget* tree = main().Tree().TreeView();
    ASSERT_TRUE(WaitFor([&] { return selectOnlineBooster("13") != nullptr; }, 8000));
    QStringList seen;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const int icon = TEquipmentTree::NodeIcon(*it);
        if (!TEquipmentTree::IsBooster(*it) || (icon != TEquipmentTree::IconOnline && icon != TEquipmentTree::IconAlarm)) continue;
        main().Engine().timIntervalClick().stop();
        tree->setCurrentItem(*it);
        waitSettled();
        const TSettingsFile file = main().Settings().CurrentSettings();
        seen << file.EquipmentType;
        EXPECT_GT(file.Rows.size(), 0) << file.EquipmentType.toStdString();
        TSettingsFile back;
        QString error;
        ASSERT_TRUE(ParseSettingsFile(WriteSettingsFile(file), back, error));
        EXPECT_EQ(CheckSettingsFile(back), QStringList()) << file.EquipmentType.toStdString();
        EXPECT_EQ(SettingsDisagreements(back), QStringList()) << file.EquipmentType.toStdString();
    }
    EXPECT_GE(seen.size(), 15);
}

}  // namespace
