#include "channels/FrameAssembler.h"
#include <cstring>

QList<QByteArray> TFrameAssembler::Feed(const QByteArray& chunk)
{
    constexpr char Flag = char(0x7E);
    QList<QByteArray> frames;
    const char* p = chunk.constData();
    const char* const end = p + chunk.size();
    while (p < end) {
        const auto* flag = static_cast<const char*>(std::memchr(p, Flag, size_t(end - p)));
        if (m_frame.isEmpty()) {
            if (!flag) break;  // nothing before a start flag is kept
            m_frame.append(Flag);
            p = flag + 1;
            continue;
        }
        if (!flag) {
            m_frame.append(p, end - p);
            if (m_frame.size() >= MaxFrameBytes) m_frame.clear();  // no end flag in sight
            break;
        }
        if (flag == p && m_frame.size() == 1) {  // 7E 7E: the second one opens the frame
            p = flag + 1;
            continue;
        }
        m_frame.append(p, flag - p);
        if (m_frame.size() >= MaxFrameBytes) {
            m_frame.clear();
            p = flag;  // this flag opens the next frame
            continue;
        }
        m_frame.append(Flag);
        frames.append(m_frame);
        m_frame.clear();
        p = flag + 1;
    }
    return frames;
}
