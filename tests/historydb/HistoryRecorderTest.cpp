// The history writer: a request waits in TempHistory until its reply moves
// it into the group tables, a refused send or a missing reply is written
// with its outcome, alarm reports become AlarmReport rows, writes wait for
// the event loop and go in one transaction, a failing write is said once,
// and old rows go at start-up.
#include "BundledDictionary.h"
#include "FrameCodec.h"
#include "HistoryRecorder.h"
#include "HistorySchema.h"
#include "QtGTest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using History::THistoryRecorder;

namespace {

// Runs events until `done` holds or the deadline passes.
template <typename F>
bool WaitFor(F done, int ms = 3000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// 0544 LTE-A Uplink Gain (group 5) = 50, 0410 LTE-A Uplink On/Off (group 4), 0350 alarm state (group 3).
const QString Query = QStringLiteral("04440500" "04100400" "04500300");
const QString ReplyUnit = QStringLiteral("04440532" "04100401" "04500301");

class HistoryRecorderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadBundledDictionary(); }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("History.db"));
        rec.Clock = [this] { return now; };
        rec.OnWriteError = [this](const QString& m) { errors << m; };
        ASSERT_EQ(rec.Open(path), QString());
        ASSERT_EQ(History::Open(path, QStringLiteral("reader")), QString());
        reader = QSqlDatabase::database(QStringLiteral("reader"));
    }
    void TearDown() override
    {
        rec.Close();
        reader = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    }
    // Rows of a statement, columns joined by "|".
    QStringList rows(const QString& sql)
    {
        QSqlQuery q(reader);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i) cols << q.value(i).toString();
            out << cols.join('|');
        }
        return out;
    }
    QStringList groupRows()
    {
        QStringList all;
        for (const QString& t : History::GroupTables())
            for (const QString& r : rows("SELECT SiteName, ParamFlag, ParamName, QueryTime, ReturnTime, QueryValue,"
                                         " QueryMode, QueryResult FROM " + t + " ORDER BY Id"))
                all << t + ":" + r;
        return all;
    }
    void send(const QString& mode, bool sent)
    {
        rec.RequestSent("C0DE0001", "Lobby", "01", Query, "7E0201", "12", mode, sent);
    }

    QTemporaryDir dir;
    QString path;
    QDateTime now{QDate(2026, 5, 4), QTime(10, 0, 0)};
    THistoryRecorder rec;
    QSqlDatabase reader;
    QStringList errors;
};

TEST_F(HistoryRecorderTest, AReplyMovesItsRequestIntoTheGroupTables)
{
    send("General", true);
    EXPECT_EQ(rows("SELECT count(*) FROM TempHistory"), QStringList{"0"}) << "not before the event loop runs";
    ASSERT_TRUE(WaitFor([&] { return rows("SELECT count(*) FROM TempHistory") == QStringList{"1"}; }));
    EXPECT_EQ(rows("SELECT SiteName, SerialNum, ParamCode, QueryTime, QueryMode FROM TempHistory"),
              QStringList{"Lobby|12|7E0201|2026-05-04 10:00:00|General"});

    now = now.addSecs(2);
    rec.ReplyReceived("C0DE0001", ResolveCommPack(ReplyUnit, "01"));
    rec.Flush();
    EXPECT_EQ(rows("SELECT count(*) FROM TempHistory"), QStringList{"0"});
    EXPECT_EQ(groupRows(), (QStringList{
        "AlertStateQueryHistory:Lobby|0350|LTE-A Downlink Over Power|2026-05-04 10:00:00|2026-05-04 10:00:02|Alert|General|0",
        "SetParamQueryHistory:Lobby|0410|LTE-A Uplink On/Off|2026-05-04 10:00:00|2026-05-04 10:00:02|ON|General|0",
        "SampleDataQueryHistory:Lobby|0544|LTE-A Uplink Gain|2026-05-04 10:00:00|2026-05-04 10:00:02|50|General|0"}));
    EXPECT_EQ(rec.Waiting(), 0);

    // A reply nobody waits for (a second one, or one after its deadline) adds nothing.
    rec.ReplyReceived("C0DE0001", ResolveCommPack(ReplyUnit, "01"));
    rec.Flush();
    EXPECT_EQ(groupRows().size(), 3);
    EXPECT_EQ(errors, QStringList());
}

// Requests that end without a reply: refused at once, or waited for in vain.
TEST_F(HistoryRecorderTest, ARequestWithoutAReplyIsWrittenWithItsOutcome)
{
    struct Case {
        bool sent;
        const char* mode;
        const char* result;
    };
    for (const Case c : {Case{false, "Poll", "1"}, Case{true, "General", "2"}}) {
        SCOPED_TRACE(c.result);
        for (const QString& t : History::GroupTables()) rows("DELETE FROM " + t);
        rec.SetNoReplyMs(50);
        send(c.mode, c.sent);
        ASSERT_TRUE(WaitFor([&] { return groupRows().size() == 3; }, 5000)) << groupRows().join('\n').toStdString();
        const QString tail = QStringLiteral("|2026-05-04 10:00:00|||%1|%2").arg(c.mode, c.result);
        EXPECT_EQ(groupRows(), (QStringList{
            "AlertStateQueryHistory:Lobby|0350|LTE-A Downlink Over Power" + tail,
            "SetParamQueryHistory:Lobby|0410|LTE-A Uplink On/Off" + tail,
            "SampleDataQueryHistory:Lobby|0544|LTE-A Uplink Gain" + tail}));
        EXPECT_EQ(rows("SELECT count(*) FROM TempHistory"), QStringList{"0"});
        EXPECT_EQ(rec.Waiting(), 0);
    }
    // The reply that comes after its deadline finds nothing waiting.
    rec.ReplyReceived("C0DE0001", ResolveCommPack(ReplyUnit, "01"));
    rec.Flush();
    EXPECT_EQ(groupRows().size(), 3);
}

TEST_F(HistoryRecorderTest, RepliesPairWithTheOldestRequestOfTheirBooster)
{
    send("General", true);
    now = now.addSecs(1);
    send("Poll", true);
    rec.RequestSent("OTHER001", "Hall", "01", Query, "7E", "", "Poll", true);
    now = now.addSecs(1);
    rec.ReplyReceived("C0DE0001", ResolveCommPack("04440532", "01"));
    rec.Flush();
    EXPECT_EQ(groupRows(), QStringList{"SampleDataQueryHistory:Lobby|0544|LTE-A Uplink Gain|2026-05-04 10:00:00|"
                                       "2026-05-04 10:00:02|50|General|0"});
    EXPECT_EQ(rows("SELECT SiteName, QueryMode FROM TempHistory ORDER BY Id"), (QStringList{"Lobby|Poll", "Hall|Poll"}));
    EXPECT_EQ(rec.Waiting(), 2);
}

TEST_F(HistoryRecorderTest, AlarmReportsGiveOneRowPerParameter)
{
    rec.AlarmReported("Lobby", ResolveCommPack("04500301" "04540300", "01"));
    rec.Flush();
    EXPECT_EQ(rows("SELECT SiteName, AlarmType, AlarmValue, AlarmTime FROM AlarmReport ORDER BY Id"),
              (QStringList{"Lobby|LTE-A Downlink Over Power|      Alert|2026-05-04 10:00:00",
                           "Lobby|LTE-A Uplink Over Power|      Normal|2026-05-04 10:00:00"}));
}

TEST_F(HistoryRecorderTest, AFailingWriteIsSaidOnceAndRecordingGoesOn)
{
    rows("DROP TABLE AlarmReport");
    for (int i = 0; i < 3; ++i) {
        rec.AlarmReported("Lobby", ResolveCommPack("04500301", "01"));
        rec.Flush();
    }
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("History not recorded: " + path + ": ")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("AlarmReport")) << errors[0].toStdString();

    // The other tables still take their rows; after a good write a new failure is said again.
    send("General", true);
    rec.Flush();
    EXPECT_EQ(rows("SELECT count(*) FROM TempHistory"), QStringList{"1"});
    rec.AlarmReported("Lobby", ResolveCommPack("04500301", "01"));
    rec.Flush();
    EXPECT_EQ(errors.size(), 2);
}

// A request the last run left waiting gets no reply any more: the first
// request of the next run writes it as not returned, with its own time.
TEST_F(HistoryRecorderTest, RequestsLeftWaitingByTheLastRunAreNotReturned)
{
    TFrameAddress address{"01", "01", "ABCDEF", "01"};
    rec.RequestSent("C0DE0001", "Lobby", "01", Query, BuildFrame(address, "02", Query, 7), "7", "Poll", true);
    rec.Close();
    EXPECT_EQ(rows("SELECT count(*) FROM TempHistory"), QStringList{"1"});

    Public().Booster.OperateEquipmentType = "01";  // the unit in use when the next run sends
    THistoryRecorder next;
    next.Clock = [this] { return now; };
    now = now.addDays(1);
    ASSERT_EQ(next.Open(path), QString());
    EXPECT_EQ(rows("SELECT count(*) FROM TempHistory"), QStringList{"1"}) << "nothing changes before a request";
    next.RequestSent("C0DE0001", "Lobby", "01", "04440500", "7E", "8", "General", true);
    next.Flush();
    const QString tail = "|2026-05-04 10:00:00|||Poll|2";
    EXPECT_EQ(groupRows(), (QStringList{"AlertStateQueryHistory:Lobby|0350|LTE-A Downlink Over Power" + tail,
                                        "SetParamQueryHistory:Lobby|0410|LTE-A Uplink On/Off" + tail,
                                        "SampleDataQueryHistory:Lobby|0544|LTE-A Uplink Gain" + tail}));
    EXPECT_EQ(rows("SELECT SerialNum || '|' || QueryTime FROM TempHistory"), QStringList{"8|2026-05-05 10:00:00"});
}

TEST_F(HistoryRecorderTest, RowsOlderThanTheKeptDaysGoAtOpen)
{
    auto fill = [&] {
        for (const char* t : {"2025-03-29 23:59:59", "2025-03-30 10:00:01", "2026-05-04 09:00:00"}) {
            rows(QStringLiteral("INSERT INTO SampleDataQueryHistory (SiteName, ParamFlag, QueryTime) VALUES ('A', '0544', '%1')").arg(t));
            rows(QStringLiteral("INSERT INTO AlarmReport (SiteName, AlarmTime) VALUES ('A', '%1')").arg(t));
            rows(QStringLiteral("INSERT INTO TempHistory (SiteName, QueryTime) VALUES ('A', '%1')").arg(t));
        }
    };
    struct Case {
        int days;
        int kept;
    };
    // 400 days before 2026-05-04 10:00:00 is 2025-03-30 10:00:00; under a day keeps everything.
    for (const Case c : {Case{400, 2}, Case{1, 1}, Case{0, 3}, Case{-5, 3}}) {
        SCOPED_TRACE(c.days);
        for (const char* t : {"SampleDataQueryHistory", "AlarmReport", "TempHistory"}) rows(QStringLiteral("DELETE FROM ") + t);
        fill();
        ASSERT_EQ(rec.Open(path, c.days), QString());
        for (const char* t : {"SampleDataQueryHistory", "AlarmReport", "TempHistory"})
            EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM ") + t), QStringList{QString::number(c.kept)}) << t;
    }
}

} // namespace
