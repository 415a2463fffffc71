#pragma once
// The server's side of the text framing: "*" + two hex digits + payload +
// "*". Received text is cut into messages by the same rules the client's
// dispatcher applies, so both ends agree on what a stream means; whatever
// does not make a message is reported and dropped.
#include <QList>
#include <QString>
#include <QStringList>

struct TServerMessage {
    QString CodeText;  // the two code characters as received
    int Code = 0;      // their value
    QString Payload;   // trimmed
};

class TServerMessageParser {
public:
    // A message longer than this (asterisks excluded) is dropped unread: no
    // client message comes near it, and the buffer must stay bounded.
    static constexpr qsizetype DefaultMaxMessageChars = 65536;

    explicit TServerMessageParser(qsizetype maxMessageChars = DefaultMaxMessageChars);

    // Appends received text and returns the messages it completes, in order.
    // One line per dropped piece is appended to `rejected` (never a payload:
    // it may hold a password).
    QList<TServerMessage> Feed(const QString& text, QStringList* rejected = nullptr);

    // Characters held for a message not complete yet.
    qsizetype Buffered() const { return m_buffer.size(); }

private:
    QString m_buffer;
    qsizetype m_max;
    bool m_skipping = false;  // inside an overlong message: drop up to its closing "*"
};

// White space and control characters, as both ends trim them.
bool IsBlankChar(QChar c);
QString TrimBlanks(const QString& s);

// Fields of a payload split at every `separator`, empty ones kept.
QStringList SplitFields(const QString& payload, const QString& separator);
