// The writer of History.db: every request the relay sends waits in
// TempHistory until its reply moves it, one row per parameter, into the group
// tables; a request that could not go out, or got no reply in time, is
// written there with its outcome; alarm reports become AlarmReport rows.
//
// Writes are queued and go to the file in one transaction once control is
// back in the event loop, so a reply is shown before it is recorded. A write
// that fails is said once through OnWriteError and never reaches the caller.
#pragma once

#include "ValueFormat.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QSqlQuery;

namespace History {

class THistoryRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultNoReplyMs = 30000;
    static constexpr int DefaultHistoryDays = 400;

    explicit THistoryRecorder(QObject* parent = nullptr);
    ~THistoryRecorder() override;

    // Opens (creating when missing) the file at `path` and removes the rows
    // older than `historyDays` days. Returns an empty text on success. Until
    // it succeeds nothing is recorded.
    QString Open(const QString& path, int historyDays = DefaultHistoryDays);
    // Writes what is queued and closes the file.
    void Close();
    bool IsOpen() const { return m_db.isValid() && m_db.isOpen(); }

    // One request chunk handed to a channel (`sent`) or refused by it.
    // `key` pairs it with its reply (the booster's Orbel ID code); `site` is
    // the SiteName written; `equipmentType` resolves the data unit's names
    // should the request fail.
    void RequestSent(const QString& key, const QString& site, const QString& equipmentType,
                     const QString& dataUnit, const QString& frame,
                     const QString& serial, const QString& mode, bool sent);
    // The reply to the oldest request still waiting for `key`; a reply that
    // no request waits for is not recorded.
    void ReplyReceived(const QString& key, const TCommPackList& lst);
    // An alarm report: one AlarmReport row per parameter without an error,
    // "      Alert" for alert level 1, "      Normal" otherwise.
    void AlarmReported(const QString& site, const TCommPackList& lst);

    // Writes everything queued, in one transaction. Runs by itself from the
    // event loop; callers need it only before reading the file at once.
    void Flush();
    // Requests still waiting for a reply, all boosters.
    int Waiting() const;

    // The time rows are stamped with; tests replace it.
    std::function<QDateTime()> Clock = &QDateTime::currentDateTime;
    // How long a request waits for its reply; tests shorten it.
    void SetNoReplyMs(int ms) { m_noReplyMs = ms; }
    // Said once when a write fails, again only after a write has succeeded.
    std::function<void(const QString& message)> OnWriteError;

private:
    struct TWaiting {
        qint64 Id = 0;  // its TempHistory row
        QString Site;
        QString EquipmentType;
        QString DataUnit;
        QString Mode;
        QString QueryTime;
    };
    // One statement of the next transaction.
    struct TWrite {
        int Statement = 0;  // index into m_statements
        std::vector<QVariant> Values;
    };

    void queue(int statement, std::vector<QVariant> values);
    void scheduleFlush();
    // The group-table rows of a request that ended without a reply.
    void writeUnanswered(const TWaiting& w, int result);
    void noReplyDue(const QString& key, qint64 id);
    void prune(int historyDays);
    // Requests a previous run left waiting can get no reply any more: at the
    // first request of this run (the dictionary is loaded by then) they are
    // written as not returned.
    void settleLeftovers();
    void reportError(const QString& message);

    QString m_connection;
    QSqlDatabase m_db;
    QStringList m_statements;  // texts; group table g at g, then the others
    std::vector<std::unique_ptr<QSqlQuery>> m_queries;  // prepared, in the same order
    QHash<QString, QList<TWaiting>> m_waiting;  // per key, oldest first
    std::vector<TWrite> m_queue;
    qint64 m_nextTempId = 1;
    qint64 m_leftoversBelow = 0;  // TempHistory ids of the previous run, 0 when settled
    int m_noReplyMs = DefaultNoReplyMs;
    bool m_flushScheduled = false;
    bool m_errorSaid = false;
};

} // namespace History
