#include "history/TrendQuery.h"
#include "history/HistorySchema.h"

#include "protocol/DataType.h"
#include "protocol/PublicU.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <limits>
#include <vector>

namespace History {

TTrendParam TrendParam(const QString& code, const QString& equipmentType)
{
    TTrendParam p;
    p.Code = code.toUpper();
    const TDictionaries& dict = Public().Dict;
    const TParameterRecord* rec = dict.Record(p.Code);
    if (!rec) return p;
    p.Group = GroupOf(p.Code);
    p.Name = rec->NameForType(equipmentType);
    if (p.Name.isEmpty() && !rec->Names.isEmpty()) p.Name = rec->Names.first().Name;
    p.Unit = dict.GetUnit(rec->UnitCode);
    if (rec->DataType == TDataType::Enumeration) {
        p.Kind = TTrendKind::Steps;
        for (const TEnumEntry& e : dict.Enumeration(p.Code)) p.Levels.append({e.Key, e.Name.trimmed()});
    } else if (const TDataTypeRow* row = FindDataType(rec->DataType); row && !row->States.empty()) {
        // A state's number is its place in the list, as the value byte says.
        p.Kind = TTrendKind::Steps;
        int key = 0;
        for (const TStateText& s : row->States) {
            p.Levels.append({key++, s.Entered.toString(), s.AlertLevel != 0});
            p.Lamp |= s.AlertLevel != 0;
        }
    }
    if (p.Kind == TTrendKind::Steps) p.Unit.clear();
    return p;
}

bool TTrendParam::IsAlarm(double value) const
{
    for (const TTrendLevel& l : Levels)
        if (l.Key == int(std::lround(value))) return l.Alarm;
    return false;
}

double TTrendStats::AlarmShare() const
{
    if (HeldSeconds > 0) return double(AlarmSeconds) / double(HeldSeconds);
    return Count > 0 ? double(AlarmValues) / Count : 0;
}

bool TrendValue(const TTrendParam& param, const QString& text, double* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    if (param.Kind == TTrendKind::Steps) {
        for (const TTrendLevel& l : param.Levels)
            if (l.Name == t) {
                *value = l.Key;
                return true;
            }
        return false;
    }
    // A value read with an error code carries a "!" behind the number.
    QString n = t;
    if (n.endsWith(QLatin1Char('!'))) n.chop(1);
    bool ok = false;
    const double v = n.toDouble(&ok);
    if (ok) *value = v;
    return ok;
}

namespace {

const QString Fmt = QString::fromLatin1(TimeFormat);

// A stored 'yyyy-MM-dd HH:mm:ss' text, read by its digits: a local time
// would look the time zone up again for every row.
QDateTime TimeOf(const QVariant& v)
{
    const QString t = v.toString();
    if (t.size() != 19) return {};
    auto n = [&](int at, int len) { return QStringView(t).mid(at, len).toInt(); };
    return QDateTime(QDate(n(0, 4), n(5, 2), n(8, 2)), QTime(n(11, 2), n(14, 2), n(17, 2)), Qt::UTC);
}

// A row of time and value (NULL: none came back).
TTrendPoint PointOf(const QSqlQuery& q)
{
    TTrendPoint p;
    p.Time = TimeOf(q.value(0));
    p.Gap = q.value(1).isNull();
    p.Value = q.value(1).toDouble();
    return p;
}

// The number of a row's QueryValue in SQL (NULL: none), and the values it binds.
QString ValueExpression(const TTrendParam& param, QVariantList& binds)
{
    if (param.Kind == TTrendKind::Number)
        // SQLite reads the leading number of "12.5!" and gives 0 for a text that is none.
        return QStringLiteral("CASE WHEN QueryResult = 0 AND trim(QueryValue) GLOB '*[0-9]*'"
                              " THEN CAST(trim(QueryValue) AS REAL) END");
    QString e = QStringLiteral("CASE WHEN QueryResult <> 0 THEN NULL");
    for (const TTrendLevel& l : param.Levels) {
        e += QStringLiteral(" WHEN trim(QueryValue) = ? THEN %1").arg(l.Key);
        binds << l.Name;
    }
    return e + QStringLiteral(" END");
}

bool Run(QSqlQuery& q, const QString& sql, const QVariantList& binds, QString* error)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        *error = q.lastError().text();
        return false;
    }
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    return true;
}

// A step line's changes, and a lamp's time in alarm, over the whole span:
// each returned value held until the next request, when that one returned
// a value too.
bool readSteps(QSqlQuery& q, TTrendSeries& s, const QString& rows, const QVariantList& binds)
{
    QStringList alarms;
    for (const TTrendLevel& l : s.Param.Levels)
        if (l.Alarm) alarms << QString::number(l.Key);
    const QString alarm = alarms.isEmpty() ? QStringLiteral("0") : QStringLiteral("v IN (%1)").arg(alarms.join(','));
    const QString sql = QStringLiteral(
        "WITH p AS (%1),"
        " h AS (SELECT v, LEAD(v) OVER w AS nv,"
        " CAST(strftime('%s', LEAD(t) OVER w) AS INTEGER) - CAST(strftime('%s', t) AS INTEGER) AS dt"
        " FROM p WINDOW w AS (ORDER BY t)),"
        " r AS (SELECT v, LAG(v) OVER (ORDER BY t) AS pv FROM p WHERE v IS NOT NULL)"
        " SELECT (SELECT COUNT(*) FROM r WHERE pv IS NOT NULL AND pv <> v),"
        " (SELECT TOTAL(dt) FROM h WHERE v IS NOT NULL AND nv IS NOT NULL),"
        " (SELECT TOTAL(CASE WHEN %2 THEN dt END) FROM h WHERE v IS NOT NULL AND nv IS NOT NULL),"
        " (SELECT COUNT(*) FROM p WHERE v IS NOT NULL AND %2)").arg(rows, alarm);
    if (!Run(q, sql, binds, &s.Error)) return false;
    q.next();
    s.Stats.Changes = q.value(0).toInt();
    s.Stats.HeldSeconds = q.value(1).toLongLong();
    s.Stats.AlarmSeconds = q.value(2).toLongLong();
    s.Stats.AlarmValues = q.value(3).toInt();
    q.finish();
    return true;
}

} // namespace

TTrendSeries QueryTrend(QSqlDatabase& db, const TTrendRequest& request)
{
    TTrendSeries s;
    s.Param = TrendParam(request.Code, request.EquipmentType);
    if (s.Param.Group < 0) {
        s.Error = QStringLiteral("unknown parameter code %1").arg(request.Code);
        return s;
    }
    const QString table = GroupTable(s.Param.Group);
    const QString since = request.Since.isValid() ? request.Since.toString(Fmt) : QStringLiteral("");  // not null: NULL matches no row
    const QString until = request.Until.isValid() ? request.Until.toString(Fmt) : QStringLiteral("9999");
    // The rows of the span, through the (SiteName, ParamFlag, QueryTime) index.
    const QString where = QStringLiteral(" FROM %1 WHERE SiteName = ? AND ParamFlag = ? AND QueryTime >= ? AND QueryTime <= ?")
                              .arg(table);
    const QVariantList span = {request.Site, s.Param.Code, since, until};

    QVariantList binds;
    const QString value = ValueExpression(s.Param, binds);
    binds << span;
    const QString rows = QStringLiteral("SELECT QueryTime AS t, %1 AS v, QueryResult AS r").arg(value) + where;
    const int maxPoints = qMax(4, request.MaxPoints);

    // Few enough to draw as they are: one pass, the statistics on the way.
    // One row more than that says the span needs reducing.
    QSqlQuery q(db);
    const QString limit = maxPoints < std::numeric_limits<int>::max() ? QStringLiteral(" LIMIT %1").arg(maxPoints + 1)
                                                                      : QString();
    if (!Run(q, rows + QStringLiteral(" ORDER BY QueryTime") + limit, binds, &s.Error)) return s;
    while (q.next()) AddTrendPoint(s, PointOf(q));
    q.finish();
    if (s.Rows <= maxPoints) return s;

    s = TTrendSeries{s.Param, {}, {}, 0, false, QString()};
    if (!Run(q, QStringLiteral("SELECT COUNT(*), MIN(QueryTime), MAX(QueryTime)") + where, span, &s.Error)) return s;
    q.next();
    s.Rows = q.value(0).toLongLong();
    const QString first = q.value(1).toString(), last = q.value(2).toString();
    q.finish();

    // Statistics over the returned values, each extreme with its first time.
    const QString stats = QStringLiteral(
        "WITH p AS (%1) SELECT (SELECT COUNT(v) FROM p), (SELECT SUM(v) FROM p),"
        " (SELECT MIN(v) FROM p), (SELECT t FROM p WHERE v IS NOT NULL ORDER BY v, t LIMIT 1),"
        " (SELECT MAX(v) FROM p), (SELECT t FROM p WHERE v IS NOT NULL ORDER BY v DESC, t LIMIT 1),"
        " (SELECT v FROM p WHERE v IS NOT NULL ORDER BY t DESC LIMIT 1),"
        " (SELECT t FROM p WHERE v IS NOT NULL ORDER BY t DESC LIMIT 1)").arg(rows);
    if (!Run(q, stats, binds, &s.Error)) return s;
    q.next();
    s.Stats.Count = q.value(0).toInt();
    if (s.Stats.Count > 0) {
        s.Stats.Sum = q.value(1).toDouble();
        s.Stats.Mean = s.Stats.Sum / s.Stats.Count;
        s.Stats.Min = q.value(2).toDouble();
        s.Stats.MinTime = TimeOf(q.value(3));
        s.Stats.Max = q.value(4).toDouble();
        s.Stats.MaxTime = TimeOf(q.value(5));
        s.Stats.Last = q.value(6).toDouble();
        s.Stats.LastTime = TimeOf(q.value(7));
    }
    q.finish();
    if (s.Stats.Count > 0 && s.Param.Kind == TTrendKind::Steps && !readSteps(q, s, rows, binds)) return s;

    // Two points a bucket (its lowest and highest value), or one gap for a
    // bucket in which no request got its value back.
    s.Reduced = true;
    const qint64 seconds = TimeOf(first).secsTo(TimeOf(last)) + 1;
    const qint64 width = qMax<qint64>(1, (seconds + maxPoints / 2 - 1) / (maxPoints / 2));
    QVariantList bucketBinds = binds;
    bucketBinds.prepend(width);
    bucketBinds.prepend(first);
    const QString bucketed = QStringLiteral(
        "WITH b AS (SELECT (CAST(strftime('%s', t) AS INTEGER) - CAST(strftime('%s', ?) AS INTEGER)) / ? AS k, t, v"
        " FROM (%1)),"
        " lo AS (SELECT k, t, MIN(v) AS v FROM b WHERE v IS NOT NULL GROUP BY k),"
        " hi AS (SELECT k, t, MAX(v) AS v FROM b WHERE v IS NOT NULL GROUP BY k)"
        " SELECT t, v FROM lo UNION SELECT t, v FROM hi"
        " UNION SELECT MIN(t), NULL FROM b GROUP BY k HAVING COUNT(v) = 0"
        " ORDER BY 1").arg(rows);
    if (!Run(q, bucketed, bucketBinds, &s.Error)) return s;
    while (q.next()) s.Points.append(PointOf(q));
    return s;
}

QDateTime TrendTime(const QDateTime& t) { return t.isValid() ? QDateTime(t.date(), t.time(), Qt::UTC) : t; }

void AddTrendPoint(TTrendSeries& series, const TTrendPoint& point)
{
    TTrendStats& st = series.Stats;
    if (!point.Gap && !series.Points.isEmpty() && !series.Points.last().Gap) {
        const TTrendPoint& held = series.Points.last();
        const qint64 dt = qMax<qint64>(0, held.Time.secsTo(point.Time));
        st.HeldSeconds += dt;
        if (series.Param.IsAlarm(held.Value)) st.AlarmSeconds += dt;
    }
    series.Points.append(point);
    ++series.Rows;
    if (point.Gap) return;
    if (st.Count > 0 && point.Value != st.Last) ++st.Changes;
    if (series.Param.IsAlarm(point.Value)) ++st.AlarmValues;
    if (st.Count == 0 || point.Value < st.Min) st.Min = point.Value, st.MinTime = point.Time;
    if (st.Count == 0 || point.Value > st.Max) st.Max = point.Value, st.MaxTime = point.Time;
    ++st.Count;
    st.Sum += point.Value;
    st.Mean = st.Sum / st.Count;
    st.Last = point.Value;
    st.LastTime = point.Time;
}

TTrendAxis NiceTrendAxis(double lo, double hi, int maxTicks)
{
    TTrendAxis a;
    maxTicks = qMax(2, maxTicks);
    if (!std::isfinite(lo) || !std::isfinite(hi)) return a;
    if (hi < lo) std::swap(lo, hi);
    if (hi == lo) {
        // One value: a round stretch around it.
        const double pad = lo == 0 ? 1 : std::pow(10.0, std::floor(std::log10(std::fabs(lo))));
        lo -= pad;
        hi += pad;
    }
    const double raw = (hi - lo) / (maxTicks - 1);
    if (!std::isfinite(raw) || raw <= 0) {
        // Too wide (or too narrow) for round steps: the values' own ends.
        a.Min = lo;
        a.Max = hi;
        a.Step = hi - lo;
        a.Decimals = 0;
        return a;
    }
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // The smallest round step that needs no more ticks than allowed.
    for (const double m : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0}) {
        const double step = m * power;
        // A hair of tolerance: lo / step of a multiple must not round away from it.
        const double first = std::floor(lo / step + 1e-9), last = std::ceil(hi / step - 1e-9);
        const int ticks = int(last - first) + 1;
        if (ticks > maxTicks) continue;
        a.Step = step;
        a.Min = first * step;
        a.Max = last * step;
        a.Ticks = ticks;
        a.Decimals = qMax(0, -int(std::floor(std::log10(step) + 1e-9)));
        return a;
    }
    return a;
}

TTrendRange TrendTimeRange(const QDateTime& first, const QDateTime& last, const QDateTime& now, qint64 spanSeconds)
{
    const QDateTime end = TrendTime(now);
    if (!first.isValid() || !last.isValid())
        return {end.addSecs(-(spanSeconds > 0 ? spanSeconds : 3600)), end};
    const qint64 covered = first.secsTo(last);
    if (spanSeconds > 0 && covered >= spanSeconds) return {end.addSecs(-spanSeconds), end};
    // A twentieth of what the points cover each side, a minute at least.
    const qint64 pad = qMax<qint64>(60, covered / 20);
    TTrendRange r{first.addSecs(-pad), last.addSecs(pad)};
    // Not before the span (those rows were not read), not past now.
    if (spanSeconds > 0) r.From = qMax(r.From, end.addSecs(-spanSeconds));
    r.To = qMin(r.To, qMax(end, last));
    if (r.From == r.To) r.From = r.From.addSecs(-60);
    return r;
}

} // namespace History
