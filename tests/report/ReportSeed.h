/*
 * Writes one history row into an open database, so report tests can place readings at chosen
 * times.
 */
#pragma once
// Plain inserts into a History.db for the report's tests.
#include "history/HistorySchema.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

// One answered (or failed) request of `code` at `returnTime`, asked a second before.
inline void InsertReading(QSqlDatabase& db, const QString& site, const QString& code, const QString& returnTime,
                          const QString& value, int result = History::ReturnSuccess,
                          const QString& table = QStringLiteral("SampleDataQueryHistory"))
{
    QSqlQuery q(db);
    // The table name goes into the text because a placeholder can stand only for a value. The
    // values are bound, which lets a site name hold an apostrophe.
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO %1 (SiteName, ParamFlag, ParamName, QueryTime, ReturnTime,"
                                         " QueryValue, QueryMode, QueryResult) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                              .arg(table)));
    const QDateTime at = QDateTime::fromString(returnTime, QLatin1String(History::TimeFormat));
    // A failed ASSERT returns from this helper only; the calling test runs on.
    ASSERT_TRUE(at.isValid()) << returnTime.toStdString();
    // Same order as the columns above, since binding goes by position.
    for (const QVariant& v : {QVariant(site), QVariant(code), QVariant(QStringLiteral("Reading")),
                              QVariant(at.addSecs(-1).toString(QLatin1String(History::TimeFormat))),
                              QVariant(returnTime), QVariant(value), QVariant(QStringLiteral("Poll")), QVariant(result)})
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}
