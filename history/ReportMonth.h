// The month data of the monthly report, built from the history database:
// for one booster and one month, one line per charted code of the form
// code + ":" + samples, each sample a signed byte as two hex digits.
//
// Core and Sql only, so the lines can be built and checked without a window.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace ReportMonth {

inline constexpr int TabCount = 5;
inline constexpr int QuantityCount = 4;

// The four quantities of a band, in the order of the band's charts.
enum TQuantity { SignalStrength = 0, OutputPower = 1, GainUplink = 2, GainDownlink = 3 };

// The codes charted per tab (LTE-A, LTE-V, Cellular, PCS, AWS), by quantity.
inline constexpr const char* Codes[TabCount][QuantityCount] = {
    {"0542", "0541", "0544", "0545"}, {"0552", "0551", "0554", "0555"}, {"0562", "0561", "0564", "0565"},
    {"0572", "0571", "0574", "0575"}, {"0582", "0581", "0584", "0585"}};

// The tab (0-based) and quantity of a charted code; false for any other code.
bool FindCode(const QString& code, int& tab, int& quantity);

// The number a display text starts with (blanks before it skipped), e.g.
// -65 of "-65dBm" or 12.5 of " 12.5 dB"; none when it starts otherwise.
std::optional<double> LeadingNumber(QStringView text);

// A half-day's mean as one sample: rounded (halves away from zero), clamped
// to -128 ... 127, as the two hex digits of the signed byte.
QString SampleHex(double mean);

struct TMonthLines {
    QStringList Lines;
    QString Error;  // empty when the database was read
};

// The pair that stands for a half-day before the code's first value: not a
// hex byte, so the window draws nothing there.
inline constexpr const char* NoSample = "--";

// The month data lines of `site` (the booster name, or the unit's ID code in
// local mode) for `month` (1-12) of `year`, read from the answered requests
// of the group tables. Sample i is half-day i of the month (sample 0 is the
// 1st, 00:00 to 12:00), up to the last one with a value; the half-days
// before the first value are NoSample, and one without a value after it
// repeats the sample before it.
TMonthLines MonthDataLines(QSqlDatabase& db, const QString& site, int year, int month);

// The same from the history file at `path`, opened read-only; a file that
// does not exist yet gives the lines of a month without values.
TMonthLines MonthDataLines(const QString& path, const QString& site, int year, int month);

}  // namespace ReportMonth
