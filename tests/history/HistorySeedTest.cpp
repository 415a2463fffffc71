// The seeded fleet history: the counts asked for, times inside the seeded
// days, the mix of outcomes and modes, and frames the window can decode.
#include "protocol/FrameCodec.h"
#include "history/HistorySchema.h"
#include "history/HistorySeed.h"
#include "tests/common/QtGTest.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives the first column of the first row as an integer, or -1 when there is no row. A failed
// statement only records a failure and then also yields -1, which no count can equal, so the
// caller's comparison fails as well.
qint64 Scalar(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    return q.next() ? q.value(0).toLongLong() : -1;
}

// GoogleTest builds a new fixture for each test, so each one seeds its own file in its own
// temporary directory and its counts take in nothing from another test.
class HistorySeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // An empty string means success. The connection name given here is the key by which the
        // next line fetches the handle.
        ASSERT_EQ(History::Open(dir.filePath(QStringLiteral("History.db")), QStringLiteral("seedtest")), QString());
        db = QSqlDatabase::database(QStringLiteral("seedtest"));
    }
    void TearDown() override
    {
        // The member handle has to let go first: Qt warns that a connection is still in use if it
        // is removed while a QSqlDatabase copy holds it.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("seedtest"));
    }
    QTemporaryDir dir;
    QSqlDatabase db;
};

TEST_F(HistorySeedTest, FillsTheRowsAskedForInsideTheSeededDays)
{
    History::TSeedOptions o;
    o.Boosters = 4;
    o.Days = 3;
    o.Rows = 1000;
    // Three days ending in the last second of 10 March begin at 2026-03-08 00:00:00, the lower
    // limit checked below.
    o.End = QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59));
    const History::TSeedResult r = History::Seed(db, o);
    ASSERT_EQ(r.Error, QString());
    EXPECT_EQ(r.GroupRows, 1000);
    EXPECT_EQ(r.TempRows, 4);

    qint64 all = 0;
    for (const QString& t : History::GroupTables()) {
        all += Scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(t));
        // Times are compared as text, which sorts in time order because the fields run from year
        // to second with fixed widths. Both limits are inclusive.
        EXPECT_EQ(Scalar(db, QStringLiteral("SELECT count(*) FROM %1 WHERE QueryTime < '2026-03-08 00:00:00'"
                                            " OR QueryTime > '2026-03-10 23:59:59'").arg(t)), 0) << t.toStdString();
        // Only answered rows carry a return time and a value.
        EXPECT_EQ(Scalar(db, QStringLiteral("SELECT count(*) FROM %1 WHERE (QueryResult = 0) <> (ReturnTime <> '')"
                                            " OR (QueryResult = 0) <> (QueryValue <> '')").arg(t)), 0);
    }
    EXPECT_EQ(all, 1000);
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT count(DISTINCT SiteName) FROM SampleDataQueryHistory")), 4);
    EXPECT_GT(Scalar(db, QStringLiteral("SELECT count(*) FROM SampleDataQueryHistory WHERE QueryMode = 'General'")), 0);
    EXPECT_GT(Scalar(db, QStringLiteral("SELECT count(*) FROM SampleDataQueryHistory WHERE QueryMode = 'Poll'")), 0);
    // The six leading blanks are part of the stored value, so a trimmed Alert would be counted
    // here.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT count(*) FROM AlarmReport WHERE AlarmValue NOT IN"
                                        " ('      Alert', '      Normal')")), 0);
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT count(*) FROM AlarmReport")), r.AlarmRows);

    // A waiting request holds a frame that splits into a query of one object.
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT ParamCode FROM TempHistory")));
    ASSERT_TRUE(q.next());
    const TOnePackRecord frame = ResolveOnePackRecord(q.value(0).toString());
    EXPECT_EQ(frame.OperateFlag, QStringLiteral("02"));
    // One object such as 04440500 takes eight hex characters, or four bytes.
    EXPECT_EQ(frame.ObjStr.size(), 8);
    EXPECT_TRUE(CrcMatches(frame));
}

TEST_F(HistorySeedTest, TheSameOptionsGiveTheSameRows)
{
    History::TSeedOptions o;
    // The apostrophe would end an SQL literal early if the name were spliced in unescaped.
    o.SiteNames = {QStringLiteral("O'Hare #2 @ Gate"), QStringLiteral("Pier 9")};
    o.Days = 2;
    o.Rows = 200;
    o.End = QDateTime(QDate(2026, 1, 2), QTime(23, 59, 59));
    ASSERT_EQ(History::Seed(db, o).Error, QString());
    // The second run adds to the first, so each distinct row must occur exactly twice. Two equal
    // rows within one run would make four and fail too.
    ASSERT_EQ(History::Seed(db, o).Error, QString());
    // Every row of the second run repeats one of the first.
    for (const QString& t : History::GroupTables())
        EXPECT_EQ(Scalar(db, QStringLiteral("SELECT count(*) FROM (SELECT SiteName, ParamFlag, QueryTime, ReturnTime,"
                                            " QueryValue, QueryMode, QueryResult FROM %1 GROUP BY 1,2,3,4,5,6,7"
                                            " HAVING count(*) <> 2)").arg(t)), 0) << t.toStdString();
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT count(*) FROM SampleDataQueryHistory WHERE SiteName = 'O''Hare #2 @ Gate'")) > 0, true);
}

} // namespace
