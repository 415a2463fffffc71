// The comparison of antenna positions, without the window.
#include "QtGTest.h"
#include "RssiCompare.h"

#include <gtest/gtest.h>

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

// The result lists positions from 1, each followed by a comma. "0" means fewer than two positions
// to compare, and an empty text means that none of the measured ones is valid, because each has a
// cell above -65. Otherwise a position's values are sorted and the highest weakest value wins,
// with ties settled by the next one: in TieByNextBandSecondWins (-80,-70) loses to (-80,-66),
// which gives "2,".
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

}  // namespace
