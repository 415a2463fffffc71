/*
 * Converts between QString text and the bytes of Windows-1252, ISO-8859-1 or UTF-8. A TCodePage
 * settles its kind once, from a name, and Encode and Decode branch on that kind. Encode can refuse
 * a text, while Decode returns a string for whatever bytes it gets. TStreamDecoder serves bytes
 * that arrive in pieces and keeps state between calls for the multi-byte page only.
 */
#include "CodePage.h"

namespace {

// Windows-1252 bytes 80-9F; 0 marks the five undefined ones.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

TCodePage::TCodePage(const QString& name)
{
    // Case, hyphens and underscores do not count: "UTF_8" and "utf-8" both become "utf8". An empty
    // name selects Windows-1252 without being marked unknown.
    const QString n = name.trimmed().toLower().remove(QLatin1Char('-')).remove(QLatin1Char('_'));
    if (n == QLatin1String("windows1252") || n == QLatin1String("cp1252") || n == QLatin1String("1252") ||
        n.isEmpty()) {
        m_kind = Kind::Cp1252;
    } else if (n == QLatin1String("iso88591") || n == QLatin1String("latin1")) {
        m_kind = Kind::Latin1;
    } else if (n == QLatin1String("utf8")) {
        m_kind = Kind::Utf8;
    } else {
        m_kind = Kind::Cp1252;
        m_known = false;
    }
}

QString TCodePage::Name() const
{
    switch (m_kind) {
    case Kind::Latin1: return QStringLiteral("ISO-8859-1");
    case Kind::Utf8: return QStringLiteral("UTF-8");
    default: return QStringLiteral("Windows-1252");
    }
}

QStringList TCodePage::KnownNames()
{
    return {QStringLiteral("Windows-1252"), QStringLiteral("ISO-8859-1"), QStringLiteral("UTF-8")};
}

QString TCodePage::UnknownNameMessage(const QString& name)
{
    return QStringLiteral("The setting \"CodePage\" names the unknown code page \"%1\". Known code pages: %2. "
                          "Windows-1252 is used.")
        .arg(name, KnownNames().join(QStringLiteral(", ")));
}

// One character without a byte makes the whole result nullopt, never a partial or substituted
// text.
std::optional<QByteArray> TCodePage::Encode(const QString& text) const
{
    if (m_kind == Kind::Utf8) return text.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || (m_kind == Kind::Latin1 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        if (m_kind == Kind::Latin1) return std::nullopt;
        int byte = -1;
        for (int i = 0; i < 32; ++i) {
            // The undefined bytes travel as their C1 controls.
            if (Cp1252High[i] == u || (Cp1252High[i] == 0 && u == 0x80 + i)) {
                // The index is the byte's offset from 80: U+20AC at index 0 gives 80, and U+0081
                // meets the 0 at index 1 and gives 81.
                byte = 0x80 + i;
                break;
            }
        }
        if (byte < 0) return std::nullopt;
        out.append(char(byte));
    }
    return out;
}

QString TCodePage::Decode(const QByteArray& bytes) const
{
    if (m_kind == Kind::Utf8) return QString::fromUtf8(bytes);
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* p = out.data();
    for (char ch : bytes) {
        const auto b = quint8(ch);
        char16_t u = b;
        // A 0 in the table leaves the byte's own value, so 81 becomes U+0081 and encodes back to
        // 81.
        if (m_kind == Kind::Cp1252 && b >= 0x80 && b <= 0x9F && Cp1252High[b - 0x80]) u = Cp1252High[b - 0x80];
        *p++ = QChar(u);
    }
    return out;
}

TStreamDecoder::TStreamDecoder(const TCodePage& codePage) : m_codePage(codePage) {}

// A UTF-8 character may be split between calls: E2 82 is held until AC arrives and completes
// U+20AC.
QString TStreamDecoder::Decode(const QByteArray& bytes)
{
    // The single-byte code pages have no state to keep.
    return m_codePage.MultiByte() ? m_utf8.decode(bytes) : m_codePage.Decode(bytes);
}

// Forgets a half-received character, so that it cannot join the first bytes of a new stream.
void TStreamDecoder::Reset() { m_utf8.resetState(); }
