// The writer of History.db: every request the relay sends waits in
// TempHistory until its reply moves it, one row per parameter, into the group
// tables; a request that could not go out, got no reply in time, or was
// pending on a link that ended, is written there with its outcome; alarm
// reports become AlarmReport rows.
//
// Writes are queued and go to the file from the event loop, a slice at a
// time, so a reply is shown before it is recorded and no write holds the
// window up. The file is opened with a short busy timeout: a locked, full or
// missing file leaves the queue as it is, says so through StateChanged, and
// is tried again on a timer until the queue is written. The queue keeps at
// most QueueLimit replies; past that the oldest are dropped and counted.
#pragma once

#include "protocol/ValueFormat.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <list>
#include <memory>
#include <vector>

class QSqlQuery;

namespace History {

class THistoryRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultNoReplyMs = 30000;
    static constexpr int DefaultHistoryDays = 400;
    // Replies (answers, outcomes, alarm reports) kept while the file cannot be written.
    static constexpr int QueueLimit = 10000;
    static constexpr int DefaultRetryMs = 2000;
    // How long one write waits for another process's lock before it gives up
    // and leaves its rows queued.
    static constexpr int BusyTimeoutMs = 20;
    // Records written in one transaction from the event loop.
    static constexpr int SliceRecords = 50;

    explicit THistoryRecorder(QObject* parent = nullptr);
    ~THistoryRecorder() override;

    // Starts recording into the file at `path` (created 0600 when missing,
    // its missing tables made) and removes the rows older than `historyDays`
    // days, giving their space back to the disk. Returns an empty text when the file opened; otherwise the error,
    // and recording goes on into the queue until the file opens.
    QString Open(const QString& path, int historyDays = DefaultHistoryDays);
    // Writes what it can of the queue and stops recording.
    void Close();
    // The file is open (recording may still be under way without it).
    bool IsOpen() const { return m_db.isValid() && m_db.isOpen(); }

    // One request chunk handed to a channel (`sent`) or refused by it.
    // `key` pairs it with its reply (the booster's Orbel ID code); `site` is
    // the SiteName written; `equipmentType` resolves the data unit's names
    // and codes; `serial` is the frame's serial number where the channel
    // numbers it (local mode).
    void RequestSent(const QString& key, const QString& site, const QString& equipmentType,
                     const QString& dataUnit, const QString& frame,
                     const QString& serial, const QString& mode, bool sent);
    // A reply of booster `key`: it closes the oldest request still waiting
    // for that booster that asked for every code the reply carries; with a
    // `serial` (0 and up) the waiting request sent with that serial number.
    // A reply that no request waits for is not recorded.
    void ReplyReceived(const QString& key, const TCommPackList& lst, int serial = -1);
    // An alarm report: one AlarmReport row per parameter without an error,
    // "      Alert" for alert level 1, "      Normal" otherwise.
    void AlarmReported(const QString& site, const TCommPackList& lst);

    // Writes everything queued now. Runs by itself from the event loop;
    // callers need it only before reading the file at once.
    void Flush();
    // Requests still waiting for a reply, all boosters.
    int Waiting() const;
    // Records queued and not yet written.
    int Queued() const { return int(m_queue.size()); }
    // Replies dropped from the full queue since writing last worked.
    int Dropped() const { return m_dropped; }
    // "History is not being recorded: <reason>" while writing fails, else empty.
    QString StateText() const { return m_state; }

    // The time rows are stamped with; tests replace it.
    std::function<QDateTime()> Clock = &QDateTime::currentDateTime;
    // How long a request waits for its reply; tests shorten it.
    void SetNoReplyMs(int ms) { m_noReplyMs = ms; }
    // How long after a failed write the next try comes.
    void SetRetryMs(int ms) { m_retry.setInterval(ms); }
    bool RetryPending() const { return m_retry.isActive(); }
    // Said once when a write fails, again only after a write has succeeded
    // (the communication log).
    std::function<void(const QString& message)> OnWriteError;

public slots:
    // The server link ended (dropped, or replaced by a fresh connection):
    // the requests sent through it get no reply any more.
    void LinkEnded();
    // The serial unit hung up or was discovered anew: the same for the
    // requests sent to it.
    void LocalLinkEnded();
    // The retry timer's slot: opens the file again, completes its schema and
    // writes the queue.
    void RetryWrite();

signals:
    // A reply was taken for recording (the trend window's "Live" follows it):
    // the site it is written under, its request's time, its values.
    void ReplyRecorded(const QString& site, const QDateTime& queryTime, const TCommPackList& lst);
    // The status text changed: StateText().
    void StateChanged(const QString& text);

private:
    struct TWaiting {
        qint64 Local = 0;  // this run's number of the request (its TempHistory row once written)
        QString Site;
        QString EquipmentType;
        QString DataUnit;
        QString Mode;
        QString QueryTime;
        QString Serial;
        QStringList Codes;  // the parameter codes it asked for
        bool Remote = false;  // sent through the server link
    };
    // One statement of a record.
    struct TWrite {
        int Statement = 0;  // index into m_statements
        std::vector<QVariant> Values;
        qint64 Local = 0;  // the TempHistory row it inserts or deletes, by this run's number
    };
    // What one event gives the file: a request's TempHistory row, or a
    // reply's (or outcome's, or report's) rows, written together.
    struct TRecord {
        std::vector<TWrite> Writes;
        qint64 InsertOf = 0;  // a request's TempHistory row: its number
        bool Reply = false;   // counts against QueueLimit
    };
    using TQueue = std::list<TRecord>;

    QString openFile();
    void closeFile();
    void queue(TRecord record);
    void scheduleFlush();
    void writeSlice();
    // Writes up to `records` records in one transaction; false when it failed.
    bool writeRecords(qsizetype records);
    // Ends a waiting request: its TempHistory row goes (or is never written).
    void endTemp(const TWaiting& w, TRecord& record);
    // The group-table rows of a request that ended without a reply.
    void writeUnanswered(const TWaiting& w, int result, TRecord& record);
    void endUnanswered(const TWaiting& w, int result);
    void endLink(bool remote);
    void noReplyDue(const QString& key, qint64 local);
    void dropOldestReply();
    // Returns "path: error" when it failed.
    QString prune(int historyDays);
    // After a prune that removed rows: the freed pages and the log's length
    // go back to the disk.
    void reclaim();
    // Requests a previous run left waiting can get no reply any more: at the
    // first request of this run (the dictionary is loaded by then) they are
    // written as not returned.
    void settleLeftovers();
    // `error`: "path: what went wrong".
    void failed(const QString& error);
    void succeeded();
    void showState();

    QString m_path;  // recording while not empty
    int m_historyDays = DefaultHistoryDays;
    bool m_pruned = false;
    QString m_connection;
    QSqlDatabase m_db;
    QStringList m_statements;  // texts; group table g at g, then the others
    std::vector<std::unique_ptr<QSqlQuery>> m_queries;  // prepared, in the same order
    QHash<QString, QList<TWaiting>> m_waiting;  // per key, oldest first
    TQueue m_queue;
    QHash<qint64, TQueue::iterator> m_unwritten;  // queued TempHistory inserts by request number
    QHash<qint64, qint64> m_tempRows;  // written TempHistory rows: request number to row id
    int m_replies = 0;  // queued records that count against QueueLimit
    int m_dropped = 0;
    qint64 m_nextLocal = 1;  // never reset: a stale no-reply timer finds nothing
    qint64 m_leftoversBelow = 0;  // TempHistory ids of earlier runs, 0 when settled
    bool m_leftoversKnown = false;  // the file has been open once since Open
    bool m_requestSeen = false;
    int m_noReplyMs = DefaultNoReplyMs;
    bool m_flushScheduled = false;
    bool m_errorSaid = false;
    QString m_reason;  // why writing fails, empty while it works
    QString m_state;
    QTimer m_retry;
};

} // namespace History
