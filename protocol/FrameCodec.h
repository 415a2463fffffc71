#pragma once
// The device frame: CRC-16, building request and acknowledgement frames,
// escaping of the flag byte, and splitting a received frame into its fields.
// Everything works on hex text (two uppercase digits per byte).
#include <QByteArray>
#include <QString>
#include <array>

// The fixed equipment-property query that discovers which unit is attached.
inline constexpr char EquipmentPropertyQuery[] =
    "7E030178563412FF0100800102FF040300001B2200000000000000000000000000000000000000000000000000070101000000000402010048807E";

// The smallest frame (no data unit), in bytes.
inline constexpr int FrameOverheadBytes = 17;

// Addressing fields of the frames one channel sends.
struct TFrameAddress {
    QString CommTypeFlag = QStringLiteral("01");       // AP protocol type
    QString CommChildTypeFlag = QStringLiteral("01");  // bearer protocol type
    QString OperateSiteNumber;                         // hex, most significant digit first
    QString OperateEquipmentNumber;                    // two hex digits
};

struct TOnePackRecord {
    QString StartFlag;
    QString AgreementType;
    QString ChildType;
    QString SiteNum;
    quint8 EquipmentNum = 0;
    int SerialId = 0;
    QString NPEachFlag;
    QString ApplyFlag;
    QString OperateFlag;
    QString AttributeName;
    QString ResponseFlag;
    QString ObjStr;
    QString CrcCheckHex;
    std::array<quint8, 2> CheckCode{0, 0};  // as received: low byte first
    QString EndFlag;
    // The frame as split (shared with the caller's text, not copied).
    QString Frame;

    // The access layer's data unit (between the flags and the CRC) and the
    // network layer's (from the operate flag on): views into Frame, empty
    // for a text that does not start with 7E. Only the analyzers show them.
    QStringView NetData() const;
    QStringView MapData() const;
};

// CRC-16/XMODEM of the bytes, four hex digits, high byte first. An odd last
// digit is ignored; a non-hex pair throws TConvertError.
QString GetCRC16(const QString& hexStr);

// Advances the process-wide packet serial counter: 1, 2, ... 5FFF, then 1.
int NextPackSerial();

// The complete unescaped frame for the given serial. For command 01 (the
// acknowledgement of a report) the body already carries the report's serial
// bytes and `serial` is not used. Throws TConvertError on non-hex fields.
QString BuildFrame(const TFrameAddress& address, const QString& operateFlag, const QString& bodyDictate,
                   int serial);
// BuildFrame with the next serial of the counter (none for command 01).
QString CombineFrame(const TFrameAddress& address, const QString& operateFlag, const QString& bodyDictate);

// Escapes 5E and 7E between the flags. `buf` receives the bytes to write.
// Throws TConvertError on non-hex text.
QString SendTransFormatBuf(const QString& sourceStr, QByteArray& buf);
// Undoes the escaping; blanks between bytes are skipped. Never throws.
QString ReceiveTransFormat(const QString& sourceStr);

// Splits an unescaped frame. Never throws: a text that does not start with
// 7E gives an empty StartFlag, malformed content leaves later fields empty.
TOnePackRecord ResolveOnePackRecord(const QString& hexStr);

QString GetNpEachFlag(const QString& key);

// The CRC as received, four hex digits high byte first.
QString ReceivedCrcHex(const TOnePackRecord& r);
bool CrcMatches(const TOnePackRecord& r);
// Acceptance rules of the interaction and response flags.
bool NpFlagAccepted(const TOnePackRecord& r);
bool ResponseFlagAccepted(const TOnePackRecord& r);
