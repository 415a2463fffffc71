#include "tools/RssiCompare.h"

#include <algorithm>

namespace {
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
    colNum = std::clamp(colNum, 0, RssiBands - 1);
    const int cols = colNum + 1;
    using TRow = std::array<int, RssiBands>;
    std::array<TRow, RssiPositions> buf{};
    std::array<bool, RssiPositions> valid{};
    int measured = 0;
    for (int i = 0; i < RssiPositions; ++i) {
        bool complete = true, trusted = true;
        TRow& row = buf[i];
        for (int j = 0; j < cols; ++j) {
            // A band not measured leaves the position out; a value too
            // strong to be trusted makes it measured but invalid.
            if (!RssiCellValue(twoBuf[i][j], row[j])) complete = false;
            else if (row[j] > StrongestValid) trusted = false;
        }
        if (complete) ++measured;
        valid[i] = complete && trusted;
        std::sort(row.begin(), row.begin() + cols);  // weakest band first
    }
    if (measured <= 1) return QStringLiteral("0");

    // The best position: the largest sorted row, compared band by band from
    // the weakest (the lowest row among equals).
    auto less = [cols](const TRow& a, const TRow& b) {
        return std::lexicographical_compare(a.begin(), a.begin() + cols, b.begin(), b.begin() + cols);
    };
    int k = -1;
    for (int i = 0; i < RssiPositions; ++i)
        if (valid[i] && (k < 0 || less(buf[k], buf[i]))) k = i;
    if (k < 0) return QString();
    QString result;
    for (int i = 0; i < RssiPositions; ++i)
        if (valid[i] && std::equal(buf[i].begin(), buf[i].begin() + cols, buf[k].begin()))
            result += QString::number(i + 1) + QLatin1Char(',');
    return result;
}
