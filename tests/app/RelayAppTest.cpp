// Replies held back by the server while the user moves on: a set of one
// booster answered after another booster was selected, the antenna tool and
// the test panel left bound to a booster no longer selected.
#include "tests/app/ClientAppFixture.h"
#include "protocol/HexText.h"
#include "mainwindow/PageEngine.h"
#include "mainwindow/TestParamPanel.h"
#include "widgets/Widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace {

class RelayAppTest : public ClientAppFixture {
protected:
    // Every server message held this long: replies come after the user acted.
    static constexpr int HeldMs = 1500;

    void SetUp() override
    {
        ClientAppFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(loginDemo(server, {"--delay", QString::number(HeldMs), "--online-ms", "500"}));
        tree = app->Main().Tree().TreeView();
        ASSERT_TRUE(WaitFor([&] { return (a = onlineBooster("01")) && (b = onlineBooster("04")); }, 15000))
            << "an online Brava5 and TolmiT of the demo";
    }
    // An online booster of a type, not selected.
    QTreeWidgetItem* onlineBooster(const QString& type) const
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const int icon = TEquipmentTree::NodeIcon(*it);
            if (TEquipmentTree::IsBooster(*it) && TEquipmentTree::NodeData(*it).section('@', 1).left(2) == type &&
                (icon == TEquipmentTree::IconOnline || icon == TEquipmentTree::IconAlarm))
                return *it;
        }
        return nullptr;
    }
    static QString code(const QTreeWidgetItem* node) { return TEquipmentTree::NodeCode(node); }
    // Selects a booster and waits until its page query is answered.
    void selectAndWait(QTreeWidgetItem* node)
    {
        TfrmMain& main = app->Main();
        main.Engine().timIntervalClick().stop();
        tree->setCurrentItem(node);
        ASSERT_EQ(Public().Booster.OperateEquipmentCode, code(node));
        ASSERT_TRUE(WaitFor([&] { return answered(code(node)); }, 10000)) << server.Stderr().toStdString();
        main.Engine().timIntervalClick().stop();
    }
    bool answered(const QString& booster) const
    {
        const auto& queue = app->Main().Relay().lstSendData;
        return queue.contains(booster) && !queue[booster].Pending();
    }
    QWidget* page(const QString& type) const { return app->Main().PageOf(type)->pnParam1(); }
    template <class T> T* child(const char* name) const
    {
        return app->Main().findChild<T*>(QString::fromLatin1(name));
    }

    TPeerProcess server;
    QTreeWidget* tree = nullptr;
    QTreeWidgetItem* a = nullptr;  // a Brava5
    QTreeWidgetItem* b = nullptr;  // a TolmiT: its type has no 0470
};

// A set on A, then B is selected (its values come from the cache) before
// the set's reply: the reply completes A's set and asks A again; B's page
// keeps its values and B is not queried.
TEST_F(RelayAppTest, ASetAnsweredAfterAnotherBoosterWasSelected)
{
    TfrmMain& main = app->Main();
    ASSERT_NO_FATAL_FAILURE(selectAndWait(b));
    ASSERT_NO_FATAL_FAILURE(selectAndWait(a));
    auto* attenuation = app->Main().PageOf("01")->Find<QLineEdit>("edt0470");
    ASSERT_NE(attenuation, nullptr);
    attenuation->clear();
    QTest::keyClicks(attenuation, "12");
    ASSERT_EQ(FontColor(attenuation), TColors::clBlue);
    app->Main().PageOf("01")->SetClick();
    ASSERT_TRUE(main.Relay().lstSendData[code(a)].Pending());
    ASSERT_EQ(main.Relay().lstSendData[code(a)].OperateFlag, "03");

    tree->setCurrentItem(b);  // B's cached values replayed, no query
    QList<QPair<QString, QString>> shown;  // B's page: every edit's text
    for (QLineEdit* e : page("04")->findChildren<QLineEdit*>()) shown.append({e->objectName(), e->text()});
    ASSERT_FALSE(shown.isEmpty());
    const TSendDataInfo before = main.Relay().lstSendData[code(b)];

    // A's set is answered: A is asked for its values, B's page stays as it is.
    ASSERT_TRUE(WaitFor([&] { return main.Relay().lstSendData[code(a)].OperateFlag == "02"; }, 10000))
        << server.Stderr().toStdString();
    EXPECT_EQ(Public().Booster.OperateEquipmentCode, code(b));
    const TSendDataInfo after = main.Relay().lstSendData[code(b)];
    EXPECT_EQ(after.RecRecord, before.RecRecord) << "B was queried again";
    EXPECT_EQ(after.OperateFlag, before.OperateFlag);
    for (const auto& [name, text] : shown)
        EXPECT_EQ(page("04")->findChild<QLineEdit*>(name)->text(), text) << name.toStdString();
    // A's new values are cached for its next selection.
    ASSERT_TRUE(WaitFor([&] { return answered(code(a)); }, 10000));
    main.Engine().timIntervalClick().stop();
    tree->setCurrentItem(a);
    EXPECT_EQ(attenuation->text().trimmed(), "12");
    EXPECT_EQ(dialogs.Verify(), "");
}

// The antenna tool opened for A refuses to measure once B is selected (a
// reload under the tool does the same), and sends nothing.
TEST_F(RelayAppTest, TheAntennaToolRefusesAfterTheSelectionMoved)
{
    TfrmMain& main = app->Main();
    ASSERT_NO_FATAL_FAILURE(selectAndWait(a));
    main.PopupMenu1Popup();
    child<QAction>("miRssiPosition")->trigger();
    TfrmRssiPosition& tool = app->RssiPosition();
    ASSERT_TRUE(tool.isVisible());
    EXPECT_EQ(main.Relay().SinkBooster(TSinkOrder::AntennaTool), code(a));

    main.Engine().timIntervalClick().stop();
    tree->setCurrentItem(b);
    const TSendDataInfo before = main.Relay().lstSendData[code(a)];
    dialogs.Expect(TDialogKind::Information, "The selected booster changed; this window is for " + a->text(0) + ".");
    tool.findChild<QPushButton*>("btnAQuery1")->click();
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_EQ(main.Relay().lstSendData[code(a)].Chunks, before.Chunks);
    EXPECT_EQ(main.Relay().lstSendData[code(a)].RecRecord, before.RecRecord);
    EXPECT_EQ(tool.QueryTag(), 0);
    tool.reject();
    EXPECT_EQ(main.Relay().SinkBooster(TSinkOrder::AntennaTool), QString());
}

// A test panel opened for B, then A selected: A's reply does not land in
// the panel, and the panel's Query is refused.
TEST_F(RelayAppTest, AReplyOfAnotherBoosterStaysOutOfTheTestPanel)
{
    TfrmMain& main = app->Main();
    ASSERT_NO_FATAL_FAILURE(selectAndWait(b));
    main.miTestParameterClick();
    auto* code0x = child<QLineEdit>("edtParameterCode");
    QTest::keyClicks(code0x, "0562");
    EXPECT_EQ(main.TestPanelBooster(), code(b));

    tree->setCurrentItem(a);
    main.Engine().timIntervalClick().stop();
    main.PressQueryButton(page("01"));  // A's page, as its refresh asks it
    ASSERT_TRUE(main.Relay().lstSendData[code(a)].Pending());
    ASSERT_TRUE(WaitFor([&] { return answered(code(a)); }, 10000)) << server.Stderr().toStdString();
    EXPECT_EQ(child<QLabel>("lblQueryValue")->text(), QString()) << "A's 0562 in B's test panel";

    dialogs.Expect(TDialogKind::Information, "The selected booster changed; this window is for " + b->text(0) + ".");
    child<QPushButton>("btnQueryParam")->click();
    EXPECT_EQ(dialogs.Verify(), "");
}

}  // namespace
