// The settings file: what the client writes reads back the same, a faulty
// file is refused naming its line, and two files compare differing codes
// first.
#include "pages/SettingsFile.h"
#include "tests/common/BundledDictionary.h"
#include "tests/common/QtGTest.h"
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

// Checks writing, parsing and comparing of settings files, with one sample of three rows behind
// every test. The sample becomes bytes through WriteSettingsFile, the bytes are edited as text or
// left alone, and ParseSettingsFile either fills a structure or returns false with an error that
// opens with a line number. The comparing tests give two structures to DiffSettings and load the
// bundled dictionary first. The fault table quotes the sample's texts and line numbers, so a
// change to the sample must be carried over there.
TSettingsFile Sample()
{
    TSettingsFile f;
    f.EquipmentType = "01";
    f.Model = "Brava5";
    // The tab also separates the fields of a row and the backslash starts an escape, so the file
    // holds \x09 for the one and a doubled backslash for the other.
    f.BoosterName = QString::fromUtf8("Bühne\tNord \\ 2");  // a tab and a backslash in a stored name
    f.IdCode = "DEMO0001";
    f.ClientVersion = "0.1";
    // Whole seconds in UTC, because the file spells the time as 2026-12-21 06:41:23 UTC; a
    // fraction of a second would not survive the round trip.
    f.Saved = QDateTime(QDate(2026, 12, 21), QTime(6, 41, 23), Qt::UTC);
    f.Rows << TSettingsRow{"0470", true, "LTE-A Uplink Attenuation", "4", "04"}
           << TSettingsRow{"0541", false, "LTE-A Uplink Output Power", "18.0", "B400"}
           << TSettingsRow{"0410", true, "Band On/Off", "ON", ""};
    return f;
}

TEST(SettingsFile, WhatIsWrittenReadsBackTheSame)
{
    const QByteArray bytes = WriteSettingsFile(Sample());
    EXPECT_TRUE(bytes.contains("\nBoosterName: B\xC3\xBChne\\x09Nord \\\\ 2\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\n0541\tread\tLTE-A Uplink Output Power\t18.0\tB400\n"));
    EXPECT_TRUE(bytes.endsWith("\n[end] 3\n"));
    TSettingsFile back;
    QString error;
    ASSERT_TRUE(ParseSettingsFile(bytes, back, error)) << error.toStdString();
    const TSettingsFile f = Sample();
    EXPECT_EQ(back.BoosterName, f.BoosterName);
    EXPECT_EQ(back.Saved, f.Saved);
    EXPECT_EQ(back.TypeLine, 5);
    ASSERT_EQ(back.Rows.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.Rows[i].Code, f.Rows[i].Code);
        EXPECT_EQ(back.Rows[i].Settable, f.Rows[i].Settable);
        EXPECT_EQ(back.Rows[i].Text, f.Rows[i].Text);
        EXPECT_EQ(back.Rows[i].ValueHex, f.Rows[i].ValueHex);
    }
    EXPECT_EQ(back.Rows[0].Line, 12);
    // As an editor may leave it: Windows line ends, a BOM, comments, no
    // blank after an empty value's colon.
    QByteArray edited = "\xEF\xBB\xBF" + bytes;
    edited.replace("BoosterName: B\xC3\xBChne\\x09Nord \\\\ 2", "BoosterName:").replace("\n", "\r\n");
    // Has to come after the change of line ends, since the text searched for already contains the
    // carriage return.
    edited.replace("[settings]\r\n", "[settings]\r\n# checked by the installer\r\n\r\n");
    ASSERT_TRUE(ParseSettingsFile(edited, back, error)) << error.toStdString();
    EXPECT_EQ(back.BoosterName, "");
    // The structure still held three rows from the first parse; three again, not six, shows that
    // parsing replaces what was there.
    EXPECT_EQ(back.Rows.size(), 3);
}

TEST(SettingsFile, AFaultyFileIsRefusedNamingItsLine)
{
    const QByteArray good = WriteSettingsFile(Sample());
    struct TCase {
        const char* What;
        QByteArray From, To;  // replaced in the good file
        const char* Error;
    };
    const TCase cases[] = {
        {"another file", "# Orbel booster settings", "[Set]", "line 1: not an Orbel settings file"},
        {"a later format", "Format: 1", "Format: 2", "line 4: format 2 is not known"},
        {"a header key missing", "IdCode: DEMO0001\n", "", "line 10: the header has no IdCode line"},
        {"a header line without colon", "Model: Brava5", "Model Brava5", "line 6: a header line must read"},
        {"a type not in hex", "EquipmentType: 01", "EquipmentType: 1G", "line 5: the equipment type must be two hex digits"},
        {"a bad time", "2026-12-21 06:41:23 UTC", "yesterday", "line 10: the time must read like"},
        {"a field missing", "\t18.0\tB400", "\t18.0", "line 13: a setting has 5 fields separated by tabs, this line 4"},
        {"a bad code", "0541\tread", "05G1\tread", "line 13: the code must be four hex digits"},
        {"a code twice", "0410\tset", "0470\tset", "line 14: code 0470 given twice"},
        {"neither set nor read", "0541\tread", "0541\tshow", "line 13: the second field must be \"set\" or \"read\""},
        {"odd value bytes", "\tB400", "\tB40", "line 13: the value bytes must be hex digits in pairs"},
        {"a stray backslash", "Output Power", "Output\\Power", "line 13: a backslash that is neither"},
        {"a row lost", "0541\tread\tLTE-A Uplink Output Power\t18.0\tB400\n", "", "line 14: the end line counts 3 settings, the file holds 2"},
        {"text after the end", "[end] 3\n", "[end] 3\nmore\n", "line 16: text after the [end] line"},
        {"no end line", "[end] 3\n", "", "line 14: the file ends before its [end] line"},
        {"cut in a row", "\tON\t\n[end] 3\n", "\tO", "line 14: the file ends in the middle of this line"},
        {"not UTF-8", "Brava5", "Brava\xFF", "line 6: the text is not UTF-8"},
    };
    for (const TCase& c : cases) {
        QByteArray bytes = good;
        // Tells a search text that has gone stale, after a change to the sample or the format,
        // from a parser that accepts a faulty file.
        ASSERT_TRUE(bytes.contains(c.From)) << c.What;
        bytes.replace(c.From, c.To);
        TSettingsFile f;
        QString error;
        EXPECT_FALSE(ParseSettingsFile(bytes, f, error)) << c.What;
        // Only the beginning is compared, so a table entry may stop before the rest of a longer
        // message.
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.Error))) << c.What << ": " << error.toStdString();
        // A refused file leaves no rows behind, even when the fault comes after good rows, so a
        // caller cannot go on with half a file.
        EXPECT_TRUE(f.Rows.isEmpty()) << c.What;
    }
    TSettingsFile f;
    QString error;
    EXPECT_FALSE(ParseSettingsFile(QByteArray(), f, error));
    EXPECT_EQ(error, "line 1: the file is empty");

    // Saved as UTF-16 by an editor: named as such, not taken for a file cut short.
    const QString text = QString::fromUtf8(good);
    // The encoder writes no byte-order mark by default, so the table below adds it by hand where
    // it is wanted. The first character, #, is 23 00 in the one order and 00 23 in the other.
    const QByteArray le = QStringEncoder(QStringEncoder::Utf16LE)(text);
    const QByteArray be = QStringEncoder(QStringEncoder::Utf16BE)(text);
    const struct {
        QByteArray Bytes;
        const char* Encoding;
    } utf16[] = {
        {"\xFF\xFE" + le, "UTF-16LE text with a byte-order mark"},
        {"\xFE\xFF" + be, "UTF-16BE text with a byte-order mark"},
        {le, "UTF-16LE text without a byte-order mark"},
        {be, "UTF-16BE text without a byte-order mark"},
    };
    for (const auto& c : utf16) {
        EXPECT_FALSE(ParseSettingsFile(c.Bytes, f, error)) << c.Encoding;
        EXPECT_EQ(error, QStringLiteral("line 1: the file is %1; settings files are UTF-8 (save it as UTF-8)").arg(c.Encoding));
    }
}

TEST(SettingsFile, DiffPutsTheDifferingCodesFirst)
{
    LoadBundledDictionary();
    const TSettingsFile a = Sample();
    TSettingsFile b = Sample();
    b.Rows[0].Text = "7";
    b.Rows[0].ValueHex = "07";
    // Rows are still numbered as in the sample here, so index 2 is 0410; the removal on the next
    // line shifts it to 1.
    b.Rows[2].Text = "OFF";  // no bytes on one side
    b.Rows.removeAt(1);
    b.Rows << TSettingsRow{"0418", true, "Downlink Band On/Off", "ON", "01"};
    const QList<TSettingsDiffRow> d = DiffSettings(a, b);
    QStringList order;
    for (const TSettingsDiffRow& r : d) order << r.Code + (r.Differs ? "!" : "=");
    // Codes of the left file come first in their own order, then 0418, which only the right file
    // has. A code found on one side only counts as differing, and its other side is null.
    EXPECT_EQ(order, (QStringList{"0470!", "0541!", "0410!", "0418!"}));
    EXPECT_EQ(d[1].Right, nullptr);
    EXPECT_EQ(d[3].Left, nullptr);

}

// Apply types the shown value into the page, so the shown value is what
// compares: a value edited by hand with its bytes left differs and is
// flagged; another writing of the same value does not differ.
TEST(SettingsFile, ValuesCompareAsApplySendsThem)
{
    LoadBundledDictionary();
    const TSettingsFile a = Sample();
    TSettingsFile b = Sample();
    b.Rows[0].Text = "6";   // bytes still 04
    // 180 is B4 in hex, stored low byte first as B400, so "18" and "18.0" stand for the same
    // bytes.
    b.Rows[1].Text = "18";  // 180 tenths as "18.0" is, the bytes B400
    TSettingsFile edited;
    QString error;
    // Goes through the file rather than comparing b directly, so the rows carry the line numbers
    // that the disagreement text below quotes.
    ASSERT_TRUE(ParseSettingsFile(WriteSettingsFile(b), edited, error)) << error.toStdString();
    const QList<TSettingsDiffRow> d = DiffSettings(a, edited);
    QStringList order;
    for (const TSettingsDiffRow& r : d) order << r.Code + (r.Differs ? "!" : "=") + (r.Flagged ? "?" : "");
    // 0470 differs since 6 is not 4, and is flagged since its bytes still say 04. The other two
    // compare equal and follow it.
    EXPECT_EQ(order, (QStringList{"0470!?", "0541=", "0410="}));
    EXPECT_EQ(SettingsSentBytes(edited.Rows[0]), "06");
    EXPECT_EQ(SettingsDisagreements(edited),
              QStringList{"line 12: 0470: the value shown \"6\" disagrees with its value bytes 04, which read \"4\"; Apply sends \"6\""});
    EXPECT_TRUE(SettingsDisagreements(a).isEmpty());
    EXPECT_TRUE(SameSettingValue(a.Rows[1], edited.Rows[1]));
}

}  // namespace
