/*
 * Builds a cut-down page with a 700 MHz and an 800 MHz channel tab and works it through its
 * widgets: fill channels, click Set, then look at the recorded engine calls and dialogs. The
 * helpers describe the control tree, and the fixture builds and shows a fresh page for each test.
 * The enumeration dictionary behind the bandwidth lists is global, so the public state is reset
 * before and after each test.
 */
#include "pages/DIFrequencyF.h"
#include "widgets/DialogService.h"
#include "protocol/HexText.h"
#include "pages/PageBuilder.h"
#include "pages/PageControls.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include "tests/pagebuilder/RecordingEngine.h"
#include "tests/pagebuilder/DefDsl.h"
#include "widgets/Widgets.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using HexText::Hex4;

// Control order of the centre frequencies as the page lays them out.
QList<int> ChannelOrder(int p)
{
    // Both bands list all 32 channels, but not by number: 24 follows 16, and 17 to 23 come later.
    // The 700 order ends with 31 and 32, the 800 order with 23. The order matters because the
    // spacing check pairs channels as the controls are laid out.
    QList<int> order;
    auto range = [&](int from, int to) { for (int n = from; n <= to; ++n) order << n; };
    range(1, 16);
    if (p == 0) {
        range(24, 30);
        range(17, 23);
        range(31, 32);
    } else {
        range(24, 32);
        range(17, 23);
    }
    return order;
}

S ChannelPanel(int p)
{
    // A code is the band's base plus a column offset plus the channel number less one. Channel 17
    // has i = 16, so its frequency is edt0210 and its ON/OFF combo cbo0230 in the first band,
    // edt0610 and cbo0630 in the second.
    const int b = 0x0200 + 0x400 * p;
    S panel(p == 0 ? "pn700MHz" : "pn800MHz", K::Panel, 1);
    int row = 0;
    for (int n : ChannelOrder(p)) {
        const int i = n - 1;
        // The last combo's name is the bandwidth's code with two more hex digits: cbo02F0A0 for
        // channel 1, cbo02F0BF for channel 32.
        panel.kids({
            S("edt" + Hex4(b + i), K::Edit, 1).on(H::ChangeMark).on(H::KeyBlock).at(row, 0),
            S("cbo" + Hex4(b + 0x20 + i), K::Combo, 1).items({"ON", "OFF"}).on(H::ChangeMark).on(H::KeyBlock).at(row, 1),
            S("edt" + Hex4(b + 0x40 + i), K::Edit, 1).on(H::ChangeMark).at(row, 2),
            S("edt" + Hex4(b + 0x60 + i), K::Edit, 1).on(H::ChangeMark).at(row, 3),
            S("edt" + Hex4(b + 0x80 + i), K::Edit, 1).ro().at(row, 4),
            S("edt" + Hex4(b + 0xA0 + i), K::Edit, 1).ro().at(row, 5),
            S("cbo" + Hex4(b + 0xF0) + QString::number(0xA0 + i, 16).toUpper(), K::Combo, 1).simple().on(H::KeyBlock).at(row, 6),
        });
        ++row;
    }
    panel.kids({S("cbo" + Hex4(b + 0xF0), K::Combo, 1).on(H::ChangeMark).on(H::KeyBlock).on(H::DiDefault).at(row, 1)});
    if (p == 0)
        panel.kids({
            S("edt02F1", K::Edit, 1).on(H::ChangeMark).at(row, 2),
            S("cbo02F2", K::Combo, 1).items({"ON", "OFF"}).on(H::ChangeMark).at(row, 3),
            S("edt02F3", K::Edit, 1).on(H::ChangeMark).at(row, 4),
            S("edt02F4", K::Edit, 1).on(H::ChangeMark).at(row, 5),
            S("edt02F0", K::Edit, 11).at(row, 6),
        });
    return panel;
}

TPageDef DiPage()
{
    // The tests address the tabs by index, so their order must stay: 0 and 1 are the channel tabs,
    // 2 the hidden DIF State, 3 RF State.
    S tabs = S("PageControl1", K::Pages, 1).kids({
        S("TabSheet1", K::Tab, 1).cap(" 700MHz ").kids({ChannelPanel(0)}),
        S("TabSheet2", K::Tab, 1).cap(" 800MHz ").kids({ChannelPanel(1)}),
        S("TabSheet3", K::Tab, 1).cap("DIF State").hidden().kids({S("pnDIF", K::Panel, 1).kids({S("edt02E0", K::Edit, 1)})}),
        S("TabSheet4", K::Tab, 1).cap("RF State").kids({S("pnControl", K::Panel, 1).kids({
            S("edt0470", K::Edit, 1).on(H::ChangeMark),
            S("Label425", K::Label).on(H::DiDefault),
            S("Label433", K::Label).on(H::OffsetToggle),
            S("pnPowerOffset", K::Panel, 1).hidden().kids({
                S("Label1", K::Label).cap("Power"),
                S("edt0450", K::Edit, 1).on(H::ChangeMark),
                S("edt0450ff", K::Edit, 1).ro(),
            }),
        })}),
    });
    S root = S("pnParam1", K::Panel, 1).kids({
        S("pnGrid", K::Panel, 1).kids({S("sbGrid", K::ScrollBox, 1).kids({tabs})}),
        S("pnQuerySet", K::Panel, 3).kids({
            S("btnQuery2", K::Button).cap("Refresh").on(H::QueryClick),
            S("btnSet2", K::Button).cap("Set").on(H::SetClick),
            S("btnDefaultValue", K::Button).cap("Default Value").on(H::DiDefault),
        }),
    });
    TPageDef def = Page("DIFrequency", "TfrmDIFrequency", root);
    def.Behaviour = "TDIFrequencyF";
    return def;
}
}  // namespace

class DIFrequencyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPublicState();
        // Two entries carry a stray blank, which BandwidthListComesFromTheDictionary expects to be
        // gone from the list. The 800 MHz list has no 10M.
        Public().Dict.lstCodeNameParam.insert("02F0", TEnumeration{{0, " 12.5K"}, {1, "25K"}, {2, "75K "}, {3, "10M"}});
        Public().Dict.lstCodeNameParam.insert("06F0", TEnumeration{{0, "12.5K"}, {1, "25K"}, {2, "75K"}});
        page = TPageBuilder(&engine).Build(DiPage());
        di = page->Behaviour<TDIFrequencyF>();
        tabs = page->Find<QTabWidget>("PageControl1");
        // The engine enables the buttons when it shows the page.
        page->Find<QPushButton>("btnSet2")->setEnabled(true);
        // hasFocus() is true only in the active window, so the focus checks need the page shown
        // and active first.
        page->show();
        QApplication::setActiveWindow(page.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    }
    void TearDown() override { ResetPublicState(); }

    QLineEdit* Edit(int code) { return page->Find<QLineEdit>("edt" + Hex4(code)); }
    QComboBox* Combo(const QString& name) { return page->Find<QComboBox>(name); }
    // The colour is set after the text, so the mark is what the caller asked for, whatever the
    // text change did to it. Blue marks a changed value, and the spacing check's focus rule
    // depends on it. Channel 17 is edt0210.
    void Channel(int n, const QString& text, bool marked = false, int base = 0x0200)
    {
        Edit(base + n - 1)->setText(text);
        SetFontColor(Edit(base + n - 1), marked ? TColors::clBlue : TColors::clWindowText);
    }
    void Bandwidth(const QString& text, const QString& name = "cbo02F0") { SetComboText(Combo(name), text); }
    void Set() { page->Find<QPushButton>("btnSet2")->click(); }

    // Members are destroyed in reverse order, so the page goes before the engine it was built
    // with. di and tabs point into the page and own nothing.
    TRecordingEngine engine;
    TDialogRecorder dialogs;
    std::unique_ptr<TDevicePage> page;
    TDIFrequencyF* di = nullptr;
    QTabWidget* tabs = nullptr;
};

TEST_F(DIFrequencyTest, StartsOnThe700TabWithDifStateOutOfTheRow)
{
    ASSERT_NE(di, nullptr);
    EXPECT_EQ(tabs->currentWidget()->objectName(), "TabSheet1");
    EXPECT_FALSE(tabs->isTabVisible(2));
    EXPECT_TRUE(page->Find<>("pnPowerOffset")->isHidden());
    EXPECT_TRUE(page->Find<>("btnDefaultValue")->isVisible());
    tabs->setCurrentIndex(3);
    EXPECT_FALSE(page->Find<>("btnDefaultValue")->isVisible());
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(page->Find<>("btnDefaultValue")->isVisible());
}

TEST_F(DIFrequencyTest, The800DisplayEditsAreGreyButNotLocked)
{
    // ChannelPanel declares both display edits read-only, so the 800 one is unlocked while the
    // page is built and keeps its grey background. It has no change-mark handler, so typed text
    // stays in the plain colour.
    QLineEdit* pin800 = Edit(0x0680);
    QLineEdit* pin700 = Edit(0x0280);
    EXPECT_FALSE(pin800->isReadOnly());
    EXPECT_TRUE(pin700->isReadOnly());
    EXPECT_EQ(pin800->palette().color(QPalette::Base), pin700->palette().color(QPalette::Base));
    QTest::keyClicks(pin800, "5");
    EXPECT_EQ(pin800->text(), "5");
    EXPECT_EQ(FontColor(pin800), TColors::clWindowText);
}

TEST_F(DIFrequencyTest, DefaultValuesThenSetPassOnBothChannelTabs)
{
    // The 700 defaults climb from 769 in steps of 0.187, so channel 32 is 769 + 31 x 0.187 =
    // 774.797. That step also meets the 0.15 MHz that 75K asks for, and 10M sets no limit, so the
    // four Sets below all pass.
    page->Find<QPushButton>("btnDefaultValue")->click();
    EXPECT_EQ(Edit(0x0200)->text(), "769");
    EXPECT_EQ(Edit(0x0201)->text(), "769.187");
    EXPECT_EQ(Edit(0x0202)->text(), "769.374");
    EXPECT_EQ(Edit(0x021F)->text(), "774.797");
    EXPECT_EQ(Combo("cbo0237")->currentText(), "ON");
    EXPECT_EQ(Edit(0x0240)->text(), "0");
    EXPECT_EQ(Edit(0x027F)->text(), "0");
    EXPECT_EQ(Edit(0x02F1)->text(), "763");
    EXPECT_EQ(Combo("cbo02F2")->currentText(), "ON");
    EXPECT_EQ(Edit(0x02F4)->text(), "0");
    EXPECT_EQ(Combo("cbo02F0")->currentText(), "12.5K");
    for (QWidget* w : {static_cast<QWidget*>(Edit(0x0210)), static_cast<QWidget*>(Combo("cbo0220")),
                       static_cast<QWidget*>(Edit(0x0265)), static_cast<QWidget*>(Combo("cbo02F0")),
                       static_cast<QWidget*>(Edit(0x02F3))})
        EXPECT_EQ(FontColor(w), TColors::clBlue) << w->objectName().toStdString();
    EXPECT_EQ(Edit(0x0280)->text(), "");  // displays are not touched
    EXPECT_TRUE(tabs->hasFocus());
    EXPECT_TRUE(engine.Calls.isEmpty());  // the button sends nothing

    for (const char* bw : {"12.5K", "25K", "75K", "10M"}) {
        Bandwidth(bw);
        Set();
    }
    EXPECT_EQ(engine.Calls.size(), 4);
    EXPECT_EQ(dialogs.Verify(), "");

    // The button fills the tab that is showing. Here the step is 0.312, and 851 + 31 x 0.312 =
    // 860.672.
    tabs->setCurrentIndex(1);
    page->Find<QPushButton>("btnDefaultValue")->click();
    EXPECT_EQ(Edit(0x0600)->text(), "851");
    EXPECT_EQ(Edit(0x0601)->text(), "851.312");
    EXPECT_EQ(Edit(0x061F)->text(), "860.672");
    EXPECT_EQ(Combo("cbo06F0")->currentText(), "12.5K");
    engine.Calls.clear();
    Bandwidth("75K", "cbo06F0");
    Set();
    EXPECT_EQ(engine.Calls, QStringList({"Set(pnParam1)"}));
    EXPECT_EQ(dialogs.Verify(), "");
}

TEST_F(DIFrequencyTest, EmptyBandwidthStopsTheSet)
{
    // The fresh page's combo has no text, and without a bandwidth there is no limit to test
    // against, so one filled channel is enough to bring the message.
    dialogs.Expect(TDialogKind::Information, "Please Refresh or Set the bandwidth value first");
    Channel(1, "769");
    Set();
    ASSERT_EQ(dialogs.Verify(), "");
    EXPECT_EQ(dialogs.Shown()[0].Caption, "hint");
    EXPECT_TRUE(Combo("cbo02F0")->hasFocus());
    EXPECT_TRUE(engine.Calls.isEmpty());
}

TEST_F(DIFrequencyTest, SpacingCheckCasesAndFocusRule)
{
    const QString tooClose = "each channel interval must 2 times greater than bandwidth";
    struct Case {
        const char* bandwidth;
        const char* fa;  // channel 1
        const char* fb;  // channel 2
        bool markA, markB;
        int focused;  // channel expected to get the focus; 0 = no message
    };
    // Frequencies are in MHz and the limit is twice the bandwidth: 0.025 for 12.5K, 0.05 for 25K,
    // 0.15 for 75K. So 769.02 is too close to 769 and 769.03 is not. With one channel marked as
    // changed the focus goes to that one, with neither marked to the later.
    const Case cases[] = {
        {"12.5K", "769", "769.02", false, false, 2},
        {"12.5K", "769", "769.03", false, false, 0},
        {"12.5K", "769", "769.025", false, false, 0},  // exactly twice the bandwidth passes
        {"25K", "769", "769.049", true, false, 1},
        {"25K", "769", "769.05", true, true, 0},
        {"75K", "769.1", "769", true, true, 2},        // both marked: the lower frequency
        {"75K", "769", "769.1", true, true, 1},
        {"75K", "769", "769", true, true, 2},           // equal: the later one
        {"75K", "769", "769.1", false, true, 2},
        {"10M", "769", "769", true, true, 0},
        {"20K", "769", "769", true, true, 0},           // unknown text: every pair passes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bandwidth) + " " + c.fa + " " + c.fb);
        dialogs.Clear();
        engine.Calls.clear();
        // Takes the focus off the edit of an earlier row, or the focus check below could pass on
        // what that row left.
        page->setFocus();
        Bandwidth(c.bandwidth);
        Channel(1, c.fa, c.markA);
        Channel(2, c.fb, c.markB);
        if (c.focused) dialogs.Expect(TDialogKind::Information, tooClose);
        Set();
        EXPECT_EQ(dialogs.Verify(), "");
        if (c.focused) {
            EXPECT_TRUE(engine.Calls.isEmpty());
            QLineEdit* f = Edit(0x0200 + c.focused - 1);
            EXPECT_TRUE(f->hasFocus());
            EXPECT_EQ(f->cursorPosition(), f->text().size());
        } else {
            EXPECT_EQ(engine.Calls, QStringList({"Set(pnParam1)"}));
        }
    }
}

TEST_F(DIFrequencyTest, PairsFollowControlOrderAndSkipEmptyAndChannel33)
{
    Bandwidth("12.5K");
    // Channel 24 comes before channel 17 among the controls; the first pair
    // reported is (24, 17) and, unmarked, the focus goes to 17.
    Channel(17, "770");
    // The two are 0.01 MHz apart, under the limit of 0.025. Were pairs taken by channel number, 24
    // would be the later one and edt0217 would get the focus.
    Channel(24, "770.01");
    // An empty edit is left out, not converted to a number. Channel 33, edt02F1, then gets channel
    // 17's frequency to show that it is ignored.
    Channel(3, "");
    Edit(0x02F1)->setText("770");
    dialogs.Expect(TDialogKind::Information);
    Set();
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_TRUE(Edit(0x0210)->hasFocus());

    // Channel 33 never takes part, even at the same frequency.
    Channel(24, "");
    dialogs.Clear();
    Set();
    EXPECT_EQ(dialogs.Verify(), "");
    // The calls were not cleared after the first Set, so a single entry also shows that the
    // stopped Set sent nothing.
    EXPECT_EQ(engine.Calls, QStringList({"Set(pnParam1)"}));
}

TEST_F(DIFrequencyTest, NonNumericFrequencyStopsWithTheConversionMessage)
{
    Bandwidth("12.5K");
    Channel(1, "769");
    Channel(2, "7..1");
    dialogs.Expect(TDialogKind::Error, "'7..1' is not a valid floating point value");
    Set();
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_TRUE(engine.Calls.isEmpty());
}

TEST_F(DIFrequencyTest, OtherTabsGoStraightToTheEngine)
{
    // On the 700 tab, two equal channels or the empty bandwidth would stop this Set; on RF State
    // neither is looked at.
    tabs->setCurrentIndex(3);
    Channel(1, "769");
    Channel(2, "769");
    Set();
    EXPECT_EQ(engine.Calls, QStringList({"Set(pnParam1)"}));
    EXPECT_EQ(dialogs.Verify(), "");
}

TEST_F(DIFrequencyTest, BandwidthListComesFromTheDictionary)
{
    auto* bw = static_cast<TPageComboBox*>(Combo("cbo02F0"));
    emit bw->DropDown();
    ASSERT_EQ(bw->count(), 4);
    EXPECT_EQ(bw->itemText(0), "12.5K");
    EXPECT_EQ(bw->itemText(2), "75K");
    EXPECT_EQ(bw->maxVisibleItems(), 4);
    // 25K sits at index 1 now and at 0 in the next list, so keeping the index instead of the text
    // would show 12.5K.
    bw->setCurrentIndex(1);
    // Each opening refills the list and keeps the value shown.
    Public().Dict.lstCodeNameParam["02F0"] = TEnumeration{{0, "25K"}, {1, "12.5K"}};
    emit bw->DropDown();
    EXPECT_EQ(bw->count(), 2);
    EXPECT_EQ(bw->currentText(), "25K");

    Public().Dict.lstCodeNameParam.remove("06F0");
    auto* bw800 = static_cast<TPageComboBox*>(Combo("cbo06F0"));
    bw800->addItem("stale");
    emit bw800->DropDown();
    EXPECT_EQ(bw800->count(), 0);
}

TEST_F(DIFrequencyTest, HiddenSwitchesForDifStateAndOffsets)
{
    QWidget* label425 = page->Find<>("Label425");
    QWidget* label433 = page->Find<>("Label433");
    QTest::mouseDClick(label425, Qt::LeftButton);
    EXPECT_TRUE(tabs->isTabVisible(2));
    QTest::mouseDClick(label425, Qt::LeftButton);
    EXPECT_FALSE(tabs->isTabVisible(2));

    QWidget* offsets = page->Find<>("pnPowerOffset");
    QLineEdit* power = page->Find<QLineEdit>("edt0450");
    QLineEdit* copy = page->Find<QLineEdit>("edt0450ff");
    // Opening and closing the offset panel both clear the power edit. Opening also clears the
    // read-only copy and takes off the change mark, so no offset stays behind looking like a
    // pending change.
    power->setText("3");
    SetFontColor(power, TColors::clBlue);
    copy->setText("3");
    QTest::mouseDClick(label433, Qt::LeftButton);
    EXPECT_FALSE(offsets->isHidden());
    EXPECT_EQ(power->text(), "");
    EXPECT_EQ(copy->text(), "");
    EXPECT_EQ(FontColor(power), TColors::clWindowText);
    power->setText("4");
    QTest::mouseDClick(label433, Qt::LeftButton);
    EXPECT_TRUE(offsets->isHidden());
    EXPECT_EQ(power->text(), "");
    EXPECT_TRUE(engine.Calls.isEmpty());
}

TEST_F(DIFrequencyTest, FrequencyEditsTakeDigitsAndPointOnly)
{
    QLineEdit* f = Edit(0x0205);
    // The letter, the minus and the blank are dropped, which leaves 769.5. Backspace has to get
    // through the same filter, or a typing mistake could not be corrected.
    QTest::keyClicks(f, "7a6-9.5 ");
    EXPECT_EQ(f->text(), "769.5");
    QTest::keyClick(f, Qt::Key_Backspace);
    EXPECT_EQ(f->text(), "769.");
    EXPECT_EQ(FontColor(f), TColors::clBlue);
    // Attenuations are not filtered.
    QTest::keyClicks(Edit(0x0245), "-3");
    EXPECT_EQ(Edit(0x0245)->text(), "-3");
}
