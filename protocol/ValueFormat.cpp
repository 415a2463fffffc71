#include "ValueFormat.h"
#include "HexText.h"
#include "OrbelError.h"
#include "ParamDictionary.h"
#include "PublicU.h"
#include <cmath>
#include <cstring>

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

QString formatFixed(double value, int d)
{
    if (std::fabs(value) < 9e15 / std::pow(10.0, d)) {
        const auto r = qint64(std::round(value * std::pow(10.0, d)));
        const quint64 mag = quint64(r < 0 ? -r : r);
        QString digits = QString::number(mag).rightJustified(d + 1, QLatin1Char('0'));
        if (d > 0) digits.insert(digits.size() - d, QLatin1Char('.'));
        return r < 0 ? QLatin1Char('-') + digits : digits;
    }
    return roundDecimalText(QString::number(value, 'f', d + 1), d);
}

bool scales(const QString& proportional)
{
    quint64 v = 0;
    return HexText::TryValue(proportional.trimmed(), v) && v > 0x60;
}

double scaleFactor(const QString& proportional)
{
    const QString f = GetProportional(proportional);
    double v = 0;
    if (!TryStrToFloat(f, v) || v <= 0)
        throw TConvertError(QStringLiteral("'%1' is not a valid scale factor").arg(f));
    return v;
}

bool reversesBytes(int t)
{
    switch (t) {
    case 16: case 17: case 18: case 20: case 22: case 23: case 24: case 25: case 39: case 65: case 66: case 113:
        return true;
    default:
        return false;
    }
}

// Value of the (already reversed, most significant first) hex text.
quint64 number(const QString& hex) { return HexText::Value(hex); }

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
        i = qint64(std::trunc(StrToFloat(s))) + 1;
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

QString FromAscToNormal(const QString& code, const QString& value, int dataType, const QString& proportional,
                        quint8& alertLevel)
{
    alertLevel = 0;
    QString display;
    const QString v = reversesBytes(dataType) ? HexText::ReverseBytes(value) : value;
    auto twoState = [&](const char* normal, const char* other) {
        if (value == QLatin1String("00")) return QString::fromLatin1(normal);
        alertLevel = 1;
        return QString::fromLatin1(other);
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
    case 3: display = twoState("  Normal", "  Alert"); break;
    case 4: display = twoState("Normal", "Bypass"); break;
    case 5: display = twoState("Normal", "Abnormal"); break;
    case 6: display = twoState("Normal", "Saturation"); break;
    case 7: display = twoState("Locking", "Losinglock"); break;
    case 8: display = twoState("Success", "Failure"); break;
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
    case 16: display = HexDelLeft0(v); break;
    case 17: display = QString::number(qint8(quint8(number(v)))); break;
    case 18: display = QString::number(quint8(number(v))); break;
    case 20: display = QString::number(qint16(quint16(number(v)))); break;
    case 22: case 23: case 24: case 39: display = QString::number(quint16(number(v))); break;
    case 25: display = QString::number(quint32(number(v))); break;
    case 65: display = QString::number(qint32(quint32(number(v)))); break;
    case 66: {
        const quint64 n = number(v);
        if (n >> 32) throw TConvertError(QStringLiteral("'%1' is out of the 32-bit range").arg(value));
        display = QString::number(qint32(quint32(n)));
        break;
    }
    case 113: display = HexToFloat(v, 2); break;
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
    case 48: display = EquipmentTypeToName(int(number(value))); break;
    case 49: {
        const int key = int(quint8(number(value)));
        alertLevel = quint8(key);
        display = CodeToParamName(code, key);
        break;
    }
    default: break;
    }

    if (display.isEmpty() && dataType != 33) return value;
    if (scales(proportional)) {
        const double f = scaleFactor(proportional);
        const int d = GetDecimalPlaces(GetProportional(proportional));
        display = formatFixed(StrToFloat(display) / f, d);
    }
    return display;
}

namespace {

QString twoStateHex(const QString& text, const char* zeroText, int len)
{
    const int digits = qMax(2, 2 * len);
    return HexText::Fixed(text == QLatin1String(zeroText) ? 0 : 1, digits);
}

// Two's complement pattern of n in `bytes` bytes, least significant first.
QString littleEndian(qint64 n, int bytes) { return HexText::ReverseBytes(HexText::Fixed(quint64(n), 2 * bytes)); }

}  // namespace

QString FromNormalToASC(const QString& code, const QString& entered, int dataType, const QString& proportional,
                        int len)
{
    QString text = entered;
    if (scales(proportional)) {
        const double f = scaleFactor(proportional);
        // Rounded to micro-units first: 0.29 x 100 must give 29, not 28.
        const double product = std::round(StrToFloat(text) * f * 1e6) / 1e6;
        text = QString::number(qint64(std::trunc(product)));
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
    case 17: case 18: return littleEndian(StrToInt(text), 1);
    case 20: case 22: case 23: case 24: case 39: return littleEndian(StrToInt(text), 2);
    case 25: case 65: return littleEndian(StrToInt(text), 4);
    case 66: return littleEndian(quint32(StrToInt(text)), 8);
    case 113: return HexText::ReverseBytes(FloatToHex(float(StrToFloat(text)), 4));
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
    case 48: return HexText::Byte(quint8(NameToEquipmentType(text)));
    case 49: {
        const int n = ParamNameToCode(code, text);
        if (n < 0) throw TConvertError(QStringLiteral("'%1' is not a listed value").arg(text));
        return HexText::Byte(quint8(n));
    }
    default: return QString();
    }
}

namespace {

// The object header's code, high byte first: bytes 2 then 1.
bool objectCode(const QString& object, QString& code)
{
    if (object.size() < 6) return false;
    code = object.mid(4, 2) + object.mid(2, 2);
    return true;
}

}  // namespace

TCommPackList ResolveCommPack(const QString& s, const QString& equipmentType)
{
    TCommPackList list;
    const auto& dict = Public().Dict.lstParamProperty;
    qsizetype pos = 0;
    try {
        while (pos < s.size()) {
            const quint64 L = HexText::Value(QStringView(s).mid(pos, 2));
            if (L < 3) {
                list.clear();  // a length below the header rejects the whole unit
                break;
            }
            TCommPackInfo item;
            item.Value = s.mid(pos, qsizetype(2 * L));
            item.Len = QString::number(L);
            QString code;
            if (!objectCode(item.Value, code)) break;
            const bool hasError = code[0] != QLatin1Char('0');
            if (hasError) {
                item.ErrorHint = GetCommError(code.left(1));
                code[0] = QLatin1Char('0');
            }
            item.ParamCode = code;
            item.SourceContent = item.Value.mid(6).trimmed();
            item.DestContent = item.SourceContent;

            const auto rec = dict.constFind(code);
            if (rec != dict.cend()) {
                item.Name = rec->NameForType(equipmentType);
                item.DestContent = FromAscToNormal(code, item.SourceContent, int(HexText::Value(rec->ParamType)),
                                                   rec->ParamUnit, item.AlertLevel);
                if (!item.Name.isEmpty()) {
                    if (hasError) item.DestContent += QLatin1Char('!');
                    list.append(std::move(item));
                }
            }
            pos += qsizetype(2 * L);
        }
    } catch (const TAppError&) {
        // A value that does not convert ends the walk; what was resolved stays.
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
        for (const QString& entry : Public().Dict.lstCodeNameParam.value(code))
            names += QLatin1Char(' ') + entry.mid(entry.indexOf(QLatin1Char('#')) + 1);
        return names;
    }
    case 113: return QStringLiteral("Float number");
    default: return QString();
    }
}
