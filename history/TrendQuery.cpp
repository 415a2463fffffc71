#include "TrendQuery.h"
#include "HistorySchema.h"

#include "DataType.h"
#include "PublicU.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <vector>

namespace History {

TTrendParam TrendParam(const QString& code, const QString& equipmentType)
{
    TTrendParam p;
    p.Code = code.toUpper();
    const TDictionaries& dict = Public().Dict;
    const TParameterRecord* rec = dict.Record(p.Code);
    if (!rec) return p;
    bool ok = false;
    const int g = rec->Flag.trimmed().toInt(&ok);
    p.Group = ok && g >= 0 && g < 7 ? g : -1;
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

QDateTime TimeOf(const QVariant& v) { return QDateTime::fromString(v.toString(), Fmt); }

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

    QSqlQuery q(db);
    if (!Run(q, QStringLiteral("SELECT COUNT(*), MIN(QueryTime), MAX(QueryTime)") + where, span, &s.Error)) return s;
    q.next();
    s.Rows = q.value(0).toLongLong();
    if (s.Rows == 0) return s;
    const QString first = q.value(1).toString(), last = q.value(2).toString();
    q.finish();

    QVariantList binds;
    const QString value = ValueExpression(s.Param, binds);
    binds << span;
    const QString rows = QStringLiteral("SELECT QueryTime AS t, %1 AS v, QueryResult AS r").arg(value) + where;

    // Statistics over the returned values. A lone MIN() or MAX() gives its
    // row's other columns, so each extreme comes with its time.
    const QString stats = QStringLiteral(
        "WITH p AS (%1) SELECT (SELECT COUNT(v) FROM p), (SELECT AVG(v) FROM p),"
        " (SELECT MIN(v) FROM p), (SELECT t FROM p WHERE v IS NOT NULL ORDER BY v, t LIMIT 1),"
        " (SELECT MAX(v) FROM p), (SELECT t FROM p WHERE v IS NOT NULL ORDER BY v DESC, t LIMIT 1),"
        " (SELECT v FROM p WHERE v IS NOT NULL ORDER BY t DESC LIMIT 1),"
        " (SELECT t FROM p WHERE v IS NOT NULL ORDER BY t DESC LIMIT 1)").arg(rows);
    if (!Run(q, stats, binds, &s.Error)) return s;
    q.next();
    s.Stats.Count = q.value(0).toInt();
    if (s.Stats.Count > 0) {
        s.Stats.Mean = q.value(1).toDouble();
        s.Stats.Min = q.value(2).toDouble();
        s.Stats.MinTime = TimeOf(q.value(3));
        s.Stats.Max = q.value(4).toDouble();
        s.Stats.MaxTime = TimeOf(q.value(5));
        s.Stats.Last = q.value(6).toDouble();
        s.Stats.LastTime = TimeOf(q.value(7));
    }
    q.finish();

    const int maxPoints = qMax(4, request.MaxPoints);
    if (s.Rows <= maxPoints) {
        if (!Run(q, rows + QStringLiteral(" ORDER BY QueryTime"), binds, &s.Error)) return s;
        while (q.next()) {
            TTrendPoint p;
            p.Time = TimeOf(q.value(0));
            p.Gap = q.value(1).isNull();
            p.Value = q.value(1).toDouble();
            s.Points.append(p);
        }
        return s;
    }

    // Two points a bucket (its lowest and highest value), or one gap for a
    // bucket in which no request got its value back.
    s.Reduced = true;
    const qint64 seconds = QDateTime::fromString(first, Fmt).secsTo(QDateTime::fromString(last, Fmt)) + 1;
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
    while (q.next()) {
        TTrendPoint p;
        p.Time = TimeOf(q.value(0));
        p.Gap = q.value(1).isNull();
        p.Value = q.value(1).toDouble();
        s.Points.append(p);
    }
    return s;
}

} // namespace History
