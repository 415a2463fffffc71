#pragma once
// Shared pieces of the simulated unit's tests: the bundled dictionary, frames
// built as the client builds them, and a plain reading of data units.
#include "protocol/FrameCodec.h"
#include "protocol/HexText.h"
#include "store/NetD.h"
#include "protocol/OrbelError.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace unittest {

// The dictionary the unit and the client share, loaded once per test binary.
inline void LoadBundledDictionary()
{
    static bool loaded = false;
    if (loaded) return;
    ResetPublicState();
    QStringList errors;
    TdmNet db(QStringLiteral(ORBEL_LOCALDATA_PATH), [&](const QString& e) { errors << e; });
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_NO_THROW(Public().Dict.Load(db.qryLocal()));
    loaded = true;
}

// A frame as it travels on the line: flag bytes around it, escaped inside.
inline QByteArray Escaped(const QString& frame)
{
    QByteArray b;
    SendTransFormatBuf(frame, b);
    return b;
}

inline const TParameterRecord& Rec(const QString& code) { return Public().Dict.lstParamProperty[code]; }
inline int Len(const QString& code) { return Rec(code).Len; }

// One object as it stands in a data unit.
struct TObj {
    QString code;  // high byte first, error digit included
    int len = 0;
    QString value;
};

inline QList<TObj> SplitObjects(const QString& dataUnit)
{
    QList<TObj> out;
    for (qsizetype pos = 0; pos + 6 <= dataUnit.size();) {
        TObj o;
        o.len = int(HexText::Value(dataUnit.mid(pos, 2)));
        if (o.len < 3) break;
        o.code = dataUnit.mid(pos + 4, 2) + dataUnit.mid(pos + 2, 2);
        o.value = dataUnit.mid(pos + 6, 2 * (o.len - 3));
        out.append(o);
        pos += 2 * o.len;
    }
    return out;
}

inline QString Object(const QString& code, const QString& valueHex, int len = -1)
{
    if (len < 0) len = int(valueHex.size() / 2 + 3);
    return HexText::Byte(quint8(len)) + code.mid(2, 2) + code.left(2) + valueHex;
}

// A query of the codes with zero-filled values of their dictionary length.
inline QString QueryDataUnit(const QStringList& codes)
{
    QString out;
    for (const QString& code : codes) out += Object(code, QString(2 * (Len(code) - 3), QLatin1Char('0')));
    return out;
}

// A request as the serial channel builds it, with an AP type of choice.
inline QString Request(const QString& siteHex, quint8 equipment, const QString& command, const QString& dataUnit,
                       int serial = 1, const QString& apType = QStringLiteral("01"))
{
    TFrameAddress a;
    a.CommTypeFlag = apType;
    a.OperateSiteNumber = siteHex;
    a.OperateEquipmentNumber = HexText::Byte(equipment);
    return BuildFrame(a, command, dataUnit, serial);
}

// The acknowledgement the serial channel sends for a report frame.
inline QString Acknowledgement(const QString& siteHex, quint8 equipment, const QString& report)
{
    TFrameAddress a;
    a.OperateSiteNumber = siteHex;
    a.OperateEquipmentNumber = HexText::Byte(equipment);
    return BuildFrame(a, QStringLiteral("01"), report.mid(16, 4), 0);
}

inline bool CrcIntact(const QString& frame)
{
    const TOnePackRecord r = ResolveOnePackRecord(frame);
    return r.EndFlag == QLatin1String("7E") && CrcMatches(r);
}

}  // namespace unittest
