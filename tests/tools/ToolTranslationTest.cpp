// The field tools under a translator: every caption, header and result text
// they show comes from Qt's translation.
#include "protocol/FrameCodec.h"
#include "protocol/PublicU.h"
#include "tests/common/BundledDictionary.h"
#include "tests/common/Controls.h"
#include "tests/common/TranslationMark.h"
#include "tools/MapDataResolveF.h"
#include "tools/ResolveF.h"
#include "tools/RssiPositionF.h"
#include "widgets/DialogService.h"

#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

TEST(ToolTranslation, AnalyzersShowOnlyTranslatedTexts)
{
    // Declared before the widgets, so it exists while they build their texts and is destroyed
    // after them.
    const TMarkingTranslator translator;
    LoadBundledDictionary();
    Public().Booster.OperateEquipmentType = "01";
    TDialogRecorder dialogs;
    QWidget main;
    // Owned by main, which deletes it when the test ends.
    auto* resolve = new TfrmResolve(&main);
    resolve->ShowFor(QString::fromLatin1(EquipmentPropertyQuery));
    Ctl<QPushButton>(resolve, "btnMapPack")->click();
    auto* dataBody = Ctl<TfrmMapDataResolve>(resolve, "frmMapDataResolve");
    Ctl<QPushButton>(dataBody, "TeThemeButton1")->click();
    // Scanned after both clicks, so that texts they bring up are covered too.
    EXPECT_EQ(UnmarkedTexts(resolve).join(QLatin1Char('\n')), "");
    QTableWidget* grid = Ctl<QTableWidget>(dataBody, "StringGrid");
    // Column 1 of the last row. item() returns null for a cell that was never filled, hence the
    // assertion before the text is read.
    const QTableWidgetItem* count = grid->item(grid->rowCount() - 1, 1);
    ASSERT_TRUE(count);
    EXPECT_TRUE(TMarkingTranslator::Marked(count->text())) << count->text().toStdString();
    EXPECT_EQ(dialogs.Verify(), "");
    // There is no fixture here to reset the shared booster for the tests that follow.
    Public().Booster = {};
}

TEST(ToolTranslation, AntennaToolShowsOnlyTranslatedTexts)
{
    const TMarkingTranslator translator;
    TfrmRssiPosition window;
    Public().Booster.OperateEquipmentType = "01";
    Public().Booster.OperateEquipmentName = "Lobby";
    window.FormShow();
    // The result of a comparison too; band names are names, the booster's a value.
    Ctl<QPushButton>(&window, "btnACompare")->click();
    // Texts that may stay unmarked, passed to the scan as exceptions; another text without the
    // mark makes the test fail.
    const QStringList names{"Lobby", "LTE-A\nLTE-V", "LTE-A", "LTE-V", "PCS", "AWS", "PS700", "PS800", "SMR900"};
    EXPECT_EQ(UnmarkedTexts(&window, names).join(QLatin1Char('\n')), "");
    Public().Booster = {};
}
