// The history writer: a request waits in TempHistory until its reply moves
// it into the group tables, a refused send, a missing reply or an ended link
// is written with its outcome, alarm reports become AlarmReport rows, writes
// wait for the event loop, a locked or damaged file keeps the queue and says
// so until it is written, and old rows go at start-up.
#include "tests/common/BundledDictionary.h"
#include "protocol/FrameCodec.h"
#include "history/HistoryRecorder.h"
#include "history/HistorySchema.h"
#include "tests/common/QtGTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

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

// Another connection holding History.db in an open write transaction.
class Blocker {
public:
    explicit Blocker(const QString& path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "blocker");
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("BEGIN IMMEDIATE"));
    }
    ~Blocker() { Release(); }
    void Release()
    {
        if (!QSqlDatabase::contains("blocker")) return;
        {
            QSqlDatabase db = QSqlDatabase::database("blocker");
            QSqlQuery(db).exec("ROLLBACK");
            db.close();
        }
        QSqlDatabase::removeDatabase("blocker");
    }
};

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
        Public().Login.RemoteMode = false;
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
    rec.ReplyReceived("C0DE0001", ResolveCommPack(Public().Dict, ReplyUnit, "01"));
    rec.Flush();
    EXPECT_EQ(rows("SELECT count(*) FROM TempHistory"), QStringList{"0"});
    EXPECT_EQ(groupRows(), (QStringList{
        "AlertStateQueryHistory:Lobby|0350|LTE-A Downlink Over Power|2026-05-04 10:00:00|2026-05-04 10:00:02|Alert|General|0",
        "SetParamQueryHistory:Lobby|0410|LTE-A Uplink On/Off|2026-05-04 10:00:00|2026-05-04 10:00:02|ON|General|0",
        "SampleDataQueryHistory:Lobby|0544|LTE-A Uplink Gain|2026-05-04 10:00:00|2026-05-04 10:00:02|50|General|0"}));
    EXPECT_EQ(rec.Waiting(), 0);

    // A reply nobody waits for (a second one, or one after its deadline) adds nothing.
    rec.ReplyReceived("C0DE0001", ResolveCommPack(Public().Dict, ReplyUnit, "01"));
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
    rec.ReplyReceived("C0DE0001", ResolveCommPack(Public().Dict, ReplyUnit, "01"));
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
    rec.ReplyReceived("C0DE0001", ResolveCommPack(Public().Dict, "04440532", "01"));
    rec.Flush();
    EXPECT_EQ(groupRows(), QStringList{"SampleDataQueryHistory:Lobby|0544|LTE-A Uplink Gain|2026-05-04 10:00:00|"
                                       "2026-05-04 10:00:02|50|General|0"});
    EXPECT_EQ(rows("SELECT SiteName, QueryMode FROM TempHistory ORDER BY Id"), (QStringList{"Lobby|Poll", "Hall|Poll"}));
    EXPECT_EQ(rec.Waiting(), 2);
}

TEST_F(HistoryRecorderTest, AlarmReportsGiveOneRowPerParameter)
{
    rec.AlarmReported("Lobby", ResolveCommPack(Public().Dict,
                                               "04500301"
                                               "04540300",
                                               "01"));
    rec.Flush();
    EXPECT_EQ(rows("SELECT SiteName, AlarmType, AlarmValue, AlarmTime FROM AlarmReport ORDER BY Id"),
              (QStringList{"Lobby|LTE-A Downlink Over Power|      Alert|2026-05-04 10:00:00",
                           "Lobby|LTE-A Uplink Over Power|      Normal|2026-05-04 10:00:00"}));
}

// Another process holds History.db in a write transaction (the history
// window exporting, a second client): the write gives up at once, the status
// says why, and the queue goes to the file once the lock is released.
TEST_F(HistoryRecorderTest, ALockedFileKeepsTheQueueUntilItIsReleased)
{
    QStringList states;
    QObject::connect(&rec, &THistoryRecorder::StateChanged, [&](const QString& t) { states << t; });
    Blocker blocker(path);
    send("General", true);
    now = now.addSecs(2);
    rec.ReplyReceived("C0DE0001", ResolveCommPack(Public().Dict, ReplyUnit, "01"));
    rec.Flush();
    EXPECT_EQ(rec.StateText(), "History is not being recorded: History.db: database is locked");
    EXPECT_EQ(states, QStringList{rec.StateText()});
    EXPECT_TRUE(rec.RetryPending());
    EXPECT_EQ(rec.Queued(), 1) << "the reply, its request's row never needed";
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("History not recorded: " + path + ": database is locked")) << errors[0].toStdString();

    // More replies while it is held: queued, and no write is tried before the retry.
    send("Poll", true);
    rec.ReplyReceived("C0DE0001", ResolveCommPack(Public().Dict, ReplyUnit, "01"));
    rec.AlarmReported("Lobby", ResolveCommPack(Public().Dict, "04500301", "01"));
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.Queued(), 3);
    rec.RetryWrite();  // still held
    EXPECT_EQ(rec.Queued(), 3);
    EXPECT_EQ(errors.size(), 1) << "said once";
    EXPECT_TRUE(rec.RetryPending());

    blocker.Release();
    rec.RetryWrite();
    EXPECT_EQ(rec.Queued(), 0);
    EXPECT_EQ(rec.StateText(), "");
    EXPECT_EQ(states.last(), "");
    EXPECT_FALSE(rec.RetryPending());
    EXPECT_EQ(groupRows().size(), 6);
    EXPECT_EQ(rows("SELECT DISTINCT QueryTime || '|' || ReturnTime || '|' || QueryMode FROM SampleDataQueryHistory"),
              (QStringList{"2026-05-04 10:00:00|2026-05-04 10:00:02|General",
                           "2026-05-04 10:00:02|2026-05-04 10:00:02|Poll"}));
    EXPECT_EQ(rows("SELECT count(*) FROM AlarmReport"), QStringList{"1"});
    EXPECT_EQ(rows("SELECT count(*) FROM TempHistory"), QStringList{"0"});
}

// A table lost while the client runs, or never made (a full disk at the
// first start), is made when the file is next opened; a file that cannot be
// made whole at start is tried again, and what was queued meanwhile goes in.
TEST_F(HistoryRecorderTest, AFileWithoutSomeTablesIsMadeWhole)
{
    rec.Close();
    const QStringList tables = History::GroupTables() + QStringList{"AlarmReport", "TempHistory"};
    auto existing = [&] {
        return rows("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('" + tables.join("','") + "')");
    };
    for (const char* t : {"AlarmReport", "SampleDataQueryHistory", "TempHistory", "NetQueryHistory"}) rows(QString("DROP TABLE ") + t);
    ASSERT_EQ(existing(), QStringList{"5"});
    {
        Blocker blocker(path);  // the missing tables cannot be made now
        EXPECT_TRUE(rec.Open(path).contains("database is locked"));
        EXPECT_EQ(rec.StateText(), "History is not being recorded: History.db: database is locked");
        EXPECT_FALSE(rec.IsOpen());
        send("General", true);
        rec.ReplyReceived("C0DE0001", ResolveCommPack(Public().Dict, ReplyUnit, "01"));
        rec.AlarmReported("Lobby", ResolveCommPack(Public().Dict, "04500301", "01"));
        rec.RetryWrite();
        EXPECT_EQ(existing(), QStringList{"5"});
    }
    rec.RetryWrite();
    EXPECT_EQ(existing(), QStringList{"9"});
    EXPECT_EQ(rec.StateText(), "");
    EXPECT_EQ(groupRows().size(), 3);
    EXPECT_EQ(rows("SELECT count(*) FROM AlarmReport"), QStringList{"1"});

    // Dropped while recording: the write fails, the retry makes the table anew.
    rows("DROP TABLE AlarmReport");
    rec.AlarmReported("Lobby", ResolveCommPack(Public().Dict, "04500301", "01"));
    rec.Flush();
    EXPECT_TRUE(rec.StateText().contains("AlarmReport")) << rec.StateText().toStdString();
    rec.RetryWrite();
    EXPECT_EQ(rows("SELECT count(*) FROM AlarmReport"), QStringList{"1"});
    EXPECT_EQ(rec.StateText(), "");
}

// While the file is held the queue keeps the newest 10,000 replies; the
// status counts the ones dropped, and the rest are written once it is free.
TEST_F(HistoryRecorderTest, TheQueueKeepsTheNewestRepliesAndCountsTheDropped)
{
    const int n = THistoryRecorder::QueueLimit + 5;
    Blocker blocker(path);
    for (int i = 0; i < n; ++i) {
        const QString site = QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'));
        rec.RequestSent("C0DE0001", site, "01", "04440500", "7E", "", "Poll", true);
        rec.ReplyReceived("C0DE0001", ResolveCommPack(Public().Dict, "04440532", "01"));
    }
    rec.Flush();
    EXPECT_EQ(rec.Queued(), THistoryRecorder::QueueLimit);
    EXPECT_EQ(rec.Dropped(), 5);
    EXPECT_EQ(rec.StateText(), "History is not being recorded: History.db: database is locked (5 replies dropped)");

    blocker.Release();
    rec.RetryWrite();
    rec.Flush();
    EXPECT_EQ(rec.Queued(), 0);
    EXPECT_EQ(rec.StateText(), "");
    EXPECT_EQ(rows("SELECT count(*) || '|' || min(SiteName) || '|' || max(SiteName) FROM SampleDataQueryHistory"),
              QStringList{"10000|S00005|S10004"});
    EXPECT_EQ(rows("SELECT count(*) FROM TempHistory"), QStringList{"0"});
}

// A reply closes the request it answers on its link: a dropped link or a
// reconnect ends what was pending on it as not returned; a reply carrying
// other codes than the oldest request's closes the one that asked for them;
// in local mode the serial number pairs them.
TEST_F(HistoryRecorderTest, AReplyClosesTheRequestItAnswersOnItsLink)
{
    Public().Login.RemoteMode = true;
    rec.RequestSent("C0DE0001", "Lobby", "01", "04440500", "7E", "", "General", true);  // lost in a stalled server
    rec.LinkEnded();
    EXPECT_EQ(rec.Waiting(), 0);
    now = now.addSecs(11);
    rec.RequestSent("C0DE0001", "Lobby", "01", "04440500", "7E", "", "General", true);  // after the reconnect
    now = now.addSecs(1);
    rec.ReplyReceived("C0DE0001", ResolveCommPack(Public().Dict, "04440532", "01"));
    rec.Flush();
    EXPECT_EQ(rows("SELECT QueryTime || '|' || ReturnTime || '|' || QueryValue || '|' || QueryResult"
                   " FROM SampleDataQueryHistory ORDER BY Id"),
              (QStringList{"2026-05-04 10:00:00|||2", "2026-05-04 10:00:11|2026-05-04 10:00:12|50|0"}));
    rows("DELETE FROM SampleDataQueryHistory");

    // Two requests of one booster, the reply of the second first.
    rec.RequestSent("C0DE0001", "Lobby", "01", "04440500", "7E", "", "General", true);
    rec.RequestSent("C0DE0001", "Lobby", "01", "04100400", "7E", "", "General", true);
    rec.ReplyReceived("C0DE0001", ResolveCommPack(Public().Dict, "04100401", "01"));
    rec.ReplyReceived("C0DE0001", ResolveCommPack(Public().Dict, "04100401", "01"));  // nobody asked any more
    rec.Flush();
    EXPECT_EQ(groupRows(), QStringList{"SetParamQueryHistory:Lobby|0410|LTE-A Uplink On/Off|2026-05-04 10:00:12|"
                                       "2026-05-04 10:00:12|ON|General|0"});
    EXPECT_EQ(rec.Waiting(), 1);

    // The serial unit's requests end only with the serial link.
    Public().Login.RemoteMode = false;
    rec.RequestSent("UNIT0001", "UNIT0001", "01", "04440500", "7E", "7", "General", true);
    rec.RequestSent("UNIT0001", "UNIT0001", "01", "04440500", "7E", "8", "Poll", true);
    rec.ReplyReceived("UNIT0001", ResolveCommPack(Public().Dict, "04440533", "01"), 8);
    rec.LinkEnded();
    EXPECT_EQ(rec.Waiting(), 1) << "the server link's request ended, the unit's stays";
    rec.LocalLinkEnded();
    EXPECT_EQ(rec.Waiting(), 0);
    rec.Flush();
    EXPECT_EQ(rows("SELECT SiteName || '|' || QueryMode || '|' || QueryValue || '|' || QueryResult"
                   " FROM SampleDataQueryHistory ORDER BY Id"),
              (QStringList{"UNIT0001|Poll|51|0", "Lobby|General||2", "UNIT0001|General||2"}));
    EXPECT_EQ(rows("SELECT count(*) FROM TempHistory"), QStringList{"0"});
}

// The history is the user's own, whatever the umask.
TEST_F(HistoryRecorderTest, ANewFileIsTheOwnersOnly)
{
    const QString fresh = dir.filePath("fresh/History.db");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("fresh")));
    const mode_t old = ::umask(0);
    THistoryRecorder other;
    const QString e = other.Open(fresh);
    ::umask(old);
    ASSERT_EQ(e, QString());
    other.AlarmReported("Lobby", ResolveCommPack(Public().Dict, "04500301", "01"));
    other.Flush();
    for (const QString& f : {fresh, fresh + "-wal", fresh + "-shm"}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0) << f.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f.toStdString();
    }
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

// A prune that removed rows shrinks the file and its write-ahead log on
// disk, in a new file and in one made before the file gave pages back
// (converted once); another connection left open does not stop it.
TEST_F(HistoryRecorderTest, APruneGivesTheSpaceBackToTheDisk)
{
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "file made before pages were given back" : "new file");
        const QString file = dir.filePath(older ? "Older.db" : "New.db");
        const QString connection = QStringLiteral("filler");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            // A first table before the schema's: the file keeps no vacuum mode.
            if (older) {
                ASSERT_TRUE(QSqlQuery(db).exec("CREATE TABLE Scratch (a)"));
            }
            ASSERT_EQ(History::Open(file, connection), QString());
            QSqlQuery q(db);
            ASSERT_TRUE(db.transaction());
            ASSERT_TRUE(q.prepare("INSERT INTO SampleDataQueryHistory (SiteName, ParamFlag, QueryTime, QueryValue)"
                                  " VALUES ('A', '0544', ?, ?)"));
            for (int i = 0; i < 20000; ++i) {
                q.addBindValue(i < 19990 ? QStringLiteral("2025-01-01 10:00:00") : QStringLiteral("2026-05-04 09:00:00"));
                q.addBindValue(QString(200, QLatin1Char('a' + i % 26)));
                ASSERT_TRUE(q.exec());
            }
            ASSERT_TRUE(db.commit());
        }
        auto size = [](const QString& f) { return QFileInfo::exists(f) ? QFileInfo(f).size() : 0; };
        const qint64 fileBefore = size(file), walBefore = size(file + "-wal");
        ASSERT_GT(fileBefore, 4000000);
        ASSERT_GT(walBefore, 0);

        THistoryRecorder pruner;
        pruner.Clock = [this] { return now; };
        ASSERT_EQ(pruner.Open(file, 30), QString());
        EXPECT_LT(size(file), fileBefore / 10);
        EXPECT_EQ(size(file + "-wal"), 0);
        {
            QSqlDatabase db = QSqlDatabase::database(connection);
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("SELECT count(*) FROM SampleDataQueryHistory") && q.next());
            EXPECT_EQ(q.value(0).toInt(), 10);
            ASSERT_TRUE(q.exec("PRAGMA auto_vacuum") && q.next());
            EXPECT_EQ(q.value(0).toInt(), 1) << "pages given back at each commit from now on";
        }
        pruner.Close();
        QSqlDatabase::database(connection).close();
        QSqlDatabase::removeDatabase(connection);
    }
}

} // namespace
