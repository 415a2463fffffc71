#include "history/TrendQuery.h"
#include "history/HistorySchema.h"

#include "protocol/DataType.h"
#include "protocol/PublicU.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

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

// The number of a row's QueryValue in SQL (NULL: none), and the values it binds.
QString ValueExpression(const TTrendParam& param, QVariantList& binds)
{
    if (param.Kind == TTrendKind::Number)
        // SQLite reads the leading number of "12.5!" (blanks before it skipped)
        // and gives 0 for a text that is none.
        return QStringLiteral("CASE WHEN QueryResult = 0 AND QueryValue GLOB '*[0-9]*'"
                              " THEN CAST(QueryValue AS REAL) END");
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

// Seconds since the epoch of a stored 'yyyy-MM-dd HH:mm:ss' text, read by
// its digits (days from the civil date); false for any other text.
bool SecondsOf(QStringView t, qint64* seconds)
{
    if (t.size() != 19) return false;
    auto n = [&](int at, int len) {
        int v = 0;
        for (int i = at; i < at + len; ++i) v = v * 10 + (t[i].unicode() - '0');
        return v;
    };
    int y = n(0, 4);
    const int m = n(5, 2), d = n(8, 2);
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const qint64 days = qint64(era) * 146097 + doe - 719468;
    *seconds = days * 86400 + n(11, 2) * 3600 + n(14, 2) * 60 + n(17, 2);
    return true;
}

QDateTime TimeAt(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC); }

// The statistics, counted one row after another in time order; the
// series' own points and a reduced span count them alike.
struct TStatsPass {
    TStatsPass(const TTrendParam& param, TTrendStats& stats) : Param(param), St(stats) {}
    const TTrendParam& Param;
    TTrendStats& St;
    bool HeldValue = false;  // the row before returned a value
    double Held = 0;
    qint64 HeldAt = 0;
    qint64 MinAt = 0, MaxAt = 0, LastAt = 0;

    void Add(qint64 at, bool gap, double value)
    {
        if (!gap && HeldValue) {
            const qint64 dt = qMax<qint64>(0, at - HeldAt);
            St.HeldSeconds += dt;
            if (Param.IsAlarm(Held)) St.AlarmSeconds += dt;
        }
        HeldValue = !gap;
        Held = value;
        HeldAt = at;
        if (gap) return;
        if (St.Count > 0 && value != St.Last) ++St.Changes;
        if (Param.IsAlarm(value)) ++St.AlarmValues;
        if (St.Count == 0 || value < St.Min) St.Min = value, MinAt = at;
        if (St.Count == 0 || value > St.Max) St.Max = value, MaxAt = at;
        ++St.Count;
        St.Sum += value;
        St.Last = value;
        LastAt = at;
    }
    void Finish()
    {
        if (St.Count == 0) return;
        St.Mean = St.Sum / St.Count;
        St.MinTime = TimeAt(MinAt);
        St.MaxTime = TimeAt(MaxAt);
        St.LastTime = TimeAt(LastAt);
    }
};

// Time buckets of a reduced span: each gives its lowest and highest value
// (the first time each was reached) in time order, or one gap at its first
// row when no request in it got its value back.
struct TBuckets {
    explicit TBuckets(QList<TTrendPoint>& points) : Points(points) {}
    QList<TTrendPoint>& Points;
    qint64 First = 0, Width = 1;
    qint64 Key = -1;
    qint64 FirstAt = 0, LoAt = 0, HiAt = 0;
    bool Any = false;
    double Lo = 0, Hi = 0;

    void Add(qint64 at, bool gap, double value)
    {
        const qint64 k = (at - First) / Width;
        if (k != Key) {
            Flush();
            Key = k;
            FirstAt = at;
            Any = false;
        }
        if (gap) return;
        if (!Any || value < Lo) Lo = value, LoAt = at;
        if (!Any || value > Hi) Hi = value, HiAt = at;
        Any = true;
    }
    void Flush()
    {
        if (Key < 0) return;
        if (!Any) {
            Points.append({TimeAt(FirstAt), 0, true});
        } else if (LoAt == HiAt && Lo == Hi) {
            Points.append({TimeAt(LoAt), Lo, false});
        } else {
            const TTrendPoint lo{TimeAt(LoAt), Lo, false}, hi{TimeAt(HiAt), Hi, false};
            Points.append(HiAt < LoAt ? hi : lo);
            Points.append(HiAt < LoAt ? lo : hi);
        }
    }
};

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
    const int maxPoints = qMax(4, request.MaxPoints);

    QVariantList binds;
    const QString value = ValueExpression(s.Param, binds);
    binds << span;
    QSqlQuery q(db);
    if (!Run(q, QStringLiteral("SELECT QueryTime, %1").arg(value) + where + QStringLiteral(" ORDER BY QueryTime"), binds,
             &s.Error))
        return s;

    // One pass: the statistics, and the rows as points while they are few
    // enough to draw as they are. One row more: the span's last time sizes
    // the buckets (one step down the index), the rows so far go into them
    // and the rest follow, two points a bucket.
    TStatsPass stats(s.Param, s.Stats);
    QList<TTrendPoint> reduced;
    TBuckets buckets(reduced);
    qint64 previous = 0;
    while (q.next()) {
        const QVariant v = q.value(1);
        const QString time = q.value(0).toString();
        qint64 at = previous;
        SecondsOf(time, &at);  // an unreadable time stays with the row before it
        previous = at;
        const bool gap = v.isNull();
        const double number = gap ? 0 : v.toDouble();
        stats.Add(at, gap, number);
        if (++s.Rows <= maxPoints) {
            s.Points.append({TimeAt(at), number, gap});
            continue;
        }
        if (!s.Reduced) {
            QSqlQuery end(db);
            qint64 last = at;
            if (!Run(end, QStringLiteral("SELECT QueryTime") + where + QStringLiteral(" ORDER BY QueryTime DESC LIMIT 1"),
                     span, &s.Error))
                return s;
            if (end.next()) SecondsOf(end.value(0).toString(), &last);
            s.Reduced = true;
            buckets.First = s.Points.first().Time.toSecsSinceEpoch();
            const qint64 seconds = qMax(last, at) - buckets.First + 1;
            buckets.Width = qMax<qint64>(1, (seconds + maxPoints / 2 - 1) / (maxPoints / 2));
            for (const TTrendPoint& p : std::as_const(s.Points)) buckets.Add(p.Time.toSecsSinceEpoch(), p.Gap, p.Value);
        }
        buckets.Add(at, gap, number);
    }
    q.finish();
    stats.Finish();
    if (s.Reduced) {
        buckets.Flush();
        s.Points = std::move(reduced);
    }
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
