#pragma once
// The code page the server messages travel in (setting "CodePage", default
// Windows-1252): any one Qt's converters know (through ICU: every Windows
// ANSI code page and many more) that writes ASCII as itself, since the
// messages are framed and coded in ASCII. Converting never changes a
// character silently: text the code page cannot carry is refused.
#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <optional>

class TCodePage {
public:
    // A converter name or alias ("Windows-1252", "cp1252", "GBK", "Shift_JIS",
    // "ISO-8859-5", "Latin1", "UTF-8", ...) or a bare Windows code page number
    // ("1252", "936"); an unknown name gives Windows-1252 and Known() false.
    explicit TCodePage(const QString& name = QStringLiteral("Windows-1252"));
    bool Known() const { return m_known; }
    QString Name() const { return m_name; }
    // The names the refusal of an unknown name suggests, one per code page.
    static QStringList KnownNames();
    // The message that refuses an unknown name of the setting "CodePage".
    static QString UnknownNameMessage(const QString& name);

    // Empty optional when a character has no bytes in the code page.
    std::optional<QByteArray> Encode(const QString& text) const;
    // One whole text (undefined Windows-1252 bytes give the C1 control of the
    // same value, as Windows does, so no byte is lost there). A stream read in
    // pieces goes through TStreamDecoder.
    QString Decode(const QByteArray& bytes) const;

private:
    friend class TStreamDecoder;
    QByteArray m_converter;  // the name Qt's converters are opened with
    QString m_name;
    QStringConverter::Flags m_encodeFlags;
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
    QStringDecoder m_decoder;
};
