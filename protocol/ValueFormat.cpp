#include "protocol/ValueFormat.h"
#include "protocol/HexText.h"
#include "protocol/OrbelError.h"
#include "protocol/ParamDictionary.h"
#include <array>
#include <cmath>

namespace {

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
    return RoundDecimalText(QString::number(value, 'f', d + 1), d);
}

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

// The row that converts a type's values; a type without one converts as
// Source Data.
const TDataTypeRow& rowOf(TDataType t)
{
    if (const TDataTypeRow* row = FindDataType(t)) return *row;
    return *FindDataType(TDataType::Raw);
}

}  // namespace

namespace {

QString toNormal(const TDictionaries& dict, const QString& code, const QString& value, TDataType dataType,
                 const TValueScale& scale, quint8& alertLevel)
{
    alertLevel = 0;
    const TDataTypeRow& type = rowOf(dataType);
    TDecodedValue d = type.Decode(type, dict, code, value);
    alertLevel = d.AlertLevel;
    if (d.Kind == TDecodedValue::TKind::Raw) return value;
    const bool integral = d.Kind == TDecodedValue::TKind::Integer;
    if (!scale.Scales) return integral ? decimalText(d.Integer) : std::move(d.Text);
    const double factor = factorOf(scale);
    const int decimals = decimalsOf(scale);
    const double reading = integral ? double(d.Integer) : StrToFloat(d.Text);
    return formatFixed(reading / factor, decimals);
}

}  // namespace

QString FromAscToNormal(const TDictionaries& dict, const QString& code, const QString& value, TDataType dataType,
                        const QString& proportional, quint8& alertLevel)
{
    return toNormal(dict, code, value, dataType, dict.ScaleOf(proportional), alertLevel);
}

QString FromAscToNormal(const TDictionaries& dict, const TParameterRecord& rec, const QString& code,
                        const QString& value, quint8& alertLevel)
{
    return toNormal(dict, code, value, rec.DataType, rec.Scale, alertLevel);
}

namespace {

QString toAsc(const TDictionaries& dict, const QString& code, const QString& entered, TDataType dataType,
              const TValueScale& scale, int len)
{
    const TDataTypeRow& type = rowOf(dataType);
    if (!scale.Scales) return type.Encode(type, dict, code, entered, len);
    const double f = factorOf(scale);
    // Rounded to micro-units first: 0.29 x 100 must give 29, not 28.
    const double product = std::trunc(std::round(StrToFloat(entered) * f * 1e6) / 1e6);
    // The range applies to what is sent; the user reads it in the units
    // shown, so the bounds are given divided by the factor. Other types than
    // the integers only need the product to fit the integer it becomes.
    const qint64 low = type.IsInteger() ? type.Low : -(qint64(1) << 53);
    const qint64 high = type.IsInteger() ? type.High : qint64(1) << 53;
    if (product < double(low) || product > double(high)) {
        const int d = decimalsOf(scale);
        ThrowOutOfRange(entered, formatFixed(double(low) / f, d), formatFixed(double(high) / f, d));
    }
    return type.Encode(type, dict, code, QString::number(qint64(product)), len);
}

}  // namespace

QString FromNormalToASC(const TDictionaries& dict, const QString& code, const QString& entered, TDataType dataType,
                        const QString& proportional, int len)
{
    return toAsc(dict, code, entered, dataType, dict.ScaleOf(proportional), len);
}

QString FromNormalToASC(const TDictionaries& dict, const TParameterRecord& rec, const QString& code,
                        const QString& entered)
{
    return toAsc(dict, code, entered, rec.DataType, rec.Scale, rec.Len - 3);
}

namespace {

// The objects of a data unit as its length bytes chain them, counted before
// the walk so that the list is allocated once.
qsizetype objectCount(const QString& s)
{
    qsizetype n = 0;
    for (qsizetype pos = 0; pos + 6 <= s.size(); ++n) {
        quint64 L = 0;
        if (!HexText::TryValue(QStringView(s).mid(pos, 2), L) || L < 3) break;
        pos += qsizetype(2 * L);
    }
    return n;
}

}  // namespace

TCommPackList ResolveCommPack(const TDictionaries& dict, const QString& s, const QString& equipmentType,
                              TResolveStop* stop)
{
    TCommPackList list;
    list.reserve(objectCount(s));
    const auto& records = dict.lstParamProperty;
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
            item.Len = decimalText(qint64(L));
            if (hasError) item.ErrorHint = dict.GetCommError(QString(errorDigit));
            item.Value = object.toString();
            item.ParamCode = rec.key();
            item.SourceContent = HexText::Field(object.mid(6).trimmed());
            item.Name = rec->NameForType(equipmentType);
            item.DestContent = FromAscToNormal(dict, *rec, item.ParamCode, item.SourceContent, item.AlertLevel);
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

QString DataTypeLabel(const TDictionaries& dict, TDataType t, const QString& code)
{
    if (t == TDataType::Enumeration) {
        QString names;
        for (const TEnumEntry& e : dict.Enumeration(code)) names += QLatin1Char(' ') + e.Name;
        return names;
    }
    const TDataTypeRow* row = FindDataType(t);
    return row ? row->Label.toString() : QString();
}
