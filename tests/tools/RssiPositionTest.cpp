// The antenna position window: its panel per equipment type, measuring a
// row, the values of the replies, clearing, and the comparison's texts and
// colours.
#include "tests/common/Controls.h"
#include "widgets/DialogService.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include "tools/RssiPositionF.h"
#include "widgets/Widgets.h"

#include <QAccessible>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets its own window whose sending and clock are replaced by lambdas, so a query ends
// in two lists and the time is fixed. A test selects a booster in the shared Public(), calls
// FormShow, clicks the window's buttons and hands replies to ResolveParameter, then reads the
// labels by name.
class RssiPositionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Flag and dictate are kept joined, so one comparison checks both; the booster's code goes
        // to a second list at the same index.
        window.SendDataToAdd = [this](const TCurrentBooster& booster, const QString& flag, const QString& dictate) {
            sent << flag + dictate;
            sentTo << booster.OperateEquipmentCode;
        };
        // Hour, minute and second all have one digit, so the expected text 09:08:07 also checks
        // the leading zeros.
        window.Clock = [] { return QDateTime(QDate(2026, 5, 1), QTime(9, 8, 7)); };
    }
    // Public() outlives the fixture, so without this reset the next test would start with this
    // one's booster selected.
    void TearDown() override { Public().Booster = {}; }

    // Sets only type and name, then shows the window again; the booster's code keeps its former
    // value, so a test that checks sentTo must fill in the whole booster itself.
    void openFor(const char* type, const char* name = "Lobby")
    {
        Public().Booster.OperateEquipmentType = QString::fromLatin1(type);
        Public().Booster.OperateEquipmentName = QString::fromLatin1(name);
        window.FormShow();
    }
    // Gives null when no control of that type has the name. text() and measure() use the result
    // directly, so they need a name that exists.
    template <class T> T* find(const QString& name) { return window.findChild<T*>(name); }
    QString text(const QString& name) { return find<QLabel>(name)->text(); }
    // Measures row p and answers it with the values given per code.
    void measure(const QString& letter, int p, const QList<QPair<const char*, const char*>>& values)
    {
        // The click must come before the replies: it chooses the row they are written to. With
        // letter E and p = 3 it presses btnEQuery3, and a reply for 0562 then lands in lblE05623.
        find<QPushButton>(QStringLiteral("btn") + letter + QStringLiteral("Query") + QString::number(p))->click();
        for (const auto& [code, value] : values)
            window.ResolveParameter(QString::fromLatin1(code), QString::fromLatin1(value));
    }

    TfrmRssiPosition window;
    // One entry per query in both lists, never emptied during a test, so later checks see the
    // earlier queries as well.
    QStringList sent, sentTo;
};

// What one equipment type must show. Letter is part of the control names of the panel, Codes stand
// in column order, and DataUnit is the Hint expected on every Measure button.
struct TPanelCase {
    const char* Type;
    const char* Panel;
    const char* Letter;
    QStringList Codes;
    const char* DataUnit;
    int Width;
};

TEST_F(RssiPositionTest, EachTypeShowsItsPanelCleared)
{
    // DataUnit follows from Codes: each code gives 04, its last two digits and 0500, so 0562 and
    // 0572 make 04620500 and 04720500. The width goes with the number of columns: 393 for two, 457
    // for three, 546 for four.
    const TPanelCase cases[] = {
        {"01", "pnBrava5", "A", {"0542", "0562", "0572", "0582"}, "04420500046205000472050004820500", 546},
        {"02", "pnBrava5", "A", {"0542", "0562", "0572", "0582"}, "04420500046205000472050004820500", 546},
        {"07", "pnBrava5", "A", {"0542", "0562", "0572", "0582"}, "04420500046205000472050004820500", 546},
        {"09", "pnBrava5", "A", {"0542", "0562", "0572", "0582"}, "04420500046205000472050004820500", 546},
        {"03", "pnPaxon", "C", {"0562", "0572"}, "0462050004720500", 393},
        {"04", "pnTolmiT", "D", {"0562", "0572", "0582"}, "046205000472050004820500", 457},
        {"05", "pnTolmiA", "E", {"0542", "0562", "0572"}, "044205000462050004720500", 457},
        {"06", "pnTolmiV", "F", {"0552", "0562", "0572"}, "045205000462050004720500", 457},
        {"08", "pnPublic", "G", {"0542", "0552", "0562"}, "044205000452050004620500", 457},
        {"0A", "pnPublic", "G", {"0542", "0552", "0562"}, "044205000452050004620500", 457},
    };
    for (const TPanelCase& c : cases) {
        SCOPED_TRACE(c.Type);
        const QString letter = QString::fromLatin1(c.Letter);
        // A stale value from an earlier opening.
        openFor(c.Type);
        // The byte array from toLatin1 is a temporary that lives until the end of this statement,
        // so the pointer stays valid while measure runs; keeping it for a later statement would
        // leave it dangling.
        measure(letter, 1, {{c.Codes[0].toLatin1().constData(), "-70"}});
        // The second opening has to remove the -70 just written, which shows that clearing does
        // not depend on a change of type.
        openFor(c.Type);
        EXPECT_EQ(text(QStringLiteral("lbl") + letter + c.Codes[0] + QStringLiteral("1")), QString());
        EXPECT_EQ(text(QStringLiteral("lblEquipmentName")), QStringLiteral("Lobby"));
        ASSERT_FALSE(window.ShownPanelName().isEmpty());
        EXPECT_EQ(window.ShownPanelName(), QString::fromLatin1(c.Panel));
        EXPECT_EQ(window.width(), c.Width);
        EXPECT_EQ(window.height(), TfrmRssiPosition::WindowHeight);
        EXPECT_TRUE(Ctl<QLabel>(window, "lblNoPanel")->isHidden());
        for (int p = 1; p <= 5; ++p) {
            const QString d = QString::number(p);
            auto* button = find<QPushButton>(QStringLiteral("btn") + letter + QStringLiteral("Query") + d);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), QStringLiteral("Measure"));
            EXPECT_EQ(button->property("Hint").toString(), QString::fromLatin1(c.DataUnit));
            EXPECT_EQ(Tag(button), p);
            auto* caption = find<QLabel>(QStringLiteral("lbl") + letter + QStringLiteral("Position") + d);
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->text(), QStringLiteral("Position") + d);
            // Captions carry 11, 22 up to 55, which keeps them apart from the plain row numbers 1
            // to 5 on buttons and values and from the 10 on the result label.
            EXPECT_EQ(Tag(caption), 11 * p);
            for (int col = 0; col < c.Codes.size(); ++col) {
                auto* value = find<QLabel>(QStringLiteral("lbl") + letter + c.Codes[col] + d);
                ASSERT_NE(value, nullptr) << c.Codes[col].toStdString();
                EXPECT_EQ(Tag(value), p);
                // The column is counted from 1 here, while Codes is indexed from 0.
                EXPECT_EQ(value->property("Hint").toString(), QString::number(col + 1));
            }
        }
        EXPECT_EQ(Tag(find<QLabel>(QStringLiteral("lbl") + letter + QStringLiteral("BestPosition"))), 10);
    }
}

TEST_F(RssiPositionTest, TypesWithoutPanelShowTheHeaderAndSayIt)
{
    openFor("01");
    // Row 2 is the last one measured, so a 0562 reply that still reached the old panel would
    // appear in lblA05622, the label checked at the end of the loop.
    measure(QStringLiteral("A"), 2, {{"0542", "-70"}});
    for (const char* type : {"0B", "11", "13", "00"}) {
        SCOPED_TRACE(type);
        openFor(type, "Garage");
        EXPECT_EQ(window.ShownPanelName(), QString());
        EXPECT_FALSE(Ctl<QLabel>(window, "lblNoPanel")->isHidden());
        EXPECT_EQ(Ctl<QLabel>(window, "lblNoPanel")->text(),
                  QStringLiteral("No measurement panel for this booster type."));
        EXPECT_EQ(text(QStringLiteral("lblEquipmentName")), QStringLiteral("Garage"));
        // A reply while no panel shows changes nothing.
        window.ResolveParameter(QStringLiteral("0562"), QStringLiteral("-71"));
        EXPECT_EQ(text(QStringLiteral("lblA05622")), QString());
    }
}

TEST_F(RssiPositionTest, MeasureClearsItsRowSendsTheQueryAndTakesTheValues)
{
    openFor("05");
    // The replies come out of column order, and 0999 belongs to no column of this panel: values
    // are placed by their code, not by arrival, and an unknown code is dropped.
    measure(QStringLiteral("E"), 3, {{"0562", "-72"}, {"0542", "-81"}, {"0572", "-77"}, {"0999", "-1"}});
    // The query is 02 followed by the button's Hint, here 04420500, 04620500 and 04720500 for the
    // three columns. Comparing the whole list also shows that one click sends one query.
    EXPECT_EQ(sent, QStringList{QStringLiteral("02044205000462050004720500")});
    EXPECT_EQ(window.QueryTag(), 3);
    EXPECT_EQ(text(QStringLiteral("lblE05423")), QStringLiteral("-81dBm"));
    EXPECT_EQ(text(QStringLiteral("lblE05623")), QStringLiteral("-72dBm"));
    EXPECT_EQ(text(QStringLiteral("lblE05723")), QStringLiteral("-77dBm"));
    EXPECT_EQ(text(QStringLiteral("lblEQueryTime3")), QStringLiteral("09:08:07"));
    EXPECT_EQ(text(QStringLiteral("lblEQueryTime1")), QString());

    // Only the first column's value stamps the time.
    window.Clock = [] { return QDateTime(QDate(2026, 5, 1), QTime(10, 0, 0)); };
    // 0542 is the first column for type 05, so 0562 alone fills its value and leaves the time
    // empty.
    measure(QStringLiteral("E"), 1, {{"0562", "-70"}});
    EXPECT_EQ(text(QStringLiteral("lblEQueryTime1")), QString());
    // No new click is needed: replies keep going to the row measured last, here row 1.
    window.ResolveParameter(QStringLiteral("0542"), QStringLiteral("-90"));
    EXPECT_EQ(text(QStringLiteral("lblEQueryTime1")), QStringLiteral("10:00:00"));

    // Measuring row 3 again blanks it first; the other rows stay.
    measure(QStringLiteral("E"), 3, {});
    // No replies were given this time, so the click alone did the blanking.
    EXPECT_EQ(text(QStringLiteral("lblE05623")), QString());
    EXPECT_EQ(text(QStringLiteral("lblEQueryTime3")), QString());
    EXPECT_EQ(text(QStringLiteral("lblE05621")), QStringLiteral("-70dBm"));
    // The caption is a label of the same row but must survive the blanking.
    EXPECT_EQ(text(QStringLiteral("lblEPosition3")), QStringLiteral("Position3"));
}

TEST_F(RssiPositionTest, CompareNamesTheBestPositionsInRed)
{
    openFor("08");
    const QString g = QStringLiteral("G");
    // Sorted weakest first, rows 2 and 4 are both -80, -75, -70, though in different columns, so
    // they tie; row 1 loses by its -90. Rows 3 and 5 are not measured and take no part.
    measure(g, 1, {{"0542", "-90"}, {"0552", "-70"}, {"0562", "-70"}});
    measure(g, 2, {{"0542", "-70"}, {"0552", "-80"}, {"0562", "-75"}});
    measure(g, 4, {{"0542", "-75"}, {"0552", "-70"}, {"0562", "-80"}});
    find<QPushButton>(QStringLiteral("btnGCompare"))->click();
    EXPECT_EQ(text(QStringLiteral("lblGBestPosition")),
              QStringLiteral("The Best Position is Position2,Position4"));
    // Red marks a winning row as a whole: its values, its time and its caption. Losing and
    // unmeasured rows keep the default colour, and so does the result text.
    for (const char* name : {"lblG05422", "lblGQueryTime2", "lblGPosition2", "lblG05624", "lblGPosition4"})
        EXPECT_EQ(FontColor(find<QLabel>(QString::fromLatin1(name))), TColors::clRed) << name;
    for (const char* name : {"lblG05421", "lblGPosition1", "lblGPosition3", "lblGBestPosition"})
        EXPECT_EQ(FontColor(find<QLabel>(QString::fromLatin1(name))), TColors::clWindowText) << name;

    // A double click on a caption clears its row (and the result), colours back.
    QTest::mouseDClick(find<QLabel>(QStringLiteral("lblGPosition2")), Qt::LeftButton);
    EXPECT_EQ(text(QStringLiteral("lblG05422")), QString());
    EXPECT_EQ(text(QStringLiteral("lblGQueryTime2")), QString());
    EXPECT_EQ(text(QStringLiteral("lblGPosition2")), QStringLiteral("Position2"));
    EXPECT_EQ(text(QStringLiteral("lblGBestPosition")), QString());
    EXPECT_EQ(text(QStringLiteral("lblG05424")), QStringLiteral("-75dBm"));
    // Row 4 was not cleared and keeps its values, but it loses the red together with the result
    // that the colour stood for.
    EXPECT_EQ(FontColor(find<QLabel>(QStringLiteral("lblG05424"))), TColors::clWindowText);

    // Rows 1 and 4 still have all their values, enough for a comparison: -80 as the weakest band
    // beats -90.
    find<QPushButton>(QStringLiteral("btnGCompare"))->click();
    EXPECT_EQ(text(QStringLiteral("lblGBestPosition")), QStringLiteral("The Best Position is Position4"));

    // Every measured position too strong.
    measure(g, 1, {{"0542", "-60"}, {"0552", "-70"}, {"0562", "-70"}});
    // One band above -65 is enough to rule a row out: -60 does it for row 1 and -64 for row 4. Two
    // rows are measured but none is valid, which has its own text, different from the one for too
    // little data.
    measure(g, 4, {{"0542", "-70"}, {"0552", "-64"}, {"0562", "-70"}});
    find<QPushButton>(QStringLiteral("btnGCompare"))->click();
    EXPECT_EQ(text(QStringLiteral("lblGBestPosition")), QStringLiteral("Cannot determine best location"));

    // Reopening clears the panel: nothing left to compare.
    openFor("08");
    EXPECT_EQ(text(QStringLiteral("lblG05421")), QString());
    EXPECT_EQ(text(QStringLiteral("lblGBestPosition")), QString());
    // A comparison needs at least two fully measured rows, so a single complete one still counts
    // as nothing to compare.
    measure(g, 5, {{"0542", "-80"}, {"0552", "-80"}, {"0562", "-80"}});
    find<QPushButton>(QStringLiteral("btnGCompare"))->click();
    EXPECT_EQ(text(QStringLiteral("lblGBestPosition")), QStringLiteral("No data to compare"));
}

// Opened for one booster, the tool measures that one: once the selection
// has moved to another booster "Measure" is refused and nothing is sent;
// a reload that selects the booster again lets it measure again.
TEST_F(RssiPositionTest, MeasureIsRefusedOnceTheSelectionLeftItsBooster)
{
    // The whole booster is set here instead of through openFor, because this test needs the code
    // that sentTo records.
    Public().Booster = {"Lobby", "OBL010001", "01", "1 Main Street"};
    window.FormShow();
    measure(QStringLiteral("A"), 1, {{"0562", "-72"}});
    EXPECT_EQ(sentTo, QStringList{"OBL010001"});

    TDialogRecorder dialogs;
    // The message names the booster the window was opened for, not the one selected now.
    dialogs.Expect(TDialogKind::Information, "The selected booster changed; this window is for Lobby.");
    Public().Booster = {"Garage", "OBL020002", "01", "2 Dock Road"};
    find<QPushButton>(QStringLiteral("btnAQuery2"))->click();
    // The refusal comes before any change: still one query, and row 1 is still the row for
    // replies, so a late answer to the first query would not land in row 2.
    EXPECT_EQ(sent.size(), 1);
    EXPECT_EQ(window.QueryTag(), 1);
    EXPECT_EQ(text(QStringLiteral("lblA05621")), QStringLiteral("-72dBm"));
    EXPECT_EQ(dialogs.Verify(), "");

    // FormShow is not called again, so the window has to recognise its booster by the values in
    // Public().
    Public().Booster = {"Lobby", "OBL010001", "01", "1 Main Street"};
    find<QPushButton>(QStringLiteral("btnAQuery2"))->click();
    EXPECT_EQ(sentTo, (QStringList{"OBL010001", "OBL010001"}));
    EXPECT_EQ(window.QueryTag(), 2);
}

// A screen reader reads each value label as its caption and its value, kept
// current as values arrive, are cleared and the comparison is written.
TEST_F(RssiPositionTest, ValueLabelsTellAScreenReaderTheirValues)
{
    // Without an accessible interface the lambda returns a marker text, so the comparison fails
    // with a readable message instead of a null access.
    auto name = [&](const char* label) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(find<QLabel>(QString::fromLatin1(label)));
        return i ? i->text(QAccessible::Name) : QStringLiteral("<no interface>");
    };
    openFor("05", "Lobby");
    EXPECT_EQ(name("lblEquipmentName"), "Booster: Lobby");
    // An empty label is named by its caption alone; the colon appears only together with a value.
    EXPECT_EQ(name("lblE05623"), "Position3 Cellular");
    measure(QStringLiteral("E"), 3, {{"0542", "-81"}, {"0562", "-72"}, {"0572", "-77"}});
    EXPECT_EQ(name("lblE05623"), "Position3 Cellular: -72dBm");
    EXPECT_EQ(name("lblEQueryTime3"), "Position3 Query Time: 09:08:07");
    find<QPushButton>(QStringLiteral("btnECompare"))->click();
    EXPECT_EQ(name("lblEBestPosition"), "Best Position: No data to compare");
    // Measuring again also drops the old result, since it no longer fits the values; both names
    // return to the bare caption.
    measure(QStringLiteral("E"), 3, {});
    EXPECT_EQ(name("lblE05623"), "Position3 Cellular");
    EXPECT_EQ(name("lblEBestPosition"), "Best Position");
}

}  // namespace
