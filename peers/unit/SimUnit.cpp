/*
 * Simulates one monitoring unit as a table of hex values keyed by object code, and answers
 * protocol frames against it. HandleFrame checks a frame's flags, CRC and address, splits its data
 * unit into objects and passes them to a query or set handler, which builds the reply. Tick moves
 * the readings, raises or clears alarms and returns alarm reports, which stay pending until
 * acknowledged or given up. Both paths share the value table, the site number cached from object
 * 0101, and the discovery switch that can hold reports back. The parameter dictionary must be
 * loaded before a unit is constructed, because the code list, lengths and conversions come from
 * it.
 */
#include "peers/unit/SimUnit.h"
#include "protocol/FrameCodec.h"
#include "protocol/HexText.h"
#include "protocol/OrbelError.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "protocol/ValueFormat.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr quint8 Flag = 0x7E;
// HandleFrame accepts a frame carrying both wildcards whatever the unit's own address is, so a
// client can reach a unit whose site it does not know yet.
constexpr quint32 WildcardSite = 0x12345678;
constexpr quint8 WildcardEquipment = 0xFF;

// Error digits a unit puts into the first hex digit of an object's code.
constexpr int ErrUnknownCode = 1;
constexpr int ErrOutOfRange = 2;
constexpr int ErrNotAllowed = 3;
constexpr int ErrLength = 4;
constexpr int ErrReadOnly = 5;

// Callers dereference the result without a check, so pass only codes the unit has: those in
// m_codes, or those HasCode has confirmed.
const TParameterRecord* recordOf(const QString& code) { return Public().Dict.Record(code); }

int hexNumber(const QString& text, int fallback = 0)
{
    quint64 v = 0;
    return HexText::TryValue(QStringView(text).trimmed(), v) ? int(v) : fallback;
}

bool isSigned(TDataType dataType)
{
    const TDataTypeRow* row = FindDataType(dataType);
    return row && row->IsInteger() && row->Low < 0;
}

// The bounds of the first value-range rule that applies to the code, as the
// client checks them before a set.
bool rangeOf(const QString& code, quint8 equipmentType, double& low, double& high)
{
    // The semicolon is part of the search so that the code matches as a complete, terminated entry
    // of the rule's code list.
    const QString needle = code + QLatin1Char(';');
    for (const auto& rule : Public().Dict.lstParameterHint1) {
        if (!rule->ParameterCodeStr.contains(needle)) continue;
        if (rule->EquipmentType != 0 && rule->EquipmentType != equipmentType) continue;
        const qsizetype colon = rule->ValueRange.indexOf(QLatin1Char(':'));
        const qsizetype semi = rule->ValueRange.indexOf(QLatin1Char(';'));
        // The bounds stand between the first colon and the first semicolon, separated by a space:
        // ":-10 25;" gives low -10 and high 25. A matching rule that cannot be read ends the
        // search with false; later rules are not tried.
        if (colon < 0 || semi < colon) return false;
        const QStringList bounds =
            rule->ValueRange.mid(colon + 1, semi - colon - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return bounds.size() == 2 && TryStrToFloat(bounds[0], low) && TryStrToFloat(bounds[1], high) && low <= high;
    }
    return false;
}

// The number of decimals follows from the unit's proportional factor; a unit without a factor is
// shown as a whole number.
int decimalsOf(const QString& unit)
{
    const QString factor = Public().Dict.GetProportional(unit);
    return factor.isEmpty() ? 0 : GetDecimalPlaces(factor);
}

// FNV-1a: a hash that is the same in every run (qHash is seeded per process).
quint32 stableHash(const QString& text)
{
    // The multiplication is meant to wrap at 32 bits. Each step mixes in a whole UTF-16 unit
    // rather than a byte.
    quint32 h = 2166136261u;
    for (QChar c : text) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

void appendByte(QByteArray& b, quint32 v) { b.append(char(v & 0xFF)); }

// len is the whole object: one length byte, two code bytes and the value. Code 0141 with len 4 and
// value 01 becomes "04410101".
QString objectHex(const QString& code, int len, const QString& valueHex)
{
    // The code travels low byte first.
    return HexText::Byte(quint8(len)) + code.mid(2, 2) + code.left(2) + valueHex;
}

}  // namespace

TSimUnit::TSimUnit(const TSimUnitConfig& config) : m_config(config), m_random(config.Seed)
{
    // Names are looked up by the two-digit upper-case form, so "1" has to become "01" before the
    // code list is built.
    m_config.EquipmentType = m_config.EquipmentType.trimmed().toUpper().rightJustified(2, QLatin1Char('0'));
    buildInitialState();
}

void TSimUnit::buildInitialState()
{
    const auto& dict = Public().Dict.lstParamProperty;
    for (auto it = dict.cbegin(); it != dict.cend(); ++it)
        if (!it->NameForType(m_config.EquipmentType).isEmpty()) m_codes.append(it.key());
    // Code order is table order, and it keeps the random draws repeatable.
    std::sort(m_codes.begin(), m_codes.end());

    // Each initial value may draw from m_random, so adding, removing or reordering a draw changes
    // the start values of the codes after it for the same seed.
    for (const QString& code : std::as_const(m_codes)) {
        TDrift drift;
        bool drifts = false;
        const QString value = initialValue(code, &drift, drifts);
        m_values.insert(code, value);
        // The default is stored before any standing alarm is raised. ActiveAlarms compares against
        // it, so it has to hold the normal value.
        m_defaults.insert(code, value);
        if (drifts) {
            m_driftCodes.append(code);
            m_drift.insert(code, drift);
        }
        if (recordOf(code)->Flag.trimmed() == QLatin1String("3")) m_alarmCodes.append(code);
    }
    // Needs the value of 0101, so it can run only after the loop has filled m_values.
    updateSite();
    m_discovered = !m_config.HoldReportsUntilDiscovered;
    if (m_config.StandingAlarm && !m_alarmCodes.isEmpty()) {
        m_standingCode = m_alarmCodes.first();
        m_values.insert(m_standingCode, raisedValue(m_standingCode));
    }
}

// Returns the start value as hex text. drift is filled, and drifts set to true, only when the
// value comes from wander; otherwise the caller must ignore drift.
QString TSimUnit::initialValue(const QString& code, TDrift* drift, bool& drifts)
{
    drifts = false;
    const TParameterRecord& rec = *recordOf(code);
    const auto type = rec.DataType;
    // Len counts the length byte and the two code bytes, so an object with Len 5 has two value
    // bytes, or four hex digits.
    const int n = qMax(0, rec.Len - 3);
    const QString zeros(2 * n, QLatin1Char('0'));
    const QString unit = rec.UnitCode.trimmed();
    const bool settable = rec.CanSet;
    const QString name = rec.NameForType(m_config.EquipmentType);
    const quint8 equipmentType = quint8(hexNumber(m_config.EquipmentType));

    // A text that cannot be converted, or whose hex does not fill the value exactly, becomes
    // zeros, so a dictionary oddity does not stop the unit from starting.
    auto encode = [&](const QString& text) {
        try {
            const QString hex = FromNormalToASC(Public().Dict, code, text, type, unit, n);
            return hex.size() == 2 * n ? hex : zeros;
        } catch (const TAppError&) {
            return zeros;
        }
    };
    // Both ends are included: pick(-85, -66) draws 0 to 19 and returns -85 to -66.
    auto pick = [&](int low, int high) { return low + int(m_random.bounded(high - low + 1)); };
    // Starts a reading at base and records how Tick may move it. With stepUnits 20 and resolution
    // 0.1, one tick changes the reading by at most 2.0.
    auto wander = [&](double base, double low, double high, int stepUnits, double resolution) {
        drift->base = base;
        drift->level = base;
        drift->low = low;
        drift->high = high;
        drift->stepUnits = stepUnits;
        drift->resolution = resolution;
        drifts = true;
        return encode(QString::number(base, 'f', decimalsOf(unit)));
    };

    // Identity, addressing and network settings.
    if (code == QLatin1String("0003")) return HexText::Byte(equipmentType);
    if (code == QLatin1String("0102")) return HexText::Byte(m_config.EquipmentNumber);
    if (code == QLatin1String("0022")) return encode(m_config.IdCode);
    if (code == QLatin1String("000A")) return encode(QStringLiteral("ORB-3.2.7"));
    if (code == QLatin1String("0030"))
        return encode((NamePart(Public().Dict.EquipmentTypeToName(equipmentType)) + QStringLiteral(" 1.4.2")).left(n));
    if (code == QLatin1String("0101")) {
        // A site that is empty or not hex falls back to 0, and of a longer one only the last eight
        // digits are used.
        QString site = m_config.SiteHex.trimmed();
        if (!HexText::IsHex(site) || site.isEmpty()) site = QStringLiteral("0");
        return encode(site.right(8));
    }
    if (code == QLatin1String("0130")) return encode(QStringLiteral("127.0.0.1"));
    if (code == QLatin1String("013A")) return encode(QStringLiteral("monitor.example.com"));
    if (code == QLatin1String("0131")) return encode(QStringLiteral("5212"));
    if (code == QLatin1String("0134")) return encode(QString::number(4000 + m_config.EquipmentNumber));
    if (code == QLatin1String("0133"))
        return encode(QStringLiteral("192.168.1.%1").arg(100 + m_config.EquipmentNumber % 100));
    if (code == QLatin1String("0135")) return encode(QStringLiteral("255.255.255.0"));
    if (code == QLatin1String("0136")) return encode(QStringLiteral("192.168.1.1"));
    if (code == QLatin1String("0137")) {
        // The last three bytes come from the identification code, so a unit keeps the same value
        // in every run.
        const quint32 h = stableHash(m_config.IdCode);
        return QStringLiteral("024F52") + HexText::Fixed(h & 0xFFFFFF, 6);
    }
    // These two are commands. answerSet acts on them without storing anything, so a query finds
    // them at zero.
    if (code == QLatin1String("0180") || code == QLatin1String("0181")) return zeros;
    if (code == QLatin1String("0170")) return QStringLiteral("01");

    if (type == TDataType::Enumeration) {
        // ON where the list has it, else the first entry listed.
        int key = -1;
        for (const TEnumEntry& e : Public().Dict.Enumeration(code)) {
            if (key < 0) key = e.Key;
            if (e.Name.trimmed() == QLatin1String("ON")) key = e.Key;
        }
        return key < 0 ? zeros : HexText::Byte(quint8(key));
    }
    // The state types start in their first state, normal; other values
    // that are not a number start as zeros too.
    const TDataTypeRow* row = FindDataType(type);
    if (!row || !row->IsInteger()) return zeros;

    // Numbers. Readings are placed by what they measure; settings inside the
    // range the client would accept for them.
    if (!settable) {
        // The first matching name wins, so the order counts: "AGC Attenuation" must come before
        // the plain "Attenuation" and "AGC" test, or that reading would get a fixed value instead
        // of wandering.
        if (name.contains(QLatin1String("Outside Signal"))) return wander(pick(-85, -66), -90, -40, 3, 1);
        if (name.contains(QLatin1String("Input Level"))) return wander(pick(-80, -55), -90, -40, 20, 0.1);
        if (name.contains(QLatin1String("Output Power"))) return wander(pick(5, 20), -10, 25, 5, 0.1);
        // Drawing whole hundredths and dividing gives 0.50 to 2.00, already on the 0.01 resolution
        // that Tick rounds to.
        if (name.contains(QLatin1String("Operation Power"))) return wander(pick(50, 200) / 100.0, 0, 5, 5, 0.01);
        if (name.contains(QLatin1String("Sum Power"))) return wander(pick(1000, 4000) / 1000.0, 0, 10, 50, 0.001);
        if (name.contains(QLatin1String("AGC Attenuation"))) return wander(pick(0, 6), 0, 10, 1, 1);
        if (name.contains(QLatin1String("Gain"))) return encode(QString::number(pick(45, 65)));
        if (name.contains(QLatin1String("Attenuation")) || name.contains(QLatin1String("AGC")))
            return encode(QString::number(pick(0, 15)));
        return encode(QStringLiteral("0"));
    }

    double low = 0;
    double high = 0;
    if (rangeOf(code, equipmentType, low, high)) {
        const int decimals = decimalsOf(unit);
        // A signed setting whose range includes zero starts there and takes no random draw.
        if (isSigned(type) && low <= 0 && high >= 0) return encode(QStringLiteral("0"));
        if (decimals > 0) {
            // Centre frequencies on a 12.5 kHz raster.
            const int steps = int((high - low) / 0.0125);
            // The start lies between a tenth and half of the way up the range. A range 25 wide has
            // 2000 steps, so the value is 200 to 1000 steps, or 2.5 to 12.5, above low.
            return encode(QString::number(low + 0.0125 * pick(steps / 10, steps / 2), 'f', decimals));
        }
        const int span = int(high - low);
        // Starts between 10 and 40 percent of the range: for 0 to 30 that is 3 to 12.
        return encode(QString::number(int(low) + pick(span / 10, span * 2 / 5)));
    }
    if (isSigned(type)) return encode(QStringLiteral("0"));
    return encode(QString::number(pick(0, 15)));
}

// m_site is a cached copy used for addressing, so this must run after every write to 0101. A
// stored "78563412" gives site 12345678.
void TSimUnit::updateSite()
{
    // Type 16: the value bytes reversed are the site number.
    const QString v = m_values.value(QStringLiteral("0101"));
    quint64 site = 0;
    HexText::TryValue(HexText::ReverseBytes(v), site);
    m_site = quint32(site);
}

QString TSimUnit::SiteHex() const { return HexText::Fixed(m_site, 8); }

// The reply carries the unit's real site and equipment number even when the request used the
// wildcards, which tells the client whom it reached. request must be a frame that passed
// HandleFrame's checks, as its bytes are read by fixed offset.
QString TSimUnit::replyFrame(const QByteArray& request, const QString& dataUnit, const QString& responseFlag) const
{
    QByteArray body;
    body.append(request[1]).append(request[2]);  // AP and bearer type as asked
    for (int i = 0; i < 4; ++i) appendByte(body, m_site >> (8 * i));
    appendByte(body, m_config.EquipmentNumber);
    body.append(request[8]).append(request[9]);  // the request's serial
    appendByte(body, 0x00);                      // normal execute result
    appendByte(body, 0x01);
    body.append(request[12]);
    QString hex = HexText::FromBytes(body) + responseFlag + dataUnit;
    // The CRC covers everything between the flags except itself and is sent low byte first: "1234"
    // goes out as "3412".
    const QString crc = GetCRC16(hex);
    return QStringLiteral("7E") + hex + crc.mid(2, 2) + crc.left(2) + QStringLiteral("7E");
}

// A frame that fails the hex, length, flag, CRC or address check gets a log line and no reply.
// Errors found after that are answered with a response flag, so the client can tell them from
// silence.
QStringList TSimUnit::HandleFrame(const QString& frame)
{
    QByteArray b;
    const QString text = frame.trimmed();
    if (!HexText::TryToBytes(text, b)) {
        log(QStringLiteral("frame rejected: not hex text (%1 characters)").arg(text.size()));
        return {};
    }
    const qsizetype n = b.size();
    if (n < FrameOverheadBytes) {
        log(QStringLiteral("frame rejected: %1 bytes, shorter than a frame").arg(n));
        return {};
    }
    if (quint8(b[0]) != Flag || quint8(b[n - 1]) != Flag) {
        log(QStringLiteral("frame rejected: no start or end flag"));
        return {};
    }
    // Skips the start flag's two digits and takes n - 4 bytes, leaving out both flags and the two
    // CRC bytes.
    const QString computed = GetCRC16(text.mid(2, 2 * (n - 4)));
    const QString received = HexText::Byte(quint8(b[n - 2])) + HexText::Byte(quint8(b[n - 3]));
    if (computed != received) {
        log(QStringLiteral("frame rejected: bad CRC (received %1, computed %2)").arg(received, computed));
        return {};
    }

    quint32 site = 0;
    // The site arrives low byte first, so the loop starts at b[6]: bytes 78 56 34 12 give
    // 0x12345678.
    for (int i = 3; i >= 0; --i) site = (site << 8) | quint8(b[3 + i]);
    const quint8 equipment = quint8(b[7]);
    const int serial = quint8(b[8]) | (quint8(b[9]) << 8);
    const quint8 command = quint8(b[12]);

    const bool wildcard = site == WildcardSite && equipment == WildcardEquipment;
    // A frame with the unit's own site may leave the equipment open with 0xFF. The wildcard site
    // has no such effect by itself; it needs the wildcard equipment too.
    const bool ours = site == m_site && (equipment == m_config.EquipmentNumber || equipment == WildcardEquipment);
    if (!wildcard && !ours) {
        log(QStringLiteral("frame ignored: addressed to site %1 equipment %2, this unit is site %3 equipment %4")
                .arg(HexText::Fixed(site, 8))
                .arg(equipment)
                .arg(SiteHex())
                .arg(m_config.EquipmentNumber));
        return {};
    }

    // Handled before the data unit is split, so an acknowledgement's contents are not examined and
    // it is never answered.
    if (command == 0x01) {
        // The acknowledgement of one of our reports carries its serial.
        if (!Acknowledge(serial))
            log(QStringLiteral("acknowledgement ignored: no report %1 is pending").arg(HexText::Fixed(serial, 4)));
        return {};
    }

    // The data unit, object by object; a length that does not fit rejects it.
    QList<TObject> objects;
    const QByteArray data = b.mid(14, n - 17);
    for (qsizetype pos = 0; pos < data.size();) {
        const int len = quint8(data[pos]);
        // The minimum of 3 covers the length byte and the code. It also keeps the loop moving,
        // since a length of 0 would leave pos where it is for ever.
        if (len < 3 || pos + len > data.size()) {
            log(QStringLiteral("frame answered with a length error: object at byte %1 has length %2 of %3 left")
                    .arg(pos)
                    .arg(len)
                    .arg(data.size() - pos));
            // Objects already split off are dropped with the frame, so a set with a bad length
            // changes nothing.
            return {replyFrame(b, QString(), QStringLiteral("03"))};
        }
        TObject o;
        o.len = len;
        o.raw = data.mid(pos, len);
        // The code is turned round to high byte first, the form the dictionary and m_values use:
        // bytes 01 02 after the length give "0201".
        o.code = HexText::Byte(quint8(o.raw[2])) + HexText::Byte(quint8(o.raw[1]));
        o.valueHex = HexText::FromBytes(o.raw.mid(3));
        objects.append(o);
        pos += len;
    }

    if (command == 0x02) return {answerQuery(b, objects)};
    if (command == 0x03) return {answerSet(b, objects)};
    log(QStringLiteral("frame answered with a command code error: command %1").arg(HexText::Byte(command)));
    return {replyFrame(b, QString(), QStringLiteral("02"))};
}

namespace {

// The object as received with an error digit in the first hex digit of its
// code (the high nibble of the code's high byte, its second byte).
QString errorObject(QByteArray raw, int digit)
{
    // Replaces the high digit rather than adding to it: code 0101 with digit 2 goes back as 2101.
    // raw is a copy, so the request's object stays as received.
    raw[2] = char((digit << 4) | (quint8(raw[2]) & 0x0F));
    return HexText::FromBytes(raw);
}

}  // namespace

// Each object is answered separately. An unknown code comes back marked with its error digit while
// the others get their values, and the response flag stays 00 either way.
QString TSimUnit::answerQuery(const QByteArray& request, const QList<TObject>& objects)
{
    QString data;
    QStringList unknown;
    for (const TObject& o : objects) {
        if (!HasCode(o.code)) {
            data += errorObject(o.raw, ErrUnknownCode);
            unknown.append(o.code);
            continue;
        }
        // Length and value come from the unit's own record and table; whatever value bytes the
        // query carried are ignored.
        data += objectHex(o.code, recordOf(o.code)->Len, m_values.value(o.code));
        // Whoever read the site number can address the unit's reports.
        if (o.code == QLatin1String("0101")) m_discovered = true;
    }
    if (!unknown.isEmpty())
        log(QStringLiteral("query: code %1 not supported, answered with error digit %2")
                .arg(unknown.join(QStringLiteral(", ")))
                .arg(ErrUnknownCode));
    return replyFrame(request, data, QStringLiteral("00"));
}

// Returns 0 if the object may be set, otherwise the digit of the first check that fails. The order
// decides what the client sees: a read-only code with a wrong length is reported as read-only.
// HasCode must come first because the record is dereferenced next.
int TSimUnit::setError(const QString& code, const TObject& o) const
{
    if (!HasCode(code)) return ErrUnknownCode;
    const TParameterRecord& rec = *recordOf(code);
    if (!rec.CanSet) return ErrReadOnly;
    if (o.len != rec.Len) return ErrLength;
    if (code == QLatin1String("0180") || code == QLatin1String("0181"))
        return o.valueHex == QLatin1String("00") || o.valueHex == QLatin1String("01") ? 0 : ErrOutOfRange;
    const auto type = rec.DataType;
    // The list check applies only where the dictionary has names for this code. Unreadable hex
    // becomes key -1.
    if (type == TDataType::Enumeration && Public().Dict.lstCodeNameParam.contains(code) &&
        Public().Dict.CodeToParamName(code, hexNumber(o.valueHex, -1)).isEmpty())
        return ErrNotAllowed;
    try {
        quint8 alert = 0;
        // The range rules are written in shown units, so the raw value is converted before it is
        // compared. A value that cannot be converted is refused as not allowed.
        const QString shown = FromAscToNormal(Public().Dict, code, o.valueHex, type, rec.UnitCode, alert);
        QString hint;
        if (AnalysisParameterHint(Public().Dict.lstParameterHint1, code, quint8(hexNumber(m_config.EquipmentType)),
                                  shown, hint))
            return ErrOutOfRange;
    } catch (const TAppError&) {
        return ErrNotAllowed;
    }
    return 0;
}

// Objects are applied one by one, so a refused object does not hold back the others in the same
// request. Accepted ones are echoed unchanged, and if a code appears twice the later value stays.
QString TSimUnit::answerSet(const QByteArray& request, const QList<TObject>& objects)
{
    QString data;
    QStringList refused;
    bool rebootAfter = false;
    bool restoreAfter = false;
    bool siteChanged = false;
    for (const TObject& o : objects) {
        const int err = setError(o.code, o);
        if (err) {
            data += errorObject(o.raw, err);
            refused.append(QStringLiteral("%1 (error digit %2)").arg(o.code).arg(err));
            continue;
        }
        data += HexText::FromBytes(o.raw);
        // Reboot and restore are commands: they act and keep no value.
        if (o.code == QLatin1String("0180")) {
            // Once asked for, the reboot stands, even if a later object in the same frame carries
            // 00. Restore works the same way.
            rebootAfter = rebootAfter || o.valueHex == QLatin1String("01");
            continue;
        }
        if (o.code == QLatin1String("0181")) {
            restoreAfter = restoreAfter || o.valueHex == QLatin1String("01");
            continue;
        }
        // Only the current value changes; m_defaults keeps the start value for a later restore.
        // Wandering readings are not settable, so there is no drift level to adjust here.
        m_values.insert(o.code, o.valueHex);
        if (o.code == QLatin1String("0101")) siteChanged = true;
    }
    if (!refused.isEmpty()) log(QStringLiteral("set refused for %1").arg(refused.join(QStringLiteral(", "))));

    // The reply goes out under the address the request was sent to.
    const QString reply = replyFrame(request, data, QStringLiteral("00"));
    if (siteChanged) {
        updateSite();
        if (m_config.HoldReportsUntilDiscovered) m_discovered = false;
    }
    // If both were asked for, the settings are restored first and the restart then works on the
    // restored state.
    if (restoreAfter) restoreDefaults();
    if (rebootAfter) reboot();
    return reply;
}

// Settings made by the client survive a reboot; only alarms, wandering readings and report
// bookkeeping start afresh.
void TSimUnit::reboot()
{
    log(QStringLiteral("rebooting: alarms cleared, pending reports dropped"));
    for (const QString& code : std::as_const(m_alarmCodes)) m_values.insert(code, m_defaults.value(code));
    // The fault is still there after the restart.
    if (!m_standingCode.isEmpty()) m_values.insert(m_standingCode, raisedValue(m_standingCode));
    for (const QString& code : std::as_const(m_driftCodes)) {
        TDrift& d = m_drift[code];
        d.level = d.base;
        m_values.insert(code, m_defaults.value(code));
    }
    // The pending list is emptied together with the serial restart; otherwise a new report could
    // take the serial of an old one still waiting.
    m_pending.clear();
    m_reportSerial = FirstReportSerial;
    if (m_config.HoldReportsUntilDiscovered) m_discovered = false;
}

void TSimUnit::restoreDefaults()
{
    log(QStringLiteral("restoring default settings"));
    // Readings and alarms are not settings and keep their present values.
    for (const QString& code : std::as_const(m_codes))
        if (recordOf(code)->CanSet) m_values.insert(code, m_defaults.value(code));
    const quint32 before = m_site;
    updateSite();
    // Discovery is lost only if the site really changed, as the address the client knows otherwise
    // still holds.
    if (m_site != before && m_config.HoldReportsUntilDiscovered) m_discovered = false;
}

QStringList TSimUnit::Tick()
{
    // Readings wander around their level, a few resolution steps at a time.
    for (const QString& code : std::as_const(m_driftCodes)) {
        TDrift& d = m_drift[code];
        // Draws a whole number of steps from -stepUnits to +stepUnits: for 20, bounded(41) gives 0
        // to 40, less 20.
        const int units = int(m_random.bounded(2 * d.stepUnits + 1)) - d.stepUnits;
        double next = d.level + units * d.resolution;
        // Pulls the reading a quarter of the way back to its base. With base -60, level -58 and a
        // draw of +15 steps of 0.1, -56.5 becomes -57.375 and is rounded to -57.4.
        next += (d.base - next) * 0.25;
        const double limit = d.stepUnits * d.resolution;
        // The pull and the drawn step can add up to more than one tick's limit. From 5.0 above
        // base, a step of -2.0 and the pull would move 2.75; this holds it to 2.0.
        next = std::clamp(next, d.level - limit, d.level + limit);
        next = std::clamp(std::round(next / d.resolution) * d.resolution, d.low, d.high);
        d.level = next;
        const TParameterRecord& rec = *recordOf(code);
        const int n = rec.Len - 3;
        try {
            const QString hex =
                FromNormalToASC(Public().Dict, code, QString::number(next, 'f', decimalsOf(rec.UnitCode)), rec.DataType,
                                rec.UnitCode, n);
            // A conversion that fails or gives the wrong length leaves the previous value in the
            // table.
            if (hex.size() == 2 * n) m_values.insert(code, hex);
        } catch (const TAppError&) {
        }
    }

    // Alarms: rarely one rises; a raised one falls back after a while.
    QStringList changed;
    QStringList active = ActiveAlarms();
    // Taking the standing alarm out of the candidates is what keeps it from falling.
    active.removeOne(m_standingCode);
    // One roll of 0 to 999 serves both directions, so at most one alarm changes per tick. Below 50
    // an active alarm falls; with the default AlarmPerMille of 10, 990 to 999 lets one rise.
    const int roll = int(m_random.bounded(1000));
    if (!active.isEmpty() && roll < 50) {
        const QString code = active[int(m_random.bounded(int(active.size())))];
        m_values.insert(code, m_defaults.value(code));
        changed.append(code);
    } else if (!m_alarmCodes.isEmpty() && roll >= 1000 - m_config.AlarmPerMille) {
        const QString code = m_alarmCodes[int(m_random.bounded(int(m_alarmCodes.size())))];
        // The draw can hit an alarm that is already raised; then nothing changes and no report is
        // made.
        if (m_values.value(code) == m_defaults.value(code)) {
            m_values.insert(code, raisedValue(code));
            changed.append(code);
        }
    }

    QStringList out;
    // Held reports wait, repeats included, until the unit is discovered again.
    for (auto it = m_pending.begin(); m_discovered && it != m_pending.end();) {
        // With three retries three ticks apart, a report is repeated 3, 6 and 9 ticks after it was
        // sent and given up at 12, if reports are not held meanwhile. The count stands still
        // during a hold.
        if (++it->ticksSinceSent < ReportRetryTicks) {
            ++it;
            continue;
        }
        if (it->retriesLeft == 0) {
            log(QStringLiteral("report %1 not acknowledged; given up").arg(HexText::Fixed(it.key(), 4)));
            it = m_pending.erase(it);
            continue;
        }
        --it->retriesLeft;
        it->ticksSinceSent = 0;
        out.append(it->frame);
        ++it;
    }
    // Added after the retry loop, so a new report is not aged in the tick that creates it. A
    // change during a hold is not queued as a report, but its value stays in the table for queries
    // and ActiveAlarmReport.
    if (!changed.isEmpty() && m_discovered) out.append(makeReport(changed));
    return out;
}

// Builds the frame and also registers it as pending, so each call uses up a serial. The codes must
// belong to the unit.
QString TSimUnit::makeReport(const QStringList& changed)
{
    const int serial = m_reportSerial;
    // The serial runs from 0x8000 to 0x8FFF and then starts again.
    m_reportSerial = serial >= LastReportSerial ? FirstReportSerial : serial + 1;

    // The report-type object comes first, so the first value byte of the
    // data unit says "alarm report".
    QString data = objectHex(QString::fromLatin1(ReportTypeCode), 4, QStringLiteral("01"));
    for (const QString& code : changed) data += objectHex(code, recordOf(code)->Len, m_values.value(code));

    QByteArray body;
    appendByte(body, 0x01);
    appendByte(body, 0x01);
    for (int i = 0; i < 4; ++i) appendByte(body, m_site >> (8 * i));
    appendByte(body, m_config.EquipmentNumber);
    appendByte(body, serial);
    appendByte(body, serial >> 8);
    appendByte(body, 0x80);  // a request of the unit's own
    appendByte(body, 0x01);
    appendByte(body, 0x01);  // report
    appendByte(body, 0xFF);
    const QString hex = HexText::FromBytes(body) + data;
    const QString crc = GetCRC16(hex);
    const QString frame = QStringLiteral("7E") + hex + crc.mid(2, 2) + crc.left(2) + QStringLiteral("7E");

    TPendingReport p;
    // The finished frame is kept, so a repeat is identical and an acknowledgement of any copy
    // matches the same serial.
    p.frame = frame;
    m_pending.insert(serial, p);
    return frame;
}

QString TSimUnit::raisedValue(const QString& code) const
{
    const int n = recordOf(code)->Len - 3;
    // The number 1 across the full value width: "01" for one byte, "0001" for two.
    return HexText::Fixed(1, 2 * qMax(1, n));
}

// Each call makes a separate report with its own serial, even when the same alarms were reported
// before.
QString TSimUnit::ActiveAlarmReport()
{
    const QStringList active = ActiveAlarms();
    if (active.isEmpty() || !m_discovered) return {};
    return makeReport(active);
}

void TSimUnit::ResetDiscovery()
{
    if (m_config.HoldReportsUntilDiscovered) m_discovered = false;
}

QList<int> TSimUnit::PendingReports() const { return m_pending.keys(); }

// remove returns how many entries it took out, so a second acknowledgement of the same serial
// gives false.
bool TSimUnit::Acknowledge(int serial) { return m_pending.remove(serial) > 0; }

QString TSimUnit::Value(const QString& code) const { return m_values.value(code); }

// Skips the checks a client's set goes through, so read-only readings and alarms can be placed
// too, and ranges are not tested.
void TSimUnit::SetValue(const QString& code, const QString& valueHex)
{
    if (!HasCode(code)) return;
    const QString v = valueHex.trimmed().toUpper();
    if (v.size() != 2 * (recordOf(code)->Len - 3) || (!v.isEmpty() && !HexText::IsHex(v))) return;
    m_values.insert(code, v);
    // The cached site follows at once, but unlike a set from the client this leaves the discovery
    // state alone.
    if (code == QLatin1String("0101")) updateSite();
    const auto d = m_drift.find(code);
    if (d != m_drift.end()) {
        // A reading placed by hand is where it wanders from now on.
        const TParameterRecord& rec = *recordOf(code);
        quint8 alert = 0;
        double level = 0;
        try {
            // The drift works in shown units, so the hex is converted back first. Moving base as
            // well as level stops Tick from pulling the reading back to its old place.
            if (TryStrToFloat(FromAscToNormal(Public().Dict, code, v, rec.DataType, rec.UnitCode, alert), level))
                d->level = d->base = level;
        } catch (const TAppError&) {
        }
    }
}

// An alarm counts as active when its value differs from the default in any way, not only when it
// equals raisedValue.
QStringList TSimUnit::ActiveAlarms() const
{
    QStringList out;
    for (const QString& code : m_alarmCodes)
        if (m_values.value(code) != m_defaults.value(code)) out.append(code);
    return out;
}

// m_values gets an entry for each code at start and none is removed later, so its keys also serve
// as the set of supported codes.
bool TSimUnit::HasCode(const QString& code) const { return m_values.contains(code); }

QStringList TSimUnit::TakeLog()
{
    QStringList out;
    // The swap hands over the lines and leaves m_log empty, so each line is returned once.
    out.swap(m_log);
    return out;
}
