// The course of one parameter of one site over a span, read from History.db:
// the points to draw and the statistics under the chart. A long span is
// reduced in the statement itself, to the lowest and highest value of each
// time bucket, so a year of polls never reaches the widgets as rows.
#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace History {

// Numbers draw as a line; enumerations and states as steps over their numbers.
enum class TTrendKind { Number, Steps };

struct TTrendLevel {
    int Key = 0;
    QString Name;
    bool Alarm = false;  // the state is an alarm (a lamp that lights)
};

// Times of points and statistics are the stored wall clock in UTC form
// (TrendTime), so reading a row never looks up the time zone.
struct TTrendPoint {
    QDateTime Time;   // QueryTime of the request
    double Value = 0;
    bool Gap = false;  // the value was not returned (send failed, no reply)
};

struct TTrendStats {
    int Count = 0;  // returned values in the span; the rest is empty when 0
    double Min = 0, Max = 0, Mean = 0, Last = 0;
    double Sum = 0;
    QDateTime MinTime, MaxTime, LastTime;
    // Returned values that differ from the one returned before them.
    int Changes = 0;
    // Lamps: a returned value holds until the next request that returned
    // one; the seconds so held, and those of them in an alarm state.
    qint64 HeldSeconds = 0, AlarmSeconds = 0;
    int AlarmValues = 0;  // returned values in an alarm state
    // The share (0..1) of the held time in alarm; by values when no time was held.
    double AlarmShare() const;
};

// What a parameter is on the chart: taken from the dictionary.
struct TTrendParam {
    QString Code;
    QString Name;
    QString Unit;
    int Group = -1;  // its group table; -1: not in the dictionary
    TTrendKind Kind = TTrendKind::Number;
    QList<TTrendLevel> Levels;  // Steps: the numbers and their names
    bool Lamp = false;          // a state with alarm levels: read as a share of time in alarm
    bool IsAlarm(double value) const;
};

struct TTrendRequest {
    QString Site;
    QString Code;
    QString EquipmentType = QStringLiteral("01");  // for the parameter's name
    QDateTime Since;  // by its wall clock; invalid: from the first row
    QDateTime Until;  // by its wall clock; invalid: to the last row
    int MaxPoints = 4000;  // above this many rows the span is reduced
};

struct TTrendSeries {
    TTrendParam Param;
    QList<TTrendPoint> Points;  // in time order
    TTrendStats Stats;
    qint64 Rows = 0;       // rows in the span, answered or not
    bool Reduced = false;  // Points are the min and max of each bucket
    QString Error;         // empty on success
};

// The spans the trend window offers, with their length in seconds (0: all).
struct TTrendSpan {
    const char* Text;
    qint64 Seconds;
};
inline constexpr TTrendSpan TrendSpans[] = {
    {"1 hour", 3600}, {"24 hours", 86400}, {"7 days", 7 * 86400}, {"30 days", 30 * 86400}, {"All", 0}};

TTrendParam TrendParam(const QString& code, const QString& equipmentType = QStringLiteral("01"));

// The number a recorded display text stands for on the chart; false when it
// stands for none (empty, or a name the parameter does not have).
bool TrendValue(const TTrendParam& param, const QString& text, double* value);

TTrendSeries QueryTrend(QSqlDatabase& db, const TTrendRequest& request);

// The same wall clock in the form points carry.
QDateTime TrendTime(const QDateTime& t);

// A value axis of round numbers: ticks a step of 1, 2 or 5 times a power of
// ten apart, from a multiple of the step at or below the lowest value to one
// at or above the highest, at most `maxTicks` ticks.
struct TTrendAxis {
    double Min = 0, Max = 1, Step = 1;
    int Ticks = 2;
    int Decimals = 0;  // the step's decimals: what the tick labels show
};
TTrendAxis NiceTrendAxis(double lo, double hi, int maxTicks = 8);

// The stretch of time the chart shows, in the form points carry. A span
// (seconds, 0: all) whose returned points cover less than it shows just
// them, with a little room each side; no points: the span, or the last hour.
struct TTrendRange {
    QDateTime From, To;
};
TTrendRange TrendTimeRange(const QDateTime& first, const QDateTime& last, const QDateTime& now, qint64 spanSeconds);

// Appends a point later than the series' others and counts it in the
// statistics (a minimum or maximum keeps the first time it was reached).
void AddTrendPoint(TTrendSeries& series, const TTrendPoint& point);

} // namespace History
