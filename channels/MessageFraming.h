#pragma once
// The receive buffer of the server link and the dispatcher's step: taking
// one message ("*", two hex digits of code, payload, "*") off its front.
// Text outside messages is skipped; an empty or one-character message is
// dropped and its closing "*" becomes the opening one of the next attempt,
// which resynchronises a stream that lost step.
#include <QString>

enum class TTakeResult {
    Incomplete,  // no complete message: the buffer is unchanged
    Dropped,     // a message too short or with a non-hex code was removed
    Message,     // code and payload are set
};

class TServerBuffer {
public:
    void Append(const QString& text) { m_text += text; }
    TTakeResult Take(int& code, QString& payload);
    // What is still waiting, as text.
    QString Text() const { return m_text.mid(m_pos); }
    bool IsEmpty() const { return m_pos >= m_text.size(); }
    void Clear();

private:
    void compact();

    QString m_text;
    qsizetype m_pos = 0;  // taken messages are skipped, not copied away
};

// White space and control characters trimmed at both ends.
QString TrimControls(QStringView text);
