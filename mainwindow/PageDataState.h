#pragma once
// What the header line says about the values on the page: that a query is
// out, how old the values shown are, or why there are none. The page engine
// and the relay keep no such state; the main window tells this object what
// went out and what came back, and shows its text at the end of the header.
#include <QObject>
#include <QString>
#include <QTime>
#include <QTimer>

class TPageDataState : public QObject {
    Q_OBJECT
public:
    // How long a request may go without its last reply.
    static constexpr int DeadlineMs = 15000;

    explicit TPageDataState(QObject* parent = nullptr);

    QString Text() const;
    // A request is out and its last reply has not come (nor its deadline).
    bool Waiting() const { return m_deadline.isActive(); }
    // The page shows the booster's answer to the last request: its values
    // are not older than that request.
    bool Current() const { return m_current && !m_deadline.isActive(); }

    // No values to speak of (another booster, no booster, the page cleared).
    void Clear();
    // A page request went out in `chunks` chunks ("02" query, "03" set).
    // After a set, the query that reads it back keeps the set's text.
    void Sent(const QString& flag, int chunks);
    // A reply reached the page at `at`. `flag`: the reply's operate flag, or
    // empty when the channel does not tell (local mode), which counts for
    // whatever request is out.
    void Reply(const QString& flag, const QTime& at);
    // The cache put values on the page that arrived at `at`.
    void Replayed(const QTime& at);
    // The booster went offline; said with the time it went, which a later
    // message saying it again does not move, or without one when that time
    // is not known (`since` invalid). Clear or a request ends it.
    void Offline(const QTime& since);
    bool IsOffline() const { return m_offline; }
    // A request was refused because the request spacing runs; said until
    // the spacing ends or the state moves on.
    void Busy();
    void SpacingEnded();

    // The deadline's timer and its handler (tests shorten or call it).
    QTimer& Deadline() { return m_deadline; }
    void DeadlinePassed();

    static QString ValuesOf(const QTime& at);

signals:
    void Changed(const QString& text);
    // The last request was answered in full: the page's values are current.
    void valuesCurrent();
    // The request out ends without its answer: its deadline passed, or the
    // state was cleared or went offline while it was out.
    void noReply();

private:
    void reset();
    void setText(const QString& text);

    QTimer m_deadline;
    QString m_text;
    bool m_busy = false;
    bool m_readingBack = false;  // a set went out; its read-back query has not answered yet
    QString m_flag;              // the request out
    int m_expected = 0;
    int m_got = 0;
    QTime m_last;                // the last reply shown
    bool m_current = false;      // the last request was answered in full (or the cache shown)
    bool m_offline = false;
};
