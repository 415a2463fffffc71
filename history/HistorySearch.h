// The two searches of the history window, without widgets: the alarm
// reports, and the requests of the seven group tables with those still
// waiting in TempHistory. Every value goes into the statements as a bound
// parameter; times are 'yyyy-MM-dd HH:mm:ss' texts.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <atomic>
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

// The column that keeps a table's rows in the order they were written: Id
// where the table has it, else SQLite's rowid (a file made with only the
// recorded columns has no Id).
QString InsertOrder(const QSqlDatabase& db, const QString& table);

// The reason a statement failed, as the user is shown it: the database's
// own words where it gave some.
QString Reason(const QSqlError& error);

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

    // One group table into `lst`. False when a statement failed (its text
    // in `error`) or the filter has no mode or result condition (`error`
    // left empty: nothing was to be read).
    bool GetQueryData(const QString& tableName, int flag, const History::TQueryFilter& filter, TParamInfoList& lst,
                      QString* error = nullptr);
    // The requests still waiting, resolved for `equipmentType`; only when the
    // filter asks for them. `error` as above.
    bool GetTempQueryData(const History::TQueryFilter& filter, const QString& equipmentType, TParamInfoList& lst,
                          QString* error = nullptr);
    // The whole query-tab search: the seven tables in group order, then
    // TempHistory. `lst` is emptied first. A failing statement ends the
    // search: false, `lst` empty and the table and reason in `error`, since
    // a partial result would read as "nothing was recorded".
    bool QuerySearch(const History::TQueryFilter& filter, const QString& equipmentType, TParamInfoList& lst,
                     QString* error = nullptr);

    // A flag another thread may raise to end the search between two rows:
    // the search then gives false with `lst` empty and `error` left empty.
    void SetCancel(const std::atomic<bool>* cancel) { m_cancel = cancel; }
    bool Cancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }

private:
    QSqlDatabase m_db;
    const std::atomic<bool>* m_cancel = nullptr;
};
