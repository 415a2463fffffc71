/*
 * Turns requests, replies, timeouts and alarm reports into database rows through statements that
 * are fixed at construction and addressed by index. Open prepares them, prunes old rows and picks
 * the next TempHistory id. RequestSent then keeps a sent request both in m_waiting and as a
 * TempHistory row, and whichever of ReplyReceived and noReplyDue comes first takes it out, queues
 * its group rows and deletes its TempHistory row. These writes collect in m_queue until Flush
 * empties it. Nothing is locked, so calls belong on the object's own thread.
 */
#include "HistoryRecorder.h"
#include "HistorySchema.h"

#include "FrameCodec.h"
#include "ParamDictionary.h"
#include "PublicU.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QUuid>

#include <memory>

namespace History {

namespace {

// Indexes into m_statements after the group tables, which take 0 to 6. They hold only while
// GroupTables() returns seven names, in the numbering GroupOf uses.
constexpr int TempInsert = 7;
constexpr int TempDelete = 8;
constexpr int AlarmInsert = 9;

// The columns are NOT NULL: a null text goes in as an empty one.
QVariant Text(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

QString Now(const std::function<QDateTime()>& clock) { return clock().toString(QString::fromLatin1(TimeFormat)); }

} // namespace

THistoryRecorder::THistoryRecorder(QObject* parent) : QObject(parent)
{
    // The order of appending here is what the indexes rely on: first one insert per group table,
    // then TempInsert, TempDelete and AlarmInsert.
    const QStringList tables = GroupTables();
    for (const QString& t : tables)
        m_statements << QStringLiteral("INSERT INTO %1 (SiteName, ParamFlag, ParamName, QueryTime, ReturnTime,"
                                       " QueryValue, QueryMode, QueryResult) VALUES (?,?,?,?,?,?,?,?)")
                            .arg(t);
    m_statements << QStringLiteral("INSERT INTO TempHistory (Id, SiteName, SerialNum, ParamCode, QueryTime, QueryMode)"
                                   " VALUES (?,?,?,?,?,?)")
                 << QStringLiteral("DELETE FROM TempHistory WHERE Id = ?")
                 << QStringLiteral("INSERT INTO AlarmReport (SiteName, AlarmType, AlarmValue, AlarmTime) VALUES (?,?,?,?)");
}

THistoryRecorder::~THistoryRecorder() { Close(); }

QString THistoryRecorder::Open(const QString& path, int historyDays)
{
    Close();
    // A fresh name for each opening keeps two recorders, or a reopened one, from sharing a
    // connection.
    m_connection = QStringLiteral("History-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (const QString e = History::Open(path, m_connection); !e.isEmpty()) {
        QSqlDatabase::removeDatabase(m_connection);
        m_connection.clear();
        return e;
    }
    m_db = QSqlDatabase::database(m_connection, false);
    for (const QString& text : std::as_const(m_statements)) {
        auto q = std::make_unique<QSqlQuery>(m_db);
        if (!q->prepare(text)) {
            const QString e = QStringLiteral("%1: %2").arg(path, q->lastError().text());
            m_queries.clear();
            m_db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            m_connection.clear();
            return e;
        }
        m_queries.push_back(std::move(q));
    }
    // Waiting requests past the age limit are deleted here too, so settleLeftovers never sees
    // them. A failed pruning is reported but does not make Open fail.
    prune(historyDays);
    QSqlQuery q(m_db);
    m_nextTempId = q.exec(QStringLiteral("SELECT coalesce(max(Id), 0) + 1 FROM TempHistory")) && q.next()
                       ? q.value(0).toLongLong()
                       : 1;
    // With a highest stored id of 41, the next id is 42 and ids below 42 are leftovers. With an
    // empty table the next id is 1 and there is nothing to settle.
    m_leftoversBelow = m_nextTempId > 1 ? m_nextTempId : 0;
    return {};
}

void THistoryRecorder::Close()
{
    if (m_connection.isEmpty()) return;
    // Must run while the connection and the prepared queries still exist.
    Flush();
    m_queries.clear();  // before their connection
    m_db.close();
    // removeDatabase expects no handle to the connection to be left, so the member is reset first.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
    // The TempHistory rows of these requests stay in the file, and the next Open counts them as
    // leftovers.
    m_waiting.clear();
}

void THistoryRecorder::prune(int historyDays)
{
    // Nothing or less than a day is taken for a slip of the pen: keep everything.
    if (historyDays < 1) return;
    // The cutoff is compared as text, so TimeFormat must sort in time order. With 30 days on 31
    // March it is 1 March at the same time of day, and a row stamped exactly then stays.
    const QString cutoff = Clock().addDays(-historyDays).toString(QString::fromLatin1(TimeFormat));
    QStringList statements;
    for (const QString& t : GroupTables()) statements << QStringLiteral("DELETE FROM %1 WHERE QueryTime < ?").arg(t);
    statements << QStringLiteral("DELETE FROM AlarmReport WHERE AlarmTime < ?")
               << QStringLiteral("DELETE FROM TempHistory WHERE QueryTime < ?");
    // One transaction, so a failure in one table leaves the others unpruned as well.
    m_db.transaction();
    QSqlQuery q(m_db);
    for (const QString& s : statements) {
        q.prepare(s);
        q.addBindValue(cutoff);
        if (!q.exec()) {
            m_db.rollback();
            reportError(q.lastError().text());
            return;
        }
    }
    if (!m_db.commit()) reportError(m_db.lastError().text());
}

void THistoryRecorder::RequestSent(const QString& key, const QString& site, const QString& equipmentType,
                                   const QString& dataUnit, const QString& frame, const QString& serial,
                                   const QString& mode, bool sent)
{
    if (!IsOpen()) return;
    settleLeftovers();
    TWaiting w;
    w.Site = site;
    w.EquipmentType = equipmentType;
    w.DataUnit = dataUnit;
    w.Mode = mode;
    w.QueryTime = Now(Clock);
    // A refused request gets no id, no TempHistory row and no timer: its outcome is already known.
    if (!sent) {
        writeUnanswered(w, SendFail);
        return;
    }
    w.Id = m_nextTempId++;
    // The whole frame goes into the ParamCode column, from which settleLeftovers later recovers
    // the data unit.
    queue(TempInsert, {w.Id, Text(site), Text(serial), Text(frame), w.QueryTime, Text(mode)});
    m_waiting[key].append(w);
    // The timer carries the id, not a position, because earlier replies shift the list.
    const qint64 id = w.Id;
    QTimer::singleShot(m_noReplyMs, this, [this, key, id] { noReplyDue(key, id); });
}

void THistoryRecorder::ReplyReceived(const QString& key, const TCommPackList& lst)
{
    const auto it = m_waiting.find(key);
    if (it == m_waiting.end() || it->isEmpty()) return;
    const TWaiting w = it->takeFirst();
    if (it->isEmpty()) m_waiting.erase(it);
    const QVariant site = Text(w.Site), queryTime = w.QueryTime, mode = Text(w.Mode);
    const QVariant returnTime = Now(Clock);
    for (const TCommPackInfo& item : lst) {
        const int g = GroupOf(item.ParamCode);
        // A parameter that belongs to no group table is left out, but it still reaches the
        // listeners of ReplyRecorded.
        if (g < 0) continue;
        queue(g, {site, Text(item.ParamCode), Text(item.Name), queryTime, returnTime, Text(item.DestContent.trimmed()),
                  mode, int(ReturnSuccess)});
    }
    // Queued in the same pass as the rows above, so one transaction both adds the result and ends
    // the waiting.
    queue(TempDelete, {w.Id});
    // The rows are still only queued at this point; a receiver that wants to read them from the
    // file has to call Flush first.
    emit ReplyRecorded(w.Site, QDateTime::fromString(w.QueryTime, QString::fromLatin1(TimeFormat)), lst);
}

void THistoryRecorder::settleLeftovers()
{
    if (m_leftoversBelow == 0) return;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT Id, SiteName, ParamCode, QueryTime, QueryMode FROM TempHistory WHERE Id < ?"));
    q.addBindValue(m_leftoversBelow);
    // Reset before the query runs, so settling is tried once per opening. If the query fails, the
    // rows stay for the next one.
    m_leftoversBelow = 0;
    if (!q.exec()) {
        reportError(q.lastError().text());
        return;
    }
    // The loop only queues writes, so TempHistory does not change while it is being read.
    while (q.next()) {
        TWaiting w;
        w.Id = q.value(0).toLongLong();
        w.Site = q.value(1).toString();
        w.DataUnit = ResolveOnePackRecord(q.value(2).toString()).ObjStr;
        w.QueryTime = q.value(3).toString();
        w.Mode = q.value(4).toString();
        // Their booster's type is not kept: the names are those of the one in use.
        w.EquipmentType = Public().Booster.OperateEquipmentType;
        writeUnanswered(w, NoReturn);
        queue(TempDelete, {w.Id});
    }
}

void THistoryRecorder::noReplyDue(const QString& key, qint64 id)
{
    // Timers are not cancelled by a reply. If ids 5 and 6 wait under one key and a reply takes 5,
    // the timer of 5 finds no match and leaves 6 to its own.
    const auto it = m_waiting.find(key);
    if (it == m_waiting.end()) return;
    for (qsizetype i = 0; i < it->size(); ++i) {
        if (it->at(i).Id != id) continue;
        const TWaiting w = it->takeAt(i);
        if (it->isEmpty()) m_waiting.erase(it);
        writeUnanswered(w, NoReturn);
        queue(TempDelete, {w.Id});
        return;
    }
}

void THistoryRecorder::writeUnanswered(const TWaiting& w, int result)
{
    const QVariant site = Text(w.Site), queryTime = w.QueryTime, mode = Text(w.Mode), empty = QStringLiteral("");
    for (const TCommPackInfo& item : ResolveCommPack(w.DataUnit, w.EquipmentType)) {
        const int g = GroupOf(item.ParamCode);
        if (g < 0) continue;
        // The two empty values are ReturnTime and QueryValue, which an unanswered request does not
        // have.
        queue(g, {site, Text(item.ParamCode), Text(item.Name), queryTime, empty, empty, mode, result});
    }
}

void THistoryRecorder::AlarmReported(const QString& site, const TCommPackList& lst)
{
    if (!IsOpen()) return;
    const QVariant s = Text(site), time = Now(Clock);
    const QVariant alert = QString::fromLatin1(AlarmAlert), normal = QString::fromLatin1(AlarmNormal);
    for (const TCommPackInfo& item : lst) {
        if (!item.ErrorHint.isEmpty()) continue;
        // A parameter without a name is recorded under its code.
        queue(AlarmInsert, {s, Text(item.Name.isEmpty() ? item.ParamCode : item.Name),
                            item.AlertLevel == 1 ? alert : normal, time});
    }
}

int THistoryRecorder::Waiting() const
{
    int n = 0;
    for (const QList<TWaiting>& l : m_waiting) n += int(l.size());
    return n;
}

void THistoryRecorder::queue(int statement, std::vector<QVariant> values)
{
    if (!IsOpen()) return;
    // The values must match the statement's placeholders in number and order, since Flush binds
    // them by position.
    m_queue.push_back({statement, std::move(values)});
    scheduleFlush();
}

void THistoryRecorder::scheduleFlush()
{
    // However many writes one handler queues, a single Flush is posted for them.
    if (m_flushScheduled) return;
    m_flushScheduled = true;
    // Queued: after the handler that is showing the reply has returned.
    QMetaObject::invokeMethod(this, &THistoryRecorder::Flush, Qt::QueuedConnection);
}

void THistoryRecorder::Flush()
{
    // Cleared before anything can return early; otherwise later writes would never schedule
    // another Flush.
    m_flushScheduled = false;
    if (m_queue.empty()) return;
    std::vector<TWrite> writes;
    // The batch leaves the queue before it is tried, so a failing batch is dropped and not
    // repeated.
    writes.swap(m_queue);
    if (!IsOpen()) return;
    if (!m_db.transaction()) {
        reportError(m_db.lastError().text());
        return;
    }
    for (const TWrite& w : writes) {
        QSqlQuery& q = *m_queries[size_t(w.Statement)];
        for (size_t i = 0; i < w.Values.size(); ++i) q.bindValue(int(i), w.Values[i]);
        if (!q.exec()) {
            // The text is copied before the rollback, which could replace the error.
            const QString e = q.lastError().text();
            m_db.rollback();
            reportError(e);
            return;
        }
    }
    if (!m_db.commit()) {
        const QString e = m_db.lastError().text();
        m_db.rollback();
        reportError(e);
        return;
    }
    // Reached only after a commit, so an empty Flush does not re-enable the error message.
    m_errorSaid = false;
}

void THistoryRecorder::reportError(const QString& message)
{
    if (m_errorSaid) return;
    m_errorSaid = true;
    if (OnWriteError) OnWriteError(QStringLiteral("History not recorded: ") + m_db.databaseName() + QStringLiteral(": ") + message);
}

} // namespace History
