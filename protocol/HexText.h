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

// Delphi-style Copy: 1-based position, out-of-range parts give less text.
inline QString Copy(const QString& s, int pos1, int count)
{
    if (pos1 < 1) pos1 = 1;
    if (count <= 0 || pos1 > s.size()) return QString();
    return s.mid(pos1 - 1, count);
}

}  // namespace HexText

// Decimal integer as the program reads typed and stored numbers: optional
// blanks around, optional sign, digits; 32-bit range. Throws TConvertError.
int StrToInt(const QString& s);
bool TryStrToInt(const QString& s, int& value);
// Decimal number with "." as separator; finite values only. Throws TConvertError.
double StrToFloat(const QString& s);
bool TryStrToFloat(const QString& s, double& value);
