#pragma once
// The outgoing side of one connection: messages go out in order, and the
// fault switches shape how (late, in pieces, with junk between them).
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>
#include <deque>
#include <functional>
#include "peers/server/ServerOptions.h"

class TMessageWriter : public QObject {
    Q_OBJECT
public:
    using TSink = std::function<void(const QByteArray&)>;
    using TCloser = std::function<void()>;

    TMessageWriter(TServerFaults faults, TSink sink, TCloser closer, quint32 seed, QObject* parent = nullptr);

    // A complete message, asterisks included.
    void Send(const QString& message);
    // Closes the connection once everything queued has gone out.
    void CloseWhenDrained();
    bool IsIdle() const { return m_queue.empty(); }

private:
    struct TPiece {
        QByteArray Bytes;
        qint64 DueMs = 0;
    };
    void Pump();
    void Queue(const QByteArray& bytes, qint64 due);
    QByteArray Junk();

    TServerFaults m_faults;
    TSink m_sink;
    TCloser m_closer;
    QRandomGenerator m_random;
    std::deque<TPiece> m_queue;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_closeWhenDrained = false;
    bool m_closed = false;
};
