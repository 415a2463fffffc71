#pragma once
// The single-byte code page the server messages travel in (setting
// "CodePage", default Windows-1252). Converting never changes a character
// silently: text the code page cannot carry is refused.
#include <QByteArray>
#include <QString>
#include <optional>

class TCodePage {
public:
    // "Windows-1252" (also "1252", "cp1252"), "ISO-8859-1" ("Latin1") or
    // "UTF-8"; an unknown name gives Windows-1252 and Known() false.
    explicit TCodePage(const QString& name = QStringLiteral("Windows-1252"));
    bool Known() const { return m_known; }
    QString Name() const;

    // Empty optional when a character has no byte in the code page.
    std::optional<QByteArray> Encode(const QString& text) const;
    // Every byte maps to a character (undefined Windows-1252 bytes to the C1
    // control of the same value, as Windows does), so nothing is lost.
    QString Decode(const QByteArray& bytes) const;

private:
    enum class Kind { Cp1252, Latin1, Utf8 } m_kind = Kind::Cp1252;
    bool m_known = true;
};
