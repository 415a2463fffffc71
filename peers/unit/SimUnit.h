#pragma once
// A simulated Orbel unit: the state of one booster's monitoring unit and its
// answers to frames. Pure logic on hex text (unescaped frames); the hosts
// (a pseudo-terminal for local mode, the simulated server for remote mode)
// carry the bytes and drive time through Tick().
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

struct TSimUnitConfig {
    QString EquipmentType = QStringLiteral("01");  // two hex digits
    QString IdCode;                                // identification code (object 0022)
    QString SiteHex = QStringLiteral("12345678");  // site number, hex, most significant first
    quint8 EquipmentNumber = 1;
    quint32 Seed = 1;  // drift and alarm changes are repeatable per seed
    // A unit reports whenever an alarm changes, whoever is listening. This
    // fault switch makes it keep its reports back until somebody has read its
    // site number (a query of 0101 answered since start, reboot or a change
    // of the site), for a test that wants a quiet line during discovery.
    bool HoldReportsUntilDiscovered = false;
    // The unit starts with one alarm raised that never falls by itself, as a
    // unit that has a fault standing when it is switched on.
    bool StandingAlarm = false;
    // Chance per tick, in thousandths, that a normal alarm rises.
    int AlarmPerMille = 10;
};

class TSimUnit {
public:
    // The serial numbers of the unit's own reports.
    static constexpr int FirstReportSerial = 0x8000;
    static constexpr int LastReportSerial = 0x8FFF;
    // An unacknowledged report goes out again every ReportRetryTicks ticks,
    // at most ReportRetries times; then the unit gives up on it.
    static constexpr int ReportRetryTicks = 3;
    static constexpr int ReportRetries = 3;
    // The object that opens every report: code 0141, value 01 = alarm report.
    static constexpr char ReportTypeCode[] = "0141";

    // The dictionary (Public().Dict) must be loaded: the unit's parameter set
    // is every code that has a name for its equipment type.
    explicit TSimUnit(const TSimUnitConfig& config);

    const TSimUnitConfig& Config() const { return m_config; }

    // Answers one unescaped frame from the client. Returns the unescaped reply
    // frames (usually one; none for a frame with a bad CRC, for one addressed
    // to another site or equipment, or for an acknowledgement).
    QStringList HandleFrame(const QString& frame);

    // Advances simulated time by one step: values drift, now and then an alarm
    // changes. Returns the unescaped report frames (command 01) to send: new
    // reports and the repeats of unacknowledged ones.
    QStringList Tick();

    // A report of every alarm raised now (the standing one included), as the
    // unit sends when somebody opens its line; empty when no alarm is raised
    // or reports are held back. It is pending like any other report.
    QString ActiveAlarmReport();

    // Reports sent and not yet acknowledged, by serial number, ascending.
    QList<int> PendingReports() const;
    // Takes a report off the pending list as its acknowledgement frame would;
    // false when no report with that serial is pending.
    bool Acknowledge(int serial);

    // Current value hex text of a code (empty if the unit has no such code).
    QString Value(const QString& code) const;
    // Replaces a value directly (no report); ignored for a code the unit does
    // not have or a text that is not hex of the code's value length.
    void SetValue(const QString& code, const QString& valueHex);
    // Alarm codes whose value is not normal right now, in code order.
    QStringList ActiveAlarms() const;
    bool HasCode(const QString& code) const;
    // Every code of the unit, in code order.
    const QStringList& Codes() const { return m_codes; }

    // The site number now in force, hex, most significant first, eight digits
    // (a set of 0101 or a restore of defaults changes it).
    QString SiteHex() const;
    // False while reports are held back (see HoldReportsUntilDiscovered).
    bool Discovered() const { return m_discovered; }
    // The line to the client was broken: with HoldReportsUntilDiscovered the
    // unit keeps its reports (new ones and repeats) back until it is
    // discovered again.
    void ResetDiscovery();

    // What the unit rejected, gave up on or did on request since the last
    // call, one line each (bad CRC, foreign address, unknown code, refused
    // set, report given up, reboot, restore).
    QStringList TakeLog();

private:
    struct TDrift {
        double level = 0;  // shown units (dB, dBm, W)
        double base = 0;   // the level it wanders around
        double low = 0;
        double high = 0;
        int stepUnits = 0;     // largest move per tick, in resolution units
        double resolution = 1;
    };
    struct TPendingReport {
        QString frame;
        int ticksSinceSent = 0;
        int retriesLeft = ReportRetries;
    };
    struct TObject {
        QString code;        // high byte first, error digit as received
        int len = 0;         // whole object length L
        QByteArray raw;      // the whole object as received
        QString valueHex;    // value bytes
    };

    void buildInitialState();
    QString initialValue(const QString& code, TDrift* drift, bool& drifts);
    void reboot();
    void restoreDefaults();
    void updateSite();
    QString replyFrame(const QByteArray& request, const QString& dataUnit, const QString& responseFlag) const;
    QString answerQuery(const QByteArray& request, const QList<TObject>& objects);
    QString answerSet(const QByteArray& request, const QList<TObject>& objects);
    int setError(const QString& code, const TObject& object) const;
    QString makeReport(const QStringList& changed);
    QString raisedValue(const QString& code) const;
    void log(const QString& line) { m_log.append(line); }

    TSimUnitConfig m_config;
    QHash<QString, QString> m_values;
    QHash<QString, QString> m_defaults;  // what a restore of defaults brings back
    QStringList m_codes;                 // in dictionary order
    QStringList m_alarmCodes;
    QString m_standingCode;  // the alarm that does not fall by itself
    QStringList m_driftCodes;
    QHash<QString, TDrift> m_drift;
    QMap<int, TPendingReport> m_pending;
    int m_reportSerial = FirstReportSerial;
    quint32 m_site = 0;
    bool m_discovered = true;
    QStringList m_log;
    QRandomGenerator m_random;
};
