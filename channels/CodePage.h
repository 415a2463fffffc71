#pragma once
// The single-byte code page the server messages travel in (setting
// "CodePage", default Windows-1252). Converting never changes a character
// silently: text the code page cannot carry is refused.
#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <optional>

class TCodePage {
public:
    // "Windows-1252" (also "1252", "cp1252"), "ISO-8859-1" ("Latin1") or
    // "UTF-8"; an unknown name gives Windows-1252 and Known() false.
    explicit TCodePage(const QString& name = QStringLiteral("Windows-1252"));
    bool Known() const { return m_known; }
    QString Name() const;
    // The names a setting may give, one per code page.
    static QStringList KnownNames();
    // The message that refuses an unknown name of the setting "CodePage".
    static QString UnknownNameMessage(const QString& name);
    bool MultiByte() const { return m_kind == Kind::Utf8; }

    // Empty optional when a character has no byte in the code page.
    std::optional<QByteArray> Encode(const QString& text) const;
    // Every byte maps to a character (undefined Windows-1252 bytes to the C1
    // control of the same value, as Windows does), so nothing is lost. One
    // whole text: a stream read in pieces goes through TStreamDecoder.
    QString Decode(const QByteArray& bytes) const;

private:
    enum class Kind { Cp1252, Latin1, Utf8 } m_kind = Kind::Cp1252;
    bool m_known = true;
};

// Decodes one byte stream read in pieces: a multi-byte character split
// between two reads comes out whole once its last byte is in. One per
// connection; Reset() when a new one starts.
class TStreamDecoder {
public:
    explicit TStreamDecoder(const TCodePage& codePage = TCodePage());
    QString Decode(const QByteArray& bytes);
    void Reset();

private:
    TCodePage m_codePage;
    QStringDecoder m_utf8{QStringDecoder::Utf8};
};
