/*
 * Builds device frames for sending and takes received ones apart, all as hex text. On the way out
 * CombineFrame picks a serial, BuildFrame lays out the fields and adds the CRC, and
 * SendTransFormatBuf escapes the result into bytes. On the way in ReceiveTransFormat must run
 * first, because ResolveOnePackRecord reads fields at fixed positions that an escape would shift.
 * The record it returns feeds the CRC and flag checks. The serial counter and the dictionary are
 * shared state behind Public().
 */
#include "protocol/FrameCodec.h"
#include "protocol/HexText.h"
#include "protocol/OrbelError.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include <QCoreApplication>
#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Table k gives the CRC of a byte followed by k zero bytes, so eight bytes
// can be taken in one step (slicing by eight): their lookups do not wait for
// each other, which byte-wise CRC does.
using TCrcTables = std::array<std::array<quint16, 256>, 8>;

// Table 0 is the usual bit-by-bit CRC of one byte with polynomial 1021. Entry 1 starts as 0100,
// reaches 8000 after seven shifts, and the eighth drops the top bit and leaves 1021.
constexpr TCrcTables makeCrcTables()
{
    TCrcTables t{};
    for (int i = 0; i < 256; ++i) {
        quint16 crc = quint16(i << 8);
        for (int b = 0; b < 8; ++b) crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
        t[0][i] = crc;
    }
    for (int k = 1; k < 8; ++k)
        for (int i = 0; i < 256; ++i) {
            const quint16 prev = t[k - 1][i];
            // Feeds one more zero byte through the CRC of the table before. t[1][1] comes from
            // 1021: 2100 xor t[0][10], which is 1231, gives 3331.
            t[k][i] = quint16((prev << 8) ^ t[0][prev >> 8]);
        }
    return t;
}

constexpr TCrcTables CrcTabs = makeCrcTables();

// CRC of the bytes of the hex text; an odd last digit is ignored.
bool tryCrc16(QStringView hex, quint16& out)
{
    thread_local QByteArray bytes;  // kept: frames are checked one after another
    // TryToBytes refuses an odd length, so the last digit is cut off here. On failure out is left
    // untouched.
    if (!HexText::TryToBytes(hex.first(hex.size() - hex.size() % 2), bytes)) return false;
    const auto& T = CrcTabs;
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData());
    const qsizetype n = bytes.size();
    // The start value is 0, so an empty text has the CRC 0000.
    quint16 crc = 0;
    qsizetype i = 0;
    // The running CRC only reaches into the first two bytes of a block. Byte p[0] has seven bytes
    // after it and so uses table 7, and p[7] has none and uses table 0.
    for (; i + 8 <= n; i += 8, p += 8)
        crc = quint16(T[7][p[0] ^ (crc >> 8)] ^ T[6][p[1] ^ (crc & 0xFF)] ^ T[5][p[2]] ^ T[4][p[3]] ^ T[3][p[4]] ^
                      T[2][p[5]] ^ T[1][p[6]] ^ T[0][p[7]]);
    // The last zero to seven bytes go one at a time with table 0, which gives the same CRC as the
    // block step would.
    for (; i < n; ++i, ++p) crc = quint16(T[0][((crc >> 8) ^ *p) & 0xFF] ^ (crc << 8));
    out = crc;
    return true;
}

}  // namespace

QString GetCRC16(const QString& hexStr)
{
    quint16 crc = 0;
    if (!tryCrc16(hexStr, crc))
        throw TConvertError(QStringLiteral("'%1' is not valid hex text").arg(hexStr));
    return HexText::Fixed(crc, 4);
}

int NextPackSerial()
{
    int& counter = Public().Counters.HandPackFlagNumber;
    // Tested before the increment, so 5FFF is the last value handed out and 0 never is.
    if (counter >= 0x5FFF) counter = 0;
    return ++counter;
}

QString BuildFrame(const TFrameAddress& a, const QString& operateFlag, const QString& bodyDictate, int serial)
{
    // Pads to four bytes and keeps the last eight digits of a longer text: 1A2B becomes 00001A2B
    // and goes out as 2B1A0000, low byte first.
    const QString site = (QStringLiteral("00000000") + a.OperateSiteNumber).right(8);
    QString body = a.CommTypeFlag + a.CommChildTypeFlag + HexText::ReverseBytes(site) + a.OperateEquipmentNumber;
    // Both branches fill the same positions: serial, interaction flag, application protocol,
    // command, response flag. An acknowledgement has 00 for both flags, a request 80 and FF. The
    // serial goes low byte first, so 1234 is written as 3412.
    if (operateFlag == QLatin1String("01"))
        body += bodyDictate + QStringLiteral("00010100");
    else
        body += HexText::Byte(quint8(serial & 0xFF)) + HexText::Byte(quint8((serial >> 8) & 0xFF)) +
                QStringLiteral("8001") + operateFlag + QStringLiteral("FF") + bodyDictate;
    // The CRC covers everything between the flags, before escaping, and is appended low byte
    // first: 31C3 becomes C331. ResolveOnePackRecord checks the same range.
    const QString crc = GetCRC16(body);
    return QStringLiteral("7E") + body + crc.mid(2, 2) + crc.left(2) + QStringLiteral("7E");
}

QString CombineFrame(const TFrameAddress& a, const QString& operateFlag, const QString& bodyDictate)
{
    // An acknowledgement does not use up a number of the counter.
    const int serial = operateFlag == QLatin1String("01") ? 0 : NextPackSerial();
    return BuildFrame(a, operateFlag, bodyDictate, serial);
}

QString SendTransFormatBuf(const QString& sourceStr, QByteArray& buf)
{
    // Converted before buf is cleared, so buf keeps its content if this throws.
    const QByteArray src = HexText::ToBytes(sourceStr);
    buf.clear();
    buf.reserve(src.size() + 8);
    for (qsizetype i = 0; i < src.size(); ++i) {
        const char b = src[i];
        // Only the first and last byte may stay a bare 7E. Inside, 5E has to be escaped as well,
        // or the receiver could not tell it from the start of an escape: 7E 5E 7E 7E goes out as
        // 7E 5E5D 5E7D 7E.
        const bool flag = i == 0 || i == src.size() - 1;
        if (!flag && b == char(0x5E)) {
            buf.append(char(0x5E)).append(char(0x5D));
        } else if (!flag && b == char(0x7E)) {
            buf.append(char(0x5E)).append(char(0x7D));
        } else {
            buf.append(b);
        }
    }
    return HexText::FromBytes(buf);
}

QString ReceiveTransFormat(const QString& sourceStr)
{
    // Written straight into a buffer of the input's size: the output is
    // never longer than the input.
    const qsizetype n = sourceStr.size();
    const QChar* in = sourceStr.constData();
    QString out(n, Qt::Uninitialized);
    QChar* o = out.data();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && in[i].unicode() <= ' ') ++i;
    };
    auto isPair = [&](char a, char b) { return i + 1 < n && in[i] == QLatin1Char(a) && in[i + 1] == QLatin1Char(b); };
    auto put = [&](char a, char b) {
        *o++ = QLatin1Char(a);
        *o++ = QLatin1Char(b);
        i += 2;
    };
    // Also takes a single last digit. i may then pass n by one, so the loops compare with < and >=
    // instead of testing for equality.
    auto copyPair = [&] {
        *o++ = in[i];
        if (i + 1 < n) *o++ = in[i + 1];
        i += 2;
    };
    skipBlanks();
    while (i < n) {
        // A run of plain pairs with no blank before them, the bulk of any
        // frame, is found first and copied at once; a blank or an escape
        // takes the step below.
        qsizetype j = i;
#ifdef __SSE2__
        // Four pairs at a time while none of them stops the run: a pair is
        // one 32-bit lane, its first digit the low half.
        const __m128i blankLimit = _mm_set1_epi32(' ' + 1);
        const __m128i escape = _mm_set1_epi32('5' | ('E' << 16));
        // Keeps a pair's first digit only, so the blank test ignores the second one. The masked
        // lanes are never negative, which the signed comparison relies on.
        const __m128i low = _mm_set1_epi32(0xFFFF);
        while (j + 8 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + j));
            const __m128i stop = _mm_or_si128(_mm_cmplt_epi32(_mm_and_si128(v, low), blankLimit), _mm_cmpeq_epi32(v, escape));
            // Some pair among the four stops the run; the loop below finds which one.
            if (_mm_movemask_epi8(stop)) break;
            j += 8;
        }
#endif
        while (j + 1 < n) {
            const char16_t c0 = in[j].unicode();
            if (c0 <= ' ' || (c0 == '5' && in[j + 1].unicode() == 'E')) break;
            j += 2;
        }
        o = std::copy(in + i, in + j, o);
        i = j;
        skipBlanks();
        if (i >= n) break;
        // 5E7D becomes 7E and 5E5D becomes 5E; before any other pair the 5E is dropped and the
        // pair copied. Blanks may stand between the two halves of an escape.
        if (isPair('5', 'E')) {
            i += 2;
            skipBlanks();
            if (i >= n) break;  // a trailing 5E is dropped
            if (isPair('7', 'D'))
                put('7', 'E');
            else if (isPair('5', 'D'))
                put('5', 'E');
            else
                copyPair();
        } else {
            copyPair();
        }
        skipBlanks();
    }
    // The buffer was allocated uninitialized at full size, so the part not written must be cut
    // off.
    out.truncate(o - out.constData());
    return out;
}

// Positions count hex digits from 1, and those behind the data unit are counted back from the
// length L. Fields are filled in frame order, and the first one that does not convert ends the
// splitting, leaving the rest at their defaults.
TOnePackRecord ResolveOnePackRecord(const QString& text)
{
    const QStringView s(text);
    TOnePackRecord r;
    if (HexText::Copy(s, 1, 2) != QLatin1String("7E")) return r;
    const int L = int(s.size());
    quint64 v = 0;

    r.StartFlag = HexText::Field(HexText::Copy(s, 1, 2));
    r.AgreementType = HexText::Field(HexText::Copy(s, 3, 2));
    r.ChildType = HexText::Field(HexText::Copy(s, 5, 2));
    r.Frame = text;
    // The site's four bytes, last first, without their leading zeros: put
    // together in place, so that only the number itself is allocated.
    QChar site[8];
    qsizetype siteSize = 0;
    for (int pos : {13, 11, 9, 7})
        for (QChar c : HexText::Copy(s, pos, 2)) site[siteSize++] = c;
    qsizetype lead = 0;
    while (lead < siteSize && site[lead] == QLatin1Char('0')) ++lead;
    // A site of only zeros leaves no digits and is given as 0; 2B1A0000 in the frame gives 1A2B.
    r.SiteNum = lead == siteSize ? QStringLiteral("0") : QString(site + lead, siteSize - lead);
    if (!HexText::TryValue(HexText::Copy(s, 15, 2), v)) return r;
    r.EquipmentNum = quint8(v);
    // The high byte stands second in the frame: 3412 is joined as 1234, which is 4660.
    if (!HexText::TryJoinedValue(HexText::Copy(s, 19, 2), HexText::Copy(s, 17, 2), v)) return r;
    r.SerialId = int(v & 0xFFFF);
    r.NPEachFlag = HexText::Field(HexText::Copy(s, 21, 2));
    r.ApplyFlag = HexText::Field(HexText::Copy(s, 23, 2));
    r.OperateFlag = HexText::Field(HexText::Copy(s, 25, 2));
    r.AttributeName = Public().Dict.GetMapCommFlag(r.OperateFlag);
    r.ResponseFlag = HexText::Field(HexText::Copy(s, 27, 2));
    // 28 digits stand before the data unit and 6 after it, for the CRC and the end flag. These 34
    // digits are the 17 bytes of FrameOverheadBytes.
    r.ObjStr = HexText::Copy(s, 29, L - 34).toString();
    quint16 crc = 0;
    if (!tryCrc16(HexText::Copy(s, 3, L - 8), crc)) return r;
    r.CrcCheckHex = HexText::Fixed(crc, 4);
    if (!HexText::TryValue(HexText::Copy(s, L - 5, 2), v)) return r;
    r.CheckCode[0] = quint8(v);
    if (!HexText::TryValue(HexText::Copy(s, L - 3, 2), v)) return r;
    r.CheckCode[1] = quint8(v);
    r.EndFlag = HexText::Field(HexText::Copy(s, L - 1, 2));
    return r;
}

// Leaves out six digits at each end: flag and two type bytes in front, CRC and flag behind. The
// view points into Frame, so it must not outlive the record.
QStringView TOnePackRecord::NetData() const
{
    return StartFlag.isEmpty() ? QStringView() : HexText::Copy(Frame, 7, int(Frame.size()) - 12);
}

QStringView TOnePackRecord::MapData() const
{
    return StartFlag.isEmpty() ? QStringView() : HexText::Copy(Frame, 25, int(Frame.size()) - 30);
}

// Compares by value, so 0 and 00 mean the same. An unknown value gives an empty text, while text
// that is not hex throws.
QString GetNpEachFlag(const QString& key)
{
    quint64 v = 0;
    if (!HexText::TryValue(key.trimmed(), v))
        throw TConvertError(QStringLiteral("'%1' is not a valid hex value").arg(key));
    switch (v) {
    case 0x00: return QCoreApplication::translate("FrameAnalysis", "Normal Execute Result");
    case 0x01: return QCoreApplication::translate("FrameAnalysis", "Unable Deal Command Request");
    case 0x80: return QCoreApplication::translate("FrameAnalysis", "Normal Command Request");
    default: return QString();
    }
}

// CheckCode holds C3, 31 for a CRC of 31C3, so the bytes are swapped back to match GetCRC16.
QString ReceivedCrcHex(const TOnePackRecord& r) { return HexText::Byte(r.CheckCode[1]) + HexText::Byte(r.CheckCode[0]); }

bool CrcMatches(const TOnePackRecord& r) { return !r.CrcCheckHex.isEmpty() && r.CrcCheckHex == ReceivedCrcHex(r); }

// 00 is accepted with any command, 80 only with command 01, where the frame is itself a request.
bool NpFlagAccepted(const TOnePackRecord& r)
{
    const QString np = r.NPEachFlag.toUpper();
    return np == QLatin1String("00") || (np == QLatin1String("80") && r.OperateFlag == QLatin1String("01"));
}

bool ResponseFlagAccepted(const TOnePackRecord& r)
{
    const QString rf = r.ResponseFlag.toUpper();
    return rf == QLatin1String("00") || (rf == QLatin1String("FF") && r.OperateFlag == QLatin1String("01"));
}
