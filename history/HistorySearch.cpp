/*
 * Turns the history window's filters into prepared SELECT statements and reads the rows into
 * lists. Conditions gather in a TWhere, which keeps the placeholders and their values in the same
 * order until they are bound. QuerySearch drives the parameter search: GetQueryData appends the
 * records of one group table after another, then GetTempQueryData joins waiting requests to those
 * records, so it has to come last. Between these steps the error text, not the returned bool,
 * tells a failure from a filter that asks for nothing. SearchAlerts stands apart and reads only
 * AlarmReport.
 */
#include "history/HistorySearch.h"
#include "history/HistorySchema.h"

#include "protocol/FrameCodec.h"
#include "protocol/PublicU.h"
#include "protocol/ValueFormat.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// A WHERE clause built from parts, with its values in placeholder order.
struct TWhere {
    // The placeholders in Parts, read left to right, must match Values one for one, since Bind
    // goes by position alone.
    QStringList Parts;
    QVariantList Values;

    void Add(const QString& part, const QVariantList& values = {})
    {
        Parts << part;
        Values << values;
    }
    // "col IN (?, ...)" over `values`; nothing for an empty list.
    void AddIn(const QString& column, const QVariantList& values)
    {
        // No condition means no restriction, so an empty list would let every row through. Callers
        // for which empty means "nothing wanted" have to return before they get here.
        if (values.isEmpty()) return;
        if (values.size() == 1) {
            Add(column + QStringLiteral(" = ?"), values);
            return;
        }
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
        Add(QStringLiteral("%1 IN (%2)").arg(column, marks.join(QStringLiteral(", "))), values);
    }
    // With a ticked site, one mode and two results this gives " WHERE SiteName = ? AND QueryTime
    // BETWEEN ? AND ? AND QueryMode = ? AND QueryResult IN (?, ?)", which takes six values.
    QString Text() const { return Parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Parts.join(QStringLiteral(" AND ")); }
    void Bind(QSqlQuery& q, const QVariantList& more = {}) const
    {
        // Positions count from 0 across both lists, so placeholders for `more` must stand after
        // the WHERE text in the statement. The query has to be prepared before this is called.
        int i = 0;
        for (const QVariant& v : Values) q.bindValue(i++, v);
        for (const QVariant& v : more) q.bindValue(i++, v);
    }
};

void AddSite(TWhere& w, const History::TSiteFilter& site)
{
    if (site.Ticked) {
        w.Add(QStringLiteral("SiteName = ?"), {site.Site});
    } else if (!site.Items.isEmpty()) {
        QVariantList items;
        for (const QString& s : site.Items) items << s;
        w.AddIn(QStringLiteral("SiteName"), items);
    }
}

// An empty list means that no mode was chosen, which both query searches treat as nothing to read.
QVariantList Modes(const History::TQueryFilter& f)
{
    QVariantList modes;
    if (f.General) modes << QString::fromLatin1(History::ModeGeneral);
    if (f.Poll) modes << QString::fromLatin1(History::ModePoll);
    return modes;
}

QVariantList Results(const History::TQueryFilter& f)
{
    QVariantList results;
    if (f.Returned) results << int(History::ReturnSuccess);
    if (f.SendFail) results << int(History::SendFail);
    if (f.NoReturn) results << int(History::NoReturn);
    return results;
}

// A record's state: its mode and what became of it; a result this client
// never writes still gives an entry, so the lists stay in step.
QString StateText(const QString& mode, int result)
{
    switch (result) {
    case History::ReturnSuccess: return mode + QStringLiteral(" Success");
    case History::SendFail: return mode + QStringLiteral(" Send Fail");
    case History::NoReturn: return mode + QStringLiteral(" Not Return");
    default: return mode + QStringLiteral(" Unknown");
    }
}

} // namespace

namespace History {

bool SearchAlerts(const QSqlDatabase& db, const TAlertFilter& filter, QList<TAlertRow>& rows, QString* error)
{
    rows.clear();
    TWhere w;
    AddSite(w, filter.Site);
    w.Add(QStringLiteral("AlarmTime BETWEEN ? AND ?"), {filter.Start, filter.End});
    // Both ticked or neither ticked adds no condition and gives all reports. One alone compares
    // the whole stored text, its leading blanks included.
    if (filter.Alert != filter.Normal)
        w.Add(QStringLiteral("AlarmValue = ?"), {QString::fromLatin1(filter.Alert ? AlarmAlert : AlarmNormal)});
    QSqlQuery q(db);
    // Has to be set before the statement runs; it spares Qt from caching rows that are read only
    // once.
    q.setForwardOnly(true);
    // Stored times go down to the second, so reports of the same second need this second sort key
    // to keep the order they were written in.
    const QString order = InsertOrder(db, QStringLiteral("AlarmReport"));
    if (!q.prepare(QStringLiteral("SELECT SiteName, AlarmType, AlarmValue, AlarmTime FROM AlarmReport") + w.Text() +
                   QStringLiteral(" ORDER BY AlarmTime, ") + order)) {
        if (error) *error = Reason(q.lastError());
        return false;
    }
    w.Bind(q);
    if (!q.exec()) {
        if (error) *error = Reason(q.lastError());
        return false;
    }
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    // next() gives false both at the end and on a read error; only the last error tells them
    // apart. The rows read so far are dropped so that a partial list is not taken for a full one.
    if (q.lastError().isValid()) {
        if (error) *error = Reason(q.lastError());
        rows.clear();
        return false;
    }
    return true;
}

QString InsertOrder(const QSqlDatabase& db, const QString& table)
{
    // A table that does not exist has an empty record and gets rowid too; the caller's prepare
    // then reports the missing table.
    return db.record(table).contains(QStringLiteral("Id")) ? QStringLiteral("Id") : QStringLiteral("rowid");
}

QString Reason(const QSqlError& error)
{
    const QString own = error.databaseText().trimmed();
    return own.isEmpty() ? error.text().trimmed() : own;
}

} // namespace History

bool THistorySearch::GetQueryData(const QString& tableName, int flag, const History::TQueryFilter& filter,
                                  TParamInfoList& lst, QString* error)
{
    const auto fail = [&](const QSqlQuery& q) {
        if (error) *error = QStringLiteral("%1: %2").arg(tableName, History::Reason(q.lastError()));
        return false;
    };
    const QVariantList modes = Modes(filter);
    const QVariantList results = Results(filter);
    // `error` stays untouched here, which is how QuerySearch knows to go on rather than stop.
    if (modes.isEmpty() || results.isEmpty()) return false;
    TWhere w;
    AddSite(w, filter.Site);
    w.Add(QStringLiteral("QueryTime BETWEEN ? AND ?"), {filter.Start, filter.End});
    w.AddIn(QStringLiteral("QueryMode"), modes);
    w.AddIn(QStringLiteral("QueryResult"), results);

    // One statement for the table, its rows in result order: each (site,
    // code, name) is one run of rows, made into its record while reading.
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // A table name cannot be a bound value, so it goes into the text itself; QuerySearch passes
    // only names from GroupTables. The sort brings rows of one site, code and name together, which
    // the loop below relies on.
    if (!q.prepare(QStringLiteral("SELECT SiteName, ParamFlag, ParamName, QueryTime, ReturnTime, QueryValue, QueryMode,"
                                  " QueryResult FROM %1")
                       .arg(tableName) +
                   w.Text() + QStringLiteral(" ORDER BY SiteName, ParamFlag, ParamName, QueryTime, ") +
                   History::InsertOrder(m_db, tableName)))
        return fail(q);
    w.Bind(q);
    if (!q.exec()) return fail(q);
    // The few state texts are made once and shared by every record.
    struct TState {
        QString Mode;
        int Result;
        QString Text;
    };
    // The lambda returns a reference into this vector, which the next push_back may move, so the
    // text has to be used before state() is called again.
    std::vector<TState> states;
    const auto state = [&](const QString& mode, int result) -> const QString& {
        for (const TState& s : states)
            if (s.Result == result && s.Mode == mode) return s.Text;
        states.push_back({mode, result, StateText(mode, result)});
        return states.back().Text;
    };
    // A parameter polled for months mostly repeats a few values: each one
    // is kept once and shared.
    QSet<QString> values;
    const auto value = [&](const QString& v) -> QString {
        if (v.size() > 16) return v;
        // insert() returns the element already in the set when there is an equal one, so the copy
        // handed out shares its storage. Texts of 17 characters or more bypass the set, which
        // keeps it from filling with long values.
        return *values.insert(v);
    };
    // Marks where this table's records begin: on a cancel or read error everything from here on is
    // removed and the records of earlier tables stay.
    const qsizetype first = qsizetype(lst.size());
    TParamRecord* b = nullptr;
    QString site, code, name;
    while (q.next()) {
        if (Cancelled()) {
            lst.erase(lst.begin() + first, lst.end());
            return false;
        }
        // The run's key travels as values: a site name holding "@" or "#" stays whole.
        QString s = q.value(0).toString(), c = q.value(1).toString(), n = q.value(2).toString();
        // A change in any of the three starts a new record: rows (A, 01, x), (A, 01, x), (A, 02,
        // y) give two records with counts 2 and 1. The full name is compared although the record
        // keeps a shortened one. `b` stays valid as the list grows because each record lives in
        // its own allocation.
        if (!b || s != site || c != code || n != name) {
            auto info = std::make_unique<TParamInfo>();
            b = &info->Body;
            site = std::move(s);
            code = std::move(c);
            name = std::move(n);
            b->SiteName = site;
            b->ParamCode = code;
            b->Name = name.left(ParamNameMax);
            b->Flag = flag;
            lst.push_back(std::move(info));
        }
        ++b->Count;
        const int result = q.value(7).toInt();
        const QString& text = state(q.value(6).toString(), result);
        // Only an answered request shows a return time and value. The others add empty texts, so
        // that index i means the same request in all four lists.
        if (result == History::ReturnSuccess)
            b->AddRecord(q.value(3).toString(), q.value(4).toString(), value(q.value(5).toString()), text);
        else
            b->AddRecord(q.value(3).toString(), QString(), QString(), text);
    }
    if (q.lastError().isValid()) {
        lst.erase(lst.begin() + first, lst.end());
        return fail(q);
    }
    return true;
}

bool THistorySearch::GetTempQueryData(const History::TQueryFilter& filter, const QString& equipmentType,
                                      TParamInfoList& lst, QString* error)
{
    const auto fail = [&](const QSqlQuery& q) {
        if (error) *error = QStringLiteral("TempHistory: ") + History::Reason(q.lastError());
        return false;
    };
    // As with an empty mode list below, false without an error text means that there was nothing
    // to read.
    if (!filter.NotYetReturned) return false;
    const QVariantList modes = Modes(filter);
    if (modes.isEmpty()) return false;
    TWhere w;
    // The same sites as the group tables: the waiting requests of boosters
    // outside the chosen area are not shown among its results.
    AddSite(w, filter.Site);
    w.Add(QStringLiteral("QueryTime BETWEEN ? AND ?"), {filter.Start, filter.End});
    w.AddIn(QStringLiteral("QueryMode"), modes);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT SiteName, SerialNum, ParamCode, QueryTime, QueryMode FROM TempHistory") +
                   w.Text() + QStringLiteral(" ORDER BY QueryTime, ") +
                   History::InsertOrder(m_db, QStringLiteral("TempHistory"))))
        return fail(q);
    w.Bind(q);
    if (!q.exec()) return fail(q);
    // A waiting request joins the first record of its site and code, found
    // by key: a wide area has thousands of records and as many requests.
    QHash<std::pair<QString, QString>, TParamRecord*> records;
    for (const auto& info : lst) {
        // operator[] puts a null pointer in for a new key, and only the first record fills it.
        // Where a code has records under two names, waiting requests therefore go to the one
        // earlier in the list.
        TParamRecord*& first = records[{info->Body.SiteName, info->Body.ParamCode}];
        if (!first) first = &info->Body;
    }
    while (q.next()) {
        // Records added so far stay in the list here and on a read error; QuerySearch empties it
        // in both cases.
        if (Cancelled()) return false;
        const QString site = q.value(0).toString();
        const QString queryTime = q.value(3).toString();
        const QString state = q.value(4).toString() + QStringLiteral(" Yet Return");
        const TOnePackRecord frame = ResolveOnePackRecord(q.value(2).toString());
        // The ParamCode column is parsed as a frame, not used as a single code. A row that
        // resolves to three parameters adds three entries, all with the same time and state.
        for (const TCommPackInfo& p : ResolveCommPack(Public().Dict, frame.ObjStr, equipmentType)) {
            // `found` refers into the hash, so setting it below also registers the new record, and
            // a later request for the same site and code joins it. Nothing else may be inserted
            // into the hash while it is in use.
            TParamRecord*& found = records[{site, p.ParamCode}];
            if (!found) {
                auto info = std::make_unique<TParamInfo>();
                found = &info->Body;
                found->SiteName = site;
                found->ParamCode = p.ParamCode;
                found->Name = p.Name.left(ParamNameMax);
                // Its group is the dictionary's, as for the rows the client records.
                found->Flag = History::GroupOf(p.ParamCode);
                lst.push_back(std::move(info));
            }
            ++found->Count;
            found->AddRecord(queryTime, QString(), QString(), state);
        }
    }
    if (q.lastError().isValid()) return fail(q);
    return true;
}

bool THistorySearch::QuerySearch(const History::TQueryFilter& filter, const QString& equipmentType,
                                 TParamInfoList& lst, QString* error)
{
    lst.clear();
    QString problem;
    const QStringList tables = History::GroupTables();
    // The returned bool is ignored because it is also false for a filter without modes or results;
    // only a text in `problem` or a cancel ends the loop. With just NotYetReturned and a mode
    // chosen, all seven calls return at once and TempHistory is still searched.
    for (int flag = 0; flag < tables.size() && problem.isEmpty() && !Cancelled(); ++flag)
        GetQueryData(tables.at(flag), flag, filter, lst, &problem);
    if (problem.isEmpty() && !Cancelled()) GetTempQueryData(filter, equipmentType, lst, &problem);
    // The flag is read once more, so a cancel raised after the last row still discards the result.
    if (problem.isEmpty() && !Cancelled()) return true;
    lst.clear();
    // After a cancel alone this stores an empty text, which also clears whatever the caller's
    // string held before.
    if (error) *error = problem;
    return false;
}
