#include "ValueFormat.h"
#include "HexText.h"
#include "OrbelError.h"
#include "ParamDictionary.h"
#include "PublicU.h"
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

QString HexDelLeft0(const QString& hexStr)
{
    qsizetype i = 0;
    while (i < hexStr.size() && hexStr[i] == QLatin1Char('0')) ++i;
    return i == hexStr.size() ? QStringLiteral("0") : hexStr.mid(i);
}

QString FloatToHex(float f, int k)
{
    quint32 bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    QString out;
    for (int i = qMin(k, 4) - 1; i >= 0; --i) out += HexText::Byte(quint8(bits >> (8 * i)));
    return out;
}

namespace {

// Rounds a decimal text to p decimals, halves away from zero, by digit
// arithmetic so that no binary rounding creeps in.
QString roundDecimalText(const QString& text, int p)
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
    bool allZero = true;
    for (QChar c : digits)
        if (c != QLatin1Char('0') && c != QLatin1Char('.')) allZero = false;
    return (neg && !allZero) ? QLatin1Char('-') + digits : digits;
}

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
    const int decimals = qMax(0, 14 - exponent);
    t = QString::number(v, 'f', decimals);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t;
}

// 10^d; exact, as std::pow gives it, and without its cost for the usual d.
double powerOfTen(int d)
{
    static constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return d >= 0 && d <= 22 ? exact[d] : std::pow(10.0, d);
}

QString formatFixed(double value, int d)
{
    const double scale = powerOfTen(d);
    if (std::fabs(value) < 9e15 / scale) {
        const auto r = qint64(std::round(value * scale));
        quint64 mag = quint64(r < 0 ? -r : r);
        if (d > 40) {  // no factor text gives this many; kept general
            QString digits = QString::number(mag).rightJustified(d + 1, QLatin1Char('0'));
            digits.insert(digits.size() - d, QLatin1Char('.'));
            return r < 0 ? QLatin1Char('-') + digits : digits;
        }
        // Digits backwards, padded to d + 1 so there is one before the point;
        // built in place because this runs for every scaled reading.
        char rev[64];
        int n = 0;
        do {
            rev[n++] = char('0' + mag % 10);
            mag /= 10;
        } while (mag);
        while (n < d + 1) rev[n++] = '0';
        QString out(n + (d > 0) + (r < 0), Qt::Uninitialized);
        QChar* p = out.data();
        if (r < 0) *p++ = QLatin1Char('-');
        for (int i = n - 1; i >= 0; --i) {
            *p++ = QLatin1Char(rev[i]);
            if (i == d && d > 0) *p++ = QLatin1Char('.');
        }
        return out;
    }
    return roundDecimalText(QString::number(value, 'f', d + 1), d);
}

const TDictionaries& dict() { return Public().Dict; }

// The factor of a scaled code; its text's fault when it has none.
double factorOf(const TValueScale& scale)
{
    if (!scale.FactorError.isEmpty()) throw TConvertError(scale.FactorError);
    return scale.Factor;
}

int decimalsOf(const TValueScale& scale)
{
    if (!scale.DecimalsError.isEmpty()) throw TConvertError(scale.DecimalsError);
    return scale.Decimals;
}

// Decimal texts of -128 to 255 (every one-byte reading and object length),
// each followed by a zero as a literal is.
struct TSmallDecimals {
    char16_t text[384][5];
    qint8 size[384];
};

constexpr TSmallDecimals makeSmallDecimals()
{
    TSmallDecimals t{};
    for (int i = 0; i < 384; ++i) {
        const int n = i - 128;
        unsigned m = unsigned(n < 0 ? -n : n);
        char rev[3] = {};
        int r = 0;
        do {
            rev[r++] = char('0' + m % 10);
            m /= 10;
        } while (m);
        int len = 0;
        if (n < 0) t.text[i][len++] = u'-';
        while (r) t.text[i][len++] = char16_t(rev[--r]);
        t.size[i] = qint8(len);
    }
    return t;
}

constexpr TSmallDecimals SmallDecimals = makeSmallDecimals();

// QString::number, served like a literal for the small values.
QString decimalText(qint64 n)
{
    if (n < -128 || n > 255) return QString::number(n);
    const auto i = std::size_t(n + 128);
    return QString::fromRawData(reinterpret_cast<const QChar*>(SmallDecimals.text[i]), SmallDecimals.size[i]);
}

bool isUpperHexDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F');
}

// The text of a part of a larger text; a one-byte value comes from the
// shared byte texts without an allocation.
QString partText(QStringView v)
{
    if (v.size() == 2 && isUpperHexDigit(v[0]) && isUpperHexDigit(v[1]))
        return HexText::Byte(quint8(HexText::DigitValue(v[0]) * 16 + HexText::DigitValue(v[1])));
    return v.toString();
}

// Value of the (already reversed, most significant first) hex text.
quint64 number(const QString& hex) { return HexText::Value(hex); }

// number(HexText::ReverseBytes(text)) without building the reversed text:
// pairs from the last one back, then an odd last digit.
quint64 reversedNumber(QStringView text)
{
    const qsizetype n = text.size();
    bool ok = n > 0 && n <= 16;
    quint64 v = 0;
    for (qsizetype i = n - n % 2; ok && i >= 2; i -= 2) {
        const int hi = HexText::DigitValue(text[i - 2]);
        const int lo = HexText::DigitValue(text[i - 1]);
        ok = hi >= 0 && lo >= 0;
        if (ok) v = (v << 8) | quint64((hi << 4) | lo);
    }
    if (ok && n % 2) {
        const int d = HexText::DigitValue(text[n - 1]);
        ok = d >= 0;
        if (ok) v = (v << 4) | quint64(d);
    }
    // The error names the reversed text, as the conversion of that text does.
    return ok ? v : HexText::Value(HexText::ReverseBytes(text));
}

QString stringValue(const QString& value)
{
    // One character per byte, at most 51 bytes, blanks and control
    // characters trimmed at both ends.
    QString out;
    const qsizetype n = qMin<qsizetype>(value.size() / 2, 51);
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        quint64 b = 0;
        if (!HexText::TryValue(QStringView(value).mid(2 * i, 2), b))
            throw TConvertError(QStringLiteral("'%1' is not valid hex text").arg(value));
        out += QChar(char16_t(b));
    }
    qsizetype a = 0, z = out.size();
    while (a < z && out[a].unicode() <= ' ') ++a;
    while (z > a && out[z - 1].unicode() <= ' ') --z;
    return out.mid(a, z - a);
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
    for (qsizetype i = 0; i < n; ++i) bits |= quint32(quint8(bytes[i])) << (8 * (n - 1 - i));
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    const QString text = generalText(double(f));
    return roundDecimalText(text, p);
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
        i = qint64(v) + 1;
    } else {
        i = StrToInt(s);
    }
    int k = int(QString::number(i).size());
    if (s.startsWith(QLatin1Char('1'))) {
        qint64 pow = 1;
        for (int n = 1; n < k; ++n) pow *= 10;
        if (i % pow == 0) --k;
    }
    return k;
}

namespace {

QString toNormal(const QString& code, const QString& value, int dataType, const TValueScale& scale,
                 quint8& alertLevel)
{
    alertLevel = 0;
    QString display;
    // Integer types keep their number, so a scaled reading is divided
    // without a detour through its decimal text.
    bool integral = false;
    qint64 integer = 0;
    auto setInteger = [&](qint64 n) {
        integral = true;
        integer = n;
    };
    auto twoState = [&](const QString& normal, const QString& other) {
        if (value == QLatin1String("00")) return normal;
        alertLevel = 1;
        return other;
    };

    switch (dataType) {
    case 1:
        if (value == QLatin1String("00")) {
            alertLevel = 1;
            display = QStringLiteral("OFF");
        } else {
            display = QStringLiteral("ON");
        }
        break;
    case 2:
        if (value == QLatin1String("00")) {
            alertLevel = 1;
            display = QStringLiteral("Disable");
        } else {
            display = QStringLiteral("Enable");
        }
        break;
    case 3: display = twoState(QStringLiteral("  Normal"), QStringLiteral("  Alert")); break;
    case 4: display = twoState(QStringLiteral("Normal"), QStringLiteral("Bypass")); break;
    case 5: display = twoState(QStringLiteral("Normal"), QStringLiteral("Abnormal")); break;
    case 6: display = twoState(QStringLiteral("Normal"), QStringLiteral("Saturation")); break;
    case 7: display = twoState(QStringLiteral("Locking"), QStringLiteral("Losinglock")); break;
    case 8: display = twoState(QStringLiteral("Success"), QStringLiteral("Failure")); break;
    case 9:
        if (value == QLatin1String("00")) {
            display = QStringLiteral("Active");
        } else if (value == QLatin1String("01")) {
            alertLevel = 2;
            display = QStringLiteral("Sleep");
        } else {
            alertLevel = 1;
            display = QStringLiteral("OFF");
        }
        break;
    case 16: display = HexDelLeft0(HexText::ReverseBytes(value)); break;
    case 17: setInteger(qint8(quint8(reversedNumber(value)))); break;
    case 18: setInteger(quint8(reversedNumber(value))); break;
    case 20: setInteger(qint16(quint16(reversedNumber(value)))); break;
    case 22: case 23: case 24: case 39: setInteger(quint16(reversedNumber(value))); break;
    case 25: setInteger(quint32(reversedNumber(value))); break;
    case 65: setInteger(qint32(quint32(reversedNumber(value)))); break;
    case 66: {
        const quint64 n = reversedNumber(value);
        if (n >> 32) throw TConvertError(QStringLiteral("'%1' is out of the 32-bit range").arg(value));
        setInteger(qint32(quint32(n)));
        break;
    }
    case 113: display = HexToFloat(HexText::ReverseBytes(value), 2); break;
    case 33: display = stringValue(value); break;
    case 34:
        display = value.mid(0, 4) + QLatin1Char('-') + value.mid(4, 2) + QLatin1Char('-') + value.mid(6, 2) +
                  QLatin1Char(' ') + value.mid(8, 2) + QLatin1Char(':') + value.mid(10, 2) + QLatin1Char(':') +
                  value.mid(12, 2);
        break;
    case 35: {
        QStringList parts;
        for (int i = 0; i < 4; ++i) parts << QString::number(number(value.mid(2 * i, 2)));
        display = parts.join(QLatin1Char('.'));
        break;
    }
    case 36: {
        QStringList parts;
        for (int i = 0; i < 6 && 2 * i < value.size(); ++i) parts << value.mid(2 * i, 2);
        display = parts.join(QLatin1Char('-'));
        break;
    }
    case 48: display = dict().EquipmentTypeToName(int(number(value))); break;
    case 49: {
        const int key = int(quint8(number(value)));
        alertLevel = quint8(key);
        display = dict().CodeToParamName(code, key);
        break;
    }
    default: break;
    }

    if (!scale.Scales) {
        if (integral) return decimalText(integer);
        if (display.isEmpty() && dataType != 33) return value;
        return display;
    }
    if (!integral && display.isEmpty() && dataType != 33) return value;
    const double factor = factorOf(scale);
    const int decimals = decimalsOf(scale);
    const double reading = integral ? double(integer) : StrToFloat(display);
    return formatFixed(reading / factor, decimals);
}

}  // namespace

QString FromAscToNormal(const QString& code, const QString& value, int dataType, const QString& proportional,
                        quint8& alertLevel)
{
    return toNormal(code, value, dataType, dict().ScaleOf(proportional), alertLevel);
}

QString FromAscToNormal(const TParameterRecord& rec, const QString& code, const QString& value, quint8& alertLevel)
{
    return toNormal(code, value, rec.DataType, rec.Scale, alertLevel);
}

namespace {

QString twoStateHex(const QString& text, const char* zeroText, int len)
{
    const int digits = qMax(2, 2 * len);
    return HexText::Fixed(text == QLatin1String(zeroText) ? 0 : 1, digits);
}

// Two's complement pattern of n in `bytes` bytes, least significant first.
QString littleEndian(qint64 n, int bytes) { return HexText::ReverseBytes(HexText::Fixed(quint64(n), 2 * bytes)); }

// The integers a numeric type's value bytes carry, as the unit reads them
// back: anything outside would arrive wrapped, as another value.
struct TIntegerType {
    qint64 Low;
    qint64 High;
    int Bytes;  // value bytes written
};

const TIntegerType* integerType(int dataType)
{
    static constexpr TIntegerType Int1{-128, 127, 1}, UInt1{0, 255, 1}, Int2{-32768, 32767, 2},
        UInt2{0, 65535, 2}, Int4{-2147483648LL, 2147483647LL, 4}, UInt4{0, 4294967295LL, 4},
        // Eight bytes on the wire, but read back as a signed 32-bit number.
        Int4In8{-2147483648LL, 2147483647LL, 8};
    switch (dataType) {
    case 17: return &Int1;
    case 18: return &UInt1;
    case 20: return &Int2;
    case 22: case 23: case 24: case 39: return &UInt2;
    case 25: return &UInt4;
    case 65: return &Int4;
    case 66: return &Int4In8;
    default: return nullptr;
    }
}

// A decimal integer as StrToInt reads it, without its 32-bit limit (an
// unsigned four-byte value goes up to 4294967295). False for anything that
// is not one; a number too long for 64 bits is saturated, which still fails
// every range check.
bool tryDecimalInteger(const QString& s, qint64& value)
{
    const QString t = s.trimmed();
    qsizetype i = 0;
    const bool neg = !t.isEmpty() && t[0] == QLatin1Char('-');
    if (!t.isEmpty() && (t[0] == QLatin1Char('+') || neg)) i = 1;
    if (i >= t.size()) return false;
    qint64 v = 0;
    for (; i < t.size(); ++i) {
        const ushort u = t[i].unicode();
        if (u < '0' || u > '9') return false;
        if (v < qint64(1) << 40) v = v * 10 + (u - '0');
    }
    value = neg ? -v : v;
    return true;
}

[[noreturn]] void throwOutOfRange(const QString& entered, const QString& low, const QString& high)
{
    throw TConvertError(
        QStringLiteral("'%1' is out of range: the value must be from %2 to %3").arg(entered.trimmed(), low, high));
}

QString toAsc(const QString& code, const QString& entered, int dataType, const TValueScale& scale, int len)
{
    QString text = entered;
    const TIntegerType* integer = integerType(dataType);
    qint64 raw = 0;  // the integer of an integer type, after scaling
    if (scale.Scales) {
        const double f = factorOf(scale);
        // Rounded to micro-units first: 0.29 x 100 must give 29, not 28.
        const double product = std::trunc(std::round(StrToFloat(text) * f * 1e6) / 1e6);
        // The range applies to what is sent; the user reads it in the units
        // shown, so the bounds are given divided by the factor.
        // Other types only need the product to fit the integer it becomes.
        const TIntegerType any{-(qint64(1) << 53), qint64(1) << 53, 8};
        const TIntegerType& range = integer ? *integer : any;
        if (product < double(range.Low) || product > double(range.High)) {
            const int d = decimalsOf(scale);
            throwOutOfRange(entered, formatFixed(double(range.Low) / f, d), formatFixed(double(range.High) / f, d));
        }
        raw = qint64(product);
        text = QString::number(raw);
    } else if (integer) {
        if (!tryDecimalInteger(text, raw))
            throw TConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        if (raw < integer->Low || raw > integer->High)
            throwOutOfRange(entered, QString::number(integer->Low), QString::number(integer->High));
    }
    if (integer) {
        // Type 66 carries the 32-bit pattern, its upper four bytes zero.
        if (dataType == 66) raw = qint64(quint32(raw));
        return littleEndian(raw, integer->Bytes);
    }

    switch (dataType) {
    case 1: return twoStateHex(text, "OFF", len);
    case 2: return twoStateHex(text, "Disable", len);
    case 3: case 4: case 5: case 6: return twoStateHex(text, "Normal", len);
    case 7: return twoStateHex(text, "Locking", len);
    case 8: return twoStateHex(text, "Success", len);
    case 9: {
        const int n = text == QLatin1String("Active") ? 0 : text == QLatin1String("Sleep") ? 1 : 2;
        return HexText::Fixed(quint64(n), qMax(2, 2 * len));
    }
    case 16: {
        const QString t = text.trimmed();
        if (!HexText::IsHex(t)) throw TConvertError(QStringLiteral("'%1' is not a valid hex value").arg(text));
        return HexText::ReverseBytes(t.rightJustified(2 * len, QLatin1Char('0')).right(2 * len));
    }
    case 113: {
        // Beyond the single range the value would be sent as infinity.
        const double v = StrToFloat(text);
        if (std::fabs(v) > double(std::numeric_limits<float>::max()))
            throwOutOfRange(entered, QStringLiteral("-3.4E38"), QStringLiteral("3.4E38"));
        return HexText::ReverseBytes(FloatToHex(float(v), 4));
    }
    case 33: {
        if (text == QLatin1String("NULL")) text.clear();
        QString out;
        for (QChar c : text) {
            if (out.size() >= 2 * len) break;
            // One byte per character; a character beyond one byte cannot be
            // carried and is sent as "?".
            out += HexText::Byte(c.unicode() > 0xFF ? quint8('?') : quint8(c.unicode()));
        }
        return out.leftJustified(2 * len, QLatin1Char('0'));
    }
    case 34: {
        const QString out = text.mid(0, 4) + text.mid(5, 2) + text.mid(8, 2) + text.mid(11, 2) + text.mid(14, 2) +
                            text.mid(17, 2);
        if (out.size() != 14 || !HexText::IsHex(out))
            throw TConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
        return out;
    }
    case 35: {
        const QStringList parts = text.trimmed().split(QLatin1Char('.'));
        int n = 0;
        QString out;
        for (const QString& part : parts) {
            if (parts.size() != 4 || !TryStrToInt(part, n) || n < 0 || n > 255)
                throw TConvertError(QStringLiteral("'%1' is not a valid IP address").arg(text));
            out += HexText::Byte(quint8(n));
        }
        return out;
    }
    case 36: {
        QString out = text.trimmed();
        out.remove(QLatin1Char('-'));
        if (out.size() != 12 || !HexText::IsHex(out))
            throw TConvertError(QStringLiteral("'%1' is not a valid MAC address").arg(text));
        return out.toUpper();
    }
    case 48: return HexText::Byte(quint8(dict().NameToEquipmentType(text)));
    case 49: {
        const int n = dict().ParamNameToCode(code, text);
        if (n < 0) throw TConvertError(QStringLiteral("'%1' is not a listed value").arg(text));
        return HexText::Byte(quint8(n));
    }
    default: return QString();
    }
}

}  // namespace

QString FromNormalToASC(const QString& code, const QString& entered, int dataType, const QString& proportional,
                        int len)
{
    return toAsc(code, entered, dataType, dict().ScaleOf(proportional), len);
}

QString FromNormalToASC(const TParameterRecord& rec, const QString& code, const QString& entered)
{
    return toAsc(code, entered, rec.DataType, rec.Scale, rec.Len - 3);
}

TCommPackList ResolveCommPack(const QString& s, const QString& equipmentType, TResolveStop* stop)
{
    TCommPackList list;
    list.reserve(s.size() / 8 + 1);  // a typical object has a byte or two of value
    const TDictionaries& d = dict();
    const auto& records = d.lstParamProperty;
    // The lookup key is rewritten in place for every object: no allocation.
    QString code(4, QLatin1Char('0'));
    bool pending = false;  // the last item of the list is still being filled
    qsizetype pos = 0;
    qsizetype start = 0;  // the object being taken
    auto stopped = [&](const QString& reason) {
        if (!stop) return;
        stop->Byte = start / 2 + 1;
        stop->Reason = reason;
    };
    if (stop) *stop = TResolveStop();
    try {
        while (pos < s.size()) {
            start = pos;
            const quint64 L = HexText::Value(QStringView(s).mid(pos, 2));
            if (L < 3) {
                list.clear();  // a length below the header rejects the whole unit
                stopped(QStringLiteral("the length %1 is below the 3 bytes of an object header; "
                                       "the whole data unit is rejected")
                            .arg(L));
                break;
            }
            const QStringView object = QStringView(s).mid(pos, qsizetype(2 * L));
            if (object.size() < qsizetype(2 * L))
                stopped(QStringLiteral("the object has %1 of the %2 bytes its length announces")
                            .arg(object.size() / 2)
                            .arg(L));
            if (object.size() < 6) break;
            pos += qsizetype(2 * L);
            // The object header's code, high byte first: bytes 2 then 1.
            QChar* c = code.data();
            c[0] = object[4];
            c[1] = object[5];
            c[2] = object[2];
            c[3] = object[3];
            const QChar errorDigit = c[0];
            const bool hasError = errorDigit != QLatin1Char('0');
            if (hasError) c[0] = QLatin1Char('0');

            // Objects the dictionary does not know are left out.
            const auto rec = records.constFind(code);
            if (rec == records.cend()) continue;

            TCommPackInfo& item = list.emplaceBack();
            pending = true;
            item.Value = object.toString();
            item.Len = decimalText(qint64(L));
            if (hasError) item.ErrorHint = d.GetCommError(QString(errorDigit));
            item.ParamCode = rec.key();
            item.SourceContent = partText(object.mid(6).trimmed());
            item.Name = rec->NameForType(equipmentType);
            item.DestContent = FromAscToNormal(*rec, item.ParamCode, item.SourceContent, item.AlertLevel);
            pending = false;
            if (item.Name.isEmpty())
                list.removeLast();
            else if (hasError)
                item.DestContent += QLatin1Char('!');
        }
    } catch (const TAppError& e) {
        // A value that does not convert ends the walk; what was resolved stays.
        if (pending) list.removeLast();
        stopped(e.Message());
    }
    return list;
}

QString DataTypeLabel(int t, const QString& code)
{
    switch (t) {
    case 0: return QStringLiteral("Source Data");
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: return QStringLiteral("uint1");
    case 16: return QStringLiteral("Head tail Replace(Example 12FF56->56FF12)");
    case 17: return QStringLiteral("sint1 -127～127");
    case 18: return QStringLiteral("uint1 0～255");
    case 20: return QStringLiteral("sint2 -32767～32767");
    case 22: case 23: case 24: case 39:
        return QStringLiteral("uint2 0～65535  17:Work Channel 18:shift Frequency Channel");
    case 25: return QStringLiteral("uint4 0～4294967295");
    case 65: return QStringLiteral("sint4 -2147483648～2147483647");
    case 66: return QStringLiteral("uint8 -2^63～2^63-1");
    case 33: return QStringLiteral("String");
    case 34: return QStringLiteral("Date Time yyyy-mm-dd hh:mm:ss");
    case 35: return QStringLiteral("Ip Address");
    case 36: return QStringLiteral("MAC Address");
    case 48: return QStringLiteral("Equipment type");
    case 49: {
        QString names;
        for (const TEnumEntry& e : dict().Enumeration(code)) names += QLatin1Char(' ') + e.Name;
        return names;
    }
    case 113: return QStringLiteral("Float number");
    default: return QString();
    }
}
