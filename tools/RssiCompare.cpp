/*
 * Ranks the measured positions by their weakest band, so one good band cannot make up for a bad
 * one. RssiCellValue reads the grid's texts, and RSSIValueSwap returns the winners as numbers from
 * 1, each followed by a comma, such as "2,4,". It returns "0" for fewer than two measured
 * positions and an empty string if none is usable.
 */
#include "RssiCompare.h"

#include <algorithm>

namespace {
// Cannot clash with a reading, since accepted values are at most -65.
constexpr int Invalid = 999999;
constexpr int StrongestValid = -65;
}  // namespace

// "-81dBm" gives -81; on failure value is left untouched.
bool RssiCellValue(const QString& cell, int& value)
{
    const QString text = cell.trimmed();
    if (!text.endsWith(QLatin1String("dBm"))) return false;
    bool ok = false;
    const int v = text.left(text.size() - 3).toInt(&ok);
    if (!ok) return false;
    value = v;
    return true;
}

QString RSSIValueSwap(const TRssiTable& twoBuf, int colNum)
{
    // colNum is the index of the last column, not a count.
    colNum = std::clamp(colNum, 0, RssiBands - 1);
    const int cols = colNum + 1;
    std::array<std::array<int, RssiBands>, RssiPositions> buf{};
    int queryRow = 0;
    bool allInvalid = true;
    for (int i = 0; i < RssiPositions; ++i) {
        bool invalid = false;
        ++queryRow;
        std::array<int, RssiBands> row{};
        for (int j = 0; j < cols; ++j) {
            int v = 0;
            if (!RssiCellValue(twoBuf[i][j], v)) {
                // Not measured: the position does not count.
                invalid = true;
                // Takes back the count made above; a row that is too strong keeps it.
                --queryRow;
                break;
            }
            if (v > StrongestValid) {
                // Measured, but too strong to be trusted.
                invalid = true;
                break;
            }
            row[j] = v;
        }
        for (int j = 0; j < cols; ++j) buf[i][j] = invalid ? Invalid : row[j];
        if (!invalid) allInvalid = false;
    }
    if (queryRow <= 1) return QStringLiteral("0");
    if (allInvalid) return QString();

    for (auto& row : buf) std::sort(row.begin(), row.begin() + cols);  // weakest band first

    std::array<int, RssiBands> winner{};
    winner.fill(-1);
    for (int j = 0; j < cols; ++j) {
        for (int i = 0; i < RssiPositions; ++i) {
            if (buf[i][j] == Invalid) continue;
            // The strict comparison leaves a tie with the lower position for now.
            if (winner[j] < 0 || buf[i][j] > buf[winner[j]][j]) winner[j] = i;
        }
    }
    // Equal values in a column are decided by the next stronger band.
    for (int j = colNum; j >= 1; --j) {
        // Example: -80, -75, -70 against -80, -72, -70. Column 0 ties and first goes to position
        // 1, but position 2 wins column 1 and so takes column 0 too.
        const int p = winner[j];
        if (p < 0 || winner[j - 1] < 0) continue;
        if (buf[p][j - 1] == buf[winner[j - 1]][j - 1]) winner[j - 1] = p;
    }
    const int k = winner[0];
    QString result = QString::number(k + 1) + QLatin1Char(',');
    for (int i = 0; i < RssiPositions; ++i) {
        if (i == k) continue;
        // Compares sorted values, so equal readings in different bands still tie.
        if (std::equal(buf[i].begin(), buf[i].begin() + cols, buf[k].begin()))
            result += QString::number(i + 1) + QLatin1Char(',');
    }
    return result;
}
