/*
 * Writes made-up history rows into a database in one pass. Seed creates the schema, drops the row
 * indexes, then walks days, sites and rows inside one transaction: group rows are collected per
 * table and written in batches, alarm reports and waiting requests one by one. After the commit it
 * has the indexes built again. One random generator feeds all of it, so a draw added, removed or
 * moved changes the rows after it for the same seed. SeedFile runs Seed on a connection of its
 * own.
 */
#include "history/HistorySeed.h"
#include "history/HistorySchema.h"

#include "protocol/FrameCodec.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace History {

// Seed steps through this list by position, so reordering it changes the rows a given seed yields.
// The third field picks the table: with these entries groups 2 and 6 get no rows, and the entries
// of group 3 are the ones the alarm reports name.
QList<TSeedParam> DefaultSeedParams()
{
    return {
        {QStringLiteral("000A"), QStringLiteral("Orbel Software Version"), 0, 1, 3, 0},
        {QStringLiteral("0102"), QStringLiteral("Equipment Number"), 0, 1, 4, 0},
        {QStringLiteral("0131"), QStringLiteral("Server Port"), 1, 5212, 5212, 0},
        {QStringLiteral("0134"), QStringLiteral("Orbel Local Port"), 1, 5000, 5010, 0},
        {QStringLiteral("0350"), QStringLiteral("LTE-A Downlink Over Power"), 3, 0, 1, 0},
        {QStringLiteral("0354"), QStringLiteral("LTE-A Uplink Over Power"), 3, 0, 1, 0},
        {QStringLiteral("0358"), QStringLiteral("LTE-A Uplink Oscillation"), 3, 0, 1, 0},
        {QStringLiteral("0410"), QStringLiteral("LTE-A Uplink On/Off"), 4, 0, 1, 0},
        {QStringLiteral("0411"), QStringLiteral("LTE-V Uplink On/Off"), 4, 0, 1, 0},
        {QStringLiteral("0541"), QStringLiteral("LTE-A Uplink Output Power"), 5, 10, 27, 1},
        {QStringLiteral("0542"), QStringLiteral("LTE-A Downlink Outside Signal Strength"), 5, -95, -45, 0},
        {QStringLiteral("0544"), QStringLiteral("LTE-A Uplink Gain"), 5, 40, 70, 0},
        {QStringLiteral("0545"), QStringLiteral("LTE-A Downlink Gain"), 5, 40, 72, 0},
        {QStringLiteral("054D"), QStringLiteral("LTE-A Uplink AGC Attenuation"), 5, 0, 20, 0},
        {QStringLiteral("0551"), QStringLiteral("LTE-V Uplink Output Power"), 5, 10, 27, 1},
        {QStringLiteral("0554"), QStringLiteral("LTE-V Uplink Gain"), 5, 40, 70, 0},
    };
}

namespace {

// The draw lies in [0, 1): for 10 to 27 with one decimal, 0.5 gives "18.5". Equal Low and High, as
// for the server port, give the same text every time.
QString ValueText(const TSeedParam& p, QRandomGenerator& rng)
{
    const double v = p.Low + (p.High - p.Low) * rng.generateDouble();
    return QString::number(p.Decimals > 0 ? v : std::round(v), 'f', p.Decimals);
}

// A query frame of one zero-filled object, as the relay records a request.
QString QueryFrame(const TSeedParam& p, int serial)
{
    // Code "0541" becomes the object "04410500". The two halves are cut by position, so the code
    // must have its four digits.
    TFrameAddress address;
    address.OperateSiteNumber = QStringLiteral("00000000");
    address.OperateEquipmentNumber = QStringLiteral("01");
    // length 4 + code low byte first + one zero value byte
    const QString object = QStringLiteral("04") + p.Code.mid(2, 2) + p.Code.left(2) + QStringLiteral("00");
    return BuildFrame(address, QStringLiteral("02"), object, serial);
}

// "yyyy-MM-dd HH:mm:ss" of a second of a day, without a time-zone lookup per row.
QString TimeText(const QString& day, qint64 second)
{
    // The clamp keeps a reply to a late request on the same day: second 86400 becomes 23:59:59.
    // Within the range, 1570 gives 00:26:10.
    second = std::clamp<qint64>(second, 0, 86399);
    const int h = int(second / 3600), m = int(second / 60 % 60), s = int(second % 60);
    QString t = day;  // "yyyy-MM-dd "
    t.reserve(19);
    const char digits[] = {char('0' + h / 10), char('0' + h % 10), ':', char('0' + m / 10), char('0' + m % 10), ':',
                           char('0' + s / 10), char('0' + s % 10)};
    // The array has no terminating zero, so its length is passed along.
    t.append(QLatin1StringView(digits, 8));
    return t;
}

} // namespace

TSeedResult Seed(QSqlDatabase& db, const TSeedOptions& options)
{
    TSeedResult result;
    if (const QString e = CreateSchema(db); !e.isEmpty()) {
        result.Error = e;
        return result;
    }
    QStringList sites = options.SiteNames;
    if (sites.isEmpty())
        for (int i = 1; i <= options.Boosters; ++i)
            sites << QStringLiteral("Booster %1").arg(i, 3, 10, QLatin1Char('0'));
    const QList<TSeedParam> params = options.Params.isEmpty() ? DefaultSeedParams() : options.Params;
    const int days = qMax(1, options.Days);
    // Having no sites is not an error: the counts just stay 0. Leaving here also keeps the
    // division by sites.size() and the modulo by params.size() below from meeting a zero.
    if (sites.isEmpty() || params.isEmpty()) return result;

    QRandomGenerator rng(options.RandomSeed);
    QSqlQuery pragma(db);
    // Seeding is a bulk load into a scratch or test file: no fsync per page.
    pragma.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    // The indexes of a year's rows stay in memory while they grow.
    pragma.exec(QStringLiteral("PRAGMA cache_size=-262144"));
    // A million rows go in faster without their indexes, which are built
    // once at the end from the sorted rows.
    for (const QString& t : GroupTables())
        for (const char* suffix : {"_Site", "_Code"}) pragma.exec(QStringLiteral("DROP INDEX IF EXISTS ") + t + QLatin1String(suffix));
    pragma.exec(QStringLiteral("DROP INDEX IF EXISTS AlarmReport_Site"));
    pragma.exec(QStringLiteral("DROP INDEX IF EXISTS AlarmReport_Time"));
    if (!db.transaction()) {
        result.Error = db.lastError().text();
        return result;
    }

    // Rows go in statements of Batch rows each (one exec per batch, not per
    // row); the last few of a table one by one.
    constexpr int Batch = 64;
    // Must match the column list and the marks of one row. A full batch binds 64 * 8 = 512 values,
    // which counts against SQLite's limit on parameters per statement when Batch is raised.
    constexpr int Columns = 8;
    const QStringList tables = GroupTables();
    // One slot per group table, 0 to 6. The values of a table's waiting rows lie flat in pending,
    // eight after eight, in column order.
    std::array<std::unique_ptr<QSqlQuery>, 7> inserts, batches;
    std::array<std::vector<QVariant>, 7> pending;
    QStringList rowMarks;
    for (int i = 0; i < Batch; ++i) rowMarks << QStringLiteral("(?,?,?,?,?,?,?,?)");
    for (int g = 0; g < 7; ++g) {
        const QString head = QStringLiteral("INSERT INTO %1 (SiteName, ParamFlag, ParamName, QueryTime, ReturnTime,"
                                            " QueryValue, QueryMode, QueryResult) VALUES ")
                                 .arg(tables.at(g));
        inserts[g] = std::make_unique<QSqlQuery>(db);
        inserts[g]->prepare(head + rowMarks.first());
        batches[g] = std::make_unique<QSqlQuery>(db);
        batches[g]->prepare(head + rowMarks.join(QLatin1Char(',')));
        pending[g].reserve(Batch * Columns);
    }
    // With all false this does nothing until a batch is full; with all true it also writes a
    // partial batch, row by row. 130 rows of a table thus go out as two batches and two single
    // rows. The values are cleared only after success, so after a failure their number still tells
    // which statement failed.
    auto execRows = [&](int g, bool all) {
        std::vector<QVariant>& v = pending[g];
        if (!all && v.size() < size_t(Batch * Columns)) return true;
        const bool full = v.size() == size_t(Batch * Columns);
        QSqlQuery& q = full ? *batches[g] : *inserts[g];
        const size_t width = full ? v.size() : size_t(Columns);
        for (size_t start = 0; start < v.size(); start += width) {
            for (size_t i = 0; i < width; ++i) q.bindValue(int(i), v[start + i]);
            if (!q.exec()) return false;
        }
        v.clear();
        return true;
    };
    QSqlQuery alarm(db);
    alarm.prepare(QStringLiteral("INSERT INTO AlarmReport (SiteName, AlarmType, AlarmValue, AlarmTime) VALUES (?,?,?,?)"));
    QSqlQuery temp(db);
    temp.prepare(QStringLiteral("INSERT INTO TempHistory (SiteName, SerialNum, ParamCode, QueryTime, QueryMode)"
                                " VALUES (?,?,?,?,?)"));

    // The error text is taken before the rollback. A set Error means that none of the
    // transaction's rows remain, whatever the counts in the result say.
    auto fail = [&](const QSqlQuery& q) {
        result.Error = q.lastError().text();
        db.rollback();
        return result;
    };

    // Alarm states of the alert-state parameters, per site: reports alternate.
    QList<TSeedParam> alarmParams;
    for (const TSeedParam& p : params)
        if (p.Flag == 3) alarmParams << p;
    // Keeps the list from being empty, since an alarm report below draws an index into it.
    if (alarmParams.isEmpty()) alarmParams << params.first();

    const QDateTime firstDay(options.End.date().addDays(-(days - 1)), QTime(0, 0));
    // The defaults give 1000000 / (365 * 50) = 54 rows per site and day. What the division drops
    // goes to the last site on the last day, which takes all that remains. At least one row is
    // planned for each pair, so a small Rows runs out before the last day and ends both loops.
    const qint64 perSiteDay = qMax<qint64>(1, options.Rows / (qint64(days) * sites.size()));
    qint64 remaining = options.Rows;
    const QString general = QString::fromLatin1(ModeGeneral);
    const QString poll = QString::fromLatin1(ModePoll);
    const QString alert = QString::fromLatin1(AlarmAlert);
    const QString normal = QString::fromLatin1(AlarmNormal);
    const QString fmt = QString::fromLatin1(TimeFormat);
    const QString empty = QStringLiteral("");  // not null: the columns are NOT NULL
    // Keyed by site and code. A missing key reads as false, so the first report of a pair is an
    // alert, the next one normal, and so on across the days.
    QHash<QString, bool> alarmed;

    for (int d = 0; d < days && remaining > 0; ++d) {
        const QString day = firstDay.date().addDays(d).toString(QStringLiteral("yyyy-MM-dd "));
        for (int s = 0; s < sites.size() && remaining > 0; ++s) {
            const QString& site = sites.at(s);
            // The rows of one site and day go out in polls of a few parameters
            // each, spread over the day in time order.
            const qint64 rows = d == days - 1 && s == sites.size() - 1 ? remaining : qMin(perSiteDay, remaining);
            // Dividing by rows + 1 leaves a gap at both ends of the day: 54 rows are 86400 / 55 =
            // 1570 seconds apart, the first at 00:26:10.
            const qint64 step = 86400 / (rows + 1);
            for (qint64 r = 0; r < rows; ++r) {
                // Adding s starts each site at another parameter, so that sites do not all ask for
                // the same one at the same moment.
                const TSeedParam& p = params.at(int((r + s) % params.size()));
                const qint64 queried = (r + 1) * step;
                const int pick = int(rng.bounded(1000));
                const bool user = int(rng.bounded(1000)) < options.GeneralPermille;
                int outcome = ReturnSuccess;
                // One draw is split into adjoining ranges, so the shares cannot overlap: by
                // default 0 to 9 is a failed send, 10 to 39 no reply, and the rest a success.
                if (pick < options.SendFailPermille) outcome = SendFail;
                else if (pick < options.SendFailPermille + options.NoReturnPermille) outcome = NoReturn;
                // The group indexes the seven slots of pending, so a Flag outside 0 to 6 is moved
                // to the nearest end.
                const int g = qBound(0, p.Flag, 6);
                std::vector<QVariant>& v = pending[g];
                // The eight values must follow the order of the column list in the INSERT, as they
                // are bound by position.
                v.emplace_back(site);
                v.emplace_back(p.Code);
                v.emplace_back(p.Name);
                v.emplace_back(TimeText(day, queried));
                // The reply comes 1 to 3 seconds after the request. Only a success draws a delay
                // and a value.
                v.emplace_back(outcome == ReturnSuccess ? TimeText(day, queried + 1 + rng.bounded(3)) : empty);
                v.emplace_back(outcome == ReturnSuccess ? ValueText(p, rng) : empty);
                v.emplace_back(user ? general : poll);
                v.emplace_back(outcome);
                if (!execRows(g, false)) return fail(v.size() == size_t(Batch * Columns) ? *batches[g] : *inserts[g]);
                ++result.GroupRows;
                --remaining;
            }
            // The draw covers 0 to twice the average, so 2 per day means 0 to 4 reports.
            const int alarms = options.AlarmsPerBoosterDay > 0
                                   ? int(rng.bounded(2 * options.AlarmsPerBoosterDay + 1))
                                   : 0;
            for (int a = 0; a < alarms; ++a) {
                const TSeedParam& p = alarmParams.at(int(rng.bounded(alarmParams.size())));
                const QString key = site + QLatin1Char('#') + p.Code;
                const bool nowAlert = !alarmed.value(key);
                alarmed[key] = nowAlert;
                alarm.bindValue(0, site);
                alarm.bindValue(1, p.Name);
                alarm.bindValue(2, nowAlert ? alert : normal);
                alarm.bindValue(3, TimeText(day, rng.bounded(86400)));
                if (!alarm.exec()) return fail(alarm);
                ++result.AlarmRows;
            }
        }
    }

    // Writes the partial batches; without this the last rows of a table, up to 63, would be lost.
    for (int g = 0; g < 7; ++g)
        if (!execRows(g, true)) return fail(*inserts[g]);

    // The last requests of the last day, still waiting for their reply.
    int serial = 1;
    for (const QString& site : sites) {
        for (int i = 0; i < options.PendingPerBooster; ++i) {
            const TSeedParam& p = params.at(int(rng.bounded(params.size())));
            temp.bindValue(0, site);
            temp.bindValue(1, QString::number(serial));
            temp.bindValue(2, QueryFrame(p, serial));
            temp.bindValue(3, options.End.addSecs(-qint64(rng.bounded(30))).toString(fmt));
            temp.bindValue(4, poll);
            ++serial;
            if (!temp.exec()) return fail(temp);
            ++result.TempRows;
        }
    }

    if (!db.commit()) {
        result.Error = db.lastError().text();
        db.rollback();
        return result;
    }
    // The indexes again (the schema creates what is missing).
    inserts = {};
    batches = {};
    // The insert statements are released or reset before the schema is touched again, so none is
    // still active on the connection.
    alarm.finish();
    temp.finish();
    // The rows are already committed here, so an error from this call does not undo them.
    if (const QString e = CreateSchema(db); !e.isEmpty()) result.Error = e;
    // These are fixed values, not the settings the connection had before the call.
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    pragma.exec(QStringLiteral("PRAGMA cache_size=-2000"));
    return result;
}

TSeedResult SeedFile(const QString& path, const TSeedOptions& options)
{
    const QString connection = QStringLiteral("HistorySeed");
    TSeedResult result;
    {
        if (const QString e = Open(path, connection); !e.isEmpty()) {
            result.Error = e;
        } else {
            // Open has already opened the connection, so false only fetches the handle. The inner
            // block destroys it before removeDatabase, because Qt requires that no handle to a
            // connection is left when it is removed.
            QSqlDatabase db = QSqlDatabase::database(connection, false);
            result = Seed(db, options);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}

} // namespace History
