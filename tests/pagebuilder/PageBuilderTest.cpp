#include "pages/PageBuilder.h"
#include "pages/PageControls.h"
#include "tests/common/QtGTest.h"
#include "tests/pagebuilder/RecordingEngine.h"
#include "tests/pagebuilder/DefDsl.h"
#include "widgets/Widgets.h"
#include <QAbstractItemView>
#include <QCheckBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const QStringList kOnOff{"ON", "OFF"};

S Buttons()
{
    return S("pnQuerySet", K::Panel, 3).on(H::BandSelectorHide).kids({
        S("Label1", K::Label).cap("Orbel Software Version"),
        S("edt000A", K::Edit, 1).ro(),
        S("btnQuery2", K::Button).cap("Refresh").on(H::QueryClick),
        S("btnSet2", K::Button).cap("Apply").on(H::SetClick),
    });
}

// Band 1 with att "0470" gives pn1, Label10, edt0470, cbo0411, shp0351 and the hidden pn12 holding
// edt0451. The band number is also the panel's Tag, equal to the Tag of its check box in the
// selector.
S BandPanel(int band, const QString& att)
{
    return S(QString("pn%1").arg(band), K::Panel, band).kids({
        S(QString("Label%1").arg(band * 10), K::Label).cap("Band").at(0, 0),
        S("edt" + att, K::Edit, 1).on(H::ChangeMark).at(0, 1),
        S(QString("cbo041%1").arg(band), K::Combo, 1).items(kOnOff).on(H::ChangeMark).on(H::KeyBlock).at(0, 2),
        S(QString("shp035%1").arg(band), K::Shape, 1).at(0, 3),
        S(QString("pn%1%2").arg(band).arg(2), K::Panel, 1).hidden().at(0, 4).kids({S("edt045" + QString::number(band), K::Edit, 1)}),
    });
}

// A band grid in the shape of the Brava5 family.
TPageDef BandGridPage(const QString& model, bool scroll)
{
    // pnHead2 is the header part of the offset columns and starts hidden, like pn12 and pn22 in
    // the bands.
    S head = S("pnHead", K::Panel).kids({
        S("sbCheck", K::Button).cap("...").on(H::BandSelectorShow),
        S("Label74", K::Label).on(H::OffsetToggle),
        S("pnHead2", K::Panel).hidden().kids({S("Label75", K::Label).cap("Power")}),
    });
    S grid = S("pnGrid", K::Panel, 1).kids({head});
    // The flag changes the depth of the tree: with scroll the band panels sit inside sbGrid,
    // otherwise directly in pnGrid beside the header.
    if (scroll)
        grid.kids({S("sbGrid", K::ScrollBox, 1).kids({BandPanel(1, "0470"), BandPanel(2, "0472")})});
    else
        grid.kids({BandPanel(1, "0470"), BandPanel(2, "0472")});
    // The b at the end keeps these edits distinct from edt0470 and edt0472 in the grid, since
    // Find() goes by name.
    S pages = S("pnPage", K::Panel, 2).hidden().kids({
        S("cxPageControl1", K::CxPages, 1).kids({
            S("cxTabSheet1", K::Tab, 1).cap("LTE-A").kids({S("edt0470b", K::Edit, 1).on(H::ChangeMark)}),
            S("cxTabSheet2", K::Tab, 1).cap("LTE-V").kids({S("edt0472b", K::Edit, 1).on(H::ChangeMark)}),
        }),
    });
    S selector = S("pnBandSelect", K::Panel).hidden().kids({
        S("chk1", K::Check, 1).cap("LTE-A").on(H::BandCheck),
        S("chk2", K::Check, 2).cap("LTE-V").on(H::BandCheck),
        S("SpeedButton2", K::Button).cap("X").on(H::BandSelectorHide),
    });
    S root = S("pnParam1", K::Panel, 1).on(H::ParamResize).on(H::BandSelectorHide).kids({grid, pages, Buttons(), selector});
    TPageDef def = Page(model, "Tfrm" + model, root);
    // The flag also picks who runs the offset toggle: the engine, or the page itself by showing
    // the hidden panels. The selector copies the band visibility just on pages without the scroll
    // box.
    def.Offsets = scroll ? TOffsetToggle::Engine : TOffsetToggle::BandColumns;
    def.SelectorMirrorsBands = !scroll;
    return def;
}

// The controls sit directly in pnParam1, without band panels. The name Veltra switches the toggle
// to clearing the panel; other names keep the default of TPageDef.
TPageDef FlatPage(const QString& model)
{
    S root = S("pnParam1", K::Panel, 1).kids({
        S("Label2", K::Label).cap("Attenuation").at(0, 1),
        S("Label74", K::Label).on(H::OffsetToggle).at(0, 4),
        S("Label3", K::Label).cap("Cellular").at(1, 0),
        S("edt0474", K::Edit, 1).on(H::ChangeMark).at(1, 1),
        S("edt054B", K::Edit, 1).ro().at(1, 2),
        S("cbo0412b", K::Combo, 1).simple().items(kOnOff).on(H::KeyBlock).at(1, 3),
        S("pnPowerOffset", K::Panel, 1).hidden().at(1, 4).kids({S("edt0454", K::Edit, 1).on(H::ChangeMark)}),
        Buttons(),
    });
    TPageDef def = Page(model, "Tfrm" + model, root);
    if (model == "Veltra") def.Offsets = TOffsetToggle::PanelCleared;
    return def;
}

QStringList ChildNames(QWidget* w)
{
    QStringList out;
    for (QWidget* c : WalkChildren(w)) out << c->objectName();
    return out;
}

void DoubleClick(QWidget* w) { QTest::mouseDClick(w, Qt::LeftButton); }

// A behaviour the builder has never heard of: it takes "Set" over and
// leaves the offset toggle to the page.
class TTakesSet : public TPageBehaviour {
public:
    explicit TTakesSet(TDevicePage* page) : TPageBehaviour(page) {}
    // Returning true reports the click as handled, so the page does not pass the Set on to the
    // engine.
    bool SetClick() override
    {
        ++Sets;
        return true;
    }
    int Sets = 0;
};
// Runs during static initialisation, so the name is known before a test builds a page. The
// constant exists for that side effect alone. The name must match def.Behaviour exactly.
[[maybe_unused]] const bool kTakesSet = RegisterPageBehaviour(
    "TTakesSet", [](TDevicePage* page, IPageEngine*) -> TPageBehaviour* { return new TTakesSet(page); });
}  // namespace

class PageBuilderTest : public ::testing::Test {
protected:
    // Pages are locals of the tests, so they are gone before the fixture destroys the engine they
    // were built with.
    TRecordingEngine engine;
    TPageBuilder builder{&engine};
};

TEST_F(PageBuilderTest, BuildsNamesKindsTagsAndFlags)
{
    auto page = builder.Build(FlatPage("Paxon"));
    auto grid = builder.Build(BandGridPage("Brava5", true));
    EXPECT_NE(qobject_cast<TShape*>(grid->Find<>("shp0351")), nullptr);
    EXPECT_EQ(page->objectName(), "TfrmPaxon");
    EXPECT_EQ(page->Model(), "Paxon");
    ASSERT_NE(page->pnParam1(), nullptr);
    EXPECT_EQ(page->pnParam1()->objectName(), "pnParam1");
    EXPECT_EQ(page->pnParam1()->parent(), page.get());
    EXPECT_FALSE(page->isVisible());

    EXPECT_NE(page->Find<QFrame>("pnParam1"), nullptr);
    auto* att = page->Find<QLineEdit>("edt0474");
    auto* manual = page->Find<QLineEdit>("edt054B");
    auto* copy = page->Find<TPageComboBox>("cbo0412b");
    ASSERT_TRUE(att && manual && copy);
    EXPECT_EQ(Tag(att), 1);
    EXPECT_EQ(Tag(page->Find<>("Label2")), 0);
    EXPECT_EQ(Tag(page->Find<>("pnQuerySet")), 3);
    EXPECT_FALSE(att->isReadOnly());
    EXPECT_TRUE(manual->isReadOnly());
    EXPECT_NE(manual->palette().color(QPalette::Base), att->palette().color(QPalette::Base));
    EXPECT_TRUE(copy->IsSimple());
    EXPECT_FALSE(copy->isEditable());
    EXPECT_EQ(copy->count(), 2);
    // QComboBox selects the first item added to an empty list by itself, so the blank text shows
    // that the builder clears the selection.
    EXPECT_EQ(copy->currentText(), "");
    copy->showPopup();
    EXPECT_FALSE(copy->view()->isVisible());
    EXPECT_EQ(page->Find<QLabel>("Label2")->text(), "Attenuation");
    EXPECT_EQ(page->Find<QPushButton>("btnQuery2")->text(), "Refresh");

    // The design flags read back on a page that has never been shown.
    EXPECT_TRUE(page->Find<>("pnPowerOffset")->isHidden());
    // A new child widget reports isHidden() until it is shown, so false here means the builder has
    // set the state itself.
    EXPECT_FALSE(att->isHidden());
    EXPECT_FALSE(page->pnParam1()->isHidden());
    EXPECT_FALSE(page->Find<QPushButton>("btnQuery2")->isEnabled());
    EXPECT_FALSE(page->Find<QPushButton>("btnSet2")->isEnabled());
    EXPECT_NE(qobject_cast<QLabel*>(page->Find<>("Label1")), nullptr);

}

// The grid place only positions a widget. Children keep the order of the definition, and code that
// walks them relies on it, such as the channel pairs of the DIFrequency page.
TEST_F(PageBuilderTest, ChildrenComeInDefinitionOrderWhateverTheGridPlace)
{
    auto page = builder.Build(FlatPage("Paxon"));
    EXPECT_EQ(ChildNames(page->pnParam1()),
              QStringList({"Label2", "Label74", "Label3", "edt0474", "edt054B", "cbo0412b", "pnPowerOffset", "pnQuerySet"}));
    EXPECT_EQ(ChildNames(page->Find<>("pnQuerySet")), QStringList({"Label1", "edt000A", "btnQuery2", "btnSet2"}));
}

TEST_F(PageBuilderTest, ContainersTabsAndScrollBox)
{
    auto page = builder.Build(BandGridPage("Brava5", true));
    auto* cx = page->Find<TcxPageControl>("cxPageControl1");
    ASSERT_NE(cx, nullptr);
    ASSERT_EQ(cx->count(), 2);
    EXPECT_EQ(cx->tabText(1), "LTE-V");
    EXPECT_EQ(cx->currentIndex(), 0);
    EXPECT_EQ(ChildNames(cx), QStringList({"cxTabSheet1", "cxTabSheet2"}));
    EXPECT_EQ(Tag(cx->widget(0)), 1);
    EXPECT_TRUE(page->Find<>("pnPage")->isHidden());

    auto* sb = page->Find<QScrollArea>("sbGrid");
    ASSERT_NE(sb, nullptr);
    EXPECT_TRUE(sb->widgetResizable());
    // A scroll box adds one level: the walk yields a single content widget, which carries the Tag
    // of the scroll box and holds the band panels.
    const QList<QWidget*> content = WalkChildren(sb);
    ASSERT_EQ(content.size(), 1);
    EXPECT_EQ(Tag(content[0]), 1);
    EXPECT_EQ(ChildNames(content[0]), QStringList({"pn1", "pn2"}));
    EXPECT_EQ(Tag(page->Find<>("pn2")), 2);
}

TEST_F(PageBuilderTest, ChangeMarkOnlyForWhatTheUserDoes)
{
    auto page = builder.Build(BandGridPage("Brava5", true));
    auto* edit = page->Find<QLineEdit>("edt0470");
    auto* combo = page->Find<QComboBox>("cbo0411");
    auto* tabEdit = page->Find<QLineEdit>("edt0470b");
    ASSERT_TRUE(edit && combo && tabEdit);

    // These are changes made by the program, so neither may set the blue mark.
    edit->setText("12");
    combo->setCurrentIndex(1);
    EXPECT_EQ(FontColor(edit), TColors::clWindowText);
    EXPECT_EQ(FontColor(combo), TColors::clWindowText);

    QTest::keyClicks(edit, "3");
    EXPECT_EQ(edit->text(), "123");
    EXPECT_EQ(FontColor(edit), TColors::clBlue);
    // QComboBox sends activated() for a choice by the user and not for setCurrentIndex(), so this
    // stands in for picking an item.
    emit combo->activated(0);
    EXPECT_EQ(FontColor(combo), TColors::clBlue);
    QTest::keyClicks(tabEdit, "5");
    EXPECT_EQ(FontColor(tabEdit), TColors::clBlue);
}

TEST_F(PageBuilderTest, KeyBlockedCombosIgnoreTyping)
{
    auto page = builder.Build(FlatPage("Paxon"));
    auto* copy = page->Find<QComboBox>("cbo0412b");
    copy->setCurrentIndex(0);
    // A QComboBox searches its items by typed letters, so without KeyBlock these keys could move
    // the selection off ON.
    QTest::keyClicks(copy, "O");
    QTest::keyClicks(copy, "OFF");
    EXPECT_EQ(copy->currentText(), "ON");
    EXPECT_EQ(FontColor(copy), TColors::clWindowText);
    // Without the filter, typing selects by the first letter.
    QComboBox plain;
    plain.addItems(kOnOff);
    QTest::keyClicks(&plain, "OF");
    EXPECT_EQ(plain.currentText(), "OFF");
}

TEST_F(PageBuilderTest, ButtonsCallTheEngineWithPnParam1)
{
    auto page = builder.Build(FlatPage("Paxon"));
    auto* query = page->Find<QPushButton>("btnQuery2");
    auto* set = page->Find<QPushButton>("btnSet2");
    query->click();  // disabled in the design: nothing happens
    EXPECT_TRUE(engine.Calls.isEmpty());
    query->setEnabled(true);
    set->setEnabled(true);
    query->click();
    set->click();
    EXPECT_EQ(engine.Calls, QStringList({"Query(pnParam1)", "Set(pnParam1)"}));
}

TEST_F(PageBuilderTest, TheBehaviourTheDescriptionNamesTakesItsHooks)
{
    TPageDef def = FlatPage("Paxon");
    def.Behaviour = "TTakesSet";
    auto page = builder.Build(def);
    auto* behaviour = dynamic_cast<TTakesSet*>(page->Behaviour());
    ASSERT_NE(behaviour, nullptr);
    auto* set = page->Find<QPushButton>("btnSet2");
    set->setEnabled(true);
    set->click();
    EXPECT_EQ(behaviour->Sets, 1);
    // TTakesSet takes over the Set click alone, so the double click falls through to the page.
    DoubleClick(page->Find<>("Label74"));
    EXPECT_FALSE(page->Find<>("pnPowerOffset")->isHidden()) << "the page's own toggle still runs";
    EXPECT_TRUE(engine.Calls.isEmpty());

    // A name nothing registered: the page is built all the same, without one.
    def.Behaviour = "TNotRegistered";
    auto plain = builder.Build(def);
    EXPECT_EQ(plain->Behaviour(), nullptr);
    plain->Find<QPushButton>("btnSet2")->setEnabled(true);
    plain->Find<QPushButton>("btnSet2")->click();
    // The list holds one call although Set was clicked on both pages, because the first click
    // ended in TTakesSet.
    EXPECT_EQ(engine.Calls, QStringList{"Set(pnParam1)"});
}

TEST_F(PageBuilderTest, OffsetToggleOnFlatPagesAndVeltra)
{
    auto page = builder.Build(FlatPage("Paxon"));
    QWidget* offsets = page->Find<>("pnPowerOffset");
    DoubleClick(page->Find<>("Label74"));
    EXPECT_FALSE(offsets->isHidden());
    DoubleClick(page->Find<>("Label74"));
    EXPECT_TRUE(offsets->isHidden());
    EXPECT_TRUE(engine.Calls.isEmpty());

    auto veltra = builder.Build(FlatPage("Veltra"));
    DoubleClick(veltra->Find<>("Label74"));
    EXPECT_FALSE(veltra->Find<>("pnPowerOffset")->isHidden());
    DoubleClick(veltra->Find<>("Label74"));
    EXPECT_TRUE(veltra->Find<>("pnPowerOffset")->isHidden());
    // One call per double click: the panel is cleared when it opens and again when it closes.
    EXPECT_EQ(engine.Calls, QStringList({"UsualTextClear(pnPowerOffset,false)", "UsualTextClear(pnPowerOffset,false)"}));
}

TEST_F(PageBuilderTest, OffsetToggleOnBandGrids)
{
    for (const char* model : {"Brava5", "Coriol5", "Brava8"}) {
        engine.Calls.clear();
        // The recording engine does no toggling, so pnHead2 staying hidden shows that the page
        // leaves the work to the engine in this mode.
        auto page = builder.Build(BandGridPage(model, true));
        DoubleClick(page->Find<>("Label74"));
        EXPECT_EQ(engine.Calls, QStringList({"ClickToShowOffset(pnGrid)"})) << model;
        EXPECT_TRUE(page->Find<>("pnHead2")->isHidden()) << model;
    }
    for (const char* model : {"Coriol5X", "EUCoriol2"}) {
        engine.Calls.clear();
        auto page = builder.Build(BandGridPage(model, false));
        // Here the page does the work itself: the header part and the offset panel of both bands
        // open and close together, and the engine is not asked.
        DoubleClick(page->Find<>("Label74"));
        EXPECT_FALSE(page->Find<>("pnHead2")->isHidden()) << model;
        EXPECT_FALSE(page->Find<>("pn12")->isHidden()) << model;
        EXPECT_FALSE(page->Find<>("pn22")->isHidden()) << model;
        DoubleClick(page->Find<>("Label74"));
        EXPECT_TRUE(page->Find<>("pnHead2")->isHidden()) << model;
        EXPECT_TRUE(page->Find<>("pn12")->isHidden()) << model;
        EXPECT_TRUE(engine.Calls.isEmpty()) << model;
    }
}

TEST_F(PageBuilderTest, BandSelectorOpensAndCloses)
{
    auto page = builder.Build(BandGridPage("Brava5", true));
    QWidget* selector = page->Find<>("pnBandSelect");
    auto* open = page->Find<QPushButton>("sbCheck");
    auto* close = page->Find<QPushButton>("SpeedButton2");
    EXPECT_TRUE(selector->isHidden());

    open->click();
    EXPECT_FALSE(selector->isHidden());
    close->click();
    EXPECT_TRUE(selector->isHidden());

    open->click();
    // The click is delivered to pnParam1 itself, so the selector closes through the handler on the
    // root panel and not through a button.
    QTest::mouseClick(page->pnParam1(), Qt::LeftButton);
    EXPECT_TRUE(selector->isHidden());

    open->click();
    // The third way to close is the mouse entering pnQuerySet. The page is not on screen, so the
    // event is made by hand.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(page->Find<>("pnQuerySet"), &enter);
    EXPECT_TRUE(selector->isHidden());

    auto* chk2 = page->Find<QCheckBox>("chk2");
    chk2->click();
    EXPECT_EQ(engine.Calls, QStringList({"ChkToShowBand(pnGrid,chk2)"}));
}

TEST_F(PageBuilderTest, DirectGridSelectorMirrorsBandVisibility)
{
    auto page = builder.Build(BandGridPage("Coriol5X", false));
    // The boxes are set the opposite way round from the bands, so opening has to overwrite both; a
    // selector that left them alone could not pass.
    page->Find<>("pn2")->setVisible(false);
    page->Find<QCheckBox>("chk1")->setChecked(false);
    page->Find<QCheckBox>("chk2")->setChecked(true);
    page->Find<QPushButton>("sbCheck")->click();
    EXPECT_TRUE(page->Find<QCheckBox>("chk1")->isChecked());
    EXPECT_FALSE(page->Find<QCheckBox>("chk2")->isChecked());
    EXPECT_FALSE(page->Find<>("pnBandSelect")->isHidden());
}

TEST_F(PageBuilderTest, ResizeOfPnParam1AlignsThePage)
{
    auto page = builder.Build(BandGridPage("Brava5", true));
    engine.Calls.clear();
    // QResizeEvent takes the new size first. Sending it directly runs the handler without resizing
    // the panel.
    QResizeEvent resize(QSize(900, 500), QSize(800, 400));
    QCoreApplication::sendEvent(page->pnParam1(), &resize);
    EXPECT_EQ(engine.Calls, QStringList({"pnAlignSize(pnParam1)"}));
}

TEST_F(PageBuilderTest, NoEngineIsHarmless)
{
    // The page methods are called directly because the buttons are still disabled. This page
    // leaves its offset toggle to the engine, and chk1 would call ChkToShowBand, so the four
    // actions all lead to an engine that is null. Getting through them without a crash is the
    // whole check.
    TPageBuilder bare(nullptr);
    auto page = bare.Build(BandGridPage("Brava5", true));
    page->QueryClick();
    page->SetClick();
    page->OffsetToggle();
    page->Find<QCheckBox>("chk1")->click();
    SUCCEED();
}
