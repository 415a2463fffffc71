/*
 * Holds the simulated units under their ID codes and passes frames to and from them by direct
 * calls. Add fills a map for lookup and a list that keeps the order of adding, and both hold the
 * same codes. Relay takes one request to one online unit and returns its replies, while Tick moves
 * the online units on and gathers their reports. Both then pull the unit's log lines into one
 * shared log, which TakeLog empties.
 */
#include "peers/server/UnitHost.h"
#include "protocol/FrameCodec.h"
#include "protocol/HexText.h"
#include "protocol/OrbelError.h"
#include "peers/unit/SimUnit.h"

namespace {

// The unit's site in force: a relayed set of object 0101 moves it.
TFrameAddress addressOf(const TUnitRecord& r, const TSimUnit& unit)
{
    TFrameAddress a;
    a.OperateSiteNumber = unit.SiteHex();
    a.OperateEquipmentNumber = HexText::Byte(quint8(r.EquipmentNumber));
    return a;
}

}  // namespace

TUnitHost::TUnitHost() = default;
TUnitHost::~TUnitHost() = default;

void TUnitHost::Add(const TUnitRecord& record, quint32 seed)
{
    // An empty or already known code is passed over silently, so the first record with a given
    // code stays.
    if (record.EquipmentCode.isEmpty() || Has(record.EquipmentCode)) return;
    TSimUnitConfig config;
    config.EquipmentType = record.EquipmentType;
    config.IdCode = record.EquipmentCode;
    config.SiteHex = record.SiteHex;
    config.EquipmentNumber = quint8(record.EquipmentNumber);
    config.Seed = seed;
    TEntry e;
    e.Record = record;
    e.Unit = std::make_unique<TSimUnit>(config);
    // Alarms named in the record start out raised. "A;;B" sets A and B to 01; the empty part and
    // codes the unit does not have are skipped.
    for (const QString& code : record.AlarmCodes.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (e.Unit->HasCode(code)) e.Unit->SetValue(code, QStringLiteral("01"));
    m_units.emplace(record.EquipmentCode, std::move(e));
    m_order << record.EquipmentCode;
}

// The pointer survives later calls of Add, because std::map does not move its entries when others
// are inserted.
const TUnitRecord* TUnitHost::Record(const QString& code) const
{
    const auto it = m_units.find(code);
    return it == m_units.end() ? nullptr : &it->second.Record;
}

TSimUnit* TUnitHost::Unit(const QString& code) const
{
    const auto it = m_units.find(code);
    return it == m_units.end() ? nullptr : it->second.Unit.get();
}

bool TUnitHost::IsOnline(const QString& code) const
{
    const TUnitRecord* r = Record(code);
    return r && r->Online;
}

// False also stands for an unknown code, not only for a unit already in that state.
bool TUnitHost::SetOnline(const QString& code, bool online)
{
    auto it = m_units.find(code);
    if (it == m_units.end() || it->second.Record.Online == online) return false;
    it->second.Record.Online = online;
    return true;
}

int TUnitHost::NextSerial()
{
    // After 5FFF comes 1, so 0 is never handed out; acknowledgements are built with 0.
    if (m_serial >= 0x5FFF) m_serial = 0;
    return ++m_serial;
}

QStringList TUnitHost::Relay(const QString& code, const QString& operateFlag, const QString& dataUnit, QString& why)
{
    const auto found = m_units.find(code);
    if (found == m_units.end()) {
        why = QStringLiteral("no unit has the ID code");
        return {};
    }
    TEntry* it = &found->second;
    if (!it->Record.Online) {
        why = QStringLiteral("the unit is offline");
        return {};
    }
    if (operateFlag != QLatin1String("01") && operateFlag != QLatin1String("02") &&
        operateFlag != QLatin1String("03")) {
        why = QStringLiteral("command flag is not 01, 02 or 03");
        return {};
    }
    if (dataUnit.size() % 2 != 0 || !HexText::IsHex(dataUnit)) {
        why = QStringLiteral("the data unit is not hex text");
        return {};
    }
    if (operateFlag == QLatin1String("01") && dataUnit.size() != 4) {
        why = QStringLiteral("an acknowledgement carries the two serial bytes only");
        return {};
    }
    try {
        // Drawn after the checks above, so a refused request uses up no serial. An acknowledgement
        // draws none either.
        const int serial = operateFlag == QLatin1String("01") ? 0 : NextSerial();
        const QStringList replies = it->Unit->HandleFrame(
            BuildFrame(addressOf(it->Record, *it->Unit), operateFlag, dataUnit.toUpper(), serial));
        CollectLog(code, *it->Unit);
        return replies;
    } catch (const std::exception& e) {
        why = QString::fromUtf8(e.what());
        return {};
    }
}

QList<TUnitReport> TUnitHost::Tick()
{
    QList<TUnitReport> reports;
    for (const QString& code : m_order) {
        TEntry& e = m_units.at(code);
        if (!e.Record.Online) continue;
        for (const QString& frame : e.Unit->Tick()) {
            const TOnePackRecord r = ResolveOnePackRecord(frame);
            // A frame that does not resolve is neither acknowledged nor reported.
            if (r.StartFlag.isEmpty()) continue;
            // The acknowledgement carries the report's serial bytes as they
            // stood in it.
            try {
                // Two hex characters make a byte, so characters 16 to 19 are bytes 8 and 9,
                // counted from 0. A throw here does not keep the report from the caller.
                e.Unit->HandleFrame(
                    BuildFrame(addressOf(e.Record, *e.Unit), QStringLiteral("01"), frame.mid(16, 4), 0));
            } catch (const std::exception&) {
            }
            reports.append({code, frame});
        }
        CollectLog(code, *e.Unit);
    }
    return reports;
}

void TUnitHost::CollectLog(const QString& code, TSimUnit& unit)
{
    for (const QString& line : unit.TakeLog()) m_log << QStringLiteral("unit %1: %2").arg(code, line);
}

QStringList TUnitHost::TakeLog()
{
    QStringList out;
    out.swap(m_log);
    return out;
}
