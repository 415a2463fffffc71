#pragma once
// The units the server reaches, one simulated unit per ID code, with where
// each one is (address, port) and whether it is online. The server is the
// units' peer: it builds the frames of relayed requests (the unit's own site
// and equipment number, the server's serial counter) and acknowledges the
// units' reports itself, as a monitoring centre does.
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include "peers/server/ServerDatabase.h"

class TSimUnit;

// A report of a unit, already acknowledged to it.
struct TUnitReport {
    QString EquipmentCode;
    QString Frame;  // unescaped
};

class TUnitHost {
public:
    TUnitHost();
    ~TUnitHost();
    TUnitHost(const TUnitHost&) = delete;
    TUnitHost& operator=(const TUnitHost&) = delete;

    // Needs the parameter dictionary loaded (the unit's parameter set).
    void Add(const TUnitRecord& record, quint32 seed);
    bool Has(const QString& code) const { return m_units.count(code) > 0; }
    const TUnitRecord* Record(const QString& code) const;
    TSimUnit* Unit(const QString& code) const;
    QStringList Codes() const { return m_order; }

    bool IsOnline(const QString& code) const;
    // True when the state changed.
    bool SetOnline(const QString& code, bool online);

    // Builds the frame for the unit (command flag 02 query, 03 set, 01 an
    // acknowledgement whose data unit is the report's serial bytes) and
    // returns the unit's unescaped replies. Empty with `why` set when the
    // request cannot go out.
    QStringList Relay(const QString& code, const QString& operateFlag, const QString& dataUnit, QString& why);

    // One step of simulated time for every online unit.
    QList<TUnitReport> Tick();

    // Serial of the next relayed request: 1 ... 5FFF, then 1 again.
    int NextSerial();

    // What the units rejected or did since the last call, one line each.
    QStringList TakeLog();

private:
    struct TEntry {
        TUnitRecord Record;
        std::unique_ptr<TSimUnit> Unit;
    };
    void CollectLog(const QString& code, TSimUnit& unit);

    std::map<QString, TEntry> m_units;
    QStringList m_log;
    QStringList m_order;
    int m_serial = 0;
};
