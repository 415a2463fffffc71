#include "FrameCodec.h"
#include "HexText.h"
#include "OrbelError.h"
#include "ParamDictionary.h"
#include "PublicU.h"
#include "ValueFormat.h"

namespace {

constexpr std::array<quint16, 256> makeCrcTable()
{
    std::array<quint16, 256> t{};
    for (int i = 0; i < 256; ++i) {
        quint16 crc = quint16(i << 8);
        for (int b = 0; b < 8; ++b) crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
        t[i] = crc;
    }
    return t;
}

constexpr std::array<quint16, 256> Crc16Tab = makeCrcTable();

bool tryCrc16(QStringView hex, quint16& out)
{
    quint16 crc = 0;
    const qsizetype n = hex.size() / 2;
    for (qsizetype i = 0; i < n; ++i) {
        const int hi = HexText::DigitValue(hex[2 * i]);
        const int lo = HexText::DigitValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        const quint8 b = quint8((hi << 4) | lo);
        crc = quint16(Crc16Tab[((crc >> 8) ^ b) & 0xFF] ^ (crc << 8));
    }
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
    if (counter >= 0x5FFF) counter = 0;
    return ++counter;
}

QString BuildFrame(const TFrameAddress& a, const QString& operateFlag, const QString& bodyDictate, int serial)
{
    const QString site = (QStringLiteral("00000000") + a.OperateSiteNumber).right(8);
    QString body = a.CommTypeFlag + a.CommChildTypeFlag + HexText::ReverseBytes(site) + a.OperateEquipmentNumber;
    if (operateFlag == QLatin1String("01"))
        body += bodyDictate + QStringLiteral("00010100");
    else
        body += HexText::Byte(quint8(serial & 0xFF)) + HexText::Byte(quint8((serial >> 8) & 0xFF)) +
                QStringLiteral("8001") + operateFlag + QStringLiteral("FF") + bodyDictate;
    const QString crc = GetCRC16(body);
    return QStringLiteral("7E") + body + crc.mid(2, 2) + crc.left(2) + QStringLiteral("7E");
}

QString CombineFrame(const TFrameAddress& a, const QString& operateFlag, const QString& bodyDictate)
{
    const int serial = operateFlag == QLatin1String("01") ? 0 : NextPackSerial();
    return BuildFrame(a, operateFlag, bodyDictate, serial);
}

QString SendTransFormatBuf(const QString& sourceStr, QByteArray& buf)
{
    const QByteArray src = HexText::ToBytes(sourceStr);
    buf.clear();
    buf.reserve(src.size() + 8);
    for (qsizetype i = 0; i < src.size(); ++i) {
        const char b = src[i];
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
    QString out;
    out.reserve(sourceStr.size());
    const qsizetype n = sourceStr.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && sourceStr[i].unicode() <= ' ') ++i;
    };
    auto isPair = [&](const char* pair) {
        return i + 1 < n && sourceStr[i] == QLatin1Char(pair[0]) && sourceStr[i + 1] == QLatin1Char(pair[1]);
    };
    skipBlanks();
    while (i < n) {
        if (isPair("5E")) {
            i += 2;
            skipBlanks();
            if (i >= n) break;  // a trailing 5E is dropped
            if (isPair("7D")) {
                out += QLatin1String("7E");
                i += 2;
            } else if (isPair("5D")) {
                out += QLatin1String("5E");
                i += 2;
            } else {
                out += QStringView(sourceStr).mid(i, 2);
                i += 2;
            }
        } else {
            out += QStringView(sourceStr).mid(i, 2);
            i += 2;
        }
        skipBlanks();
    }
    return out;
}

TOnePackRecord ResolveOnePackRecord(const QString& s)
{
    using HexText::Copy;
    TOnePackRecord r;
    if (Copy(s, 1, 2) != QLatin1String("7E")) return r;
    const int L = int(s.size());
    auto value = [](const QString& t, quint64& v) { return HexText::TryValue(t, v); };
    quint64 v = 0;

    r.StartFlag = Copy(s, 1, 2);
    r.AgreementType = Copy(s, 3, 2);
    r.ChildType = Copy(s, 5, 2);
    r.NetDataStr = Copy(s, 7, L - 12);
    r.SiteNum = HexDelLeft0(Copy(s, 13, 2) + Copy(s, 11, 2) + Copy(s, 9, 2) + Copy(s, 7, 2));
    if (!value(Copy(s, 15, 2), v)) return r;
    r.EquipmentNum = quint8(v);
    if (!value(Copy(s, 19, 2) + Copy(s, 17, 2), v)) return r;
    r.SerialId = int(v & 0xFFFF);
    r.NPEachFlag = Copy(s, 21, 2);
    r.ApplyFlag = Copy(s, 23, 2);
    r.MapDataStr = Copy(s, 25, L - 30);
    r.OperateFlag = Copy(s, 25, 2);
    r.AttributeName = GetMapCommFlag(r.OperateFlag);
    r.ResponseFlag = Copy(s, 27, 2);
    r.ObjStr = Copy(s, 29, L - 34);
    quint16 crc = 0;
    if (!tryCrc16(Copy(s, 3, L - 8), crc)) return r;
    r.CrcCheckHex = HexText::Fixed(crc, 4);
    if (!value(Copy(s, L - 5, 2), v)) return r;
    r.CheckCode[0] = quint8(v);
    if (!value(Copy(s, L - 3, 2), v)) return r;
    r.CheckCode[1] = quint8(v);
    r.EndFlag = Copy(s, L - 1, 2);
    return r;
}

QString GetNpEachFlag(const QString& key)
{
    quint64 v = 0;
    if (!HexText::TryValue(key.trimmed(), v))
        throw TConvertError(QStringLiteral("'%1' is not a valid hex value").arg(key));
    switch (v) {
    case 0x00: return QStringLiteral("Normal Execute Result");
    case 0x01: return QStringLiteral("Unable Deal Command Request");
    case 0x80: return QStringLiteral("Normal Command Request");
    default: return QString();
    }
}

QString ReceivedCrcHex(const TOnePackRecord& r) { return HexText::Byte(r.CheckCode[1]) + HexText::Byte(r.CheckCode[0]); }

bool CrcMatches(const TOnePackRecord& r) { return !r.CrcCheckHex.isEmpty() && r.CrcCheckHex == ReceivedCrcHex(r); }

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
