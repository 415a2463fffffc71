// The query-tab search over several sites, codes and names: one record per
// (site, code, name) in that order, each record's rows in time order and,
// at the same time, in the order they were written.
#include "history/HistorySchema.h"
#include "history/HistorySearch.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the history search on a small temporary database and compares the records it builds, each
// flattened to one line of text. SetUp opens the file under the connection name "search", fills it
// through add and keeps the handle that the searches use. Span gives the tests their common
// filter, and Search turns the resulting records into text. The long name exceeds ParamNameMax, so
// two parameters can differ although their stored names look the same.
const QString LongName = QStringLiteral("A parameter name that runs on for more than fifty characters");

class HistorySearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Open returns an empty string on success and leaves the connection registered under the
        // given name, from where the next line fetches it.
        ASSERT_EQ(History::Open(dir.filePath(QStringLiteral("History.db")), QStringLiteral("search")), QString());
        db = QSqlDatabase::database(QStringLiteral("search"));
        // Written out of order on purpose: neither insert order nor the
        // indexes give the result order by themselves.
        add(0, "Site B", "0102", "Gain", "2026-03-01 09:00:00", "General", 0, "5");
        add(0, "Site A", "0102", "Gain", "2026-03-01 10:00:00", "Poll", 0, "6");
        add(0, "Site A", "0101", "Power", "2026-03-01 11:00:00", "General", 1, "");
        add(2, "Site B", "0301", LongName + "2", "2026-03-01 06:00:00", "Poll", 0, "2");
        add(0, "Site A", "0102", "Gain", "2026-03-01 08:00:00", "General", 2, "");
        add(0, "Site C", "0101", "Power", "2026-03-01 08:00:00", "General", 0, "1");  // another site
        add(0, "Site A", "0102", "Alt gain", "2026-03-02 07:00:00", "General", 0, "1");
        add(0, "Site A", "0101", "Power", "2026-03-01 11:00:00", "Poll", 0, "9");  // same time, written later
        add(0, "Site A", "0101", "Power", "2026-03-05 11:00:00", "Poll", 0, "9");  // after the span
        // A name that begins with another site's name must stay a site of its own; it sorts after
        // "Site A" and before "Site B".
        add(0, "Site A@#1", "0101", "Power", "2026-03-01 12:00:00", "Poll", 0, "4");
        add(2, "Site B", "0301", LongName + "1", "2026-03-01 07:00:00", "Poll", 0, "1");
        add(2, "Site A", "0301", "Temp", "2026-03-02 23:59:59", "General", 0, "30");
        add(2, "Site B", "0301", LongName + "2", "2026-03-01 05:00:00", "Poll", 1, "");
        add(0, "Site A", "0102", "Gain", "2026-03-01 09:30:00", "Poll", 3, "");  // a result not asked for
    }
    void TearDown() override
    {
        // The member must let go of the connection first, because Qt warns that a connection is
        // still in use when it is removed while a handle to it exists.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("search"));
    }
    void add(int group, const QString& site, const QString& code, const QString& name, const QString& time,
             const QString& mode, int result, const QString& value)
    {
        QSqlQuery q(db);
        // A table name cannot be a bound value, so it is put into the text; the eight values are
        // bound by position and must follow the column order.
        ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO %1 (SiteName, ParamFlag, ParamName, QueryTime, ReturnTime,"
                                             " QueryValue, QueryMode, QueryResult) VALUES (?,?,?,?,?,?,?,?)")
                                  .arg(History::GroupTable(group))));
        // Only result 0 gets a return time, made by replacing the seconds: "2026-03-01 09:00:00"
        // gives "2026-03-01 09:00:05". The row at 23:59:59 therefore returns at 23:59:05, as the
        // expected list shows. QString("") is empty but not null, so an empty text is stored
        // instead of NULL.
        const QVariantList values = {site, code, name, time, result == 0 ? time.left(17) + "05" : QString(""), value,
                                     mode, result};
        for (int i = 0; i < values.size(); ++i) q.bindValue(i, values.at(i));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    // Each record: group|site|code|name|count| then time/return/value/state of its rows.
    QStringList Search(const History::TQueryFilter& f)
    {
        TParamInfoList lst;
        QString error;
        EXPECT_TRUE(THistorySearch(db).QuerySearch(f, QStringLiteral("01"), lst, &error)) << error.toStdString();
        QStringList out;
        for (const auto& info : lst) {
            const TParamRecord& b = info->Body;
            // The time, return, value and state lists run in parallel, one entry per row, and
            // Count must agree with their length.
            EXPECT_EQ(b.QueryTime.size(), b.Count);
            QStringList rows;
            for (int i = 0; i < b.QueryTime.size(); ++i)
                rows << QStringList{b.QueryTime.at(i).mid(8), b.ReturnTime.at(i).mid(11), b.Value.at(i), b.State.at(i)}
                            .join('/');
            out << QStringLiteral("%1|%2|%3|%4|%5|").arg(b.Flag).arg(b.SiteName, b.ParamCode, b.Name).arg(b.Count) +
                       rows.join(',');
        }
        return out;
    }

    QTemporaryDir dir;
    QSqlDatabase db;
};

// Lets through both modes and the three outcomes returned, send failed and not returned. The end
// is inclusive: the "Temp" row at exactly 2026-03-02 23:59:59 is found.
History::TQueryFilter Span(const History::TSiteFilter& site)
{
    History::TQueryFilter f;
    f.Site = site;
    f.Start = QStringLiteral("2026-03-01 00:00:00");
    f.End = QStringLiteral("2026-03-02 23:59:59");
    f.General = f.Poll = true;
    f.Returned = f.SendFail = f.NoReturn = true;
    return f;
}

// The group comes before the site in the order, so Site A's group 2 record follows Site B's group
// 0 record. Within "Power" the two rows of 11:00:00 keep their insert order, the failed one first.
TEST_F(HistorySearchTest, OneRecordPerSiteCodeAndNameInOrder)
{
    const QString cut = LongName.left(ParamNameMax);
    const struct {
        const char* what;
        // The fields are a flag, the ticked site and the listed sites. With the flag set the
        // ticked site alone counts, so "Site A" in the list of the second case adds nothing.
        History::TSiteFilter site;
        QStringList expected;
    } cases[] = {
        {"the listed sites",
         {false, {}, {"Site B", "Site A", "Site A@#1"}},
         {"0|Site A|0101|Power|2|01 11:00:00///General Send Fail,01 11:00:00/11:00:05/9/Poll Success",
          "0|Site A|0102|Alt gain|1|02 07:00:00/07:00:05/1/General Success",
          "0|Site A|0102|Gain|2|01 08:00:00///General Not Return,01 10:00:00/10:00:05/6/Poll Success",
          "0|Site A@#1|0101|Power|1|01 12:00:00/12:00:05/4/Poll Success",
          "0|Site B|0102|Gain|1|01 09:00:00/09:00:05/5/General Success",
          "2|Site A|0301|Temp|1|02 23:59:59/23:59:05/30/General Success",
          // Two names alike in their first fifty characters stay two records.
          "2|Site B|0301|" + cut + "|1|01 07:00:00/07:00:05/1/Poll Success",
          "2|Site B|0301|" + cut + "|2|01 05:00:00///Poll Send Fail,01 06:00:00/06:00:05/2/Poll Success"}},
        {"the ticked site alone",
         {true, "Site B", {"Site A"}},
         {"0|Site B|0102|Gain|1|01 09:00:00/09:00:05/5/General Success",
          "2|Site B|0301|" + cut + "|1|01 07:00:00/07:00:05/1/Poll Success",
          "2|Site B|0301|" + cut + "|2|01 05:00:00///Poll Send Fail,01 06:00:00/06:00:05/2/Poll Success"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Search(Span(c.site)), c.expected) << c.what;

    // Every site, only what failed to send.
    History::TQueryFilter failed = Span({});
    // Records shrink to their matching rows and vanish if none is left: "Power" of Site A drops
    // from two rows to one, and Site C disappears.
    failed.Returned = failed.NoReturn = false;
    EXPECT_EQ(Search(failed), (QStringList{"0|Site A|0101|Power|1|01 11:00:00///General Send Fail",
                                           "2|Site B|0301|" + cut + "|1|01 05:00:00///Poll Send Fail"}));
}

TEST_F(HistorySearchTest, ARaisedCancelEndsTheSearchWithNothing)
{
    // The search gets the address of this flag, so the flag is declared first and outlives it.
    std::atomic<bool> cancel{true};
    THistorySearch search(db);
    search.SetCancel(&cancel);
    TParamInfoList lst;
    // Filled beforehand, so that the empty text afterwards proves the search cleared it: a cancel
    // is not reported as an error.
    QString error = QStringLiteral("untouched");
    EXPECT_FALSE(search.QuerySearch(Span({}), QStringLiteral("01"), lst, &error));
    EXPECT_TRUE(lst.empty());
    EXPECT_EQ(error, QString());
    // The same search object runs again, which shows that it reads the flag anew and does not
    // remember the cancel.
    cancel = false;
    EXPECT_TRUE(search.QuerySearch(Span({}), QStringLiteral("01"), lst, &error));
    // The eight records of the listed sites plus the one of Site C, since an empty site filter
    // takes every site.
    EXPECT_EQ(lst.size(), 9u);
}

} // namespace
