// The comparison of antenna positions, without the window.
#include "tests/common/QtGTest.h"
#include "tools/RssiCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// ColNum is the index of the last column compared, so 1 means two cells per position. Name becomes
// part of the test name, where GoogleTest wants letters and digits only.
struct TCompareCase {
    const char* Name;
    std::vector<std::vector<const char*>> Rows;  // per position its cells; missing rows stay empty
    int ColNum;
    const char* Expected;
};

// Cells not listed stay empty texts and so count as not measured.
TRssiTable tableOf(const TCompareCase& c)
{
    TRssiTable t;
    for (size_t i = 0; i < c.Rows.size(); ++i)
        for (size_t j = 0; j < c.Rows[i].size(); ++j) t[i][j] = QString::fromLatin1(c.Rows[i][j]);
    return t;
}

class RssiCompare : public ::testing::TestWithParam<TCompareCase> {};

TEST_P(RssiCompare, NamesTheBestPositions)
{
    const TCompareCase& c = GetParam();
    EXPECT_EQ(RSSIValueSwap(tableOf(c), c.ColNum), QString::fromLatin1(c.Expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RssiCompare,
    ::testing::Values(
        TCompareCase{"SinglePosition", {{"-70dBm", "-80dBm"}}, 1, "0"},
        TCompareCase{"NothingMeasured", {}, 2, "0"},
        TCompareCase{"AllTooStrong", {{"-60dBm", "-70dBm"}, {"-70dBm", "-60dBm"}, {"-60dBm", "-60dBm"}}, 1, ""},
        // Sorted, 2 and 4 are (-80,-75,-70); 1 is weakest at -90.
        TCompareCase{"IdenticalSortedRowsAllNamed",
                     {{"-90dBm", "-70dBm", "-70dBm"}, {"-70dBm", "-80dBm", "-75dBm"}, {}, {"-75dBm", "-70dBm", "-80dBm"}},
                     2, "2,4,"},
        TCompareCase{"TieByNextBandSecondWins", {{"-80dBm", "-70dBm"}, {"-66dBm", "-80dBm"}}, 1, "2,"},
        TCompareCase{"TieByNextBandFirstWins", {{"-80dBm", "-66dBm"}, {"-70dBm", "-80dBm"}}, 1, "1,"},
        TCompareCase{"TieDecidedTwoBandsUp",
                     {{"-80dBm", "-70dBm", "-68dBm"}, {"-66dBm", "-80dBm", "-70dBm"}}, 2, "2,"},
        // An empty cell: not measured. The -64 dBm row is measured but invalid.
        TCompareCase{"OneValidOfTwoMeasured",
                     {{"-70dBm", ""}, {"-64dBm", "-90dBm"}, {"-75dBm", "-85dBm"}}, 1, "3,"},
        TCompareCase{"MinusSixtyFiveIsValid", {{"-65dBm", "-65dBm"}, {"-64dBm", "-90dBm"}}, 1, "1,"},
        // Texts that are not an integer followed by dBm count as not measured.
        TCompareCase{"DecimalIsNotMeasured", {{"-70.5dBm", "-80dBm"}, {"-75dBm", "-80dBm"}}, 1, "0"},
        TCompareCase{"ErrorTextIsNotMeasured",
                     {{"ErrordBm", "-80dBm"}, {"-75dBm", "-80dBm"}, {"-76dBm", "-81dBm"}}, 1, "2,"},
        TCompareCase{"EqualWeakestLowestRowWithoutNextBand", {{"-70dBm"}, {"-70dBm"}, {"-71dBm"}}, 0, "1,2,"},
        // The winner of the strongest band is no help: row 3 beats row 2 on its middle band.
        TCompareCase{"BestFoundAcrossThreeRows",
                     {{"-72dBm", "-70dBm", "-70dBm"}, {"-71dBm", "-71dBm", "-70dBm"}, {"-71dBm", "-70dBm", "-70dBm"}},
                     2, "3,"},
        // Measured only where every band has a value, whatever comes first.
        TCompareCase{"TooStrongBeforeAnEmptyBandIsNotMeasured", {{"-64dBm", ""}, {"-70dBm", "-70dBm"}}, 1, "0"},
        TCompareCase{"FirstRowEmptyLaterRowsCompared", {{}, {"-90dBm"}, {"-85dBm"}}, 0, "3,"}),
    [](const ::testing::TestParamInfo<TCompareCase>& info) { return std::string(info.param.Name); });

TEST(RssiCellValue, OnlyAnIntegerFollowedByDbm)
{
    // The value is checked only after a true result. For the refused texts just the return value
    // counts.
    int v = 0;
    EXPECT_TRUE(RssiCellValue(QStringLiteral("-72dBm"), v));
    EXPECT_EQ(v, -72);
    for (const char* text : {"", "dBm", "-72", "-72.0dBm", "-72 dB", "Error"})
        EXPECT_FALSE(RssiCellValue(QString::fromLatin1(text), v)) << text;
}


// The rule, stated on numbers: a row counts when every band has a value,
// is valid when none is above -65, and the best valid rows are the largest
// ones sorted weakest first, compared band by band.
QString Expected(const std::vector<std::vector<std::optional<int>>>& rows, int cols)
{
    int measured = 0;
    std::vector<std::pair<int, std::vector<int>>> valid;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<int> sorted;
        for (int j = 0; j < cols; ++j)
            if (rows[i][j]) sorted.push_back(*rows[i][j]);
        if (int(sorted.size()) < cols) continue;
        ++measured;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.back() <= -65) valid.emplace_back(int(i), sorted);
    }
    if (measured <= 1) return QStringLiteral("0");
    if (valid.empty()) return QString();
    std::vector<int> best;
    for (const auto& v : valid) best = std::max(best, v.second);
    QString out;
    for (const auto& v : valid)
        if (v.second == best) out += QString::number(v.first + 1) + QLatin1Char(',');
    return out;
}

// Every table of `positions` rows and `cols` bands whose cells take the
// values of `domain` (nullopt: not measured); the rows below stay empty.
void CompareEveryTable(int positions, int cols, const std::vector<std::optional<int>>& domain)
{
    const int cells = positions * cols;
    std::vector<int> digit(size_t(cells), 0);
    std::vector<QString> texts;
    for (const auto& v : domain) texts.push_back(v ? QString::number(*v) + QStringLiteral("dBm") : QString());
    int failures = 0;
    for (;;) {
        TRssiTable table;
        std::vector<std::vector<std::optional<int>>> rows(size_t(positions), std::vector<std::optional<int>>(size_t(cols), std::nullopt));
        for (int c = 0; c < cells; ++c) {
            table[c / cols][c % cols] = texts[size_t(digit[size_t(c)])];
            rows[size_t(c / cols)][size_t(c % cols)] = domain[size_t(digit[size_t(c)])];
        }
        const QString want = Expected(rows, cols);
        const QString got = RSSIValueSwap(table, cols - 1);
        if (got != want && ++failures <= 3) {
            QStringList shown;
            for (int i = 0; i < positions; ++i) {
                QStringList row;
                for (int j = 0; j < cols; ++j) row << table[i][j];
                shown << row.join(' ');
            }
            ADD_FAILURE() << shown.join(" | ").toStdString() << ": got \"" << got.toStdString() << "\", want \""
                          << want.toStdString() << '"';
        }
        int c = 0;
        while (c < cells && ++digit[size_t(c)] == int(domain.size())) digit[size_t(c++)] = 0;
        if (c == cells) break;
    }
    EXPECT_EQ(failures, 0);
}

TEST(RssiCompareRule, EveryTableOfThreePositionsAndThreeBands)
{
    CompareEveryTable(3, 3, {std::nullopt, -64, -70, -71, -72});
}

TEST(RssiCompareRule, EveryTableOfFivePositions)
{
    CompareEveryTable(5, 2, {std::nullopt, -64, -70, -71});
    CompareEveryTable(5, 1, {std::nullopt, -64, -65, -70, -71});
}

}  // namespace
