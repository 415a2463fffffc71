#include "history/HistoryRecorder.h"
#include "history/HistorySchema.h"

#include "protocol/FrameCodec.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <iterator>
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

// The parameter codes of resolved items, as a reply's items name them.
QStringList CodesOf(const TCommPackList& lst)
{
    QStringList codes;
    codes.reserve(lst.size());
    for (const TCommPackInfo& item : lst) codes << item.ParamCode;
    return codes;
}

// A reply answers a request that asked for every code it carries; one that
// carries none can only be taken for the oldest.
bool Answers(const QStringList& replyCodes, const QStringList& asked)
{
    for (const QString& c : replyCodes)
        if (!asked.contains(c)) return false;
    return true;
}

} // namespace

THistoryRecorder::THistoryRecorder(QObject* parent) : QObject(parent)
{
    const QStringList tables = GroupTables();
    for (const QString& t : tables)
        m_statements << QStringLiteral("INSERT INTO %1 (SiteName, ParamFlag, ParamName, QueryTime, ReturnTime,"
                                       " QueryValue, QueryMode, QueryResult) VALUES (?,?,?,?,?,?,?,?)")
                            .arg(t);
    m_statements << QStringLiteral("INSERT INTO TempHistory (SiteName, SerialNum, ParamCode, QueryTime, QueryMode)"
                                   " VALUES (?,?,?,?,?)")
                 << QStringLiteral("DELETE FROM TempHistory WHERE Id = ?")
                 << QStringLiteral("INSERT INTO AlarmReport (SiteName, AlarmType, AlarmValue, AlarmTime) VALUES (?,?,?,?)");
    m_retry.setSingleShot(true);
    m_retry.setInterval(DefaultRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &THistoryRecorder::RetryWrite);
}

THistoryRecorder::~THistoryRecorder() { Close(); }

QString THistoryRecorder::Open(const QString& path, int historyDays)
{
    Close();
    m_path = path;
    m_historyDays = historyDays;
    const QString e = openFile();
    if (!e.isEmpty()) failed(e);
    return e;
}

QString THistoryRecorder::openFile()
{
    closeFile();
    m_connection = QStringLiteral("History-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        // Another process holding the file gives up a write at once; the
        // rows stay queued for the retry.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    }
    QString e = History::Open(m_path, m_connection);
    if (e.isEmpty()) {
        m_db = QSqlDatabase::database(m_connection, false);
        for (const QString& text : std::as_const(m_statements)) {
            auto q = std::make_unique<QSqlQuery>(m_db);
            if (!q->prepare(text)) {
                e = QStringLiteral("%1: %2").arg(m_path, ErrorText(q->lastError()));
                break;
            }
            m_queries.push_back(std::move(q));
        }
    }
    if (e.isEmpty() && !m_leftoversKnown) {
        // Nothing of this run is in the file before its first open: every
        // waiting row there is an earlier run's.
        QSqlQuery q(m_db);
        if (q.exec(QStringLiteral("SELECT coalesce(max(Id), 0) FROM TempHistory")) && q.next()) {
            const qint64 last = q.value(0).toLongLong();
            m_leftoversBelow = last > 0 ? last + 1 : 0;
            m_leftoversKnown = true;
        } else {
            e = QStringLiteral("%1: %2").arg(m_path, ErrorText(q.lastError()));
        }
    }
    if (e.isEmpty() && !m_pruned) {
        e = prune(m_historyDays);
        m_pruned = e.isEmpty();
    }
    if (!e.isEmpty()) {
        closeFile();
        return e;
    }
    if (m_requestSeen) settleLeftovers();
    return {};
}

void THistoryRecorder::closeFile()
{
    if (m_connection.isEmpty()) return;
    m_queries.clear();  // before their connection
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
}

void THistoryRecorder::Close()
{
    if (m_path.isEmpty()) return;
    Flush();
    closeFile();
    m_retry.stop();
    m_path.clear();
    m_waiting.clear();
    m_queue.clear();
    m_unwritten.clear();
    m_tempRows.clear();
    m_replies = 0;
    m_dropped = 0;
    m_pruned = false;
    m_leftoversBelow = 0;
    m_leftoversKnown = false;
    m_requestSeen = false;
    m_errorSaid = false;
    m_reason.clear();
    showState();
}

QString THistoryRecorder::prune(int historyDays)
{
    // Nothing or less than a day is taken for a slip of the pen: keep everything.
    if (historyDays < 1) return {};
    const QString cutoff = Clock().addDays(-historyDays).toString(QString::fromLatin1(TimeFormat));
    QStringList statements;
    for (const QString& t : GroupTables()) statements << QStringLiteral("DELETE FROM %1 WHERE QueryTime < ?").arg(t);
    statements << QStringLiteral("DELETE FROM AlarmReport WHERE AlarmTime < ?")
               << QStringLiteral("DELETE FROM TempHistory WHERE QueryTime < ?");
    if (!m_db.transaction()) return QStringLiteral("%1: %2").arg(m_path, ErrorText(m_db.lastError()));
    QSqlQuery q(m_db);
    int removed = 0;
    for (const QString& s : statements) {
        q.prepare(s);
        q.addBindValue(cutoff);
        if (q.exec()) removed += qMax(0, q.numRowsAffected());
        else {
            const QString e = ErrorText(q.lastError());
            q.finish();
            m_db.rollback();
            return QStringLiteral("%1: %2").arg(m_path, e);
        }
    }
    q.finish();
    if (!m_db.commit()) {
        const QString e = ErrorText(m_db.lastError());
        m_db.rollback();
        return QStringLiteral("%1: %2").arg(m_path, e);
    }
    if (removed > 0) reclaim();
    return {};
}

void THistoryRecorder::reclaim()
{
    // Best effort: the rows are gone; a reader in the middle of a read or a
    // disk too full to copy the file leaves the space to the next prune.
    // The whole mode, not the incremental one: the SQL driver runs the
    // incremental pragma a single step, which frees a single page.
    QSqlQuery q(m_db);
    const bool full = q.exec(QStringLiteral("PRAGMA auto_vacuum")) && q.next() && q.value(0).toInt() == 1;
    q.finish();
    // A file made before the mode takes it up in one whole rewrite, once;
    // later deletes give their pages back as they commit.
    if (!full && q.exec(QStringLiteral("PRAGMA auto_vacuum=FULL"))) q.exec(QStringLiteral("VACUUM"));
    q.finish();
    // The deletes (and a rewrite) sit in the write-ahead log until it is
    // copied into the file and cut back to nothing.
    if (q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
        while (q.next()) {}
    q.finish();
}

void THistoryRecorder::RequestSent(const QString& key, const QString& site, const QString& equipmentType,
                                   const QString& dataUnit, const QString& frame, const QString& serial,
                                   const QString& mode, bool sent)
{
    if (m_path.isEmpty()) return;
    m_requestSeen = true;
    settleLeftovers();
    TWaiting w;
    w.Site = site;
    w.EquipmentType = equipmentType;
    w.DataUnit = dataUnit;
    w.Mode = mode;
    w.QueryTime = Now(Clock);
    w.Serial = serial;
    w.Remote = Public().Login.RemoteMode;
    if (!sent) {
        endUnanswered(w, SendFail);
        return;
    }
    w.Codes = CodesOf(ResolveCommPack(Public().Dict, dataUnit, equipmentType));
    w.Local = m_nextLocal++;
    TRecord r;
    r.InsertOf = w.Local;
    r.Writes.push_back({TempInsert, {Text(site), Text(serial), Text(frame), w.QueryTime, Text(mode)}, w.Local});
    queue(std::move(r));
    m_waiting[key].append(w);
    const qint64 local = w.Local;
    QTimer::singleShot(m_noReplyMs, this, [this, key, local] { noReplyDue(key, local); });
}

void THistoryRecorder::ReplyReceived(const QString& key, const TCommPackList& lst, int serial)
{
    const auto it = m_waiting.find(key);
    if (it == m_waiting.end()) return;
    QList<TWaiting>& waiting = *it;
    qsizetype pick = -1;
    if (serial >= 0) {
        const QString s = QString::number(serial);
        for (qsizetype i = 0; i < waiting.size() && pick < 0; ++i)
            if (waiting.at(i).Serial == s) pick = i;
    } else {
        const QStringList codes = CodesOf(lst);
        for (qsizetype i = 0; i < waiting.size() && pick < 0; ++i)
            if (Answers(codes, waiting.at(i).Codes)) pick = i;
    }
    if (pick < 0) return;
    const TWaiting w = waiting.takeAt(pick);
    if (waiting.isEmpty()) m_waiting.erase(it);
    const QVariant site = Text(w.Site), queryTime = w.QueryTime, mode = Text(w.Mode);
    const QVariant returnTime = Now(Clock);
    TRecord r;
    r.Reply = true;
    for (const TCommPackInfo& item : lst) {
        const int g = GroupOf(item.ParamCode);
        if (g < 0) continue;
        r.Writes.push_back({g,
                            {site, Text(item.ParamCode), Text(item.Name), queryTime, returnTime,
                             Text(item.DestContent.trimmed()), mode, int(ReturnSuccess)},
                            0});
    }
    endTemp(w, r);
    queue(std::move(r));
    emit ReplyRecorded(w.Site, QDateTime::fromString(w.QueryTime, QString::fromLatin1(TimeFormat)), lst);
}

void THistoryRecorder::LinkEnded() { endLink(true); }

void THistoryRecorder::LocalLinkEnded() { endLink(false); }

void THistoryRecorder::endLink(bool remote)
{
    QList<TWaiting> ended;
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        QList<TWaiting>& l = *it;
        for (qsizetype i = 0; i < l.size();) {
            if (l.at(i).Remote == remote)
                ended << l.takeAt(i);
            else
                ++i;
        }
        it = l.isEmpty() ? m_waiting.erase(it) : std::next(it);
    }
    // In the order they were sent.
    std::sort(ended.begin(), ended.end(), [](const TWaiting& a, const TWaiting& b) { return a.Local < b.Local; });
    for (const TWaiting& w : std::as_const(ended)) endUnanswered(w, NoReturn);
}

void THistoryRecorder::settleLeftovers()
{
    if (m_leftoversBelow == 0 || !IsOpen()) return;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT Id, SiteName, ParamCode, QueryTime, QueryMode FROM TempHistory WHERE Id < ?"));
    q.addBindValue(m_leftoversBelow);
    if (!q.exec()) return;  // tried again at the next request
    m_leftoversBelow = 0;
    while (q.next()) {
        TWaiting w;
        w.Site = q.value(1).toString();
        w.DataUnit = ResolveOnePackRecord(q.value(2).toString()).ObjStr;
        w.QueryTime = q.value(3).toString();
        w.Mode = q.value(4).toString();
        // Their booster's type is not kept: the names are those of the one in use.
        w.EquipmentType = Public().Booster.OperateEquipmentType;
        TRecord r;
        r.Reply = true;
        writeUnanswered(w, NoReturn, r);
        r.Writes.push_back({TempDelete, {q.value(0).toLongLong()}, 0});
        queue(std::move(r));
    }
}

void THistoryRecorder::noReplyDue(const QString& key, qint64 local)
{
    const auto it = m_waiting.find(key);
    if (it == m_waiting.end()) return;
    for (qsizetype i = 0; i < it->size(); ++i) {
        if (it->at(i).Local != local) continue;
        const TWaiting w = it->takeAt(i);
        if (it->isEmpty()) m_waiting.erase(it);
        endUnanswered(w, NoReturn);
        return;
    }
}

void THistoryRecorder::endTemp(const TWaiting& w, TRecord& record)
{
    if (w.Local == 0) return;
    // Its row not written yet: it never needs to be.
    if (const auto it = m_unwritten.find(w.Local); it != m_unwritten.end()) {
        m_queue.erase(*it);
        m_unwritten.erase(it);
        return;
    }
    record.Writes.push_back({TempDelete, {}, w.Local});
}

void THistoryRecorder::endUnanswered(const TWaiting& w, int result)
{
    TRecord r;
    r.Reply = true;
    writeUnanswered(w, result, r);
    endTemp(w, r);
    queue(std::move(r));
}

void THistoryRecorder::writeUnanswered(const TWaiting& w, int result, TRecord& record)
{
    const QVariant site = Text(w.Site), queryTime = w.QueryTime, mode = Text(w.Mode), empty = QStringLiteral("");
    for (const TCommPackInfo& item : ResolveCommPack(Public().Dict, w.DataUnit, w.EquipmentType)) {
        const int g = GroupOf(item.ParamCode);
        if (g < 0) continue;
        record.Writes.push_back({g, {site, Text(item.ParamCode), Text(item.Name), queryTime, empty, empty, mode, result}, 0});
    }
}

void THistoryRecorder::AlarmReported(const QString& site, const TCommPackList& lst)
{
    if (m_path.isEmpty()) return;
    const QVariant s = Text(site), time = Now(Clock);
    const QVariant alert = QString::fromLatin1(AlarmAlert), normal = QString::fromLatin1(AlarmNormal);
    TRecord r;
    r.Reply = true;
    for (const TCommPackInfo& item : lst) {
        if (!item.ErrorHint.isEmpty()) continue;
        r.Writes.push_back({AlarmInsert,
                            {s, Text(item.Name.isEmpty() ? item.ParamCode : item.Name),
                             item.AlertLevel == 1 ? alert : normal, time},
                            0});
    }
    queue(std::move(r));
}

int THistoryRecorder::Waiting() const
{
    int n = 0;
    for (const QList<TWaiting>& l : m_waiting) n += int(l.size());
    return n;
}

void THistoryRecorder::queue(TRecord record)
{
    if (m_path.isEmpty() || record.Writes.empty()) return;
    m_queue.push_back(std::move(record));
    const TRecord& added = m_queue.back();
    if (added.InsertOf) m_unwritten.insert(added.InsertOf, std::prev(m_queue.end()));
    if (added.Reply && ++m_replies > QueueLimit) dropOldestReply();
    scheduleFlush();
}

void THistoryRecorder::dropOldestReply()
{
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (!it->Reply) continue;
        // Its request's TempHistory row still goes: the request did end.
        std::vector<TWrite> kept;
        for (TWrite& w : it->Writes)
            if (w.Statement == TempDelete) kept.push_back(std::move(w));
        if (kept.empty()) {
            m_queue.erase(it);
        } else {
            it->Writes = std::move(kept);
            it->Reply = false;
        }
        --m_replies;
        ++m_dropped;
        showState();
        return;
    }
}

void THistoryRecorder::scheduleFlush()
{
    if (m_flushScheduled) return;
    m_flushScheduled = true;
    // Queued: after the handler that is showing the reply has returned.
    QMetaObject::invokeMethod(this, [this] { writeSlice(); }, Qt::QueuedConnection);
}

void THistoryRecorder::writeSlice()
{
    m_flushScheduled = false;
    // While writing fails only the retry timer tries the file.
    if (!m_reason.isEmpty() || !IsOpen()) return;
    if (writeRecords(SliceRecords) && !m_queue.empty()) scheduleFlush();
}

void THistoryRecorder::Flush()
{
    m_flushScheduled = false;
    if (IsOpen()) writeRecords(qsizetype(m_queue.size()));
}

void THistoryRecorder::RetryWrite()
{
    if (m_path.isEmpty()) return;
    m_retry.stop();
    // Opened anew: a table dropped or a file replaced meanwhile is made whole.
    if (const QString e = openFile(); !e.isEmpty()) {
        failed(e);
        return;
    }
    if (writeRecords(SliceRecords) && !m_queue.empty()) scheduleFlush();
}

bool THistoryRecorder::writeRecords(qsizetype records)
{
    if (!IsOpen()) return false;
    if (m_queue.empty()) {
        succeeded();
        return true;
    }
    if (!m_db.transaction()) {
        failed(QStringLiteral("%1: %2").arg(m_path, ErrorText(m_db.lastError())));
        return false;
    }
    // Applied only once the transaction is committed.
    QHash<qint64, qint64> inserted;
    QList<qint64> deleted;
    auto end = m_queue.begin();
    for (qsizetype n = 0; end != m_queue.end() && n < records; ++end, ++n) {
        for (const TWrite& w : end->Writes) {
            QSqlQuery& q = *m_queries[size_t(w.Statement)];
            if (w.Statement == TempDelete && w.Local) {
                qint64 row = inserted.value(w.Local, 0);
                if (!row) row = m_tempRows.value(w.Local, 0);
                if (!row) continue;  // its row was never written
                deleted << w.Local;
                q.bindValue(0, row);
            } else {
                for (size_t i = 0; i < w.Values.size(); ++i) q.bindValue(int(i), w.Values[i]);
            }
            if (!q.exec()) {
                const QString e = ErrorText(q.lastError());
                q.finish();
                m_db.rollback();
                failed(QStringLiteral("%1: %2").arg(m_path, e));
                return false;
            }
            if (w.Statement == TempInsert) inserted.insert(w.Local, q.lastInsertId().toLongLong());
        }
    }
    if (!m_db.commit()) {
        const QString e = ErrorText(m_db.lastError());
        m_db.rollback();
        failed(QStringLiteral("%1: %2").arg(m_path, e));
        return false;
    }
    for (auto i = inserted.cbegin(); i != inserted.cend(); ++i) m_tempRows.insert(i.key(), i.value());
    for (qint64 local : std::as_const(deleted)) m_tempRows.remove(local);
    for (auto it = m_queue.begin(); it != end;) {
        if (it->InsertOf) m_unwritten.remove(it->InsertOf);
        if (it->Reply) --m_replies;
        it = m_queue.erase(it);
    }
    succeeded();
    return true;
}

void THistoryRecorder::failed(const QString& error)
{
    // The status line names the file, not its folder.
    QString reason = error;
    if (reason.startsWith(m_path + QStringLiteral(": ")))
        reason = QFileInfo(m_path).fileName() + reason.mid(m_path.size());
    m_reason = reason;
    showState();
    if (!m_errorSaid) {
        m_errorSaid = true;
        if (OnWriteError) OnWriteError(QStringLiteral("History not recorded: ") + error);
    }
    // A lock or a full disk passes: the queue waits for the next try.
    if (!m_retry.isActive()) m_retry.start();
}

void THistoryRecorder::succeeded()
{
    m_errorSaid = false;
    m_retry.stop();
    if (m_reason.isEmpty() && m_dropped == 0) return;
    m_reason.clear();
    m_dropped = 0;
    showState();
}

void THistoryRecorder::showState()
{
    QString text;
    if (!m_reason.isEmpty() || m_dropped > 0) {
        text = tr("History is not being recorded: %1").arg(m_reason.isEmpty() ? tr("too many replies waiting") : m_reason);
        if (m_dropped == 1)
            text += tr(" (1 reply dropped)");
        else if (m_dropped > 1)
            text += tr(" (%1 replies dropped)").arg(m_dropped);
    }
    if (text == m_state) return;
    m_state = text;
    emit StateChanged(m_state);
}

} // namespace History
