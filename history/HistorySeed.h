// Fills a History.db with a made-up but plausible fleet history: polls and
// user queries answered, lost or failed, alarm reports, and a few requests
// still waiting for their reply. The history window, the monthly report and
// the benchmarks search it; the defaults make a year of a 50-booster fleet
// (1,000,000 group-table rows).
#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace History {

// One parameter the seeded queries ask for; values are drawn between Low and
// High with Decimals places (a display text without a unit, as the reply's
// display value of a plain number).
struct TSeedParam {
    QString Code;  // four hex digits
    QString Name;
    int Flag = 0;  // group 0..6
    double Low = 0;
    double High = 0;
    int Decimals = 0;
};

// A handful of parameters of every group, with codes and names of the bundled
// dictionary.
QList<TSeedParam> DefaultSeedParams();

struct TSeedOptions {
    int Boosters = 50;
    int Days = 365;
    // Group-table rows in all, spread evenly over boosters and days.
    qint64 Rows = 1000000;
    // The last seeded day ends here; the first starts Days - 1 days before.
    QDateTime End = QDateTime(QDate::currentDate(), QTime(23, 59, 59));
    quint32 RandomSeed = 17;
    // Booster names; empty: "Booster 001", "Booster 002", ... (Boosters of them).
    // When given, their number wins over Boosters.
    QStringList SiteNames;
    // Empty: DefaultSeedParams().
    QList<TSeedParam> Params;
    // Alarm reports per booster and day, on average.
    int AlarmsPerBoosterDay = 2;
    // Requests still waiting (TempHistory rows) per booster, at the end.
    int PendingPerBooster = 1;
    // Share of the group-table rows, in thousandths: user queries ("General";
    // the rest are "Poll"), failed sends, requests without a reply.
    int GeneralPermille = 150;
    int SendFailPermille = 10;
    int NoReturnPermille = 30;
};

struct TSeedResult {
    qint64 GroupRows = 0;
    qint64 AlarmRows = 0;
    qint64 TempRows = 0;
    QString Error;  // empty on success
};

// Adds the history to `db` (an open History.db; the schema is created when
// missing) in one transaction. The same options give the same rows.
TSeedResult Seed(QSqlDatabase& db, const TSeedOptions& options = {});

// Opens (or creates) the file at `path`, seeds it and closes it again.
TSeedResult SeedFile(const QString& path, const TSeedOptions& options = {});

} // namespace History
