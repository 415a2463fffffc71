#pragma once
// The simulated unit's end of a serial line: a pseudo-terminal whose device
// is reachable through a symbolic link, the byte stream cut into frames, and
// the ways the line can be told to misbehave.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTimer>

class QSocketNotifier;

// Cuts a received byte stream into frames. Bytes that have not formed a frame
// yet are kept for the next call. Every flag byte 7E closes the frame being
// collected and opens the next, so two adjacent flags are the end of one
// frame and the start of the next, and a rejected frame costs no more than
// itself. Only intact frames (long enough, CRC right) are returned, unescaped.
class TFrameSplitter {
public:
    // A frame (flags included, as received) longer than this is dropped, and
    // with it the rest of the stream up to the next flag.
    static constexpr int MaxFrameBytes = 4096;

    QStringList Feed(const QByteArray& bytes);
    // One line per thing rejected since the last call.
    QStringList TakeLog();
    // Bytes held back for the frame being collected.
    qsizetype Buffered() const { return m_frame.size(); }
    void Reset();

private:
    void judge();
    void flushGarbage();

    QByteArray m_frame;       // from its start flag on; empty outside a frame
    qsizetype m_garbage = 0;  // bytes before the first start flag
    bool m_skipping = false;  // in the rest of an overlong frame
    QStringList m_log;
};

// The fault switches of the line, each independent of the others, and its
// timing.
struct TLinkFaults {
    bool Split = false;    // every frame written in two or three pieces with pauses
    bool Noise = false;    // garbage bytes (never a 7E) written before every frame
    int SilentAfter = -1;  // answer N frames, then none (-1: always answer)
    int HangupAfter = -1;  // close the pseudo-terminal after answering N frames (-1: never)
    int ReplugMs = -1;     // after the hang-up, a new pseudo-terminal at the link after M ms (-1: never)
    int SplitPauseMs = 150;  // longer than the 100 ms gap that ends a receive chunk
    // Pause after every frame, so a reader that cuts the stream at 100 ms gaps
    // finds one frame per chunk.
    int FrameGapMs = 150;
    // Output left unread this long means nobody is on the line: it is thrown
    // away before the next frame, so a client that opens the line later does
    // not read stale frames first. Longer than any wait of a client that is
    // there but busy.
    int UnheardMs = 5000;
};

class TPtyLink : public QObject {
    Q_OBJECT
public:
    // Bytes queued for writing beyond this are dropped (nobody is reading).
    static constexpr qsizetype MaxQueuedBytes = 64 * 1024;

    TPtyLink(QString linkPath, const TLinkFaults& faults, quint32 seed, QObject* parent = nullptr);
    ~TPtyLink() override;

    // Opens a pseudo-terminal in raw mode at 9600 8N1 and points the link at
    // its device, replacing a symbolic link that is there; refuses to replace
    // anything else. False with the reason in `error`.
    bool Open(QString* error = nullptr);
    // Closes the pseudo-terminal and removes the link if it is still ours.
    void Close();
    bool IsOpen() const { return m_master >= 0; }
    QString DevicePath() const { return m_device; }
    QString LinkPath() const { return m_link; }
    bool IsSilent() const { return m_silent; }
    int FramesReceived() const { return m_framesReceived; }

    // Queues one unescaped frame (hex text) for writing, escaped.
    void SendFrame(const QString& frame);

signals:
    // One intact frame from the client, unescaped hex text.
    void FrameReceived(const QString& frame);
    // One line of what the line rejected or did.
    void LogLine(const QString& line);
    void HungUp();
    void Replugged();
    // Output was found unread (see UnheardMs) and discarded.
    void Unheard();
    // The other end flushed the line, as a client does when it opens the
    // port (and when it closes it). Flushes close together come as one.
    void LineOpened();

private:
    struct TPiece {
        QByteArray bytes;
        int pauseAfterMs = 0;
    };

    void onReadable();
    void handleBytes(const QByteArray& bytes);
    void pump();
    void hangUp();
    QByteArray noise();
    void discardUnread();
    void onControl(unsigned char status);

    QString m_link;
    TLinkFaults m_faults;
    QRandomGenerator m_random;
    int m_master = -1;
    int m_slave = -1;  // held open so the master never reads end-of-file between clients
    QString m_device;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QTimer m_pause;
    QElapsedTimer m_sinceWrite;
    QList<TPiece> m_out;
    qsizetype m_queued = 0;
    TFrameSplitter m_splitter;
    int m_framesReceived = 0;
    bool m_silent = false;
    bool m_hangupDue = false;
    bool m_hungUp = false;
    bool m_ownFlush = false;  // the next flush seen is the one discardUnread made
    QTimer m_opened;          // gathers the flushes of one open
};
