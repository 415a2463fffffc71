#include "channels/MessageFraming.h"
#include "protocol/HexText.h"

QString TrimControls(QStringView text)
{
    qsizetype a = 0, z = text.size();
    while (a < z && text[a].unicode() <= ' ') ++a;
    while (z > a && text[z - 1].unicode() <= ' ') --z;
    return text.mid(a, z - a).toString();
}

void TServerBuffer::Clear()
{
    m_text.clear();
    m_pos = 0;
}

void TServerBuffer::Append(const QString& text)
{
    if (m_pos > 0 && m_pos >= m_text.size()) Clear();
    m_text += text;
}

void TServerBuffer::Compact()
{
    if (m_pos >= m_text.size()) {
        Clear();
    } else if (m_pos > 0) {
        m_text.remove(0, m_pos);
        m_pos = 0;
    }
}

void TServerBuffer::DropUnended()
{
    // What is left after taking every complete message is the unended tail.
    TServerBuffer probe = *this;
    int code = 0;
    QString payload;
    while (probe.Take(code, payload) != TTakeResult::Incomplete) {
    }
    m_text.chop(probe.m_text.size() - probe.m_pos);
    if (m_pos >= m_text.size()) Clear();
}

TTakeResult TServerBuffer::Take(int& code, QString& payload)
{
    const qsizetype n = m_text.size();
    const qsizetype open = m_text.indexOf(QLatin1Char('*'), m_pos);
    qsizetype r = open < 0 ? m_pos : open + 1;  // the text after the first "*"
    while (r < n && m_text[r].unicode() <= ' ') ++r;
    const qsizetype close = m_text.indexOf(QLatin1Char('*'), r);
    if (close < 0) {
        if (n - m_pos <= MaxPendingChars) return TTakeResult::Incomplete;
        // Its end would come in later reads; their text is resynchronised
        // like any text outside messages.
        Clear();
        return TTakeResult::Overlong;
    }

    if (close - r < 2) {
        m_pos = r;  // the closing "*" opens the next attempt
        return TTakeResult::Dropped;
    }
    const QStringView m = QStringView(m_text).mid(r, close - r);
    m_pos = close + 1;
    while (m_pos < n && m_text[m_pos].unicode() <= ' ') ++m_pos;
    quint64 value = 0;
    const bool hex = HexText::TryValue(m.left(2), value);
    if (hex) {
        code = int(value);
        payload = TrimControls(m.mid(2));
    }
    if (m_pos >= n) Clear();
    return hex ? TTakeResult::Message : TTakeResult::Dropped;
}
