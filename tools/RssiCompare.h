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

// The comparison of columns 0 ... colNum. Returns "0" when at most one
// position was measured, "" when no measured position is valid, otherwise
// the best positions (1-based), each followed by ",". A position is valid
// when every band was measured and none is stronger than -65 dBm; the best
// one has the strongest weakest band, ties decided by the next band, and
// positions with the same sorted values are all named.
QString RSSIValueSwap(const TRssiTable& twoBuf, int colNum);
