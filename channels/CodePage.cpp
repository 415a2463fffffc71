#include "channels/CodePage.h"

#include <QCoreApplication>
#include <QStringEncoder>

namespace {

constexpr char DefaultConverter[] = "windows-1252";

// The messages' asterisks, hex codes and separators are ASCII: a code page
// that writes them otherwise (UTF-16, EBCDIC, UTF-7) cannot carry them.
bool carriesAscii(const QByteArray& converter)
{
    QByteArray ascii("\t\r\n");
    for (char c = 0x20; c < 0x7F; ++c) ascii.append(c);
    QStringEncoder encoder(converter.constData(), QStringConverter::Flag::Stateless);
    QStringDecoder decoder(converter.constData(), QStringConverter::Flag::Stateless);
    if (!encoder.isValid() || !decoder.isValid()) return false;
    const QByteArray bytes = encoder.encode(QString::fromLatin1(ascii));
    const QString text = decoder.decode(ascii);
    return !encoder.hasError() && !decoder.hasError() && bytes == ascii && text == QLatin1String(ascii);
}

}  // namespace

TCodePage::TCodePage(const QString& name)
{
    QString n = name.trimmed();
    if (n.isEmpty()) n = QString::fromLatin1(DefaultConverter);
    // Windows names its code pages by number.
    bool number = false;
    n.toUInt(&number);
    if (number) n.prepend(QStringLiteral("windows-"));
    bool ascii = true;
    for (QChar c : n) ascii = ascii && c.unicode() > 0x20 && c.unicode() < 0x7F;
    // The machine's own encoding ("Locale", "System") differs from machine to
    // machine; the server's is one.
    const auto builtIn = QStringConverter::encodingForName(n.toLatin1().constData());
    if (!ascii || builtIn == QStringConverter::System || !carriesAscii(n.toLatin1())) {
        m_known = false;
        n = QString::fromLatin1(DefaultConverter);
    }
    m_converter = n.toLatin1();
    // A converter without state ends each text whole (a lone surrogate at
    // the end is refused, not held back for the next call); Qt's own Latin-1
    // converter counts what it refuses only when it keeps state.
    m_encodeFlags = QStringConverter::encodingForName(m_converter.constData()) == QStringConverter::Latin1
                        ? QStringConverter::Flag::Default
                        : QStringConverter::Flag::Stateless;
    const QString converterName = QString::fromLatin1(QStringDecoder(m_converter.constData()).name());
    if (converterName.compare(QLatin1String(DefaultConverter), Qt::CaseInsensitive) == 0)
        m_name = QStringLiteral("Windows-1252");
    else  // a few ICU converters have no standard name to give
        m_name = converterName.isEmpty() ? n : converterName;
}

QStringList TCodePage::KnownNames()
{
    return {QStringLiteral("Windows-1252"), QStringLiteral("ISO-8859-1"), QStringLiteral("UTF-8")};
}

QString TCodePage::UnknownNameMessage(const QString& name)
{
    return QCoreApplication::translate("TCodePage",
                                       "The setting \"CodePage\" names the unknown code page \"%1\". Known code "
                                       "pages: %2. Windows-1252 is used.")
        .arg(name, KnownNames().join(QStringLiteral(", ")));
}

std::optional<QByteArray> TCodePage::Encode(const QString& text) const
{
    QStringEncoder encoder(m_converter.constData(), m_encodeFlags);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) return std::nullopt;
    return bytes;
}

QString TCodePage::Decode(const QByteArray& bytes) const
{
    QStringDecoder decoder(m_converter.constData(), QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

TStreamDecoder::TStreamDecoder(const TCodePage& codePage) : m_decoder(codePage.m_converter.constData()) {}

QString TStreamDecoder::Decode(const QByteArray& bytes) { return m_decoder.decode(bytes); }

void TStreamDecoder::Reset() { m_decoder.resetState(); }
