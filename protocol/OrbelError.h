#pragma once
// Errors that a user-triggered operation raises and a window shows as text.
// Receive paths never throw these; they shorten or drop what they cannot read.
#include <QString>
#include <exception>

class TAppError : public std::exception {
public:
    explicit TAppError(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    const QString& Message() const noexcept { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// A text that does not convert to the number, byte or hex form asked for.
class TConvertError : public TAppError {
public:
    using TAppError::TAppError;
};

// The local database or a dictionary table could not be read as expected.
class TDataError : public TAppError {
public:
    using TAppError::TAppError;
};
