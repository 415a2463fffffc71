#pragma once
// Where the server "sends" mail: each message is appended to a text file, so
// a test or a person can read what a user would have received.
#include <QString>

class TMailOutbox {
public:
    explicit TMailOutbox(QString path) : m_path(std::move(path)) {}
    const QString& Path() const { return m_path; }
    // False when the file cannot be written (the mail is not sent).
    bool Deliver(const QString& to, const QString& subject, const QString& body) const;

private:
    QString m_path;
};
