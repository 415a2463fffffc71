/*
 * Cuts a stream of received text into messages, however the pieces arrive. Feed appends to
 * m_buffer, takes out what is complete and leaves an unfinished message there for the next call.
 * m_skipping carries over the state of being inside an overlong message. One parser must therefore
 * serve one stream, fed in order.
 */
#include "peers/server/ServerMessage.h"
#include "protocol/HexText.h"

bool IsBlankChar(QChar c)
{
    return c.unicode() <= 0x20 || c.unicode() == 0x7F || c.isSpace() || c.category() == QChar::Other_Control;
}

QString TrimBlanks(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && IsBlankChar(s[b])) ++b;
    while (e > b && IsBlankChar(s[e - 1])) --e;
    return s.mid(b, e - b);
}

QStringList SplitFields(const QString& payload, const QString& separator)
{
    return payload.split(separator, Qt::KeepEmptyParts);
}

TServerMessageParser::TServerMessageParser(qsizetype maxMessageChars) : m_max(maxMessageChars) {}

// "*0" returns nothing and stays buffered; a following "9ann*" completes code 0x09 with payload
// "ann".
QList<TServerMessage> TServerMessageParser::Feed(const QString& text, QStringList* rejected)
{
    auto reject = [&](const QString& why) {
        if (rejected) rejected->append(why);
    };
    QList<TServerMessage> out;
    m_buffer += text;
    qsizetype pos = 0;
    const qsizetype n = m_buffer.size();
    const QChar star = QLatin1Char('*');

    // The overlong message was reported when skipping began, so its remaining text goes silently,
    // up to and including its closing asterisk.
    if (m_skipping) {
        const qsizetype close = m_buffer.indexOf(star);
        if (close < 0) {
            m_buffer.clear();
            return out;
        }
        m_skipping = false;
        pos = close + 1;
    }

    while (pos < n) {
        const qsizetype open = m_buffer.indexOf(star, pos);
        if (open < 0) {
            // Nothing here can start a message.
            for (qsizetype i = pos; i < n; ++i)
                if (!IsBlankChar(m_buffer[i])) {
                    reject(QStringLiteral("dropped %1 characters of text outside messages").arg(n - pos));
                    break;
                }
            pos = n;
            break;
        }
        // Blanks between messages, such as line ends, are dropped without a report; other text is
        // reported once per gap, counted with its blanks.
        for (qsizetype i = pos; i < open; ++i)
            if (!IsBlankChar(m_buffer[i])) {
                reject(QStringLiteral("dropped %1 characters of text outside messages").arg(open - pos));
                break;
            }
        qsizetype start = open + 1;
        while (start < n && IsBlankChar(m_buffer[start])) ++start;
        // The search starts after the leading blanks, so "* 41*" reads as "*41*" and len does not
        // count them.
        const qsizetype close = m_buffer.indexOf(star, start);
        if (close < 0) {
            // Counted from the opening asterisk, blanks included, so that the
            // buffer stays bounded whatever follows it.
            if (n - open - 1 > m_max) {
                reject(QStringLiteral("dropped a message longer than %1 characters").arg(m_max));
                m_skipping = true;
                pos = n;
            } else {
                pos = open;  // wait for the rest
            }
            break;
        }
        const qsizetype len = close - start;
        if (len < 2) {
            // The closing "*" opens the next attempt, which resynchronises a
            // stream that lost step.
            reject(len == 0 ? QStringLiteral("dropped an empty message")
                            : QStringLiteral("dropped a message shorter than its code"));
            // In "**41*" the first pair is empty; keeping the second asterisk as an opening one
            // still yields message 41.
            pos = close;
            continue;
        }
        pos = close + 1;
        if (len > m_max) {
            reject(QStringLiteral("dropped a message longer than %1 characters").arg(m_max));
            continue;
        }
        const QString codeText = m_buffer.mid(start, 2);
        const int hi = HexText::DigitValue(codeText[0]);
        const int lo = HexText::DigitValue(codeText[1]);
        if (hi < 0 || lo < 0) {
            reject(QStringLiteral("dropped a message whose code is not hexadecimal (%1 characters)").arg(len));
            continue;
        }
        TServerMessage m;
        m.CodeText = codeText;
        // Both digits are known to be valid here: "0E" gives 0 * 16 + 14 = 14.
        m.Code = hi * 16 + lo;
        m.Payload = TrimBlanks(m_buffer.mid(start + 2, len - 2));
        out.append(m);
    }
    // Removes what was handled in one go; pos stands at the opening asterisk of an unfinished
    // message, or at the end.
    m_buffer.remove(0, pos);
    return out;
}
