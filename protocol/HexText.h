#pragma once
// Small conversions between hex text (two uppercase digits per byte) and
// numbers, shared by the codec, the value formatting and the tools.
#include <QByteArray>
#include <QString>

namespace HexText {

// -1 for a character that is not a hex digit.
inline int DigitValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

// The value of one to sixteen hex digits; false for anything else.
bool TryValue(QStringView text, quint64& value);
// As TryValue, throwing TConvertError.
quint64 Value(QStringView text);

// Bytes of an even-length hex text; false on a non-hex digit or odd length.
bool TryToBytes(QStringView text, QByteArray& bytes);
QByteArray ToBytes(QStringView text);  // throws TConvertError
QString FromBytes(const QByteArray& bytes);
QString Byte(quint8 b);
// n as exactly `digits` uppercase hex digits (the rightmost ones).
QString Fixed(quint64 n, int digits);
// Byte order reversed: "12FF56" -> "56FF12". An odd last digit stays last.
QString ReverseBytes(QStringView text);
bool IsHex(QStringView text);

// The value of the hex text with its byte order reversed, as
// Value(ReverseBytes(text)) gives it, without building that text.
quint64 ReversedValue(QStringView text);
// Value of the two parts joined, as TryValue of their joined text.
bool TryJoinedValue(QStringView a, QStringView b, quint64& value);

// A field of a larger text as a string of its own. A one-byte field comes
// from the shared byte texts without an allocation: frames and replies are
// mostly one-byte fields (inline, as every field of them is taken so).
inline QString Field(QStringView text)
{
    auto upper = [](QChar c) {
        const ushort u = c.unicode();
        return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F');
    };
    if (text.size() == 2 && upper(text[0]) && upper(text[1]))
        return Byte(quint8(DigitValue(text[0]) * 16 + DigitValue(text[1])));
    return text.toString();
}

// A parameter code: four uppercase digits of a number that is not negative,
// more where the number needs them.
QString Hex4(int n);

// Delphi-style Copy on a view into `s`: 1-based position, out-of-range parts
// give less text.
inline QStringView Copy(QStringView s, int pos1, int count)
{
    if (pos1 < 1) pos1 = 1;
    if (count <= 0 || pos1 > s.size()) return {};
    return s.mid(pos1 - 1, count);
}

}  // namespace HexText

// The text without its leading "0" digits; "0" when nothing else remains.
QString HexDelLeft0(const QString& hexStr);

// Decimal integer as the program reads typed and stored numbers: optional
// blanks around, optional sign, digits; 32-bit range. Throws TConvertError.
int StrToInt(const QString& s);
bool TryStrToInt(const QString& s, int& value);
// Decimal number with "." as separator; finite values only. Throws TConvertError.
double StrToFloat(const QString& s);
bool TryStrToFloat(const QString& s, double& value);

// Number texts of values and scale factors.

// Rounds a decimal text to p decimals, halves away from zero, by digit
// arithmetic so that no binary rounding creeps in.
QString RoundDecimalText(const QString& text, int p);
QString FloatToHex(float f, int k);
QString HexToFloat(const QString& s, int p);
int GetDecimalPlaces(const QString& s);
