#pragma once
// The antenna position comparison without its window: up to five measured
// positions of up to four bands each, every cell a value text such as
// "-72dBm".
#include <QString>
#include <array>

inline constexpr int RssiPositions = 5;
inline constexpr int RssiBands = 4;
using TRssiTable = std::array<std::array<QString, RssiBands>, RssiPositions>;

// A cell's value in dBm; false when the text is not an integer followed by
// "dBm" (empty, a decimal, an error text): the cell counts as not measured.
bool RssiCellValue(const QString& cell, int& value);

// The comparison of columns 0 ... colNum. A position is measured when every
// band has a value, valid when it is measured and no band is stronger than
// -65 dBm. Returns "0" when at most one position was measured, "" when none
// is valid, otherwise the best positions (1-based), each followed by ",":
// the valid rows whose values, sorted weakest band first, are the largest
// when compared band by band, all of them when several are equal.
QString RSSIValueSwap(const TRssiTable& twoBuf, int colNum);
