/*
 * Turns a month of stored replies into the lines of samples the report charts. MonthDataLines lets
 * SQL group the answered rows of each group table by code, half-day and display text, reads each
 * text once with LeadingNumber and adds it, weighted by its count, to sums shared by the tables.
 * linesOf then walks Codes in order, and samplesOf turns the mean of each half-day into a hex pair
 * with SampleHex, filling the gaps. The overload taking a path only adds the opening of the file.
 */
#include "history/ReportMonth.h"

#include "history/HistorySchema.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace ReportMonth {

namespace {

// An entry is created only together with a reading, so Count is at least 1 when the mean is taken.
struct TSum {
    double Sum = 0;
    qint64 Count = 0;
};

// Per code, per half-day of the month.
using TMonthSums = QHash<QString, QMap<int, TSum>>;

QString monthStart(int year, int month)
{
    return QDate(year, month, 1).startOfDay().toString(QLatin1String(History::TimeFormat));
}

// With means of 10 in half-day 2 and 20 in half-day 4 the result is "----0A0A14": two pairs
// without a sample, 10, 10 repeated, 20.
QString samplesOf(const QMap<int, TSum>& halfDays)
{
    // An empty map has no last key, so it must not reach the loop.
    if (halfDays.isEmpty()) return {};
    QString samples;
    QString previous = QString::fromLatin1(NoSample);
    for (int h = 0; h <= halfDays.lastKey(); ++h) {
        const auto it = halfDays.constFind(h);
        if (it != halfDays.cend()) previous = SampleHex(it->Sum / double(it->Count));
        samples += previous;
    }
    return samples;
}

// One line per charted code, in the order of the tabs and their charts.
QStringList linesOf(const TMonthSums& sums)
{
    // The result has one line for each charted code, even without data: a code missing from the
    // sums gives just "0542:".
    QStringList lines;
    for (const auto& band : Codes)
        for (const char* code : band) {
            const QString c = QString::fromLatin1(code);
            lines << c + QLatin1Char(':') + samplesOf(sums.value(c));
        }
    return lines;
}

}  // namespace

// The comparison is case-sensitive, and tab and quantity are left untouched when the code is not
// found.
bool FindCode(const QString& code, int& tab, int& quantity)
{
    for (int t = 0; t < TabCount; ++t)
        for (int q = 0; q < QuantityCount; ++q)
            if (code == QLatin1String(Codes[t][q])) {
                tab = t;
                quantity = q;
                return true;
            }
    return false;
}

std::optional<double> LeadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    qsizetype digits = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i, ++digits;
    if (i < text.size() && text[i] == u'.') {
        const qsizetype point = i++;
        qsizetype decimals = 0;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i, ++decimals;
        if (decimals == 0) i = point;  // "5." reads as 5
        digits += decimals;
    }
    // Catches a lone sign or point. Digits on either side of the point are enough: ".5" reads as
    // 0.5.
    if (digits == 0) return std::nullopt;
    bool ok = false;
    const double v = text.mid(start, i - start).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QString SampleHex(double mean)
{
    // Clamping must come before the cast, as converting a double outside the range of qint8 is
    // undefined. A mean of -65 becomes byte 191, "BF", and 5 becomes "05".
    const double clamped = std::clamp(std::round(mean), -128.0, 127.0);
    const auto byte = quint8(qint8(clamped));
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

TMonthLines MonthDataLines(QSqlDatabase& db, const QString& site, int year, int month)
{
    TMonthLines result;
    if (!QDate::isValid(year, month, 1)) {
        result.Error = QStringLiteral("No such month: %1-%2").arg(year).arg(month);
        return result;
    }
    // Bounds are compared as text, which works because the stored format runs from year to second
    // with fixed widths. The end is the first moment of the next month and is itself excluded.
    const QString from = monthStart(year, month);
    const QString to = QDate(year, month, 1).addMonths(1).startOfDay().toString(QLatin1String(History::TimeFormat));
    // A reply comes within seconds of its request (the writer gives up after
    // 30 s), so bounding the request time too lets the code index do the work.
    const QString queriedFrom =
        QDate(year, month, 1).addDays(-1).startOfDay().toString(QLatin1String(History::TimeFormat));
    QStringList marks;
    for (int t = 0; t < TabCount; ++t)
        for (int q = 0; q < QuantityCount; ++q) marks << QStringLiteral("?");
    TMonthSums sums;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The statement numbers half-days from 0 by the reply time: the 3rd at 14:00 gives (3 - 1) * 2
    // + 1 = 5. A request sent just before midnight on the last day thus counts in the month of its
    // reply.
    for (const QString& table : History::GroupTables()) {
        // Equal display texts of a half-day are read once, with their count.
        const QString sql = QStringLiteral(
            "SELECT ParamFlag, (CAST(substr(ReturnTime, 9, 2) AS INTEGER) - 1) * 2"
            " + (substr(ReturnTime, 12, 2) >= '12') AS HalfDay, QueryValue, COUNT(*) FROM %1"
            " WHERE SiteName = ? AND ParamFlag IN (%2) AND QueryTime >= ? AND QueryTime < ?"
            " AND ReturnTime >= ? AND ReturnTime < ? AND QueryResult = %3"
            " GROUP BY ParamFlag, HalfDay, QueryValue").arg(table, marks.join(QLatin1Char(',')))
                                .arg(int(History::ReturnSuccess));
        if (!query.prepare(sql)) {
            result.Error = query.lastError().text();
            return result;
        }
        // Values are bound in the order of the marks: site, codes, the two request bounds, the two
        // reply bounds.
        query.addBindValue(site);
        for (const auto& band : Codes)
            for (const char* code : band) query.addBindValue(QString::fromLatin1(code));
        query.addBindValue(queriedFrom);
        query.addBindValue(to);
        query.addBindValue(from);
        query.addBindValue(to);
        if (!query.exec()) {
            result.Error = query.lastError().text();
            return result;
        }
        while (query.next()) {
            const std::optional<double> v = LeadingNumber(query.value(2).toString());
            if (!v) continue;  // not a reading ("", "Error", ...)
            const qint64 n = query.value(3).toLongLong();
            TSum& s = sums[query.value(0).toString()][query.value(1).toInt()];
            // A text found n times counts n times: "10" three times and "20" once give 50 / 4 =
            // 12.5, which is stored as 13.
            s.Sum += *v * double(n);
            s.Count += n;
        }
    }
    result.Lines = linesOf(sums);
    return result;
}

TMonthLines MonthDataLines(const QString& path, const QString& site, int year, int month)
{
    if (!QFileInfo::exists(path)) return {linesOf({}), {}};
    TMonthLines result;
    const QString error =
        History::WithReadOnly(path, [&](QSqlDatabase& db) { result = MonthDataLines(db, site, year, month); });
    // Replaces the error only when WithReadOnly itself reports one; otherwise an error from the
    // query stays in the result.
    if (!error.isEmpty()) result.Error = error;
    return result;
}

}  // namespace ReportMonth
