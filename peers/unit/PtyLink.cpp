/*
 * Runs a serial line over a pseudo-terminal and injects faults into it on request. Incoming bytes
 * go from onReadable through handleBytes into the splitter, and each intact frame leaves as a
 * signal unless a fault holds it back. Outgoing frames are escaped, cut into pieces and queued by
 * SendFrame; pump alone writes the queue, resumed by a timer after a pause or by the write
 * notifier when the terminal was full. A due hang-up waits until that queue is empty, then closes
 * the line and may open a new one later. The frame count and the fault states outlive Close, so
 * they carry over to the reopened line.
 */
#include "peers/unit/PtyLink.h"
#include "protocol/FrameCodec.h"
#include "protocol/HexText.h"
#include "protocol/OrbelError.h"
#include <QFile>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char FrameFlag = 0x7E;  // the byte that opens and closes a frame

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

// ---------------------------------------------------------------------------

QStringList TFrameSplitter::Feed(const QByteArray& bytes)
{
    // The state between calls lies in m_frame: empty means outside a frame, otherwise it starts
    // with the opening flag. A frame may thus arrive over several calls, and one call may return
    // several frames.
    QStringList frames;
    qsizetype pos = 0;
    const qsizetype n = bytes.size();
    while (pos < n) {
        const qsizetype flag = bytes.indexOf(FrameFlag, pos);
        if (m_frame.isEmpty()) {
            // Outside a frame everything up to the next flag is garbage.
            const qsizetype end = flag < 0 ? n : flag;
            if (!m_skipping) m_garbage += end - pos;
            // Long garbage is reported in portions, so a stream without any flag still shows up in
            // the log.
            if (m_garbage >= MaxFrameBytes) flushGarbage();
            pos = end;
            if (flag < 0) break;
            m_skipping = false;
            flushGarbage();
            m_frame.append(FrameFlag);
            ++pos;
            continue;
        }
        // The closing flag is taken into the frame; without one, the rest of the input is kept for
        // the next call.
        const qsizetype end = flag < 0 ? n : flag + 1;
        m_frame.append(bytes.constData() + pos, end - pos);
        pos = end;
        if (m_frame.size() > MaxFrameBytes) {
            m_log.append(QStringLiteral("frame rejected: more than %1 bytes before its end flag").arg(MaxFrameBytes));
            m_frame.clear();
            // The rest of it, up to the next flag, goes unreported with it;
            // a flag that ended it right here opens the next frame.
            m_skipping = flag < 0;
            if (flag >= 0) m_frame.append(FrameFlag);
            continue;
        }
        if (flag < 0) break;
        if (m_frame.size() == 2) {
            // Two adjacent flags: the end of one frame and the start of the next.
            m_frame.truncate(1);
            continue;
        }
        // Length and CRC are judged on the unescaped frame, since escaping changes the number of
        // bytes.
        const QString hex = HexText::FromBytes(m_frame);
        const QString frame = ReceiveTransFormat(hex);
        const qsizetype len = frame.size() / 2;
        if (len < FrameOverheadBytes) {
            m_log.append(QStringLiteral("frame rejected: %1 bytes, shorter than a frame").arg(len));
        } else {
            // The CRC covers everything but the start flag, the two CRC bytes and the end flag,
            // four bytes in all. With 20 bytes it runs over characters 2 to 33. The CRC itself
            // lies in characters 34 to 37, low byte first, so the two halves are swapped before
            // comparing.
            const QString computed = GetCRC16(frame.mid(2, 2 * (len - 4)));
            const QString received = frame.mid(2 * len - 4, 2) + frame.mid(2 * len - 6, 2);
            if (computed == received)
                frames.append(frame);
            else
                m_log.append(
                    QStringLiteral("frame rejected: bad CRC (received %1, computed %2)").arg(received, computed));
        }
        // The flag that closed it opens the next one.
        m_frame.truncate(1);
    }
    return frames;
}

void TFrameSplitter::flushGarbage()
{
    if (m_garbage > 0)
        m_log.append(QStringLiteral("garbage rejected: %1 bytes outside a frame").arg(m_garbage));
    m_garbage = 0;
}

QStringList TFrameSplitter::TakeLog()
{
    QStringList out;
    out.swap(m_log);
    return out;
}

// Log lines not yet taken are kept.
void TFrameSplitter::Reset()
{
    m_frame.clear();
    m_garbage = 0;
    m_skipping = false;
}

// ---------------------------------------------------------------------------

TPtyLink::TPtyLink(QString linkPath, const TLinkFaults& faults, quint32 seed, QObject* parent)
    : QObject(parent), m_link(std::move(linkPath)), m_faults(faults), m_random(seed ^ 0x5EED)
{
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &TPtyLink::pump);
    // Each flush restarts this timer, so LineOpened comes 50 ms after the last flush of a group.
    m_opened.setSingleShot(true);
    m_opened.setInterval(50);
    connect(&m_opened, &QTimer::timeout, this, &TPtyLink::LineOpened);
}

TPtyLink::~TPtyLink() { Close(); }

bool TPtyLink::Open(QString* error)
{
    // Puts the members back to the closed state, so Open can be tried again. The error text is
    // built before the descriptors are closed, so closing cannot change errno first.
    auto fail = [&](const QString& text) {
        if (error) *error = text;
        if (m_master >= 0) ::close(m_master);
        if (m_slave >= 0) ::close(m_slave);
        m_master = m_slave = -1;
        m_device.clear();
        return false;
    };
    if (IsOpen()) return true;
    if (m_link.isEmpty()) return fail(QStringLiteral("no link path given"));

    const QByteArray link = QFile::encodeName(m_link);
    struct stat st {};
    // lstat looks at the link itself, so a link whose device is gone still counts as a link and
    // can be replaced.
    if (::lstat(link.constData(), &st) == 0 && !S_ISLNK(st.st_mode))
        return fail(QStringLiteral("%1 exists and is not a symbolic link; not replaced").arg(m_link));

    if (::openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0)
        return fail(QStringLiteral("openpty failed: %1").arg(errnoText()));
    char name[256];
    if (::ttyname_r(m_slave, name, sizeof name) != 0)
        return fail(QStringLiteral("no name for the pseudo-terminal: %1").arg(errnoText()));
    m_device = QFile::decodeName(name);

    // Raw bytes at 9600 8N1, no echo: the line as a unit's serial port has it.
    termios t {};
    if (::tcgetattr(m_slave, &t) != 0) return fail(QStringLiteral("tcgetattr failed: %1").arg(errnoText()));
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    // With software flow control off, the bytes 11 and 13 pass as data instead of stopping the
    // line.
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (::tcsetattr(m_slave, TCSANOW, &t) != 0) return fail(QStringLiteral("tcsetattr failed: %1").arg(errnoText()));
    // Packet mode: the master also reads the flushes of the other end, which
    // is how the unit sees a client open its port while it holds the slave.
    int packet = 1;
    if (::ioctl(m_master, TIOCPKT, &packet) != 0)
        return fail(QStringLiteral("packet mode refused: %1").arg(errnoText()));
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);

    // symlink fails on an existing name, so the old link goes first. The new one is made only
    // after the terminal is configured, so a client that follows it finds raw mode in force.
    if (::lstat(link.constData(), &st) == 0 && ::unlink(link.constData()) != 0)
        return fail(QStringLiteral("cannot replace %1: %2").arg(m_link, errnoText()));
    if (::symlink(name, link.constData()) != 0)
        return fail(QStringLiteral("cannot create the link %1: %2").arg(m_link, errnoText()));

    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &TPtyLink::onReadable);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    // The terminal is writable nearly all the time, so this notifier would fire without end. It is
    // switched on only when a write finds the terminal full.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] {
        // Must come before pump, which returns at once while this notifier is enabled.
        m_writeNotifier->setEnabled(false);
        pump();
    });
    return true;
}

void TPtyLink::Close()
{
    // Close may run inside a notifier's own signal: they go when it returns.
    for (QSocketNotifier* n : {m_readNotifier, m_writeNotifier})
        if (n) {
            n->setEnabled(false);
            n->deleteLater();
        }
    m_readNotifier = m_writeNotifier = nullptr;
    m_pause.stop();
    m_opened.stop();
    m_ownFlush = false;
    m_sinceWrite.invalidate();
    // Output still waiting is lost, and so is a half-received frame.
    m_out.clear();
    m_queued = 0;
    m_splitter.Reset();
    // The link goes first, so whoever sees the line drop finds it gone. Only
    // the link we made goes; one that now points elsewhere stays.
    if (!m_device.isEmpty()) {
        const QByteArray link = QFile::encodeName(m_link);
        char target[256];
        // readlink writes no terminating zero, so the length is what bounds the target.
        const ssize_t len = ::readlink(link.constData(), target, sizeof target - 1);
        if (len > 0 && QFile::decodeName(QByteArray(target, int(len))) == m_device) ::unlink(link.constData());
    }
    m_device.clear();
    if (m_master >= 0) ::close(m_master);
    if (m_slave >= 0) ::close(m_slave);
    m_master = m_slave = -1;
}

void TPtyLink::onReadable()
{
    char buf[4096];
    // Reads until nothing is left. IsOpen is asked each time because handling a frame can hang up
    // and close the descriptor.
    while (IsOpen()) {
        const ssize_t r = ::read(m_master, buf, sizeof buf);
        if (r > 0) {
            // Each read is one packet: a status byte, then the data when it is 0.
            if (buf[0] != 0)
                onControl(static_cast<unsigned char>(buf[0]));
            else if (r > 1)
                handleBytes(QByteArray(buf + 1, int(r - 1)));
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // End of file or EIO: no slave side at the moment. Look again later
        // instead of spinning on a descriptor that stays readable.
        m_readNotifier->setEnabled(false);
        // Close may run within these 100 ms, so the notifier is checked again.
        QTimer::singleShot(100, this, [this] {
            if (m_readNotifier) m_readNotifier->setEnabled(true);
        });
        return;
    }
}

void TPtyLink::onControl(unsigned char status)
{
    // Other status bits, such as stop and start, are of no interest here.
    if (!(status & (TIOCPKT_FLUSHREAD | TIOCPKT_FLUSHWRITE))) return;
    // Our own discard flushes only what the client has not read; a client
    // opening the port flushes both ways.
    const bool own = m_ownFlush && !(status & TIOCPKT_FLUSHWRITE);
    m_ownFlush = false;
    if (!own) m_opened.start();
}

void TPtyLink::handleBytes(const QByteArray& bytes)
{
    const QStringList frames = m_splitter.Feed(bytes);
    for (const QString& line : m_splitter.TakeLog()) emit LogLine(line);
    for (const QString& frame : frames) {
        // A slot connected to FrameReceived can close the line between two frames of one chunk.
        if (m_hangupDue || !IsOpen()) return;  // the line is going or gone
        const int k = ++m_framesReceived;
        // Reached with HangupAfter 0, where the first frame already goes unanswered, or when
        // silence skipped the check below. With SilentAfter 3 and HangupAfter 5, frames 4 and 5
        // are swallowed and frame 6 triggers the hang-up.
        if (!m_hungUp && m_faults.HangupAfter >= 0 && k > m_faults.HangupAfter) {
            m_hangupDue = true;
            pump();
            return;
        }
        if (m_faults.SilentAfter >= 0 && k > m_faults.SilentAfter) {
            if (!m_silent) emit LogLine(QStringLiteral("silent from frame %1 on").arg(k));
            // Also makes SendFrame drop whatever is sent from now on. With SilentAfter 3, frame 4
            // is the first one swallowed.
            m_silent = true;
            continue;
        }
        emit FrameReceived(frame);
        if (!m_hungUp && k == m_faults.HangupAfter) {
            m_hangupDue = true;
            pump();  // the answers go out first
        }
    }
}

QByteArray TPtyLink::noise()
{
    QByteArray b;
    const int count = 1 + int(m_random.bounded(16));
    for (int i = 0; i < count; ++i) {
        char c = char(m_random.bounded(256));
        // A flag in the noise would open a frame, so it is replaced.
        if (c == FrameFlag) c = 0x7F;
        b.append(c);
    }
    return b;
}

void TPtyLink::SendFrame(const QString& frame)
{
    if (!IsOpen() || m_silent || m_hangupDue) return;
    QByteArray escaped;
    try {
        SendTransFormatBuf(frame, escaped);
    } catch (const TAppError& e) {
        emit LogLine(QStringLiteral("frame not sent: %1").arg(e.Message()));
        return;
    }
    // Must run before anything is queued, since it acts only on an empty queue.
    discardUnread();
    // The 16 leaves room for the longest noise. With 65000 bytes waiting, a frame of 521 is
    // refused: 65537 is over 65536.
    if (m_queued + escaped.size() + 16 > MaxQueuedBytes) {
        emit LogLine(QStringLiteral("frame not sent: %1 bytes already waiting to be read").arg(m_queued));
        return;
    }

    if (m_faults.Noise) {
        const QByteArray junk = noise();
        // No pause follows, so the noise runs straight into the frame.
        m_out.append({junk, 0});
        m_queued += junk.size();
    }
    // Three pieces need two different cuts inside the frame. Three bytes offer just the places 1
    // and 2; with fewer, the loop below could not end.
    if (m_faults.Split && escaped.size() >= 3) {
        // Two or three pieces, cut at places that differ from frame to frame.
        const int pieces = 2 + int(m_random.bounded(2));
        QList<qsizetype> cuts;
        while (cuts.size() < pieces - 1) {
            const qsizetype at = 1 + qsizetype(m_random.bounded(int(escaped.size() - 1)));
            if (!cuts.contains(at)) cuts.append(at);
        }
        std::sort(cuts.begin(), cuts.end());
        // The end of the frame serves as the last cut. Ten bytes cut at 7 and 3 give 3, 7, 10,
        // hence pieces of 3, 4 and 3 bytes.
        cuts.append(escaped.size());
        qsizetype from = 0;
        for (qsizetype i = 0; i < cuts.size(); ++i) {
            const bool last = i + 1 == cuts.size();
            m_out.append({escaped.mid(from, cuts[i] - from), last ? m_faults.FrameGapMs : m_faults.SplitPauseMs});
            from = cuts[i];
        }
    } else {
        m_out.append({escaped, m_faults.FrameGapMs});
    }
    m_queued += escaped.size();
    pump();
}

void TPtyLink::discardUnread()
{
    // Applies when nothing is queued and the last write is at least UnheardMs old. The clock is
    // invalid before the first write on a line.
    if (!m_out.isEmpty() || !m_sinceWrite.isValid() || m_sinceWrite.elapsed() < m_faults.UnheardMs) return;
    int unread = 0;
    if (::ioctl(m_slave, FIONREAD, &unread) != 0 || unread <= 0) return;
    // Set before the flush, so onControl can tell this flush from a client's.
    m_ownFlush = true;
    ::tcflush(m_slave, TCIFLUSH);
    emit LogLine(QStringLiteral("nobody read the last %1 bytes for %2 ms; discarded")
                     .arg(unread)
                     .arg(m_sinceWrite.elapsed()));
    emit Unheard();
}

void TPtyLink::pump()
{
    // May be called at any moment: a running pause or a full terminal keeps the queue waiting, and
    // the timer or notifier calls again.
    if (!IsOpen() || m_pause.isActive() || (m_writeNotifier && m_writeNotifier->isEnabled())) return;
    while (!m_out.isEmpty()) {
        TPiece& p = m_out.first();
        if (!p.bytes.isEmpty()) {
            const ssize_t w = ::write(m_master, p.bytes.constData(), size_t(p.bytes.size()));
            if (w < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    m_writeNotifier->setEnabled(true);
                    return;
                }
                emit LogLine(QStringLiteral("write failed: %1").arg(errnoText()));
                m_out.clear();
                // The queue is given up, but a due hang-up below still takes place.
                m_queued = 0;
                break;
            }
            // A write may take only part of the piece; the rest is tried again at once.
            p.bytes.remove(0, w);
            m_queued -= w;
            m_sinceWrite.start();
            if (!p.bytes.isEmpty()) continue;
        }
        // Copied first, because p refers to the entry that is removed next.
        const int pause = p.pauseAfterMs;
        m_out.removeFirst();
        if (pause > 0) {
            m_pause.start(pause);
            return;
        }
    }
    // Reached with an empty queue. After a last piece with a pause, that is when the pause is
    // over, so the hang-up does not cut the final gap short.
    if (m_hangupDue) hangUp();
}

void TPtyLink::hangUp()
{
    emit LogLine(QStringLiteral("hanging up after %1 frames").arg(m_framesReceived));
    m_hangupDue = false;
    // Stays set for good, so a reopened line does not hang up a second time.
    m_hungUp = true;
    Close();
    emit HungUp();
    if (m_faults.ReplugMs < 0) return;
    // Bound to this object, so the timer does not fire once the link is destroyed.
    QTimer::singleShot(m_faults.ReplugMs, this, [this] {
        QString error;
        if (!Open(&error)) {
            emit LogLine(QStringLiteral("replug failed: %1").arg(error));
            return;
        }
        emit Replugged();
    });
}
