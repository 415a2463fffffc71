/*
 * Checks the conversion between hex value bytes and shown text in both directions, and the walk
 * that splits a run of data units into named items. Each test starts with the shared dictionary
 * reloaded from the sample rows, which supply the scale factors and names behind the expected
 * texts. Type numbers are decimal here but hex in those rows, so type 18 is ParamType 12. Code
 * 0001 has no sample row: a conversion takes type, unit and length from its arguments.
 */
#include "tests/protocol/FakeQuery.h"
#include "protocol/OrbelError.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "protocol/ValueFormat.h"
#include "tests/common/QtGTest.h"
#include <gtest/gtest.h>

namespace {

class ValueFormat : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the load, since it empties the shared dictionary along with whatever an
        // earlier test left.
        ResetPublicState();
        TFakeQuery q = SampleDictionary();
        Public().Dict.Load(q);
    }
};

// Multi-byte numbers arrive low byte first: 3412 is 0x1234, shown as 4660. The sign comes from the
// type, so FBFFFFFF is 4294967291 as type 25 and -5 as type 65. Type 66 takes its number from the
// low four bytes, so FBFFFFFF00000000 is -5 too. Text loses outer blanks and trailing zero bytes:
// 2041420A gives AB.
TEST_F(ValueFormat, DecodeTable)
{
    struct Case {
        const char* code;
        int type;
        // Picks a divisor from ProportionalName: 61 divides by 10, so 07 shows as 0.7; 65 divides
        // by 16, so 0.4375 shows as 0.44. 00 and 60 leave the number unscaled.
        const char* unit;
        const char* value;
        // A value without a name keeps its hex digits, as 07 does for type 48. The two blanks
        // before Normal and Alert belong to the text.
        const char* display;
        // Level reported beside the text. For type 49 it is the value itself: 03 gives 3, and 02
        // gives 2 although no name is listed for it.
        int alert;
    } cases[] = {
        {"0001", 0, "00", "A1B2", "A1B2", 0},
        {"0001", 1, "00", "00", "OFF", 1},
        {"0001", 1, "00", "01", "ON", 0},
        {"0001", 2, "00", "00", "Disable", 1},
        {"0001", 3, "00", "00", "  Normal", 0},
        {"0001", 3, "00", "07", "  Alert", 1},
        {"0001", 4, "00", "01", "Bypass", 1},
        {"0001", 5, "00", "01", "Abnormal", 1},
        {"0001", 6, "00", "01", "Saturation", 1},
        {"0001", 7, "00", "00", "Locking", 0},
        {"0001", 7, "00", "01", "Losinglock", 1},
        {"0001", 8, "00", "01", "Failure", 1},
        {"0001", 9, "00", "00", "Active", 0},
        {"0001", 9, "00", "01", "Sleep", 2},
        {"0001", 9, "00", "05", "OFF", 1},
        {"0001", 16, "00", "56FF12", "12FF56", 0},
        {"0001", 16, "00", "000000", "0", 0},
        {"0001", 16, "00", "78563412", "12345678", 0},
        {"0001", 17, "00", "FE", "-2", 0},
        {"0001", 18, "00", "FE", "254", 0},
        {"0001", 20, "00", "FEFF", "-2", 0},
        {"0001", 22, "00", "FEFF", "65534", 0},
        {"0001", 39, "00", "3412", "4660", 0},
        {"0001", 25, "00", "FBFFFFFF", "4294967291", 0},
        {"0001", 65, "00", "FBFFFFFF", "-5", 0},
        {"0001", 66, "00", "FBFFFFFF00000000", "-5", 0},
        {"0001", 33, "00", "41420000", "AB", 0},
        {"0001", 33, "00", "2041420A", "AB", 0},
        {"0001", 33, "00", "00000000", "", 0},
        {"0001", 34, "00", "20240131235958", "2024-01-31 23:59:58", 0},
        {"0001", 35, "00", "C0A8010A", "192.168.1.10", 0},
        {"0001", 36, "00", "0011AABBCCDD", "00-11-AA-BB-CC-DD", 0},
        {"0001", 48, "00", "03", "Paxon", 0},
        {"0001", 48, "00", "07", "07", 0},
        {"000F", 49, "00", "03", "Auto", 3},
        {"000F", 49, "00", "02", "02", 2},
        {"0001", 113, "00", "A4709D3F", "1.23", 0},
        {"0001", 113, "00", "5C8F4641", "12.41", 0},
        {"0001", 18, "61", "07", "0.7", 0},
        {"0001", 18, "64", "07", "7", 0},
        {"0001", 18, "62", "7B", "1.23", 0},
        {"0001", 17, "61", "F9", "-0.7", 0},
        {"0001", 18, "65", "07", "0.44", 0},
        {"0001", 18, "60", "07", "7", 0},
    };
    for (const Case& c : cases) {
        // No row expects 99, so a conversion that leaves the level unset fails.
        quint8 alert = 99;
        EXPECT_EQ(FromAscToNormal(Public().Dict, c.code, c.value, TDataType(c.type), c.unit, alert),
                  QString::fromUtf8(c.display))
            << "type " << c.type << " value " << c.value;
        EXPECT_EQ(alert, c.alert) << "type " << c.type << " value " << c.value;
    }
}

TEST_F(ValueFormat, DecodeErrors)
{
    quint8 alert = 0;
    // The upper four bytes hold 1, so the number lies beyond 32 bits; with zeros there the same
    // low bytes give -5.
    EXPECT_THROW(FromAscToNormal(Public().Dict, "0001", "FBFFFFFF01000000", TDataType::SInt4In8, "00", alert),
                 TConvertError);
    // A text cannot be divided, so a unit with a scale factor is refused for it.
    EXPECT_THROW(FromAscToNormal(Public().Dict, "0001", "41", TDataType::String, "61", alert), TConvertError)
        << "scaled text";
    // 6F has no ProportionalName row, and the number is refused instead of being shown unscaled.
    EXPECT_THROW(FromAscToNormal(Public().Dict, "0001", "07", TDataType::UInt1, "6F", alert), TConvertError)
        << "scale factor missing";
    EXPECT_THROW(FromAscToNormal(Public().Dict, "0001", "ZZ", TDataType::UInt1, "00", alert), TConvertError);
}

// The way back mirrors the decoding, with a few one-way cases. Normal is entered without its
// blanks, NULL gives a text of zero bytes, an unlisted equipment name becomes 00, and for type 9
// the text x gives 02. Type 66 writes -5 as FBFFFFFF followed by four zero bytes, without
// extending the sign.
TEST_F(ValueFormat, EncodeTable)
{
    struct Case {
        const char* code;
        int type;
        // The entered number is multiplied by the factor, then cut toward zero: -0.75 with 61 is
        // -7.5, sent as -7, which is F9. 0.29 with 62 must give 29, or 1D, although 0.29 * 100 in
        // doubles falls just below 29.
        const char* unit;
        // Value length in bytes. Shorter content is filled with zero bytes at the end: 1234 as
        // type 16 in four bytes becomes 34120000.
        int len;
        const char* text;
        const char* hex;
    } cases[] = {
        {"0001", 0, "00", 1, "5", ""},
        {"0001", 1, "00", 1, "OFF", "00"},
        {"0001", 1, "00", 1, "ON", "01"},
        {"0001", 3, "00", 1, "Normal", "00"},
        {"0001", 3, "00", 1, "Alert", "01"},
        {"0001", 7, "00", 1, "Locking", "00"},
        {"0001", 9, "00", 1, "Sleep", "01"},
        {"0001", 9, "00", 1, "x", "02"},
        {"0001", 16, "00", 3, "12FF56", "56FF12"},
        {"0001", 16, "00", 4, "1234", "34120000"},
        {"0001", 16, "00", 2, "ABCDEF", "EFCD"},
        {"0001", 17, "00", 1, "-2", "FE"},
        {"0001", 18, "00", 1, "200", "C8"},
        {"0001", 20, "00", 2, "-2", "FEFF"},
        {"0001", 22, "00", 2, "4660", "3412"},
        {"0001", 25, "00", 4, "4294967291", "FBFFFFFF"},
        {"0001", 65, "00", 4, "305419896", "78563412"},
        {"0001", 66, "00", 8, "-5", "FBFFFFFF00000000"},
        {"0001", 113, "00", 4, "1.23", "A4709D3F"},
        {"0001", 33, "00", 4, "AB", "41420000"},
        {"0001", 33, "00", 4, "NULL", "00000000"},
        {"0001", 33, "00", 2, "AB", "4142"},
        {"0001", 33, "00", 3, "A\u00E9B", "41E942"},
        {"0001", 34, "00", 7, "2024-01-31 23:59:58", "20240131235958"},
        {"0001", 35, "00", 4, "192.168.1.10", "C0A8010A"},
        {"0001", 36, "00", 6, "00-11-aa-BB-CC-DD", "0011AABBCCDD"},
        {"0001", 48, "00", 1, "Paxon", "03"},
        {"0001", 48, "00", 1, "Nobody", "00"},
        {"000F", 49, "00", 1, "Auto", "03"},
        {"0001", 18, "61", 1, "12.3", "7B"},
        {"0001", 18, "62", 1, "0.29", "1D"},
        {"0001", 17, "61", 1, "-0.75", "F9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FromNormalToASC(Public().Dict, c.code, QString::fromUtf8(c.text), TDataType(c.type), c.unit, c.len),
                  QString::fromLatin1(c.hex))
            << "type " << c.type << " text " << c.text;
}

// The rows break different rules: 4294967296 is one above the unsigned four-byte limit, 1,5 uses a
// comma, 300 does not fit an address byte, and 00-11 has two of six bytes. Sideways is not listed
// for 000F and is refused, unlike an unknown name of type 48, which encodes as 00.
TEST_F(ValueFormat, EncodeErrors)
{
    struct Case {
        const char* code;
        int type;
        const char* unit;
        int len;
        const char* text;
    } cases[] = {
        {"0001", 18, "00", 1, "abc"},      {"0001", 25, "00", 4, "4294967296"}, {"0001", 66, "00", 8, "99999999999"},
        {"0001", 18, "6F", 1, "5"},        {"0001", 18, "61", 1, "x"},          {"0001", 113, "00", 4, "1,5"},
        {"0001", 35, "00", 4, "1.2.3.300"}, {"0001", 35, "00", 4, "1.2.3"},      {"0001", 36, "00", 6, "00-11"},
        {"0001", 34, "00", 7, "yesterday"}, {"000F", 49, "00", 1, "Sideways"},   {"0001", 16, "00", 2, "XYZ"},
    };
    for (const Case& c : cases)
        EXPECT_THROW(FromNormalToASC(Public().Dict, c.code, c.text, TDataType(c.type), c.unit, c.len), TConvertError)
            << "type " << c.type << " text " << c.text;
}

// A text the value bytes cannot hold whole is refused with the limit, never
// sent cut short or with a character changed.
TEST_F(ValueFormat, TextThatDoesNotFitIsRefused)
{
    // The 52-character host name misses the limit of 50 by two. The other refusals are about the
    // character: the second-shortest limit, 3, would hold three characters, but U+20AC lies above
    // U+00FF, the last one a single Latin-1 byte can carry.
    struct Case {
        const char* text;
        int len;
        const char* said;  // what the refusal names besides the text
    } cases[] = {
        {"ABC", 2, "at most 2"},
        {"orbel-monitoring-server.customer-network.example.net", 50, "at most 50"},
        {"A\u20ACB", 3, "U+20AC"},
        {"\u4E2D", 50, "U+4E2D"},
        {"x\U0001F600", 50, "U+1F600"},  // one character, whatever its UTF-16 form
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        try {
            FromNormalToASC(Public().Dict, "013A", text, TDataType::String, "00", c.len);
            // Reached only when nothing was thrown; without it an accepted text would pass
            // unnoticed.
            ADD_FAILURE() << "not refused";
        } catch (const TConvertError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.said))) << e.Message().toStdString();
            // The refusal quotes the entered text whole, not just the part that would have fitted.
            EXPECT_TRUE(e.Message().contains(text)) << e.Message().toStdString();
        }
    }
    // What fits exactly is taken, Latin-1 letters as their own bytes.
    EXPECT_EQ(FromNormalToASC(Public().Dict, "013A", QString::fromUtf8("\u00FF\u00E9"), TDataType::String, "00", 2),
              "FFE9");
}

// A number the value bytes cannot carry is refused with the range, never
// sent wrapped; with a scale the range is the raw one divided by the factor.
TEST_F(ValueFormat, EncodeRangeBoundaries)
{
    struct Case {
        // Type 66 keeps the signed 32-bit range in spite of its eight bytes.
        int type;
        const char* unit;
        const char* text;
        const char* hex;    // nullptr: refused
        const char* range;  // the range the refusal names
    } cases[] = {
        {17, "00", "127", "7F", nullptr},
        {17, "00", "-128", "80", nullptr},
        {17, "00", "128", nullptr, "from -128 to 127"},
        {17, "00", "-129", nullptr, "from -128 to 127"},
        {18, "00", "0", "00", nullptr},
        {18, "00", "255", "FF", nullptr},
        {18, "00", "256", nullptr, "from 0 to 255"},
        {18, "00", "-1", nullptr, "from 0 to 255"},
        {20, "00", "32767", "FF7F", nullptr},
        {20, "00", "-32768", "0080", nullptr},
        {20, "00", "32768", nullptr, "from -32768 to 32767"},
        {20, "00", "-32769", nullptr, "from -32768 to 32767"},
        {22, "00", "65535", "FFFF", nullptr},
        {22, "00", "70000", nullptr, "from 0 to 65535"},
        {39, "00", "-1", nullptr, "from 0 to 65535"},
        {25, "00", "4294967295", "FFFFFFFF", nullptr},
        {25, "00", "4294967296", nullptr, "from 0 to 4294967295"},
        {25, "00", "-5", nullptr, "from 0 to 4294967295"},
        {65, "00", "2147483647", "FFFFFF7F", nullptr},
        {65, "00", "-2147483648", "00000080", nullptr},
        {65, "00", "2147483648", nullptr, "from -2147483648 to 2147483647"},
        {66, "00", "-2147483648", "0000008000000000", nullptr},
        {66, "00", "99999999999", nullptr, "from -2147483648 to 2147483647"},
        {66, "00", "99999999999999999999999", nullptr, "from -2147483648 to 2147483647"},
        {18, "61", "25.5", "FF", nullptr},
        {18, "61", "25.6", nullptr, "from 0.0 to 25.5"},
        {18, "61", "-0.1", nullptr, "from 0.0 to 25.5"},
        {18, "61", "-0.09", "00", nullptr},  // truncated toward zero: raw 0
        {17, "61", "-12.8", "80", nullptr},
        {17, "61", "12.8", nullptr, "from -12.8 to 12.7"},
        {20, "62", "-327.68", "0080", nullptr},
        {20, "62", "327.68", nullptr, "from -327.68 to 327.67"},
        {18, "65", "15.9375", "FF", nullptr},
        {18, "65", "16", nullptr, "from 0.00 to 15.94"},
        {18, "64", "256", nullptr, "from 0 to 255"},
        {18, "61", "1e300", nullptr, "from 0.0 to 25.5"},
        {113, "00", "1e39", nullptr, "from -3.4E38 to 3.4E38"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " unit " << c.unit << " text " << c.text);
        if (c.hex) {
            // Integer types write their own width whatever length is passed: 127 as type 17 gives
            // the single byte 7F although 4 is asked for.
            EXPECT_EQ(FromNormalToASC(Public().Dict, "0001", c.text, TDataType(c.type), c.unit, c.type == 66 ? 8 : 4),
                      QString::fromLatin1(c.hex));
            continue;
        }
        try {
            FromNormalToASC(Public().Dict, "0001", c.text, TDataType(c.type), c.unit, 4);
            ADD_FAILURE() << "not refused";
        } catch (const TConvertError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.range))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.text))) << e.Message().toStdString();
        }
    }
}

// Digits after the point for a scale factor: 10 gives 1, 100 gives 2, and 1 gives 0, which keeps
// whole numbers whole. 16 gives 2, fewer than 1 / 16 = 0.0625 would need, so values scaled by it
// are shown rounded.
TEST_F(ValueFormat, DecimalPlaces)
{
    struct Case {
        const char* s;
        int k;
    } cases[] = {{"10", 1}, {"100", 2}, {"1000", 3}, {"1", 0}, {"2", 1}, {"16", 2}, {"0.1", 1}, {" 10 ", 1}};
    for (const Case& c : cases) EXPECT_EQ(GetDecimalPlaces(c.s), c.k) << c.s;
    EXPECT_THROW(GetDecimalPlaces("ten"), TConvertError);
    EXPECT_THROW(GetDecimalPlaces("1.5e300"), TConvertError) << "beyond 64 bits";
}

// These digits run high byte first, unlike the value bytes: 1.23 is 3F9D70A4 here and A4709D3F in
// the tables above. A whole number shows no decimals, but one that only rounds to a whole keeps
// them: 411FEF9E is about 9.997 and shows 10.00, and 3727C5AC, about 0.00001, shows 0.00.
TEST_F(ValueFormat, FloatDisplay)
{
    struct Case {
        const char* hex;
        const char* text;
    } cases[] = {
        {"3F9D70A4", "1.23"},  {"41468F5C", "12.41"}, {"3F800000", "1"},     {"3FC00000", "1.5"},
        {"BF9D70A4", "-1.23"}, {"C1468F5C", "-12.41"}, {"411FEF9E", "10.00"},   {"3727C5AC", "0.00"},
        {"00000000", "0"},     {"4E6E6B28", "1000000000"}, {"7F800000", "INF"}, {"", ""},
        {"3F9D70A", ""},       {"3F9D70A4AA", ""},
    };
    // The empty, seven-digit and ten-digit cases give an empty text, not an exception.
    for (const Case& c : cases) EXPECT_EQ(HexToFloat(c.hex, 2), c.text) << c.hex;
    EXPECT_EQ(FloatToHex(1.23f, 4), "3F9D70A4");
}

TEST_F(ValueFormat, ResolvesDataUnits)
{
    // A unit is length, code low byte first, then value: 04 counts all four bytes, 0300 is code
    // 0003, and 05 is the value. The last argument is the equipment type the name is chosen for.
    TCommPackList one = ResolveCommPack(Public().Dict, "04030005", "01");
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].Len, "4");
    EXPECT_EQ(one[0].ParamCode, "0003");
    EXPECT_EQ(one[0].SourceContent, "05");
    EXPECT_EQ(one[0].DestContent, "5");
    EXPECT_EQ(one[0].Name, "Equipment Type");
    EXPECT_TRUE(one[0].ErrorHint.isEmpty());

    // The top hex digit of the code carries an error number: 0310 reads as 1003, error 1 on code
    // 0003. The code is reported without it, and the shown value gets an exclamation mark.
    TCommPackList withError = ResolveCommPack(Public().Dict, "04031005", "01");
    ASSERT_EQ(withError.size(), 1);
    EXPECT_EQ(withError[0].ParamCode, "0003");
    EXPECT_EQ(withError[0].ErrorHint, "Code Unknown");
    EXPECT_EQ(withError[0].DestContent, "5!");

    // CommError lists 1 and 2, so error 3 gets the fallback text.
    EXPECT_EQ(ResolveCommPack(Public().Dict, "04033005", "01")[0].ErrorHint, "The other error is not list");
    EXPECT_EQ(ResolveCommPack(Public().Dict, "04030005", "02")[0].Name, "Device Kind")
        << "names follow the equipment type";
}

// How much survives depends on the defect. Codes 0099 and 0010 are skipped and the walk goes on,
// the first having no sample row and the second a name for type 03 alone.
TEST_F(ValueFormat, MalformedDataUnits)
{
    // The length counts itself and the two code bytes, and 2 cannot cover even those.
    EXPECT_TRUE(ResolveCommPack(Public().Dict, "0203", "01").isEmpty());
    EXPECT_TRUE(ResolveCommPack(Public().Dict,
                                "04030005"
                                "0203",
                                "01")
                    .isEmpty())
        << "a bad second length drops the first too";
    // Unknown codes and codes without a name for the type are left out.
    EXPECT_EQ(ResolveCommPack(Public().Dict,
                              "04990005"
                              "04100005"
                              "04030007",
                              "01")
                  .size(),
              1);
    // A value that does not convert ends the walk; earlier items stay.
    const TCommPackList cut = ResolveCommPack(Public().Dict,
                                              "04030005"
                                              "0B1500"
                                              "0000000001000000"
                                              "04030009",
                                              "01");
    // 0B counts 3 + 8 bytes. The upper half of that value is 1, which does not fit 32 bits, so the
    // unit after it is not reached.
    ASSERT_EQ(cut.size(), 1);
    EXPECT_EQ(cut[0].DestContent, "5");
    // Non-hex and truncated texts never throw.
    EXPECT_TRUE(ResolveCommPack(Public().Dict, "ZZ", "01").isEmpty());
    // A lone length byte after a whole unit leaves the first item in place, unlike a length that
    // is too small.
    EXPECT_EQ(ResolveCommPack(Public().Dict, "0403000504", "01").size(), 1);
    // The unit ends before its value, so there is nothing to make an item from.
    EXPECT_EQ(ResolveCommPack(Public().Dict, "040300", "01").size(), 0);
    EXPECT_TRUE(ResolveCommPack(Public().Dict, "", "01").isEmpty());
}

// The walk still never raises, but says where it ended early and why.
TEST_F(ValueFormat, ResolveReportsWhereTheWalkStopped)
{
    struct Case {
        const char* unit;
        // Counted from 1, naming the first byte of the unit at fault: after one four-byte unit
        // that is 5.
        qsizetype byte;  // 0: the whole unit was taken
        const char* reason;
        // Items returned in spite of a stop. 050300050 has four whole bytes and an odd digit where
        // five bytes are announced, yet its one value byte still makes a second item.
        qsizetype items;
    } cases[] = {
        {"04030005" "04030007", 0, "", 2},
        {"", 0, "", 0},
        {"04990005", 0, "", 0},  // unknown codes are left out, not a stop
        {"FF", 1, "has 1 of the 255 bytes", 0},
        {"0403", 1, "has 2 of the 4 bytes", 0},
        {"04030005" "0203", 5, "length 2 is below", 0},
        {"04030005" "050300050", 5, "has 4 of the 5 bytes", 2},
        {"04030005" "0B1500" "0000000001000000" "04030009", 5, "out of the 32-bit range", 1},
        {"04030005" "ZZ", 5, "ZZ", 1},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so the rows expecting 0 also prove that a complete walk resets the
        // byte.
        TResolveStop stop{99, QStringLiteral("old")};
        EXPECT_EQ(ResolveCommPack(Public().Dict, c.unit, "01", &stop).size(), c.items) << c.unit;
        EXPECT_EQ(stop.Byte, c.byte) << c.unit;
        EXPECT_TRUE(stop.Reason.contains(QLatin1String(c.reason))) << c.unit << ": " << stop.Reason.toStdString();
    }
}

// Each row's two directions agree: what a set writes reads back as entered,
// in the number of bytes the row gives.
TEST_F(ValueFormat, EveryDataTypeRowReadsBackWhatItWrites)
{
    // Extra samples by type, as code and entered text. The enumeration needs 000F because the
    // CodeName rows belong to that code.
    const QHash<TDataType, std::pair<const char*, const char*>> samples = {
        {TDataType::DateTime, {"0001", "2024-01-31 23:59:58"}}, {TDataType::IpAddress, {"0001", "10.0.0.1"}},
        {TDataType::MacAddress, {"0001", "00-11-AA-BB-CC-DD"}}, {TDataType::EquipmentType, {"0001", "Paxon"}},
        {TDataType::Enumeration, {"000F", "Auto"}},            {TDataType::Float, {"0001", "1.5"}},
    };
    // Writes, checks for two hex digits per byte, and reads back. An ASSERT would not compile
    // here, since it returns without a value and the lambda returns a text.
    auto roundTrip = [](const QString& code, TDataType type, const QString& text, int bytes, quint8& alert) {
        const QString hex = FromNormalToASC(Public().Dict, code, text, type, "00", bytes);
        EXPECT_EQ(hex.size(), 2 * bytes) << text.toStdString();
        return FromAscToNormal(Public().Dict, code, hex, type, "00", alert);
    };
    for (const TDataTypeRow& row : DataTypeRows()) {
        SCOPED_TRACE(testing::Message() << "type " << int(row.Type));
        // Compares addresses: the lookup must return the table's own row, not an equal copy.
        EXPECT_EQ(FindDataType(row.Type), &row);
        quint8 alert = 0;
        if (row.IsInteger()) {
            for (qint64 n : {row.Low, row.High, qint64(0)})
                EXPECT_EQ(roundTrip("0001", row.Type, QString::number(n), row.Bytes, alert), QString::number(n));
        }
        for (const TStateText& state : row.States) {
            // Entered and shown text may differ, as Normal does from its form with two leading
            // blanks.
            EXPECT_EQ(roundTrip("0001", row.Type, state.Entered.toString(), row.Bytes, alert), state.Shown.toString());
            EXPECT_EQ(alert, state.AlertLevel) << state.Entered.toString().toStdString();
        }
        if (samples.contains(row.Type)) {
            const auto [code, text] = samples.value(row.Type);
            EXPECT_EQ(roundTrip(code, row.Type, text, row.Bytes, alert), text);
        }
    }
    // Numbers without a row give null, a negative one included.
    EXPECT_EQ(FindDataType(TDataType(50)), nullptr);
    EXPECT_EQ(FindDataType(TDataType(-1)), nullptr);
    EXPECT_EQ(FindDataType(TDataType(4096)), nullptr);
}

TEST_F(ValueFormat, DataTypeLabels)
{
    EXPECT_EQ(DataTypeLabel(Public().Dict, TDataType::Raw, "0001"), "Source Data");
    EXPECT_EQ(DataTypeLabel(Public().Dict, TDataType::NormalAbnormal, "0001"), "uint1");
    // A blank precedes each name, hence the one in front. Of x&Uplink On the part after the
    // ampersand is shown.
    EXPECT_EQ(DataTypeLabel(Public().Dict, TDataType::Enumeration, "000F"), " Off Uplink On Auto");
    EXPECT_EQ(DataTypeLabel(Public().Dict, TDataType(50), "0001"), "");
}

// The tools convert with a dictionary of their own while the client's may be
// empty or another one: every name comes from the dictionary passed in.
TEST_F(ValueFormat, ConversionsReadTheDictionaryTheyAreGiven)
{
    TDictionaries own;
    TFakeQuery q = SampleDictionary();
    own.Load(q);
    ResetPublicState();
    // If the shared dictionary still held names, the checks below could pass while reading the
    // wrong one.
    ASSERT_TRUE(Public().Dict.lstCodeNameParam.isEmpty());

    quint8 alert = 0;
    EXPECT_EQ(FromAscToNormal(own, "000F", "03", TDataType::Enumeration, "00", alert), "Auto");
    EXPECT_EQ(alert, 3);
    EXPECT_EQ(FromAscToNormal(own, "0001", "03", TDataType::EquipmentType, "00", alert), "Paxon");
    EXPECT_EQ(FromNormalToASC(own, "000F", "Auto", TDataType::Enumeration, "00", 1), "03");
    EXPECT_EQ(FromNormalToASC(own, "0001", "Paxon", TDataType::EquipmentType, "00", 1), "03");
    EXPECT_EQ(FromAscToNormal(own, "0001", "7B", TDataType::UInt1, "62", alert), "1.23")
        << "the scale is the given one's";
    EXPECT_EQ(DataTypeLabel(own, TDataType::Enumeration, "000F"), " Off Uplink On Auto");
    const TCommPackList list = ResolveCommPack(own, "04030005", "01");
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].Name, "Equipment Type");

    EXPECT_THROW(FromNormalToASC(Public().Dict, "000F", "Auto", TDataType::Enumeration, "00", 1), TConvertError)
        << "the empty dictionary lists nothing";
    // With no parameters listed the code counts as unknown and is left out, not raised as an
    // error.
    EXPECT_TRUE(ResolveCommPack(Public().Dict, "04030005", "01").isEmpty());
}

}  // namespace
