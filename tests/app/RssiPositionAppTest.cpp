// The antenna position tool against the simulated unit: opened from the
// main window for the current booster, it measures positions through the
// serial port in local mode and through the server in remote mode, and
// names the best one.
#include "tests/app/ClientAppFixture.h"
#include "widgets/Widgets.h"

#include <QAccessible>
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

namespace {

class RssiPositionAppTest : public ClientAppFixture {
protected:
    QString text(const char* name)
    {
        auto* l = app->RssiPosition().findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<missing>");
    }
    // Measures rows 1 and 2 of the Brava5 panel, then compares them.
    void measureTwoAndCompare()
    {
        TfrmRssiPosition& tool = app->RssiPosition();
        ASSERT_TRUE(tool.isVisible());
        ASSERT_FALSE(tool.ShownPanelName().isEmpty());
        EXPECT_EQ(tool.ShownPanelName(), "pnBrava5");
        const QRegularExpression dbm("^-?\\d+dBm$"), time("^\\d\\d:\\d\\d:\\d\\d$");
        for (const char* row : {"1", "2"}) {
            tool.findChild<QPushButton*>(QStringLiteral("btnAQuery") + QLatin1String(row))->click();
            const QString d = QString::fromLatin1(row);
            ASSERT_TRUE(WaitFor(
                [&] {
                    for (const char* code : {"0542", "0562", "0572", "0582"})
                        if (!dbm.match(tool.findChild<QLabel*>(QStringLiteral("lblA") + QLatin1String(code) + d)->text())
                                 .hasMatch())
                            return false;
                    return true;
                },
                10000))
                << "row " << row << ": " << tool.findChild<QLabel*>(QStringLiteral("lblA0562") + d)->text().toStdString();
            EXPECT_TRUE(time.match(tool.findChild<QLabel*>(QStringLiteral("lblAQueryTime") + d)->text()).hasMatch());
        }
        tool.findChild<QPushButton*>("btnACompare")->click();
        EXPECT_TRUE(QRegularExpression("^The Best Position is Position[12](,Position2)?$")
                        .match(text("lblABestPosition"))
                        .hasMatch())
            << text("lblABestPosition").toStdString() << " / " << text("lblA05421").toStdString() << " "
            << text("lblA05621").toStdString() << " " << text("lblA05721").toStdString() << " "
            << text("lblA05821").toStdString();
        // The page takes the values again once the tool is closed.
        tool.reject();
        EXPECT_EQ(app->Main().Relay().SinkBooster(TSinkOrder::AntennaTool), QString());
    }
};

TEST_F(RssiPositionAppTest, LocalModeMeasuresTheUnitOnTheSerialPort)
{
    TPeerProcess unit;
    ASSERT_NO_FATAL_FAILURE(loginLocal(unit));
    TfrmMain& main = app->Main();
    QAction* entry = main.findChild<QAction*>("miRssiPosition2");
    ASSERT_TRUE(entry && entry->isVisible());
    entry->trigger();
    EXPECT_EQ(main.Relay().SinkBooster(TSinkOrder::AntennaTool), Public().Booster.OperateEquipmentCode);
    EXPECT_FALSE(main.Relay().SinkBooster(TSinkOrder::AntennaTool).isEmpty());
    measureTwoAndCompare();
    EXPECT_EQ(dialogs.Verify(), "");
}

TEST_F(RssiPositionAppTest, RemoteModeMeasuresThroughTheServer)
{
    TPeerProcess server;
    ASSERT_NO_FATAL_FAILURE(loginDemo(server));
    TfrmMain& main = app->Main();
    // An online Brava5 of the demo.
    QTreeWidgetItem* booster = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (booster = selectOnlineBooster("01")) != nullptr; }, 8000)) << server.Stderr().toStdString();
    main.Engine().timIntervalClick().stop();
    main.PopupMenu1Popup();
    QAction* entry = main.findChild<QAction*>("miRssiPosition");
    ASSERT_TRUE(entry->isVisible() && entry->isEnabled());
    entry->trigger();
    EXPECT_EQ(text("lblEquipmentName"), booster->text(0));
    // A screen reader hears the caption and the booster's name.
    QAccessibleInterface* name = QAccessible::queryAccessibleInterface(
        app->RssiPosition().findChild<QLabel*>(QStringLiteral("lblEquipmentName")));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(QAccessible::Name), "Booster: " + booster->text(0));
    measureTwoAndCompare();
    EXPECT_EQ(dialogs.Verify(), "");
}

}  // namespace
