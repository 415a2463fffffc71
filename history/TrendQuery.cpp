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
        for (const TStateText& s : row->States) p.Levels.append({key++, s.Entered.toString()});
    }
    if (p.Kind == TTrendKind::Steps) p.Unit.clear();
    return p;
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
    series.Points.append(point);
    ++series.Rows;
    if (point.Gap) return;
    TTrendStats& st = series.Stats;
    if (st.Count == 0 || point.Value < st.Min) st.Min = point.Value, st.MinTime = point.Time;
    if (st.Count == 0 || point.Value > st.Max) st.Max = point.Value, st.MaxTime = point.Time;
    ++st.Count;
    st.Sum += point.Value;
    st.Mean = st.Sum / st.Count;
    st.Last = point.Value;
    st.LastTime = point.Time;
}

} // namespace History
