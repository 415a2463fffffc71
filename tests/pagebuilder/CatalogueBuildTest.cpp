#include "pages/ControlName.h"
#include "pages/DIFrequencyF.h"
#include "widgets/DialogService.h"
#include "pages/PageBuilder.h"
#include "tests/common/KnownTextTranslator.h"
#include "tests/common/QtGTest.h"
#include "tests/pagebuilder/RecordingEngine.h"
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include "widgets/Widgets.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {
int g_warnings = 0;
QtMessageHandler g_previous = nullptr;
void CountWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg) ++g_warnings;
    if (g_previous) g_previous(type, context, text);
}

void Collect(const TControlDef& s, QStringList& names)
{
    names << s.Name;
    for (const TControlDef& c : s.Children) Collect(c, names);
}
}  // namespace

// Every page of the catalogue builds quietly, exposes what the engine looks
// up, and every described control exists once with its Tag.
TEST(CatalogueBuild, EveryPageBuilds)
{
    if (PageCatalogue().isEmpty()) GTEST_SKIP() << "no catalogue linked";
    TRecordingEngine engine;
    TPageBuilder builder(&engine);
    for (const TPageDef& def : PageCatalogue()) {
        SCOPED_TRACE(def.ClassName.toStdString());
        g_warnings = 0;
        g_previous = qInstallMessageHandler(CountWarnings);
        auto page = builder.Build(def);
        qInstallMessageHandler(g_previous);
        EXPECT_EQ(g_warnings, 0);
        EXPECT_EQ(page->objectName(), def.ClassName);
        EXPECT_EQ(page->pnParam1()->objectName(), "pnParam1");
        auto* query = page->Find<QPushButton>("btnQuery2");
        auto* set = page->Find<QPushButton>("btnSet2");
        ASSERT_TRUE(query && set);
        EXPECT_FALSE(query->isEnabled());
        EXPECT_FALSE(set->isEnabled());
        QStringList names;
        Collect(def.Root, names);
        for (const QString& n : names) {
            if (n.isEmpty()) continue;
            const QList<QWidget*> found = page->pnParam1()->findChildren<QWidget*>(n);
            EXPECT_EQ(found.size() + (n == "pnParam1" ? 1 : 0), 1) << n.toStdString();
        }
        EXPECT_TRUE(engine.Calls.isEmpty() || engine.Calls.first().startsWith("pnAlignSize"));
        engine.Calls.clear();
    }
}

TEST(CatalogueBuild, TypesNineAndElevenShareOnePage)
{
    if (PageCatalogue().isEmpty()) GTEST_SKIP() << "no catalogue linked";
    EXPECT_EQ(PageForType(9), PageForType(11));
    EXPECT_EQ(PageForType(0), nullptr);
    ASSERT_NE(PageForType(19), nullptr);
    auto page = TPageBuilder(nullptr).Build(*PageForType(19));
    EXPECT_NE(page->Behaviour<TDIFrequencyF>(), nullptr);
}

// Each page's offset switch and band selector, by type: the engine's
// columns on the band grids in a scroll box, the band panels' own on the two
// without one (whose selector also mirrors the bands), Veltra's emptied.
TEST(CatalogueBuild, OffsetSwitchAndSelectorByType)
{
    if (PageCatalogue().isEmpty()) GTEST_SKIP() << "no catalogue linked";
    for (int type = 1; type <= 19; ++type) {
        TOffsetToggle expected = TOffsetToggle::Panel;
        if (type == 1 || type == 2 || type == 17) expected = TOffsetToggle::Engine;
        if (type == 14 || type == 15) expected = TOffsetToggle::BandColumns;
        if (type == 18) expected = TOffsetToggle::PanelCleared;
        ASSERT_NE(PageForType(type), nullptr) << type;
        EXPECT_EQ(PageForType(type)->Offsets, expected) << type;
        EXPECT_EQ(PageForType(type)->SelectorMirrorsBands, type == 14 || type == 15) << type;
    }
}

// The catalogue's DI page carries the names the page's own class works on.
TEST(CatalogueBuild, DiPageDefaultsAndSpacingCheck)
{
    if (PageCatalogue().isEmpty()) GTEST_SKIP() << "no catalogue linked";
    TRecordingEngine engine;
    TDialogRecorder dialogs;
    auto page = TPageBuilder(&engine).Build(*PageForType(19));
    auto* def = page->Find<QPushButton>("btnDefaultValue");
    auto* set = page->Find<QPushButton>("btnSet2");
    ASSERT_TRUE(def && set);
    set->setEnabled(true);
    EXPECT_FALSE(def->isHidden());
    def->click();
    EXPECT_EQ(page->Find<QLineEdit>("edt021F")->text(), "774.797");
    EXPECT_EQ(page->Find<QComboBox>("cbo02F0")->currentText(), "12.5K");
    set->click();
    EXPECT_EQ(engine.Calls, QStringList({"Set(pnParam1)"}));
    EXPECT_EQ(dialogs.Verify(), "");

    page->Find<QLineEdit>("edt0210")->setText("769.01");
    dialogs.Expect(TDialogKind::Information, "each channel interval must 2 times greater than bandwidth");
    set->click();
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_EQ(engine.Calls.size(), 1);

    // Frequencies take digits only; the 800 MHz input levels stay unlocked.
    auto* f = page->Find<QLineEdit>("edt0605");
    f->clear();
    QTest::keyClicks(f, "8x5");
    EXPECT_EQ(f->text(), "85");
    EXPECT_FALSE(page->Find<QLineEdit>("edt0685")->isReadOnly());
    EXPECT_TRUE(page->Find<QLineEdit>("edt0285")->isReadOnly());
}

// The band selector opens with every band ticked, as every band is shown.
TEST(CatalogueBuild, BandCheckBoxesStartTicked)
{
    TPageBuilder builder(nullptr);
    for (int type : {1, 2, 14, 15, 17}) {
        auto page = builder.Build(*PageForType(type));
        const auto boxes = page->Find<QWidget>("pnBandSelect")->findChildren<QCheckBox*>();
        ASSERT_FALSE(boxes.isEmpty()) << type;
        for (QCheckBox* box : boxes) EXPECT_TRUE(box->isChecked()) << type << " " << box->objectName().toStdString();
    }
}

// Every control a user reads or edits has a name from the captions around
// it, and no two controls of a page share one (a message or a screen reader
// could not tell them apart); it is what a screen reader gets as its name.
TEST(CatalogueBuild, EveryReadOrEditedControlHasItsOwnName)
{
    if (PageCatalogue().isEmpty()) GTEST_SKIP() << "no catalogue linked";
    TRecordingEngine engine;
    TPageBuilder builder(&engine);
    for (const TPageDef& def : PageCatalogue()) {
        SCOPED_TRACE(def.ClassName.toStdString());
        auto page = builder.Build(def);
        QHash<QString, QString> owner;
        for (QWidget* w : page->pnParam1()->findChildren<QWidget*>()) {
            const QString n = w->objectName();
            const bool named = (qobject_cast<QLineEdit*>(w) && w->maximumWidth() > 0) || qobject_cast<QComboBox*>(w) ||
                               qobject_cast<QCheckBox*>(w) || n.startsWith("shp") ||
                               (n.startsWith("lbl") && n.size() >= 7);
            if (!named || n.isEmpty()) continue;
            const QString label = ControlLabel(w);
            EXPECT_FALSE(label.isEmpty()) << n.toStdString();
            EXPECT_EQ(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name), label) << n.toStdString();
            if (label.isEmpty()) continue;
            EXPECT_FALSE(owner.contains(label)) << label.toStdString() << ": " << n.toStdString() << " and "
                                                << owner.value(label).toStdString();
            owner.insert(label, n);
        }
    }
    struct Case { int type; const char* control; const char* label; };
    const Case cases[] = {
        {1, "edt0471", "LTE-A Downlink Attenuation"},
        {1, "edt0471b", "LTE-A Downlink(728-746M) Attenuation"},
        {1, "edt0471ff", "LTE-V Downlink Attenuation"},  // a copy is named by the row it shows in
        {1, "shp0354", "LTE-A Uplink Over Power lamp"},
        {1, "lbl0549", "LTE-A Downlink Uplink/Downlink Status"},
        {1, "edt000A", "Orbel Software Version"},
        {1, "chk0170", "VoLTE"},
        {19, "edt0204", "700MHz Channel 5 Center Frequency"},
        {19, "edt02E0", "700MHz Uplink Input ATT"},
        {1, "shp0354b", "LTE-A Uplink(698-716M) Over Power lamp"},
        {1, "shp0308", "Connection Status lamp"},
        {19, "cbo02F0", "700MHz Bandwidth"},
        {19, "edt02F0", "700MHz Bandwidth value"},
        {19, "shp02E6", "700MHz DIF Alert lamp"},
        {19, "lbl02E6", "700MHz DIF Alert"},
    };
    for (const Case& c : cases) {
        auto page = builder.Build(*PageForType(c.type));
        auto* w = page->Find<QWidget>(c.control);
        ASSERT_TRUE(w) << c.control;
        EXPECT_EQ(ControlLabel(w), c.label) << c.control;
    }
}

// A status text or lamp tells a screen reader its state beside its name,
// following what is written without the name being set again; a caption
// keeps Qt's own name, its text.
TEST(CatalogueBuild, StatusTextsAndLampsTellTheirState)
{
    if (PageCatalogue().isEmpty()) GTEST_SKIP() << "no catalogue linked";
    TRecordingEngine engine;
    TPageBuilder builder(&engine);
    auto page = builder.Build(*PageForType(1));
    auto* text = page->Find<QLabel>("lbl0354");
    auto* lamp = page->Find<TShape>("shp0354");
    text->setText("Alert");
    lamp->SetBrushColor(TColors::clRed);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(text)->text(QAccessible::Name), "LTE-A Uplink Over Power");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(text)->text(QAccessible::Description), "Alert");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(lamp)->text(QAccessible::Description), "red");
    auto* caption = page->Find<QLabel>("Label1");
    ASSERT_TRUE(caption);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(caption)->text(QAccessible::Name), caption->text());
}

// Tab goes from one field a user can change to the next, past the displays
// between them; a display still takes the focus by a click.
TEST(CatalogueBuild, TabSkipsReadOnlyFields)
{
    if (PageCatalogue().isEmpty()) GTEST_SKIP() << "no catalogue linked";
    TRecordingEngine engine;
    TPageBuilder builder(&engine);
    for (int type : {3, 12}) {  // a flat grid; the public-safety columns
        SCOPED_TRACE(type);
        auto page = builder.Build(*PageForType(type));
        page->resize(1300, 500);
        page->show();
        QApplication::setActiveWindow(page.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        const QString att = type == 3 ? "edt0474" : "edt0470";
        const QString onOff = type == 3 ? "cbo0412" : "cbo0410";
        page->Find<>(att)->setFocus();
        ASSERT_TRUE(page->Find<>(att)->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Manual and AGC attenuation, gain, output power lie between them.
        EXPECT_EQ(QApplication::focusWidget()->objectName(), onOff);
        for (QLineEdit* e : page->pnParam1()->findChildren<QLineEdit*>())
            EXPECT_EQ(e->focusPolicy(), e->isReadOnly() ? Qt::ClickFocus : Qt::StrongFocus) << e->objectName().toStdString();
        page->hide();
    }
}

// The band-selector button says what it is and what it does.
TEST(CatalogueBuild, BandSelectorButtonHasCaptionAndTooltip)
{
    if (PageCatalogue().isEmpty()) GTEST_SKIP() << "no catalogue linked";
    TPageBuilder builder(nullptr);
    for (int type : {1, 2, 14, 15, 17}) {
        auto page = builder.Build(*PageForType(type));
        auto* b = page->Find<QPushButton>("sbCheck");
        ASSERT_TRUE(b) << type;
        EXPECT_EQ(b->text(), "Bands") << type;
        EXPECT_TRUE(b->toolTip().contains("bands")) << type;
        auto* close = page->Find<QPushButton>("SpeedButton2");
        EXPECT_EQ(QAccessible::queryAccessibleInterface(close)->text(QAccessible::Name), "Close the band list");
    }
}

// On a band grid without a scroll box, the button strip follows the grid
// at once however tall the page is; the tab view, when shown, fills it.
TEST(CatalogueBuild, ButtonStripFollowsTheGrid)
{
    if (PageCatalogue().isEmpty()) GTEST_SKIP() << "no catalogue linked";
    TPageBuilder builder(nullptr);
    for (int type : {14, 15}) {
        SCOPED_TRACE(type);
        auto page = builder.Build(*PageForType(type));
        QWidget* grid = page->Find<>("pnGrid");
        QWidget* tabs = page->Find<>("pnPage");
        QWidget* strip = page->Find<>("pnQuerySet");
        tabs->hide();
        page->resize(1366, 768);
        page->show();
        QApplication::processEvents();
        EXPECT_LE(strip->y() - (grid->y() + grid->height()), 8);
        EXPECT_LE(grid->height(), grid->sizeHint().height());
        tabs->show();
        grid->hide();
        QApplication::processEvents();
        EXPECT_GT(tabs->height(), 600);
        page->hide();
    }
}

namespace {
QStringList LabelTexts(const QWidget* w)
{
    QStringList out;
    for (const QLabel* l : w->findChildren<QLabel*>()) out << l->text();
    return out;
}
}  // namespace

// The page shows the catalogue's captions through the translator, a caption
// built around a range as one text; the catalogue itself stays English.
TEST(CatalogueBuild, CaptionsAreShownTranslated)
{
    if (PageCatalogue().isEmpty()) GTEST_SKIP() << "no catalogue linked";
    std::unique_ptr<TDevicePage> page;
    {
        TKnownTextTranslator translator({{"Page", {"Over", "Oscillation", "Uplink(%1)", "LTE-A", "Refresh",
                                                   "Choose the bands the grid shows", "Orbel Software Version",
                                                   "%1 Uplink %2", "Attenuation", "%1 lamp"}}});
        page = TPageBuilder(nullptr).Build(*PageForType(1));
    }

    const QStringList labels = LabelTexts(page->Find<>("pnHead"));
    EXPECT_TRUE(labels.contains("[Over]") && labels.contains("[Oscillation]")) << labels.join('|').toStdString();
    const QStringList onTab = LabelTexts(page->Find<>("cxTabSheet1"));
    EXPECT_TRUE(onTab.contains("[Uplink(698-716M)]")) << onTab.join('|').toStdString();
    auto* tabs = page->Find<QTabWidget>("cxPageControl1");
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabText(0), "[LTE-A]");
    EXPECT_EQ(page->Find<QPushButton>("btnQuery2")->text(), "[Refresh]");
    EXPECT_EQ(page->Find<QPushButton>("sbCheck")->toolTip(), "[Choose the bands the grid shows]");
    // A name that is one caption follows it; one built of several stays whole.
    // A name built of captions is translated piece by piece, a pattern
    // the translation lacks falls back to English around translated pieces.
    struct Case { const char* control; const char* name; };
    const Case cases[] = {
        {"edt000A", "[Orbel Software Version]"},
        {"edt0470", "[[LTE-A] Uplink [Attenuation]]"},
        {"edt0471", "[LTE-A] Downlink [Attenuation]"},
        {"shp0308", "[Connection Status lamp]"},
    };
    for (const Case& c : cases) {
        QWidget* w = page->Find<QWidget>(c.control);
        ASSERT_TRUE(w) << c.control;
        EXPECT_EQ(w->accessibleName(), c.name) << c.control;
    }

    auto plain = TPageBuilder(nullptr).Build(*PageForType(1));
    EXPECT_EQ(plain->Find<QPushButton>("btnQuery2")->text(), "Refresh");
    EXPECT_TRUE(LabelTexts(plain->Find<>("cxTabSheet1")).contains("Uplink(698-716M)"));
}
