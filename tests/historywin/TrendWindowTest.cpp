// The trend window against a seeded History.db: the spans, gaps as breaks in
// the line, state names on a step axis, a second unit on a second axis, the
// statistics line, Live, both exports read back, and the value controls'
// context menu that opens it.
#include "tests/common/BundledDictionary.h"
#include "widgets/DialogService.h"
#include "history/HistorySchema.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include "historywin/TrendF.h"
#include "historywin/TrendMenu.h"
#include "widgets/Widgets.h"
#include "tests/historywin/XlsxSheet.h"

#include <QCategoryAxis>
#include <QChart>
#include <QComboBox>
#include <QCheckBox>
#include <QDateTimeAxis>
#include <QImage>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QValueAxis>
#include <gtest/gtest.h>

namespace {

// Points carry the stored wall clock in UTC form.
const QDateTime Now(QDate(2026, 3, 10), QTime(12, 0, 0), Qt::UTC);
// Seeds the QueryTime column and also renders the axis limits for comparison, so both follow the
// stored text format.
const QString Fmt = QString::fromLatin1(History::TimeFormat);

// Each test gets its own temporary directory, a freshly seeded history and a new window whose
// clock stands at Now's wall time. The window is declared after the directory, so it is destroyed
// before the directory is removed.
struct TTrendWindow : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<TfrmTrend> w;

    void SetUp() override
    {
        LoadBundledDictionary();
        const QString file = dir.filePath(QStringLiteral("History.db"));
        {
            // A successful open returns an empty string; any other text fails the assertion and is
            // printed with it. A fatal failure in SetUp keeps the test body from running.
            ASSERT_EQ(History::Open(file, "seed"), QString());
            QSqlQuery q(QSqlDatabase::database("seed"));
            // Writes one reading taken `ago` seconds before Now; a result of 0 stands for an
            // answered query. The assertion inside returns from this lambda only, so the seeding
            // carries on after a failed insert.
            auto row = [&](const QString& code, qint64 ago, const QString& value, int result = 0) {
                const History::TTrendParam p = History::TrendParam(code);
                // The group picks the table, and SQL cannot bind a table name, so it goes in
                // through arg.
                q.prepare(QStringLiteral("INSERT INTO %1 (SiteName, ParamFlag, ParamName, QueryTime, ReturnTime,"
                                         " QueryValue, QueryMode, QueryResult) VALUES ('Site A',?,?,?,'',?,'Poll',?)")
                              .arg(History::GroupTable(p.Group)));
                // The order must match the five placeholders: ParamFlag, ParamName, QueryTime,
                // QueryValue, QueryResult.
                for (const QVariant& v : QVariantList{code, p.Name, Now.addSecs(-ago).toString(Fmt), value, result})
                    q.addBindValue(v);
                ASSERT_TRUE(q.exec());
            };
            // 0541 output power (dBm): four values and a lost reply in 24 hours, one older.
            row("0541", 20 * 3600, "12");
            row("0541", 10 * 3600, "25.5");
            row("0541", 5 * 3600, "", History::NoReturn);
            row("0541", 1800, "20");
            row("0541", 600, "18.5");
            row("0541", 3 * 86400, "30");
            // 0350 an alarm lamp; 0544 a gain in dB; 0551 another power in dBm.
            row("0350", 7200, "Normal");
            row("0350", 3600, "Alert");
            row("0350", 1200, "Normal");
            row("0350", 600, "Normal");
            row("0544", 3600, "55");
            row("0551", 3600, "21");
        }
        // Qt wants no query or database handle left on a connection when it is removed, which is
        // why the seeding has its own scope and this stands after it.
        QSqlDatabase::removeDatabase("seed");
        w = std::make_unique<TfrmTrend>();
        w->Clock = [] { return QDateTime(Now.date(), Now.time()); };  // local, as the real clock
        w->SetHistoryFile(file);
    }
    // Gives the series attached to one axis, in chart order. Lines that share a unit share an
    // axis, so the result belongs to a single line only while no other line uses that axis. The
    // cast relies on the chart holding line series only.
    QList<QLineSeries*> seriesOf(QAbstractAxis* axis) const
    {
        QList<QLineSeries*> out;
        for (QAbstractSeries* s : w->Chart()->series())
            if (s->attachedAxes().contains(axis)) out << static_cast<QLineSeries*>(s);
        return out;
    }
};

TEST_F(TTrendWindow, SpansGapsAndStatistics)
{
    w->ShowTrend("Site A", "01", "0541");
    ASSERT_EQ(w->SpanBox()->currentText(), "24 hours");
    ASSERT_EQ(w->Lines().size(), 1);
    // The lost reply counts as a point although it is never drawn; the reading from three days ago
    // is outside the span.
    EXPECT_EQ(w->Lines()[0].Points.size(), 5);
    // The lost reply breaks the line in two stretches.
    const QList<QLineSeries*> parts = seriesOf(w->AxisOf(0));
    ASSERT_EQ(parts.size(), 2);
    // 12 and 25.5 come before the lost reply at 07:00, 20 and 18.5 after it.
    EXPECT_EQ(parts[0]->count(), 2);
    EXPECT_EQ(parts[1]->count(), 2);
    EXPECT_EQ(w->AxisOf(0)->titleText(), "dBm");
    auto* time = qobject_cast<QDateTimeAxis*>(w->Chart()->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(time);
    // Twenty hours of values in the 24 hours: the axis fits them.
    EXPECT_EQ(time->min().toString(Fmt), "2026-03-09 15:00:30");
    // The readings run from 16:00 to 11:50, which is 19 h 50 min. The axis starts 59 min 30 s
    // earlier, 5% of that; the same margin at the end would pass the clock's 12:00, and the axis
    // stops there.
    EXPECT_EQ(time->max().toString(Fmt), "2026-03-10 12:00:00");
    // The mean is (12 + 25.5 + 20 + 18.5) / 4 = 19, so the lost reply is neither a zero nor part
    // of the divisor.
    EXPECT_EQ(w->StatsLabel()->text(),
              "LTE-A Uplink Output Power (dBm): min 12 at 2026-03-09 16:00:00, max 25.5 at 2026-03-10 02:00:00,"
              " mean 19.00, last 18.5 at 2026-03-10 11:50:00");

    // The counts include the lost reply. 24 hours comes last to show that a wide span can be
    // narrowed again.
    struct { const char* span; int points; } spans[] = {{"1 hour", 2}, {"7 days", 6}, {"All", 6}, {"24 hours", 5}};
    for (const auto& s : spans) {
        w->SpanBox()->setCurrentText(s.span);
        EXPECT_EQ(w->Lines()[0].Points.size(), s.points) << s.span;
    }
}

TEST_F(TTrendWindow, ALampIsAStepLineWithItsStateNamesOnTheAxis)
{
    w->ShowTrend("Site A", "01", "0350");
    auto* axis = qobject_cast<QCategoryAxis*>(w->AxisOf(0));
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->categoriesLabels(), (QStringList{"Normal", "Alert"}));
    // The label sits at the same number the points use for that state: Normal is 0, Alert is 1.
    EXPECT_DOUBLE_EQ(axis->endValue("Alert"), 1);
    const QList<QLineSeries*> parts = seriesOf(axis);
    ASSERT_EQ(parts.size(), 1);
    // Each value holds until one differs, the last to the last reading:
    // Normal, Alert, Normal, Normal.
    QList<double> ys;
    for (const QPointF& p : parts[0]->points()) ys << p.y();
    EXPECT_EQ(ys, (QList<double>{0, 0, 1, 1, 0, 0}));
    // Two points at 11:00, one at 0 and one at 1, make the vertical edge of the step. The repeated
    // Normal at 11:50 adds no edge, only the end of the line.
    EXPECT_EQ(parts[0]->at(1).x(), parts[0]->at(2).x());
    EXPECT_EQ(parts[0]->at(5).x(), double(QDateTime(Now.date(), Now.time()).addSecs(-600).toMSecsSinceEpoch()));
    // Lit from 11:00 to 11:40 of the 110 minutes it was read.
    EXPECT_EQ(w->StatsLabel()->text(),
              "LTE-A Downlink Over Power: in alarm 36.4% of the time, 2 changes, last Normal at 2026-03-10 11:50:00");
}

TEST_F(TTrendWindow, ASecondUnitGetsASecondAxis)
{
    w->ShowTrend("Site A", "01", "0541");
    // Refused because this code is already shown; the next one because the booster differs from
    // the one shown.
    EXPECT_FALSE(w->CanAdd("Site A", "0541"));
    EXPECT_FALSE(w->CanAdd("Site B", "0544"));
    w->AddTrend("Site A", "01", "0544");  // dB
    w->AddTrend("Site A", "01", "0551");  // dBm, as the first
    ASSERT_EQ(w->Lines().size(), 3);
    EXPECT_NE(w->AxisOf(1), w->AxisOf(0));
    EXPECT_EQ(w->AxisOf(1)->alignment(), Qt::AlignRight);
    EXPECT_EQ(w->AxisOf(1)->titleText(), "dB");
    // Axes go by unit, not by the order of adding: the third line returns to the first axis.
    EXPECT_EQ(w->AxisOf(2), w->AxisOf(0));
    // The shared axis holds both lines' values.
    auto* dbm = qobject_cast<QValueAxis*>(w->AxisOf(0));
    ASSERT_TRUE(dbm);
    // Round ticks 2 dBm apart around 12 .. 25.5.
    EXPECT_EQ(dbm->min(), 12);
    EXPECT_EQ(dbm->max(), 26);
    // Seven steps of 2 from 12 to 26 need eight ticks. The 21 of the other line lies inside the
    // range and does not widen it.
    EXPECT_EQ(dbm->tickCount(), 8);
    EXPECT_EQ(dbm->labelFormat(), "%.0f");
    // One statistics line per trend, so three trends are parted by two line breaks.
    EXPECT_EQ(w->StatsLabel()->text().count('\n'), 2);
    // Another booster starts over.
    w->AddTrend("Site B", "01", "0544");
    EXPECT_EQ(w->Lines().size(), 1);
}

TEST_F(TTrendWindow, LiveAddsTheRepliesOfTheShownCodes)
{
    w->ShowTrend("Site A", "01", "0541");
    TCommPackInfo power;
    power.ParamCode = "0541";
    // The leading blanks must not keep the value from being read as 22.5.
    power.DestContent = "  22.5";
    TCommPackInfo other;
    other.ParamCode = "0544";
    other.DestContent = "50";
    const QDateTime t = Now.addSecs(-5);
    w->ReplyRecorded("Site A", t, {power, other});
    EXPECT_EQ(w->Lines()[0].Points.size(), 5) << "not while Live is off";
    w->LiveBox()->setChecked(true);
    w->ReplyRecorded("Site B", t, {power});
    EXPECT_EQ(w->Lines()[0].Points.size(), 5) << "another booster's reply";
    w->ReplyRecorded("Site A", t, {power, other});
    // One point more, not two: the reply also carried 0544, which is not shown.
    ASSERT_EQ(w->Lines()[0].Points.size(), 6);
    EXPECT_EQ(w->Lines()[0].Points.last().Time, t);
    EXPECT_DOUBLE_EQ(w->Lines()[0].Points.last().Value, 22.5);
    EXPECT_TRUE(w->StatsLabel()->text().endsWith("last 22.5 at 2026-03-10 11:59:55"));
}

TEST_F(TTrendWindow, ExportsThePointsAndThePicture)
{
    w->ShowTrend("Site A", "01", "0541");
    w->AddTrend("Site A", "01", "0350");
    TDialogRecorder dialogs;
    const QString xlsx = dir.filePath("trend.xlsx");
    const QString png = dir.filePath("trend.png");
    // The answers are queued before the clicks and in their order: the sheet first, then the
    // picture.
    dialogs.ExpectSaveFile(xlsx);
    dialogs.ExpectSaveFile(dir.filePath("trend"));  // typed without its extension
    w->ExportClick();
    w->PictureClick();
    ASSERT_EQ(dialogs.Verify(), QString());
    QHash<QString, TSheetCell> cells = ReadSheet(xlsx);
    EXPECT_EQ(cells["A1"].Value, "Time");
    EXPECT_EQ(cells["D1"].Value, "Value");
    EXPECT_TRUE(cells["A2"].Number);  // a date
    EXPECT_EQ(cells["B2"].Value, "0541");
    EXPECT_TRUE(cells["D2"].Number);
    EXPECT_EQ(cells["D2"].Value, "12");
    EXPECT_EQ(cells["E2"].Value, "dBm");
    // Rows 2 to 6 hold the five points of 0541 in time order, the lost reply in row 4. Absence is
    // asked with contains, since the [] of a QHash would insert an empty cell.
    EXPECT_FALSE(cells.contains("D4")) << "the lost reply has no value";
    EXPECT_EQ(cells["B7"].Value, "0350");
    EXPECT_EQ(cells["D8"].Value, "Alert");
    EXPECT_TRUE(cells.contains("A10"));
    // Four readings of 0350 fill rows 7 to 10, so nothing may follow.
    EXPECT_FALSE(cells.contains("A11"));
    // The image is null if the file is missing or cannot be decoded, so this also checks that the
    // extension was added to the typed name.
    QImage image(png);
    EXPECT_FALSE(image.isNull());
}

TEST_F(TTrendWindow, TheMenuOfAValueControlOpensAndAddsTrends)
{
    QWidget area, outside;
    auto* power = new QLineEdit(&area);
    power->setObjectName("edt0541");
    auto* lamp = new TShape(&area);
    lamp->setObjectName("shp0350");
    auto* label = new QLabel(&area);
    label->setObjectName("lbl0541");
    auto* stray = new QLineEdit(&outside);
    // Same name as the first edit but under another parent, so the name alone must not yield a
    // code.
    stray->setObjectName("edt0541");
    TTrendMenu menu(&area, w.get(), [] { return TTrendBooster{"Site A", "01"}; });
    menu.ShowWindow = [](TfrmTrend* t) { t->show(); };
    EXPECT_EQ(menu.CodeOf(power), "0541");
    EXPECT_EQ(menu.CodeOf(lamp), "0350");
    EXPECT_EQ(menu.CodeOf(label), QString());
    EXPECT_EQ(menu.CodeOf(stray), QString()) << "not on a page";

    // Builds the control's menu, which the caller owns, and triggers the entry with the given
    // text. Triggering a disabled action does nothing, so that is checked first; a missing entry
    // is reported as a failure.
    auto pick = [&](QWidget* control, const QString& entry) {
        std::unique_ptr<QMenu> m(menu.MenuFor(control));
        ASSERT_TRUE(m);
        for (QAction* a : m->actions())
            if (a->text() == entry) {
                ASSERT_TRUE(a->isEnabled()) << entry.toStdString();
                a->trigger();
                return;
            }
        ADD_FAILURE() << "no entry " << entry.toStdString();
    };
    {
        std::unique_ptr<QMenu> m(menu.MenuFor(lamp));
        EXPECT_FALSE(m->actions().value(1)->isEnabled()) << "nothing to add to yet";
        std::unique_ptr<QMenu> edit(menu.MenuFor(power));
        EXPECT_GT(edit->actions().size(), 3) << "the edit's own entries stay";
    }
    pick(power, "Trend…");
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(w->Lines().size(), 1);
    pick(lamp, "Add to Trend");
    ASSERT_EQ(w->Lines().size(), 2);
    EXPECT_EQ(w->Lines()[1].Param.Code, "0350");
    // Unlike adding, this replaces both lines with the lamp's own.
    pick(lamp, "Trend…");
    EXPECT_EQ(w->Lines().size(), 1);

    // The real request: the filter answers it with the menu.
    bool shown = false;
    // Takes the place of the real popup, which would wait for a user, and notes whether the trend
    // entry comes first.
    menu.Exec = [&](QMenu* m, const QPoint&) { shown = m->actions().value(0)->text() == "Trend…"; };
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
    // sendEvent delivers before it returns, so the flag can be read right after.
    QCoreApplication::sendEvent(lamp, &event);
    EXPECT_TRUE(shown);
    w->close();
}

} // namespace
