// The engine on real pages built from the catalogue by the page builder.
#include "widgets/DialogService.h"
#include "store/NetD.h"
#include "pages/PageBuilder.h"
#include "mainwindow/PageEngine.h"
#include "pages/PageDef.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include "widgets/Widgets.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TQueryHost : public TPageEngineHost {
public:
    void SendDataToAdd(const QString& flag, const QString& data) override { Sent << flag + ":" + data; }
    QStringList Sent;
};

// The codes of a data unit, object by object.
QStringList Codes(const QString& dataUnit)
{
    QStringList out;
    for (int i = 0; i + 6 <= dataUnit.size();) {
        bool ok = false;
        const int len = dataUnit.mid(i, 2).toInt(&ok, 16);
        if (!ok || len < 3) break;
        out << dataUnit.mid(i + 4, 2) + dataUnit.mid(i + 2, 2);
        i += 2 * len;
    }
    return out;
}

class RealPageTest : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite()
    {
        ResetPublicState();
        TdmNet db(QStringLiteral(ORBEL_LOCALDATA_PATH));
        Public().Dict.Load(db.qryLocal());
    }
};

// Query and display through the index and through the literal walk agree on
// the real page, style 1 and style 2.
TEST_P(RealPageTest, QueryThenDisplayEveryQueriedCode)
{
    const int type = GetParam();
    const TPageDef* def = PageForType(type);
    ASSERT_NE(def, nullptr);
    Public().Booster.OperateEquipmentType = QString("%1").arg(type, 2, 16, QChar('0')).toUpper();
    TQueryHost host;
    TPageEngine engine(&host);
    auto a = TPageBuilder(&engine).Build(*def);
    auto b = TPageBuilder(&engine).Build(*def);
    // The DI frequency page has only a band grid (Tag 1): style 2 hides it all.
    const QList<int> styles = type == 19 ? QList<int>{1} : QList<int>{1, 2};
    for (int style : styles) {
        SCOPED_TRACE(style);
        engine.InterfaceStyle({a->pnParam1(), b->pnParam1()}, style);
        host.Sent.clear();
        engine.timIntervalClickTimer();
        engine.OperateQueryParameter(a->pnParam1());
        engine.UsualTextClear(b->pnParam1(), false);
        ASSERT_EQ(host.Sent.size(), 1);
        ASSERT_TRUE(host.Sent[0].startsWith("02:"));
        const QStringList codes = Codes(host.Sent[0].mid(3));
        ASSERT_FALSE(codes.isEmpty());
        // Copies are never queried: Brava5 shows 0471 twice but asks once.
        if (type == 1) {
            EXPECT_EQ(codes.count("0471"), 1);
        }
        EXPECT_EQ(codes.count("0AAA"), 0);
        for (const QString& code : codes) EXPECT_TRUE(Public().Dict.lstParamProperty.contains(code)) << code.toStdString();

        int shown = 0;
        for (const QString& code : codes) {
            engine.WindowValueShow(a->pnParam1(), quint8(type), code, "7", QString(), 1);
            engine.WindowValueShowByWalk(b->pnParam1(), quint8(type), code, "7", QString(), 1);
        }
        const auto dump = [](QWidget* root) {
            QStringList out;
            for (QWidget* w : root->findChildren<QWidget*>()) {
                QString s = w->objectName() + (w->isHidden() ? "-" : "+");
                if (auto* e = qobject_cast<QLineEdit*>(w)) s += e->text();
                if (auto* l = qobject_cast<QLabel*>(w)) s += l->text();
                if (auto* c = qobject_cast<QComboBox*>(w)) s += c->currentText();
                if (auto* k = qobject_cast<QCheckBox*>(w)) s += k->isChecked() ? "1" : "0";
                if (auto* sh = qobject_cast<TShape*>(w)) s += QString::number(sh->BrushColor());
                out << s;
            }
            return out;
        };
        EXPECT_EQ(dump(a->pnParam1()), dump(b->pnParam1()));
        for (QLineEdit* e : a->pnParam1()->findChildren<QLineEdit*>())
            if (e->text() == "7") ++shown;
        EXPECT_GT(shown, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, RealPageTest, ::testing::Values(1, 8, 17, 18, 19));

}  // namespace

namespace {

// The query data unit of real pages, per family: copies are never asked
// twice, except SafePublic's 8-character PS800 copies; hidden bands and
// offset cells drop their codes; a TPageControl asks only its shown tab.
class FamilyQuery : public RealPageTest {
protected:
    std::unique_ptr<TDevicePage> build(int type)
    {
        Public().Booster.OperateEquipmentType = QString("%1").arg(type, 2, 16, QChar('0')).toUpper();
        auto page = TPageBuilder(&engine).Build(*PageForType(type));
        engine.InterfaceStyle({page->pnParam1()}, 1);
        return page;
    }
    QStringList query(TDevicePage& page) { return Codes(TPageEngine::QueryParameterSum(page.pnParam1())); }
    TQueryHost host;
    TPageEngine engine{&host};
};

TEST_F(FamilyQuery, CopiesAreAskedOnceExceptSafePublicsPs800Row)
{
    struct Case {
        int type;
        const char* code;
        int times;
    } cases[] = {
        {1, "0471", 1}, {2, "0471", 1}, {15, "0471", 1}, {7, "0471", 1}, {9, "0471", 1}, {17, "0471", 1},
        {8, "0470", 2}, {8, "0410", 2}, {10, "0470", 1}, {13, "0470", 1}, {16, "0470", 1},
    };
    for (const Case& c : cases) {
        auto page = build(c.type);
        EXPECT_EQ(query(*page).count(c.code), c.times) << "type " << c.type << " code " << c.code;
    }
}

TEST_F(FamilyQuery, HiddenBandsAndOffsetsDropTheirCodes)
{
    auto brava5 = build(1);
    auto* pcs = brava5->Find<QCheckBox>("chk4");
    ASSERT_TRUE(pcs);
    EXPECT_TRUE(query(*brava5).contains("0476"));
    pcs->setChecked(false);
    engine.ChkToShowBand(brava5->Find<QWidget>("pnGrid"), pcs);
    EXPECT_FALSE(query(*brava5).contains("0476")) << "slot 3 is gone with its band";
    EXPECT_FALSE(query(*brava5).contains("0574"));
    EXPECT_TRUE(query(*brava5).contains("0565")) << "other bands stay";
    pcs->setChecked(true);
    engine.ChkToShowBand(brava5->Find<QWidget>("pnGrid"), pcs);
    EXPECT_TRUE(query(*brava5).contains("0476"));

    auto paxon = build(3);
    EXPECT_FALSE(query(*paxon).contains("0454")) << "offset cells start hidden";
    paxon->OffsetToggle();
    EXPECT_TRUE(query(*paxon).contains("0454"));
}

// The refusal of a range rule names the cell by the captions the user
// reads around it, on the grid and on the band's tab.
TEST_F(FamilyQuery, RangeRefusalNamesTheFieldOnTheRealPage)
{
    auto brava5 = build(1);
    const struct {
        int Style;
        const char* Edit;
        const char* Message;
    } cases[] = {
        {1, "edt0471", "LTE-A Downlink Attenuation: Attenuation must be 0 to 31 dB."},
        {2, "edt0475b", "Cellular Downlink(869-894M) Attenuation: Attenuation must be 0 to 31 dB."},
    };
    for (const auto& c : cases) {
        engine.InterfaceStyle({brava5->pnParam1()}, c.Style);
        auto* e = brava5->Find<QLineEdit>(c.Edit);
        ASSERT_TRUE(e) << c.Edit;
        if (c.Style == 2) brava5->Find<QTabWidget>("cxPageControl1")->setCurrentIndex(2);
        e->setText("40");
        SetFontColor(e, TColors::clBlue);
        TDialogRecorder dialogs;
        dialogs.Expect(TDialogKind::Information, c.Message);
        engine.timIntervalClickTimer();
        engine.OperateSetParameter(brava5->pnParam1());
        EXPECT_EQ(dialogs.Verify(), "") << c.Edit;
        EXPECT_TRUE(host.Sent.isEmpty());
    }
}

TEST_F(FamilyQuery, DiPageAsksTheShownTabOnly)
{
    auto di = build(19);
    auto* tabs = di->Find<TPageControl>("PageControl1");
    ASSERT_TRUE(tabs);
    tabs->setCurrentIndex(0);
    const QStringList first = query(*di);
    EXPECT_EQ(first.count("02F0"), 2);
    EXPECT_FALSE(first.contains("06F0"));
    tabs->setCurrentIndex(1);
    const QStringList second = query(*di);
    EXPECT_FALSE(second.contains("02F0"));
    EXPECT_TRUE(second.contains("06F0"));
}

}  // namespace

namespace {

// The layout styles on the band grids without a scroll box: in style 1 the
// button strip follows the grid at once, in style 2 the tab view takes the
// room that is left.
TEST(RealPageLayout, StylesLeaveNoGapAboveTheButtonStrip)
{
    TQueryHost host;
    TPageEngine engine(&host);
    for (int type : {14, 15}) {
        SCOPED_TRACE(type);
        auto page = TPageBuilder(&engine).Build(*PageForType(type));
        page->resize(1366, 700);
        page->show();
        QWidget* strip = page->Find<>("pnQuerySet");
        engine.InterfaceStyle({page->pnParam1()}, 1);
        QApplication::processEvents();
        QWidget* grid = page->Find<>("pnGrid");
        EXPECT_LE(strip->y() - (grid->y() + grid->height()), 8);
        engine.InterfaceStyle({page->pnParam1()}, 2);
        QApplication::processEvents();
        QWidget* tabs = page->Find<>("pnPage");
        EXPECT_GT(tabs->height(), 550);
        EXPECT_LE(strip->y() - (tabs->y() + tabs->height()), 8);
        page->hide();
    }
}

}  // namespace
