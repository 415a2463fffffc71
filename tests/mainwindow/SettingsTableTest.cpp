// The Compare/Apply window's summary: names that hold "%" and a digit are
// shown as they are, not filled with the numbers that follow them.
#include "mainwindow/SettingsTableF.h"
#include "tests/common/QtGTest.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Both files get the same two rows, and only the text of the Attenuation row is passed in, so the
// caller decides whether that row differs. The model holds a marker of its own, %7.
TSettingsFile SummaryFile(const QString& name, const QString& text)
{
    TSettingsFile f;
    f.EquipmentType = QStringLiteral("01");
    f.Model = QStringLiteral("Brava5 %7");
    f.BoosterName = name;
    f.IdCode = QStringLiteral("DEMO0001");
    f.Saved = QDateTime(QDate(2026, 1, 2), QTime(3, 4), Qt::UTC);
    f.Rows = {{QStringLiteral("0470"), true, QStringLiteral("Attenuation"), text, QString(), 0},
              {QStringLiteral("0471"), true, QStringLiteral("Gain"), QStringLiteral("5"), QString(), 0}};
    return f;
}

// Chained QString::arg calls would take a marker inside an inserted name for the next place to
// fill, so the path, booster name and model each carry one. The rows compare 29 with 28 and 5 with
// 5, hence "1 of 2".
TEST(SettingsTableSummary, NamesHoldingPlaceMarkersStayAsTheyAre)
{
    const TSettingsFile booster = SummaryFile(QStringLiteral("Lobby"), QStringLiteral("29"));
    const TSettingsFile file = SummaryFile(QStringLiteral("Lobby %6 %1"), QStringLiteral("28"));
    TfrmSettingsTable window(booster, file, QStringLiteral("/tmp/a%6b.orbset"), false);
    ASSERT_EQ(window.DifferingRows(), 1);
    auto* summary = window.findChild<QLabel*>(QStringLiteral("lblSummary"));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->text(), QStringLiteral("/tmp/a%6b.orbset: settings of Lobby %6 %1 (Brava5 %7, ID code DEMO0001), "
                                              "saved 2026-01-02 03:04 UTC. 1 of 2 rows differ from this booster."));
}

}  // namespace
