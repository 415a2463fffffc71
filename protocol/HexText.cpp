/*
 * Converts between hex text, bytes, integers and floating point numbers, and rounds decimal text.
 * Most conversions come as a pair: the Try form returns false on bad input, and the plain form
 * calls it and throws TConvertError. HexToFloat instead answers bad input with an empty text. The
 * functions depend only on their arguments, and Byte and FromBytes produce the uppercase digits
 * that text comparisons elsewhere rely on.
 */
#include "protocol/HexText.h"
#include "protocol/OrbelError.h"
#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace HexText {

bool TryValue(QStringView text, quint64& value)
{
    // Sixteen digits fill 64 bits exactly, so the shifts below cannot lose a digit. value is
    // written only on success.
    if (text.isEmpty() || text.size() > 16) return false;
    quint64 v = 0;
    for (QChar c : text) {
        const int d = DigitValue(c);
        if (d < 0) return false;
        v = (v << 4) | quint64(d);
    }
    value = v;
    return true;
}

quint64 Value(QStringView text)
{
    quint64 v = 0;
    if (!TryValue(text, v))
        throw TConvertError(QStringLiteral("'%1' is not a valid hex value").arg(text.toString()));
    return v;
}

// An empty text succeeds with no bytes. After a bad digit, bytes already has its new size and part
// of its content, so it must not be used when this returns false.
bool TryToBytes(QStringView text, QByteArray& bytes)
{
    if (text.size() % 2) return false;
    bytes.resize(text.size() / 2);
    char* out = bytes.data();
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const int hi = DigitValue(text[i]);
        const int lo = DigitValue(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i / 2] = char((hi << 4) | lo);
    }
    return true;
}

QByteArray ToBytes(QStringView text)
{
    QByteArray b;
    if (!TryToBytes(text, b))
        throw TConvertError(QStringLiteral("'%1' is not valid hex text").arg(text.toString()));
    return b;
}

QString FromBytes(const QByteArray& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out(bytes.size() * 2, Qt::Uninitialized);
    QChar* p = out.data();
    for (char ch : bytes) {
        // char may be signed; without the cast a byte such as FE could give a negative index into
        // digits.
        const auto b = quint8(ch);
        *p++ = QLatin1Char(digits[b >> 4]);
        *p++ = QLatin1Char(digits[b & 15]);
    }
    return out;
}

namespace {

// Every byte's two digits, each text followed by a zero as a literal is.
constexpr std::array<char16_t, 3 * 256> makeByteTexts()
{
    std::array<char16_t, 3 * 256> t{};
    const char digits[] = "0123456789ABCDEF";
    for (int b = 0; b < 256; ++b) {
        // Three places per byte: 1F starts at 93 with its two digits, and the third place keeps
        // the zero from the initialization.
        t[3 * b] = char16_t(digits[b >> 4]);
        t[3 * b + 1] = char16_t(digits[b & 15]);
    }
    return t;
}

// Byte hands out strings that point into this table, so it has to live as long as the program.
constexpr std::array<char16_t, 3 * 256> ByteTexts = makeByteTexts();

}  // namespace

// Served from the table like a string literal: no allocation, and copies
// cost nothing. Frames and replies are mostly one-byte fields.
QString Byte(quint8 b) { return QString::fromRawData(reinterpret_cast<const QChar*>(ByteTexts.data()) + 3 * b, 2); }

QString Fixed(quint64 n, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out(digits, QLatin1Char('0'));
    // Fills from the right and drops what does not fit: 12345 in four digits gives 2345. Places
    // that n does not reach keep their zero.
    for (int i = digits - 1; i >= 0 && n; --i, n >>= 4) out[i] = QLatin1Char(hex[n & 15]);
    return out;
}

QString ReverseBytes(QStringView text)
{
    QString out;
    out.reserve(text.size());
    // Starts behind the last whole pair; an odd last digit stays at the end, so 12345 becomes
    // 34125.
    qsizetype i = text.size() - (text.size() % 2);
    for (; i >= 2; i -= 2) out.append(text.mid(i - 2, 2));
    if (text.size() % 2) out.append(text.last(1));
    return out;
}

// An empty text passes, unlike in TryValue.
bool IsHex(QStringView text)
{
    for (QChar c : text)
        if (DigitValue(c) < 0) return false;
    return true;
}

// Gives the value of ReverseBytes without building that text: 2B1A0000 gives 1A2B, which is 6699.
// Whatever clears ok, a wrong length or a bad digit, also makes Value throw in the last step.
quint64 ReversedValue(QStringView text)
{
    // Pairs from the last one back, then an odd last digit.
    const qsizetype n = text.size();
    bool ok = n > 0 && n <= 16;
    quint64 v = 0;
    for (qsizetype i = n - n % 2; ok && i >= 2; i -= 2) {
        const int hi = DigitValue(text[i - 2]);
        const int lo = DigitValue(text[i - 1]);
        ok = hi >= 0 && lo >= 0;
        if (ok) v = (v << 8) | quint64((hi << 4) | lo);
    }
    if (ok && n % 2) {
        const int d = DigitValue(text[n - 1]);
        ok = d >= 0;
        if (ok) v = (v << 4) | quint64(d);
    }
    // The error names the reversed text, as the conversion of that text does.
    return ok ? v : Value(ReverseBytes(text));
}

bool TryJoinedValue(QStringView a, QStringView b, quint64& value)
{
    QChar digits[16];
    // Has to come before the copying, as digits has room for sixteen characters.
    if (a.size() + b.size() > 16) return false;
    std::copy(a.begin(), a.end(), digits);
    std::copy(b.begin(), b.end(), digits + a.size());
    return TryValue(QStringView(digits, a.size() + b.size()), value);
}

// Four digits, or more when the number needs them: 12345 keeps its five, and -1 gives FFFFFFFF.
// The limit of eight also keeps the shift below 32 bits.
QString Hex4(int n)
{
    int digits = 4;
    while (digits < 8 && (quint32(n) >> (4 * digits))) ++digits;
    return Fixed(quint32(n), digits);
}

}  // namespace HexText

// At least one digit remains: 00A0 gives A0, while 000 and an empty text give 0.
QString HexDelLeft0(const QString& hexStr)
{
    qsizetype i = 0;
    while (i < hexStr.size() && hexStr[i] == QLatin1Char('0')) ++i;
    return i == hexStr.size() ? QStringLiteral("0") : hexStr.mid(i);
}

bool TryStrToInt(const QString& s, int& value)
{
    const QString t = s.trimmed();
    if (t.isEmpty()) return false;
    qsizetype i = 0;
    bool neg = false;
    if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')) {
        neg = t[0] == QLatin1Char('-');
        i = 1;
    }
    if (i >= t.size()) return false;
    qint64 v = 0;
    for (; i < t.size(); ++i) {
        const ushort u = t[i].unicode();
        if (u < '0' || u > '9') return false;
        v = v * 10 + (u - '0');
        // Checked at each digit, so v cannot overflow however long the text is. The limit is one
        // above the largest int to let -2147483648 through; the test after the sign refuses the
        // positive number.
        if (v > qint64(2147483648LL)) return false;
    }
    if (neg) v = -v;
    if (v > 2147483647LL || v < -2147483648LL) return false;
    value = int(v);
    return true;
}

int StrToInt(const QString& s)
{
    int v = 0;
    if (!TryStrToInt(s, v))
        throw TConvertError(QCoreApplication::translate("DataType", "'%1' is not a valid integer value").arg(s));
    return v;
}

bool TryStrToFloat(const QString& s, double& value)
{
    const QString t = s.trimmed();
    if (t.isEmpty()) return false;
    // Only digits, sign, point and exponent: the C locale alone would also
    // take "inf" and "nan".
    for (QChar c : t) {
        const ushort u = c.unicode();
        if (!((u >= '0' && u <= '9') || u == '.' || u == '-' || u == '+' || u == 'e' || u == 'E'))
            return false;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // Refuses a number beyond the range of a double, such as 1e999.
    if (!ok || !std::isfinite(v)) return false;
    value = v;
    return true;
}

double StrToFloat(const QString& s)
{
    double v = 0;
    if (!TryStrToFloat(s, v))
        throw TConvertError(QCoreApplication::translate("DataType", "'%1' is not a valid floating point value").arg(s));
    return v;
}

// Rounds the written digits, half away from zero, so no binary error enters: 2.675 to two places
// gives 2.68. A text with p decimals or fewer, or without a point, comes back unchanged and is not
// padded.
QString RoundDecimalText(const QString& text, int p)
{
    const bool neg = text.startsWith(QLatin1Char('-'));
    QString digits = neg ? text.mid(1) : text;
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    if (dot < 0 || digits.size() - dot - 1 <= p) return text;
    const bool up = digits[dot + 1 + p].unicode() >= '5';
    digits.truncate(dot + 1 + p);
    if (p == 0) digits.chop(1);  // no point without decimals
    if (up) {
        qsizetype i = digits.size() - 1;
        // Carries to the left across the point: 9.96 to one place is cut to 9.9, both nines turn
        // to 0, and the 1 put in front gives 10.0.
        for (; i >= 0; --i) {
            if (digits[i] == QLatin1Char('.')) continue;
            if (digits[i] == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) digits.prepend(QLatin1Char('1'));
    }
    // A result of only zeros loses its sign: -0.04 to one place gives 0.0.
    bool allZero = true;
    for (QChar c : digits)
        if (c != QLatin1Char('0') && c != QLatin1Char('.')) allZero = false;
    return (neg && !allZero) ? QLatin1Char('-') + digits : digits;
}

QString FloatToHex(float f, int k)
{
    quint32 bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    QString out;
    // Writes the k low-order bytes of the pattern, the highest of them first; more than four
    // counts as four. 1.0 with k = 4 gives 3F800000.
    for (int i = qMin(k, 4) - 1; i >= 0; --i) out += HexText::Byte(quint8(bits >> (8 * i)));
    return out;
}

namespace {

// Shortest general form with up to 15 significant digits, never with an
// exponent.
QString generalText(double v)
{
    if (std::isnan(v)) return QStringLiteral("NAN");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    QString t = QString::number(v, 'g', 15);
    if (!t.contains(QLatin1Char('e'))) return t;
    // Fixed notation with the same 15 significant digits.
    const int exponent = int(std::floor(std::log10(std::fabs(v))));
    // Zero prints without an exponent and has returned above, so the logarithm is finite. For 2 to
    // the power of -20 the exponent is -7, and 21 decimals keep the fifteen digits.
    const int decimals = qMax(0, 14 - exponent);
    t = QString::number(v, 'f', decimals);
    // Zeros are cut only behind a point; in a large whole number they are part of the value.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t;
}

}  // namespace

QString HexToFloat(const QString& s, int p)
{
    if (s.size() % 2) return QString();
    const qsizetype n = s.size() / 2;
    if (n == 0 || n > 4) return QString();
    QByteArray bytes;
    if (!HexText::TryToBytes(s, bytes)) return QString();
    // The text's first byte is the most significant of the single value.
    quint32 bits = 0;
    // Fewer than four bytes fill the low end of the pattern, which mirrors FloatToHex.
    for (qsizetype i = 0; i < n; ++i) bits |= quint32(quint8(bytes[i])) << (8 * (n - 1 - i));
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    const QString text = generalText(double(f));
    // 3F800000 gives 1 whatever p is, and BFC00000, which is -1.5, gives -2 with p = 0.
    return RoundDecimalText(text, p);
}

int GetDecimalPlaces(const QString& raw)
{
    const QString s = raw.trimmed();
    qint64 i = 0;
    if (s.contains(QLatin1Char('.'))) {
        const double v = std::trunc(StrToFloat(s));
        // A factor text of the database; one beyond 64 bits has no decimals
        // to count.
        if (std::fabs(v) >= 9e18) throw TConvertError(QStringLiteral("'%1' is not a valid scale factor").arg(raw));
        // The limit above leaves room for both the conversion and the added one in 64 bits.
        i = qint64(v) + 1;
    } else {
        i = StrToInt(s);
    }
    int k = int(QString::number(i).size());
    if (s.startsWith(QLatin1Char('1'))) {
        qint64 pow = 1;
        // pow becomes the power of ten with as many digits as i. A whole factor of 100 is
        // divisible by it and gives 2 instead of 3, and 1 gives 0, while 12 keeps its 2.
        for (int n = 1; n < k; ++n) pow *= 10;
        if (i % pow == 0) --k;
    }
    return k;
}
