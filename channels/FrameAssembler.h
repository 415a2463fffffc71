#pragma once
// Cuts the serial byte stream into frames bounded by 7E. Bytes left over
// from one receive chunk wait for the next, so a frame split over chunks is
// kept; every complete frame of a chunk comes out, in order. Bytes before a
// start flag are skipped; two adjacent 7E close one frame and open the next;
// a start flag with no end flag within the bound is dropped.
#include <QByteArray>
#include <QList>

class TFrameAssembler {
public:
    static constexpr qsizetype MaxFrameBytes = 4096;

    // Complete frames (flags included) found so far, oldest first.
    QList<QByteArray> Feed(const QByteArray& chunk);
    void Reset() { m_frame.clear(); }
    qsizetype Pending() const { return m_frame.size(); }

private:
    QByteArray m_frame;  // from a start flag on; empty while none is open
};
