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
    Overlong,    // an unended message outgrew MaxPendingChars: everything waiting was dropped
};

class TServerBuffer {
public:
    // No message of the protocol comes near this; a stream that has not
    // closed its message by then has lost step or is hostile.
    static constexpr qsizetype MaxPendingChars = 4 * 1024 * 1024;

    void Append(const QString& text);
    // Takes the front message. Taken text is only skipped: Compact() gives
    // the room back, once per dispatcher tick, so that cutting a long
    // buffer stays linear.
    TTakeResult Take(int& code, QString& payload);
    void Compact();
    // Drops the unended message at the end, if any, keeping every complete
    // one: a new connection never finishes what the last one began.
    void DropUnended();
    // What is still waiting, as text.
    QString Text() const { return m_text.mid(m_pos); }
    bool IsEmpty() const { return m_pos >= m_text.size(); }
    void Clear();

private:
    QString m_text;
    qsizetype m_pos = 0;  // the front of what is still waiting
};

// White space and control characters trimmed at both ends.
QString TrimControls(QStringView text);
