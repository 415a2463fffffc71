/*
 * Checks the tree that AnalyzeFrame builds from the hex text of one frame: node texts, which nodes
 * stand open, the application data and the error. The fixture loads the sample dictionary first,
 * because names such as Query in the tree are looked up there. The tests pass in a good query or a
 * frame altered at a fixed digit offset, then compare the flattened tree as a whole or pick out
 * one node by the start of its text.
 */
#include "tests/protocol/FakeQuery.h"
#include "protocol/FrameAnalysis.h"
#include "protocol/FrameCodec.h"
#include "protocol/PublicU.h"
#include "tests/common/KnownTextTranslator.h"
#include "tests/common/QtGTest.h"
#include <gtest/gtest.h>

namespace {

// Parents come before their children, so the lines stand in display order; a node at depth 2 gets
// four blanks in front.
QStringList flatten(const QList<TAnalysisNode>& nodes, int depth = 0)
{
    QStringList out;
    for (const TAnalysisNode& n : nodes) {
        out << QString(2 * depth, ' ') + n.Text;
        out << flatten(n.Children, depth + 1);
    }
    return out;
}

// Depth-first search for the first match in display order, nullptr if there is none. The pointer
// leads into the caller's list, so the analysis must stay in a named variable while the node is
// used.
const TAnalysisNode* find(const QList<TAnalysisNode>& nodes, const QString& prefix)
{
    for (const TAnalysisNode& n : nodes) {
        if (n.Text.startsWith(prefix)) return &n;
        if (const TAnalysisNode* c = find(n.Children, prefix)) return c;
    }
    return nullptr;
}

class Analyzer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPublicState();
        TFakeQuery q = SampleDictionary();
        Public().Dict.Load(q);
    }
};

TEST_F(Analyzer, ThePropertyQuery)
{
    // The outer blanks and the line end must be dropped before digits are counted, or the offsets
    // below would shift.
    const TFrameAnalysis a = AnalyzeFrame("  " + QString::fromLatin1(EquipmentPropertyQuery) + "\n");
    EXPECT_TRUE(a.Error.isEmpty());
    // Digits 6 to 111, between the two type bytes and the CRC. The command starts at 18 in here
    // (frame digit 24), the data unit at 22 (frame digit 28).
    const QString body = QString::fromLatin1(EquipmentPropertyQuery).mid(6, 110 - 4);
    const QStringList expected = {
        "Access layer(AP)",
        "  Start signs: 7E",
        "    Lenght: 1",
        "  Type of agreement: 03",
        "    Length: 1",
        "  Bearing type agreement: 01",
        "    Length: 1",
        "  Data unit: " + body,
        "    Results: wait for deal...",
        "  Check unit: 8048",
        "    Value: 32840",
        "    Length: 2",
        "    Results: OK",
        "  End signs: 7E",
        "    Length: 1",
        "Network layer(NP)",
        "  Site No.: 12345678",
        "    Value: 305419896",
        "    Length: 4",
        "  Equipment No.: 255",
        "    Value: 255",
        "    Length: 1",
        "   Package serial number:0001",
        "    Value: 1",
        "    Length: 2",
        "    Results: OK",
        "  NP signs of interaction: 80",
        "    Length: 1",
        "    Results: Normal Command Request",
        "  Application Protocol logo: 01",
        "    Length: 1",
        "  Data Unit: " + body.mid(18),
        "    Results: Wait for Deal...",
        "Application Layer(MAP)",
        "  Command logo: 02",
        "    Length: 1",
        "    Results: Query",
        "  Responses signs: FF",
        "    Length: 1",
        "    Results: Other Error",
        "  Data Unit: " + body.mid(22),
        "    Results: Wait for Deal...",
    };
    // Texts must match exactly, including the serial node's own leading blank. The CRC travels as
    // 4880, low byte first, and so shows as 8048, or 32840.
    EXPECT_EQ(flatten(a.Roots), expected);
    EXPECT_EQ(a.MapPackageStr, body.mid(22));
    EXPECT_TRUE(a.Roots[0].Expanded);
    EXPECT_FALSE(find(a.Roots, "Check unit")->Expanded);
}

TEST_F(Analyzer, VerdictsOnBadFrames)
{
    QString crc = QString::fromLatin1(EquipmentPropertyQuery);
    // Digit 112 starts the CRC's low byte. The covered bytes are unchanged, so the reference value
    // stays 8048 while the frame now carries 8049.
    crc.replace(112, 2, "49");
    const TFrameAnalysis a = AnalyzeFrame(crc);
    const TAnalysisNode* check = find(a.Roots, "Check unit");
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->Expanded);
    EXPECT_EQ(check->Children.last().Text, "Results: Error(Reference value 8048)");

    // A unit report must carry a serial in 8000-8FFF.
    TFrameAddress addr;
    addr.OperateSiteNumber = "1";
    addr.OperateEquipmentNumber = "00";
    QString report = BuildFrame(addr, "02", "04030005", 0x0123);
    // Digit 24 is the command. It is patched after building, because the builder takes command 01
    // for an acknowledgement and puts the data unit in the serial field.
    report.replace(24, 2, "01");
    const TFrameAnalysis reportTree = AnalyzeFrame(report);
    const TAnalysisNode* serial = find(reportTree.Roots, " Package serial number:0123");
    ASSERT_TRUE(serial);
    EXPECT_TRUE(serial->Expanded);
    EXPECT_EQ(serial->Children.last().Text, "Results: Error");
    // The opposite case: 8001 lies in the report range, so a query must not carry it.
    const QString request = BuildFrame(addr, "02", "04030005", 0x8001);
    const TFrameAnalysis requestTree = AnalyzeFrame(request);
    const TAnalysisNode* requestSerial = find(requestTree.Roots, " Package serial number:8001");
    ASSERT_TRUE(requestSerial);
    EXPECT_EQ(requestSerial->Children.last().Text, "Results: Error");
}

TEST_F(Analyzer, RefusedFrames)
{
    const TFrameAnalysis wrongStart = AnalyzeFrame("7F0301");
    EXPECT_EQ(wrongStart.Error, FrameStartError);
    EXPECT_TRUE(wrongStart.Roots.isEmpty());

    // A site field that is not hex: the access layer stays, then the error.
    QString site = QString::fromLatin1(EquipmentPropertyQuery);
    site.replace(6, 2, "XY");
    const TFrameAnalysis partial = AnalyzeFrame(site);
    EXPECT_EQ(partial.Error, FrameResolveError);
    ASSERT_EQ(partial.Roots.size(), 2);
    // Six children make the access layer complete: start, agreement, bearing, data unit, check and
    // end.
    EXPECT_EQ(partial.Roots[0].Children.size(), 6);
    EXPECT_TRUE(partial.MapPackageStr.isEmpty());
}

// The tree's own texts are translated; the frame's values and the
// dictionary's names in them are not.
TEST_F(Analyzer, ItsTextsGoThroughTranslation)
{
    // Known texts come back in brackets and others unchanged, which shows where a text is split:
    // "Length: %1" is translated before its number goes in, "Start signs: " apart from its value.
    TKnownTextTranslator translator({{"FrameAnalysis",
                                      {"Access layer(AP)", "Start signs: ", "Results: OK", "Normal Command Request",
                                       "Length: %1", FrameStartError}}});
    const QStringList lines = flatten(AnalyzeFrame(QString::fromLatin1(EquipmentPropertyQuery)).Roots);
    const QStringList wanted{"[Access layer(AP)]", "  [Start signs: ]7E", "    [Length: 1]", "    [Results: OK]",
                             "    Results: [Normal Command Request]", "Network layer(NP)"};
    for (const QString& line : wanted)
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << lines.join('\n').toStdString();
    EXPECT_EQ(AnalyzeFrame("7F0301").Error, QStringLiteral("[%1]").arg(QLatin1String(FrameStartError)));
}

}  // namespace
