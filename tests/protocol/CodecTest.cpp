/*
 * Pins down the frame codec on hex text, where two digits stand for one byte. On the way out
 * BuildFrame or CombineFrame lays out the fields and adds the CRC, and SendTransFormatBuf escapes
 * the result into line bytes; on the way in ReceiveTransFormat undoes the escaping and
 * ResolveOnePackRecord splits the fields for the CRC and acceptance checks. The request serial
 * lives in the public counters, so the fixture resets them before its tests. The shared hex
 * helpers are tested here as well.
 */
#include "protocol/FrameCodec.h"
#include "protocol/HexText.h"
#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include <gtest/gtest.h>

namespace {

// 118 digits: the start flag at 0, covered bytes from 2 to 111, the CRC at 112 and the end flag at
// 116. The offsets in the tests below rely on this layout.
const QString Query = QString::fromLatin1(EquipmentPropertyQuery);

class Codec : public ::testing::Test {
protected:
    void SetUp() override { ResetPublicState(); }
};

TEST_F(Codec, CrcVectors)
{
    // Bytes 1..55 of the property query: everything between the start flag
    // and the stored CRC.
    EXPECT_EQ(GetCRC16(Query.mid(2, 110)), "8048");
    // The same CRC as it stands in the frame, low byte first.
    EXPECT_EQ(Query.mid(112, 4), "4880");
    EXPECT_EQ(GetCRC16(QString()), "0000");
    // The ASCII digits 1 to 9 give 31C3, the usual check value of CRC-16/XMODEM; the empty text
    // above shows the start value 0.
    EXPECT_EQ(GetCRC16("313233343536373839"), "31C3");
    EXPECT_EQ(GetCRC16("3132333435363738393"), "31C3") << "an odd last digit is ignored";
    EXPECT_THROW(GetCRC16("31ZZ"), TConvertError);
    EXPECT_THROW(GetCRC16("313233343536G738393031"), TConvertError) << "a bad digit within a run of eight bytes";
}

TEST_F(Codec, EscapingTable)
{
    // Between the flags 7E becomes 5E7D and 5E becomes 5E5D; the first and last byte stay as they
    // are. Escaping 5E too is what lets the receiver tell a real 5E from an escape.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"7E017E027E", "7E015E7D027E"},
        {"7E015E027E", "7E015E5D027E"},
        {"7E7E", "7E7E"},
        {"7E", "7E"},
        {"", ""},
        {"7E5E7E5E7E", "7E5E5D5E7D5E5D7E"},
    };
    for (const Case& c : cases) {
        QByteArray buf;
        const QString escaped = SendTransFormatBuf(QString::fromLatin1(c.in), buf);
        EXPECT_EQ(escaped, QString::fromLatin1(c.out)) << c.in;
        // The returned text and the byte buffer must describe the same line content, one byte for
        // two digits.
        EXPECT_EQ(buf.size(), escaped.size() / 2);
        EXPECT_EQ(buf.toHex().toUpper(), QByteArray(c.out));
    }
    QByteArray buf;
    EXPECT_THROW(SendTransFormatBuf("7EXX7E", buf), TConvertError);
}

TEST_F(Codec, EscapedCrcByte)
{
    // Find a body whose CRC has a 7E byte and check it leaves escaped.
    TFrameAddress a;
    a.OperateSiteNumber = "1";
    a.OperateEquipmentNumber = "00";
    // The data unit is the last thing before the CRC, so its 65536 values give as many different
    // CRCs, and one with a 7E byte is bound to turn up. The first hit ends the test.
    for (int v = 0; v < 65536; ++v) {
        const QString frame = BuildFrame(a, "02", QString::asprintf("%04X", v), 1);
        // The last six digits are the CRC's four and the end flag's two.
        const QString crc = frame.mid(frame.size() - 6, 4);
        if (crc.left(2) != "7E" && crc.mid(2, 2) != "7E") continue;
        QByteArray buf;
        const QString escaped = SendTransFormatBuf(frame, buf);
        EXPECT_TRUE(escaped.contains("5E7D"));
        EXPECT_EQ(ReceiveTransFormat(escaped), frame);
        return;
    }
    FAIL() << "no CRC with a 7E byte found";
}

TEST_F(Codec, UnescapingTable)
{
    // A 5E is dropped, and 5D or 7D after it turns into 5E or 7E; another byte, as in 5E41, stays
    // itself, and a 5E at the very end just vanishes. Blanks and tabs are skipped where a pair
    // would start, but a blank inside a pair, as in the last case, is kept.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"7E015E5D027E", "7E015E027E"},
        {"7E015E7D027E", "7E017E027E"},
        {"5E41", "41"},
        {"7E015E", "7E01"},
        {"7E 01 5E 5D 02 7E", "7E015E027E"},
        {"7E 01 5E 7D", "7E017E"},
        {"", ""},
        // Long runs are taken four pairs at a time: a stop in any pair of
        // such a block, and a 5E that straddles two pairs.
        {"01020304050607085E7D0A", "01020304050607087E0A"},
        {"010203045E5D0607080A0B0C", "010203045E0607080A0B0C"},
        {"0102030405 0607080910", "01020304050607080910"},
        {"01020304050607\t08", "0102030405060708"},
        {"0105E00203040506", "0105E00203040506"},
        {"0102030405060 708", "0102030405060 708"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReceiveTransFormat(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST_F(Codec, RoundTripsEveryByte)
{
    QString body;
    // Covers both bytes that need escaping, 5E and 7E, among the 256 values.
    for (int b = 0; b < 256; ++b) body += QString::asprintf("%02X", b);
    const QString frame = "7E" + body + "7E";
    QByteArray buf;
    EXPECT_EQ(ReceiveTransFormat(SendTransFormatBuf(frame, buf)), frame);
    EXPECT_EQ(buf.count(char(0x7E)), 2) << "only the flags stay 7E";
}

TEST_F(Codec, BuildsTheSiteField)
{
    TFrameAddress a;
    a.OperateEquipmentNumber = "05";
    a.OperateSiteNumber = "1234";
    // The site is padded on the left to eight digits and its bytes are reversed: 1234 becomes
    // 00001234, then 34120000. Of a longer number the last eight digits count, so AB is dropped
    // below.
    EXPECT_EQ(BuildFrame(a, "02", "", 1).mid(6, 8), "34120000");
    a.OperateSiteNumber = "AB12345678";
    EXPECT_EQ(BuildFrame(a, "02", "", 1).mid(6, 8), "78563412");
}

TEST_F(Codec, RequestLayoutAndSerials)
{
    TFrameAddress a;
    a.OperateSiteNumber = "12345678";
    a.OperateEquipmentNumber = "FF";
    const QString first = CombineFrame(a, "02", "0403000004");
    // After the flag and the types 01 01 come the site reversed, equipment FF, serial 0100 (low
    // byte first, so 1), then 80, 01, command 02 and response FF.
    EXPECT_EQ(first.left(30), "7E010178563412FF0100800102FF04");
    const TOnePackRecord r = ResolveOnePackRecord(first);
    EXPECT_EQ(r.SerialId, 1) << "the first frame after start-up carries serial 1";
    EXPECT_TRUE(CrcMatches(r));
    EXPECT_EQ(r.EndFlag, "7E");

    // The counter holds the last serial given out. Request serials run from 1 to 5FFF and so stay
    // clear of the 8000-8FFF that reports use.
    Public().Counters.HandPackFlagNumber = 0x5FFE;
    EXPECT_EQ(NextPackSerial(), 0x5FFF);
    EXPECT_EQ(NextPackSerial(), 1) << "never 0 or 6000";
    Public().Counters.HandPackFlagNumber = 0x7000;
    EXPECT_EQ(NextPackSerial(), 1);
}

TEST_F(Codec, AcknowledgementKeepsTheReportSerial)
{
    TFrameAddress a;
    a.OperateSiteNumber = "12345678";
    a.OperateEquipmentNumber = "01";
    Public().Counters.HandPackFlagNumber = 7;
    // For command 01 the data unit is the report's serial field, copied as it stands: 0580 means
    // 8005. No new serial is drawn, so the counter stays at 7.
    const QString ack = CombineFrame(a, "01", "0580");
    EXPECT_EQ(Public().Counters.HandPackFlagNumber, 7);
    const QString body = "01017856341201058000010100";
    // The CRC covers the body without the flags, and its two bytes are swapped for the line.
    EXPECT_EQ(ack, "7E" + body + GetCRC16(body).mid(2, 2) + GetCRC16(body).left(2) + "7E");
}

TEST_F(Codec, SplitsThePropertyQuery)
{
    const TOnePackRecord r = ResolveOnePackRecord(Query);
    EXPECT_EQ(r.StartFlag, "7E");
    EXPECT_EQ(r.AgreementType, "03");
    EXPECT_EQ(r.ChildType, "01");
    EXPECT_EQ(r.SiteNum, "12345678");
    EXPECT_EQ(r.EquipmentNum, 0xFF);
    EXPECT_EQ(r.SerialId, 1);
    EXPECT_EQ(r.NPEachFlag, "80");
    EXPECT_EQ(r.ApplyFlag, "01");
    EXPECT_EQ(r.OperateFlag, "02");
    EXPECT_EQ(r.ResponseFlag, "FF");
    // 28 digits stand before the objects and 6 after them, four of CRC and two of end flag, hence
    // 34.
    EXPECT_EQ(r.ObjStr, Query.mid(28, Query.size() - 34));
    EXPECT_TRUE(r.ObjStr.startsWith("04030000"));
    EXPECT_EQ(r.NetData(), Query.mid(6, Query.size() - 12));
    EXPECT_EQ(r.MapData(), Query.mid(24, Query.size() - 30));
    EXPECT_EQ(r.CrcCheckHex, "8048");
    // CheckCode keeps the order of the line, while CrcCheckHex above has the high byte first.
    EXPECT_EQ(r.CheckCode[0], 0x48);
    EXPECT_EQ(r.CheckCode[1], 0x80);
    EXPECT_TRUE(CrcMatches(r));
}

TEST_F(Codec, SplitEdgeCases)
{
    QString zeroSite = Query;
    zeroSite.replace(6, 8, "00000000");
    EXPECT_EQ(ResolveOnePackRecord(zeroSite).SiteNum, "0");
    // An empty StartFlag is how the split reports a text that is not a frame; it does not throw.
    EXPECT_TRUE(ResolveOnePackRecord("7F0301").StartFlag.isEmpty());
    EXPECT_TRUE(ResolveOnePackRecord("").StartFlag.isEmpty());

    // A non-hex equipment number ends the split: later fields stay empty.
    QString bad = Query;
    // Digit 14 is the equipment number, right after the site, so the site is still filled in.
    bad.replace(14, 2, "ZZ");
    const TOnePackRecord r = ResolveOnePackRecord(bad);
    EXPECT_EQ(r.SiteNum, "12345678");
    EXPECT_TRUE(r.NPEachFlag.isEmpty());
    EXPECT_TRUE(r.ObjStr.isEmpty());

    // Short texts never read out of bounds.
    for (int n = 2; n < Query.size(); n += 3) (void)ResolveOnePackRecord(Query.left(n));

    QString changed = Query;
    changed.replace(112, 2, "49");
    EXPECT_FALSE(CrcMatches(ResolveOnePackRecord(changed)));
}

// The hex helpers every part shares.
TEST(HexText, Helpers)
{
    // A well-formed byte field is served from the shared texts; others are copied as they are.
    EXPECT_EQ(HexText::Field(u"7E").constData(), HexText::Byte(0x7E).constData());
    // Lower case is kept, not folded into the shared upper-case text.
    EXPECT_EQ(HexText::Field(u"7e"), "7e");
    EXPECT_EQ(HexText::Field(u"A1B2"), "A1B2");

    // Positions count from 1, and 0 acts like 1. A length past the end is cut, and a start past
    // the end gives an empty text.
    EXPECT_EQ(HexText::Copy(u"7E0301", 3, 2), u"03");
    EXPECT_EQ(HexText::Copy(u"7E0301", 0, 2), u"7E");
    EXPECT_EQ(HexText::Copy(u"7E0301", 6, 4), u"1");
    EXPECT_TRUE(HexText::Copy(u"7E0301", 7, 2).isEmpty());

    quint64 v = 0;
    // The two parts are read as one number, the first on the high side. A false return covers both
    // too many digits, here 18, and none at all.
    EXPECT_TRUE(HexText::TryJoinedValue(u"34", u"12", v));
    EXPECT_EQ(v, 0x3412u);
    EXPECT_FALSE(HexText::TryJoinedValue(u"0123456789", u"ABCDEF01", v)) << "beyond 16 digits";
    EXPECT_FALSE(HexText::TryJoinedValue(u"", u"", v));

    EXPECT_EQ(HexText::ReversedValue(u"78563412"), 0x12345678u);
    EXPECT_EQ(HexText::ReversedValue(u"3412A"), 0x1234Au) << "an odd last digit stays last";
    // Caught by hand because the message matters: it shows the text after reversal, not as it was
    // passed in.
    try {
        HexText::ReversedValue(u"ZZ01");
        ADD_FAILURE() << "not refused";
    } catch (const TConvertError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("'01ZZ'"))) << "names the reversed text";
    }

    EXPECT_EQ(HexText::Hex4(0x41), "0041");
    EXPECT_EQ(HexText::Hex4(0xABCD), "ABCD");
    EXPECT_EQ(HexText::Hex4(0x1ABCD), "1ABCD") << "a code beyond four digits keeps them all";

    // At least one digit is left, which is why an all-zero site reads as 0.
    EXPECT_EQ(HexDelLeft0("000A0"), "A0");
    EXPECT_EQ(HexDelLeft0("0000"), "0");
    EXPECT_EQ(HexDelLeft0(""), "0");
}

TEST_F(Codec, NpFlagNames)
{
    EXPECT_EQ(GetNpEachFlag("00"), "Normal Execute Result");
    EXPECT_EQ(GetNpEachFlag("01"), "Unable Deal Command Request");
    EXPECT_EQ(GetNpEachFlag("80"), "Normal Command Request");
    // Valid hex without a known meaning gives an empty name; text that is not hex throws.
    EXPECT_EQ(GetNpEachFlag("02"), "");
    EXPECT_THROW(GetNpEachFlag("G0"), TConvertError);
}

TEST_F(Codec, AcceptanceRules)
{
    // 80 and FF mark a frame that asks for something. They are refused in an answer to a query but
    // accepted with command 01, since a unit's report arrives in that form.
    struct Case {
        const char* np;
        const char* command;
        const char* response;
        bool npOk;
        bool responseOk;
    } cases[] = {
        {"00", "02", "00", true, true},
        {"80", "02", "FF", false, false},
        {"80", "01", "FF", true, true},
        {"01", "03", "01", false, false},
        {"00", "01", "00", true, true},
    };
    for (const Case& c : cases) {
        TOnePackRecord r;
        r.NPEachFlag = c.np;
        r.OperateFlag = c.command;
        r.ResponseFlag = c.response;
        EXPECT_EQ(NpFlagAccepted(r), c.npOk) << c.np << " " << c.command;
        EXPECT_EQ(ResponseFlagAccepted(r), c.responseOk) << c.response << " " << c.command;
    }
}

}  // namespace
