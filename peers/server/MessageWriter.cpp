#include "peers/server/MessageWriter.h"
#include "peers/server/WireText.h"

namespace {

// Pieces of a fragmented message leave this far apart, so that they reach
// the client in separate reads.
constexpr int FragmentGapMs = 3;

}  // namespace

TMessageWriter::TMessageWriter(TServerFaults faults, TSink sink, TCloser closer, quint32 seed, QObject* parent)
    : QObject(parent), m_faults(faults), m_sink(std::move(sink)), m_closer(std::move(closer)), m_random(seed)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TMessageWriter::Pump);
    m_clock.start();
}

QByteArray TMessageWriter::Junk()
{
    // One piece per gap: an empty message, or text without an asterisk. Both
    // are dropped by the client's framing without losing a message; an
    // empty message followed by text would make it lose the next one.
    switch (m_random.bounded(4)) {
        case 0:
            return QByteArrayLiteral("**");
        case 1:
            return QByteArrayLiteral("garbage \r\n");
        case 2:
            return QByteArrayLiteral("\x01\x07noise\t");
        default:
            return QByteArrayLiteral("  ");
    }
}

void TMessageWriter::Queue(const QByteArray& bytes, qint64 due)
{
    if (!m_faults.Fragment) {
        m_queue.push_back({bytes, due});
        return;
    }
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype n = 1 + m_random.bounded(7);
        m_queue.push_back({bytes.mid(at, n), due});
        at += n;
    }
}

void TMessageWriter::Send(const QString& message)
{
    if (m_closed || m_closeWhenDrained) return;
    const qint64 due = m_clock.elapsed() + m_faults.DelayMs;
    if (m_faults.Garbage) Queue(Junk(), due);
    Queue(WireEncode(message), due);
    if (!m_timer.isActive()) Pump();
}

void TMessageWriter::CloseWhenDrained()
{
    m_closeWhenDrained = true;
    if (!m_timer.isActive()) Pump();
}

void TMessageWriter::Pump()
{
    if (m_closed) return;
    while (!m_queue.empty()) {
        const qint64 now = m_clock.elapsed();
        const TPiece& front = m_queue.front();
        if (front.DueMs > now) {
            m_timer.start(int(front.DueMs - now));
            return;
        }
        m_sink(front.Bytes);
        m_queue.pop_front();
        if (m_faults.Fragment && !m_queue.empty()) {
            m_timer.start(FragmentGapMs);
            return;
        }
    }
    if (m_closeWhenDrained) {
        m_closed = true;
        m_closer();
    }
}
