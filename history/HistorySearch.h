// The two searches of the history window, without widgets: the alarm
// reports, and the requests of the seven group tables with those still
// waiting in TempHistory. Every value goes into the statements as a bound
// parameter; times are 'yyyy-MM-dd HH:mm:ss' texts.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace History {

// Site condition: the ticked site alone; else any of the listed sites; else
// every site.
struct TSiteFilter {
    bool Ticked = false;
    QString Site;
    QStringList Items;
};

struct TAlertFilter {
    TSiteFilter Site;
    QString Start, End;  // inclusive
    bool Alert = false;
    bool Normal = false;
};

struct TAlertRow {
    QString SiteName, AlarmType, AlarmValue, AlarmTime;
};

struct TQueryFilter {
    TSiteFilter Site;
    QString Start, End;  // inclusive
    bool General = false;
    bool Poll = false;
    bool Returned = false;        // QueryResult 0
    bool NoReturn = false;        // QueryResult 2
    bool NotYetReturned = false;  // TempHistory
    bool SendFail = false;        // QueryResult 1
};

// The reports of the filter in time order. False on a failing statement,
// with its text in `error`.
bool SearchAlerts(const QSqlDatabase& db, const TAlertFilter& filter, QList<TAlertRow>& rows, QString* error = nullptr);

} // namespace History

// One searched parameter of one site: its records' four lists run in step.
struct TParamRecord {
    QString SiteName;
    QString ParamCode;
    QString Name;  // at most 50 characters
    int Count = 0;
    int Flag = -1;  // group 0..6
    QStringList QueryTime;
    QStringList ReturnTime;
    QStringList Value;
    QStringList State;

    void AddRecord(const QString& queryTime, const QString& returnTime, const QString& value, const QString& state)
    {
        QueryTime << queryTime;
        ReturnTime << returnTime;
        Value << value;
        State << state;
    }
};

struct TParamInfo {
    TParamRecord Body;
};

using TParamInfoList = std::vector<std::unique_ptr<TParamInfo>>;

// The longest parameter name the window keeps.
inline constexpr int ParamNameMax = 50;

class THistorySearch {
public:
    explicit THistorySearch(QSqlDatabase db) : m_db(std::move(db)) {}

    // One group table into `lst`. False when a statement failed (the table
    // is skipped) or the filter has no mode or result condition.
    bool GetQueryData(const QString& tableName, int flag, const History::TQueryFilter& filter, TParamInfoList& lst);
    // The requests still waiting, resolved for `equipmentType`; only when the
    // filter asks for them.
    bool GetTempQueryData(const History::TQueryFilter& filter, const QString& equipmentType, TParamInfoList& lst);
    // The whole query-tab search: the seven tables in group order, then
    // TempHistory. `lst` is emptied first.
    void QuerySearch(const History::TQueryFilter& filter, const QString& equipmentType, TParamInfoList& lst);

private:
    QSqlDatabase m_db;
};
