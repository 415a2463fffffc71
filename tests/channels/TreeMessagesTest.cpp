/*
 * Checks both directions of the tree's traffic: reading what the server sends and composing the
 * edits that go back. Lists are split into records at "##@@" and fields at ";@"; layout A fills up
 * short records, while layout B gives up the whole list over one bad use state. Online states have
 * a comma-separated form of their own, with an optional package size that is handed over as text
 * and judged by a TPackageSize gate. Edits are compared as complete SQL messages, including the
 * order of their statements and the field that a refusal names.
 */
#include "tests/common/QtGTest.h"
#include "channels/TreeMessages.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace TreeMessages;
using ServerMessage::TMessage;

// Writes a row in layout A's field order. It makes both the parser's input and the text that the
// parsed rows are compared with, so its order has to be the one ParseLayoutA reads.
QString rowA(const TUserEquipmentField& r)
{
    return QStringList{r.UserName, r.FolderClassify, r.EquipmentCode, r.EquipmentName, r.InstallAddress, r.AddTime,
                       r.EquipmentType}
        .join(";@");
}

// Rows flattened to strings let one comparison cover the count, the order and all seven fields,
// with readable output on failure.
QStringList rowsA(const QList<TUserEquipmentField>& rows)
{
    QStringList out;
    for (const TUserEquipmentField& r : rows) out << rowA(r);
    return out;
}

TEST(TreeMessages, SplitsRecordsAndFieldsSkippingEmptyRecords)
{
    // No text means no records, whereas a plain split of "" would give one empty piece.
    EXPECT_EQ(SplitRecords(""), QList<QStringList>{});
    // The two adjoining "##@@" enclose an empty piece, which is dropped, so three pieces give two
    // records.
    EXPECT_EQ(SplitRecords("a;@b##@@##@@c"), (QList<QStringList>{{"a", "b"}, {"c"}}));
    // An empty field still makes a record; a lone ";" or "#" is text.
    EXPECT_EQ(SplitRecords(";@##@@x;y#z@"), (QList<QStringList>{{"", ""}, {"x;y#z@"}}));
    // "##@" is one character short of the record separator and therefore stays part of the field.
    EXPECT_EQ(SplitRecords("a##@"), (QList<QStringList>{{"a##@"}}));
}

TEST(TreeMessages, LayoutAFillsMissingFieldsAndDropsCodesHoldingAt)
{
    const TUserEquipmentField lobby{"demo", "", "C1", "Lobby", "Main St", "2024-01-01", "01"};
    // A folder row has a FolderClassify but no code. Its record "demo;@Hall" holds two fields; the
    // five others must come out empty.
    const TUserEquipmentField folder{"demo", "Hall", "", "", "", "", ""};
    // Four records go in and three come out: the one with code "C@9" is dropped, while the second
    // lobby stays, so duplicates are not merged.
    const QList<TUserEquipmentField> rows =
        ParseLayoutA(rowA(lobby) + "##@@demo;@Hall##@@demo;@;@C@9;@Bad;@;@;@01##@@" + rowA(lobby));
    EXPECT_EQ(rowsA(rows), (QStringList{rowA(lobby), rowA(folder), rowA(lobby)}));
}

TEST(TreeMessages, LayoutBTakesDecimalUseStatesOrNothing)
{
    // Layout B runs user, use state, folder, name, code, type, address. The name precedes the code
    // here, the reverse of layout A: "Top" is the name and "A1" the code.
    const auto rows = ParseLayoutB("ann;@0;@F;@Top;@A1;@01;@Addr##@@bob;@7");
    // ASSERT, because the lines below dereference the optional and index its rows.
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ((*rows)[0].UserName, "ann");
    EXPECT_EQ((*rows)[0].UseState, 0);
    EXPECT_EQ((*rows)[0].FolderClassify, "F");
    EXPECT_EQ((*rows)[0].EquipmentName, "Top");
    EXPECT_EQ((*rows)[0].EquipmentCode, "A1");
    EXPECT_EQ((*rows)[0].EquipmentType, "01");
    EXPECT_EQ((*rows)[0].InstallAddress, "Addr");
    // The state is not limited to 0 and 1: 7 is taken as it is. The record ends there, so the code
    // reads as empty.
    EXPECT_EQ((*rows)[1].UseState, 7);
    EXPECT_EQ((*rows)[1].EquipmentCode, "");
    // One bad record voids the list: "ann;@0" is sound, but "bob" has no state, so no rows come
    // back at all.
    for (const char* bad : {"ann;@x", "ann;@0##@@bob", "ann"}) EXPECT_FALSE(ParseLayoutB(bad)) << bad;
}

TEST(TreeMessages, OnlineStatesItemsAndPackageSize)
{
    // An item is code@type&state and counts only once its comma has come: C4 runs straight into
    // '#', so three items are expected, and the cut one does not set Malformed. The package size
    // follows the '#'.
    const TOnlineStates s = ParseOnlineStates(u"C1@01&01, C3@83&01,C2@4&00x,C4@05&01# 321 ");
    ASSERT_EQ(s.Items.size(), 3);
    EXPECT_EQ(s.Items[0].Code, u"C1");
    EXPECT_TRUE(s.Items[0].Online);
    // The space before C3 in the input is not part of the code.
    EXPECT_EQ(s.Items[1].Code, u"C3");
    // 83 hex is 1000 0011; without the top bit 0000 0011 is left, written with two digits as "03".
    EXPECT_EQ(s.Items[1].Type, QLatin1StringView("03"));  // the top bit is no part of the type
    // A type of one digit is padded, so "4" and "04" compare alike. The state "00x" of the same
    // item reads as offline.
    EXPECT_EQ(s.Items[2].Type, QLatin1StringView("04"));
    EXPECT_FALSE(s.Items[2].Online);
    EXPECT_FALSE(s.Malformed);
    EXPECT_TRUE(s.HasPackageSize);
    // The spaces are trimmed, but the size stays text; whether it is usable is for TPackageSize to
    // decide.
    EXPECT_EQ(s.PackageSize, "321");

    EXPECT_FALSE(ParseOnlineStates(u"C1@01&01,").HasPackageSize);
    // Text without marks, a type that is not hex, and marks in the wrong order. The first shows
    // that a good item before the bad one does not clear the flag.
    for (const char* bad : {"C1@01&01,garbage,", "C1@zz&01,", "C1&01@01,"}) {
        const TOnlineStates m = ParseOnlineStates(QString::fromLatin1(bad));
        EXPECT_TRUE(m.Malformed) << bad;
    }
}

TEST(TreeMessages, PackageSizeInItsRangeIsTakenOthersLoggedOncePerRun)
{
    // One gate serves all the steps because it remembers whether it is in a run of refusals, so
    // the order of the steps matters. "0" is logged, "19" and "x" are not; accepting 20 ends the
    // run, and 4097 is logged again. 99999999999 does not fit an int and must be refused as well.
    TPackageSize gate;
    const struct {
        const char* Text;
        std::optional<int> Taken;
        bool Logged;
    } steps[] = {
        {"0", {}, true},     {"19", {}, false},       {"x", {}, false}, {"20", 20, false},
        {"4097", {}, true},  {"99999999999", {}, false}, {"4096", 4096, false}, {"-20", {}, true},
    };
    for (const auto& step : steps) {
        // Emptied for each step, so a text found afterwards was written by that step.
        QString log;
        EXPECT_EQ(gate.Take(step.Text, 500, &log), step.Taken) << step.Text;
        EXPECT_EQ(!log.isEmpty(), step.Logged) << step.Text;
    }
    QString log;
    // A new gate has no refusal behind it, so its first one is logged. The 40 characters are cut
    // to 32 to bound the log line, and 500 is the size passed in, reported as kept.
    TPackageSize fresh;
    fresh.Take(QString(40, 'a'), 500, &log);
    EXPECT_EQ(log, "Package size \"" + QString(32, 'a') + "\" from the server ignored (allowed 20 to 4096); 500 kept");
}

// The tree's edits: the statement text, and which field a refusal names when
// several hold a separator (the folder or booster acted on before the user).
TEST(TreeMessages, EditStatementsAndTheFieldTheirRefusalNames)
{
    // The order of statements matters. DeleteBooster first clears an older bin row of the same
    // user and code, then copies the live row with the deletion time, and deletes the live row
    // last. Deleting earlier would leave nothing to copy, and clearing after the copy would remove
    // the fresh bin row.
    const struct {
        const char* Edit;
        std::function<TMessage()> Compose;
        // For SwapSiblings, true marks a booster, matched by EquipmentName, and false a folder,
        // matched by FolderClassify with no equipment name; coalesce lets NULL count as empty. The
        // second sibling stands first in the condition: B and A give "'A' or ... 'B'".
        QString Text;
        QString Refusal;
    } cases[] = {
        {"delete folder", [] { return DeleteFolder("o'n", "It's"); },
         "*05delete from UserEquipment where UserName = 'o''n' and FolderClassify = 'It''s'*", {}},
        {"delete folder refused", [] { return DeleteFolder("u%@%", "f*"); }, {}, "Folder name cannot contain '*' char."},
        {"delete booster", [] { return DeleteBooster("u", "C1", "2026-01-02 03:04:05"); },
         "*05delete from RecycleUserEquipment where UserName = 'u' and EquipmentCode = 'C1';@insert into "
         "RecycleUserEquipment (UserName, FolderClassify, EquipmentCode, EquipmentName, InstallAddress, AddTime, "
         "DelTime, EquipmentType) select UserName, FolderClassify, EquipmentCode, EquipmentName, InstallAddress, "
         "AddTime, '2026-01-02 03:04:05', EquipmentType from UserEquipment where UserName = 'u' and EquipmentCode = "
         "'C1';@delete from UserEquipment where UserName = 'u' and EquipmentCode = 'C1'*",
         {}},
        {"delete booster refused", [] { return DeleteBooster("u;@", "C%@%1", "t"); }, {},
         "Orbel ID code cannot contain '%@%'."},
        // The bin's row goes only when the booster is back in the table.
        {"restore booster", [] { return RestoreBooster("o'n", "C1"); },
         "*05insert into UserEquipment (UserName, FolderClassify, EquipmentCode, EquipmentName, InstallAddress, "
         "AddTime, EquipmentType) select UserName, FolderClassify, EquipmentCode, EquipmentName, InstallAddress, "
         "AddTime, EquipmentType from RecycleUserEquipment where UserName = 'o''n' and EquipmentCode = 'C1';@delete "
         "from RecycleUserEquipment where UserName = 'o''n' and EquipmentCode = 'C1' and exists (select 1 from "
         "UserEquipment r where r.UserName = RecycleUserEquipment.UserName and r.FolderClassify = "
         "RecycleUserEquipment.FolderClassify and r.EquipmentCode = RecycleUserEquipment.EquipmentCode and "
         "r.EquipmentName = RecycleUserEquipment.EquipmentName and r.InstallAddress = "
         "RecycleUserEquipment.InstallAddress and r.AddTime = RecycleUserEquipment.AddTime and r.EquipmentType = "
         "RecycleUserEquipment.EquipmentType)*",
         {}},
        // An empty code would move or delete the user's folder rows.
        {"delete booster without a code", [] { return DeleteBooster("u", "", "t"); }, {},
         "Orbel ID code cannot be empty."},
        {"out of folder without a code", [] { return OutOfFolder("u", ""); }, {}, "Orbel ID code cannot be empty."},
        {"restore without a code", [] { return RestoreBooster("u", ""); }, {}, "Orbel ID code cannot be empty."},
        {"restore refused", [] { return RestoreBooster("u*", "C;@1"); }, {}, "Orbel ID code cannot contain ';@'."},
        {"purge booster", [] { return PurgeBooster("u", "C'1"); },
         "*05delete from RecycleUserEquipment where UserName = 'u' and EquipmentCode = 'C''1'*", {}},
        {"purge refused", [] { return PurgeBooster("u##@@", "C1"); }, {}, "User name cannot contain '##@@'."},
        {"out of folder", [] { return OutOfFolder("u", "C'1"); },
         "*05update UserEquipment set FolderClassify = '' where UserName = 'u' and EquipmentCode = 'C''1'*", {}},
        {"out of folder refused", [] { return OutOfFolder("u*", "C1"); }, {}, "User name cannot contain '*' char."},
        {"into folder", [] { return IntoFolder("u", "F", "C1"); },
         "*05update UserEquipment set FolderClassify = 'F' where UserName = 'u' and EquipmentCode = 'C1'*", {}},
        {"into folder refused", [] { return IntoFolder("u*", "F", "C##@@1"); }, {},
         "Orbel ID code cannot contain '##@@'."},
        {"swap boosters", [] { return SwapSiblings("u", {true, "B"}, {true, "A"}); },
         "*06UserName = 'u' and (EquipmentName = 'A' or EquipmentName = 'B')*", {}},
        {"swap folders", [] { return SwapSiblings("u", {false, "G"}, {false, "F"}); },
         "*06UserName = 'u' and (FolderClassify = 'F' or FolderClassify = 'G') and coalesce(EquipmentName, '') = "
         "''*",
         {}},
        {"swap booster below folder", [] { return SwapSiblings("u", {false, "F"}, {true, "B"}); },
         "*06UserName = 'u' and (EquipmentName = 'B' or (coalesce(EquipmentName, '') = '' and FolderClassify = "
         "'F'))*",
         {}},
        {"swap refused", [] { return SwapSiblings("u*", {false, "F;@"}, {true, "B*"}); }, {},
         "Folder name cannot contain ';@'."},
        {"swap neighbour refused", [] { return SwapSiblings("u", {false, "F"}, {true, "B*"}); }, {},
         "Booster name cannot contain '*' char."},
    };
    for (const auto& c : cases) {
        const TMessage m = c.Compose();
        EXPECT_EQ(m.Text, c.Text) << c.Edit;
        EXPECT_EQ(m.Refusal, c.Refusal) << c.Edit;
    }
}

}  // namespace
