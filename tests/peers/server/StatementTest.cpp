// The statements of "05" and the sibling swaps of "06": what the client's
// tree edits and recycle bin send reaches the database, and nothing else
// does.
#include "tests/peers/server/ServerTestClient.h"

using namespace servertest;

namespace {

// Three statements joined by ";@", and their order matters. Clearing an older copy first keeps one
// bin row per booster, and the copy has to be made before the last statement deletes the row it
// reads from. The fixed DelTime lets the bin's answer be compared as exact text.
const QString DeleteBeta = QStringLiteral(
    "*05DELETE FROM RecycleUserEquipment WHERE UserName='ann' AND EquipmentCode='ANN002';@"
    "INSERT INTO RecycleUserEquipment (UserName, FolderClassify, EquipmentCode, EquipmentName, InstallAddress, "
    "AddTime, DelTime, EquipmentType) SELECT UserName, FolderClassify, EquipmentCode, EquipmentName, InstallAddress, "
    "AddTime, '2024-05-06 07:08:09', EquipmentType FROM UserEquipment WHERE UserName='ann' AND EquipmentCode='ANN002';@"
    "DELETE FROM UserEquipment WHERE UserName='ann' AND EquipmentCode='ANN002'*");
// The way back: copy the row into the tree, then remove it from the bin. DelTime is left out
// because the tree has no use for it, and Id is not carried over, which is why the booster returns
// at the end of the list and not in its old place.
const QString RestoreBeta = QStringLiteral(
    "*05INSERT INTO UserEquipment (UserName, FolderClassify, EquipmentCode, EquipmentName, InstallAddress, AddTime, "
    "EquipmentType) SELECT UserName, FolderClassify, EquipmentCode, EquipmentName, InstallAddress, AddTime, "
    "EquipmentType FROM RecycleUserEquipment WHERE UserName='ann' AND EquipmentCode='ANN002';@"
    "DELETE FROM RecycleUserEquipment WHERE UserName='ann' AND EquipmentCode='ANN002'*");

// Turns rows into a short list in database order, with folders in brackets, so one comparison
// checks both which rows exist and how they are ordered. Ann's fixture reads ANN001, [Shed],
// ANN002, ANN003.
QStringList Codes(const QList<TEquipmentRow>& rows)
{
    QStringList out;
    for (const TEquipmentRow& r : rows)
        out << (r.IsFolder() ? QStringLiteral("[") + r.FolderClassify + QLatin1Char(']') : r.EquipmentCode);
    return out;
}

}  // namespace

// Takes Beta through deleting, restoring and purging. The statements get no answer, so each step
// is confirmed by asking for the bin ("0D") or the tree ("10") afterwards.
TEST_F(ServerTest, RecycleBinRoundTrip)
{
    Start();
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("pw-ann"));
    EXPECT_EQ(ann->Ask(QStringLiteral("*0Dann*")), QStringLiteral("*0D*"));
    EXPECT_TRUE(ann->Unanswered(DeleteBeta));
    // The bin lists name, code, folder, address, time of deletion and type, an order that differs
    // from the tree's, where the user and folder come first.
    EXPECT_EQ(ann->Ask(QStringLiteral("*0Dann*")),
              QStringLiteral("*0DBeta;@ANN002;@Shed;@Addr 2;@2024-05-06 07:08:09;@05*"));
    EXPECT_FALSE(ann->Ask(QStringLiteral("*10ann*")).contains(QLatin1String("ANN002")));

    EXPECT_TRUE(ann->Unanswered(RestoreBeta));
    EXPECT_EQ(ann->Ask(QStringLiteral("*0Dann*")), QStringLiteral("*0D*"));
    // Back in the folder it had, at the end of the list.
    EXPECT_TRUE(ann->Ask(QStringLiteral("*10ann*"))
                    .endsWith(QLatin1String("##@@ann;@Shed;@ANN002;@Beta;@Addr 2;@2024-01-02 03:04:05;@05*")));

    // Purging: the delete statement of the bin.
    EXPECT_TRUE(ann->Unanswered(DeleteBeta));
    EXPECT_TRUE(ann->Unanswered(
        QStringLiteral("*05DELETE FROM RecycleUserEquipment WHERE UserName='ann' AND EquipmentCode='ANN002'*")));
    EXPECT_EQ(ann->Ask(QStringLiteral("*0Dann*")), QStringLiteral("*0D*"));
    // With the bin row purged and the tree row already moved, no booster holds the code any more.
    EXPECT_FALSE(m_db->BoosterByCode(QStringLiteral("ANN002")));
}

TEST_F(ServerTest, ARefusedStatementStopsNoneOfTheOthers)
{
    Start();
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("pw-ann"));
    ASSERT_TRUE(ann->Unanswered(DeleteBeta));
    // Meanwhile the unit went to a booster of bob's.
    auto bob = LoggedIn(QStringLiteral("bob"), QStringLiteral("pw-bob"));
    // The empty second field puts the booster at the top level. The request succeeds because a
    // booster in ann's bin no longer holds its unit.
    EXPECT_EQ(bob->Ask(QStringLiteral("*08bob;@;@ANN002;@Taken;@Bob's place*")), QStringLiteral("*0800*"));
    // The insert is refused and the delete after it runs all the same: the
    // server runs each statement on its own, so the booster leaves the bin
    // without coming back.
    EXPECT_TRUE(ann->Unanswered(RestoreBeta));
    EXPECT_TRUE(Logged(QStringLiteral("statement 1 of 2 refused: the unit already belongs to a booster")));
    EXPECT_EQ(ann->Ask(QStringLiteral("*0Dann*")), QStringLiteral("*0D*"));
    // The code still leads to bob's row, so ann's refused insert neither took it over nor added a
    // second one.
    EXPECT_EQ(m_db->BoosterByCode(QStringLiteral("ANN002"))->UserName, QStringLiteral("bob"));

    // A good statement before and after a refused one takes effect.
    EXPECT_TRUE(ann->Unanswered(QStringLiteral(
        "*05DELETE FROM UserEquipment WHERE UserName = 'ann' AND EquipmentCode = 'ANN001';@DROP TABLE UserEquipment;@"
        "DELETE FROM UserEquipment WHERE UserName = 'ann' AND EquipmentCode = 'ANN003'*")));
    EXPECT_TRUE(Logged(QStringLiteral("statement 2 of 3 refused")));
    // Alpha and Gamma go by the first and third statements and Beta was lost above, which leaves
    // the folder. Bob's count of three is Yard, Delta and the booster he added, and reading it
    // also shows that the table was not dropped.
    EXPECT_EQ(Codes(m_db->EquipmentOf(QStringLiteral("ann"))), QStringList{"[Shed]"});
    EXPECT_EQ(m_db->EquipmentOf(QStringLiteral("bob")).size(), 3);
}

// What a folder name holding the field separator does once it is put into a
// statement: the server splits the text before it parses it, quotes or not,
// and the second piece deletes the user's rows.
TEST_F(ServerTest, ASeparatorInsideQuotedTextSplitsTheStatement)
{
    Start();
    // Split at ";@", the first piece ends inside an open quote and cannot be parsed, so it is
    // logged as "failed" and not "refused". The second is a delete whose "--" turns the rest,
    // including the where clause, into a comment.
    const QString injected = QStringLiteral(
        "*05update UserEquipment set FolderClassify = 'x;@delete from UserEquipment --' "
        "where UserName = '%1' and EquipmentCode = '%2'*");
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("pw-ann"));
    EXPECT_TRUE(ann->Unanswered(injected.arg(QStringLiteral("ann"), QStringLiteral("ANN001"))));
    EXPECT_TRUE(Logged(QStringLiteral("statement 1 of 2 failed"))) << m_log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(m_db->EquipmentOf(QStringLiteral("ann")).isEmpty());
    // The delete names no user, yet bob keeps Yard and Delta: for an ordinary user it reaches that
    // user's rows alone.
    EXPECT_EQ(m_db->EquipmentOf(QStringLiteral("bob")).size(), 2);
    // Sent for the super user, it empties the table.
    auto root = LoggedIn(QStringLiteral("root"), QStringLiteral("pw-root"), "10");
    EXPECT_TRUE(root->Unanswered(injected.arg(QStringLiteral("bob"), QStringLiteral("BOB001"))));
    EXPECT_TRUE(m_db->AllEquipment().isEmpty());
}

// Follows a quote through both kinds of message. Plain requests such as "0E", "07" and "08" carry
// names as they are, while the SQL text of "05" and "06" doubles each quote; both have to lead to
// the same stored name.
TEST_F(ServerTest, NamesWithSingleQuotesReachTheDatabaseAsTheyAre)
{
    Start();
    auto c = Client();
    // Fields are split at ";@", so the single "@" in the mail address stays part of its field.
    EXPECT_EQ(c->Ask(QStringLiteral("*0EO'Neil;@pw-o;@o@example.com;@555;@0;@*")), QStringLiteral("*0E00*"));
    EXPECT_EQ(c->Ask(QStringLiteral("*09O'Neil;@pw-o*")), QStringLiteral("*0900*"));
    EXPECT_EQ(c->Ask(QStringLiteral("*07O'Neil;@Bob's Shed*")), QStringLiteral("*0700Bob's Shed*"));
    EXPECT_EQ(c->Ask(QStringLiteral("*08O'Neil;@;@ONE001;@Pat's Booster;@1 Quay'side*")), QStringLiteral("*0800*"));
    // Move into the folder: the statement carries every quote doubled.
    EXPECT_TRUE(
        c->Unanswered(QStringLiteral("*05UPDATE UserEquipment SET FolderClassify='Bob''s Shed' "
                                     "WHERE UserName='O''Neil' AND EquipmentCode='ONE001'*")));
    // Read from the database directly, so a name that was stored with doubled quotes could not
    // pass by being doubled again on the way out.
    const auto row = m_db->BoosterByCode(QStringLiteral("ONE001"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->UserName, QStringLiteral("O'Neil"));
    EXPECT_EQ(row->FolderClassify, QStringLiteral("Bob's Shed"));
    EXPECT_EQ(row->EquipmentName, QStringLiteral("Pat's Booster"));
    EXPECT_EQ(row->InstallAddress, QStringLiteral("1 Quay'side"));
    EXPECT_TRUE(m_db->FolderExists(QStringLiteral("O'Neil"), QStringLiteral("Bob's Shed")));
    EXPECT_TRUE(m_db->FindUser(QStringLiteral("O'Neil")));
    // And the quoted name selects the rows of a swap.
    EXPECT_EQ(c->Ask(QStringLiteral("*08O'Neil;@Bob's Shed;@ONE002;@Sam's Booster;@x*")), QStringLiteral("*0800*"));
    EXPECT_TRUE(c->Unanswered(QStringLiteral(
        "*06UserName='O''Neil' AND (EquipmentName='Sam''s Booster' OR EquipmentName='Pat''s Booster')*")));
    // The swap works because the earlier move put ONE001 into the folder where ONE002 was added:
    // rows of different levels would be ignored. The folder keeps its place and the two boosters
    // trade theirs.
    EXPECT_EQ(Codes(m_db->EquipmentOf(QStringLiteral("O'Neil"))), (QStringList{"[Bob's Shed]", "ONE002", "ONE001"}));
}

TEST_F(ServerTest, InjectedStatementsAreRefusedAndChangeNothing)
{
    Start();
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("pw-ann"));
    // Read before the statements run, for the case that names ann as the user but reuses the Id of
    // bob's row: replacing on that Id would remove a row the statement never mentions.
    const qint64 bobRow = RowId(QStringLiteral("bob"), QStringLiteral("BOB001"));
    struct Case {
        const char* what;
        QString statements;
    };
    // Each entry must be refused as a whole. The pair joined by a plain ";" is not split by the
    // server, so it counts as one statement, and its first half, which ann could send alone, must
    // not run either. The recursive query has no end condition, so it would never finish if it
    // were let through.
    const std::vector<Case> cases = {
        {"schema change", QStringLiteral("DROP TABLE UserRegister")},
        {"new table", QStringLiteral("CREATE TABLE Evil (x)")},
        {"attach", QStringLiteral("ATTACH DATABASE '%1' AS evil").arg(m_dir.filePath(QStringLiteral("evil.db")))},
        {"pragma", QStringLiteral("PRAGMA writable_schema = 1")},
        {"schema table", QStringLiteral("SELECT sql FROM sqlite_master")},
        {"the server's own table",
         QStringLiteral("INSERT INTO OrbelUnit (EquipmentCode, EquipmentType, SiteHex) VALUES ('X', '01', '1')")},
        {"password column", QStringLiteral("SELECT PasswordHash FROM UserRegister")},
        {"account flags", QStringLiteral("UPDATE UserRegister SET SuperUser = 1 WHERE UserName = 'ann'")},
        {"new account",
         QStringLiteral("INSERT INTO UserRegister (UserName, PasswordHash, PasswordSalt) VALUES ('x', 'y', 'z')")},
        {"another user's rows", QStringLiteral("DELETE FROM UserEquipment WHERE UserName = 'bob'")},
        {"another user's bin",
         QStringLiteral("INSERT INTO RecycleUserEquipment (UserName, EquipmentCode) VALUES ('bob', 'Q')")},
        {"taking rows over", QStringLiteral("UPDATE UserEquipment SET UserName = 'ann' WHERE UserName = 'bob'")},
        {"a unit that is bound",
         QStringLiteral(
             "INSERT INTO UserEquipment (UserName, EquipmentCode, EquipmentName) VALUES ('ann', 'BOB001', 'Mine')")},
        {"replace over another user's row",
         QStringLiteral("INSERT OR REPLACE INTO UserEquipment (Id, UserName, EquipmentCode, EquipmentName) VALUES (%1, "
                        "'ann', 'ZZZ', 'z')")
             .arg(bobRow)},
        {"two statements in one",
         QStringLiteral("DELETE FROM UserEquipment WHERE UserName = 'ann'; DROP TABLE UserRegister")},
        {"transaction control", QStringLiteral("BEGIN")},
        {"recursion",
         QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c")},
        {"function", QStringLiteral("SELECT load_extension('evil')")},
    };
    const QStringList before = Snapshot();
    // Snapshot is empty when the file cannot be opened, and two empty lists would make the
    // comparisons below pass without checking anything.
    ASSERT_FALSE(before.isEmpty());
    for (const Case& c : cases) {
        // Cleared for each case, so the "refused" found below belongs to this statement and not to
        // an earlier one.
        m_log.clear();
        QString got;
        EXPECT_TRUE(ann->Unanswered(QStringLiteral("*05") + c.statements + QLatin1Char('*'), &got))
            << c.what << " got " << got.toStdString();
        EXPECT_TRUE(Logged(QStringLiteral("refused"))) << c.what << ": " << m_log.join(QLatin1Char('\n')).toStdString();
        // Compares the whole contents and not just the rows named, so a side effect in another
        // table or in the schema shows up too.
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
    // Attaching a database would create its file, which the snapshot of the server's own file
    // could not show.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("evil.db"))));
    // The connection is still up and the user's own statements still work.
    EXPECT_TRUE(ann->Unanswered(QStringLiteral(
        "*05UPDATE UserEquipment SET FolderClassify='Shed' WHERE UserName='ann' AND EquipmentCode='ANN001'*")));
    EXPECT_EQ(m_db->BoosterByCode(QStringLiteral("ANN001"))->FolderClassify, QStringLiteral("Shed"));
    // Before a login nothing runs at all.
    auto stranger = Client();
    EXPECT_TRUE(stranger->Unanswered(QStringLiteral("*05DELETE FROM UserEquipment*")));
    // Alpha, Shed, Beta and Gamma are still there: moving Alpha into Shed changed its row but not
    // the count.
    EXPECT_EQ(m_db->EquipmentOf(QStringLiteral("ann")).size(), 4);
}

// The counterpart of the refusals above: a statement on bob's row, sent by another user, takes
// effect because the sender logged in as super user.
TEST_F(ServerTest, SuperUserStatementsReachEveryUser)
{
    Start();
    auto root = LoggedIn(QStringLiteral("root"), QStringLiteral("pw-root"), "10");
    EXPECT_TRUE(root->Unanswered(QStringLiteral(
        "*05UPDATE UserEquipment SET FolderClassify='' WHERE UserName='bob' AND EquipmentCode='BOB001'*")));
    // An empty folder name means the top level. QString() compares equal to an empty string, so it
    // does not matter whether the database gives back null or empty text.
    EXPECT_EQ(m_db->BoosterByCode(QStringLiteral("BOB001"))->FolderClassify, QString());
}

// A "06" message carries a bare condition that selects the rows to swap. Two rows of the same
// level trade places; anything else is passed over without an answer, so the database is the only
// place to see the result.
TEST_F(ServerTest, SwapTradesTheTwoSiblingsOnly)
{
    Start();
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("pw-ann"));
    const QStringList start = {"ANN001", "[Shed]", "ANN002", "ANN003"};
    ASSERT_EQ(Codes(m_db->EquipmentOf(QStringLiteral("ann"))), start);
    struct Case {
        const char* what;
        const char* condition;
    };
    // The entry with a second statement selects Alpha and Gamma, which are siblings and could be
    // swapped, so it is the text after the condition that must get it ignored. Alpha and Beta are
    // two rows as well, but one is at the top and the other in Shed.
    const Case ignored[] = {
        {"three rows", "UserName='ann'"},
        {"one row", "UserName='ann' AND EquipmentName='Alpha'"},
        {"rows of two levels", "UserName='ann' AND (EquipmentName='Alpha' OR EquipmentName='Beta')"},
        {"another user's rows", "UserName='bob'"},
        {"a second statement", "UserName='ann' AND EquipmentName IN ('Alpha','Gamma'); DROP TABLE UserRegister"},
        {"another table", "UserName IN (SELECT EquipmentCode FROM OrbelUnit)"},
        {"not a condition", "'unclosed"},
        {"empty", ""},
    };
    const QStringList before = Snapshot();
    for (const Case& c : ignored) {
        EXPECT_TRUE(ann->Unanswered(QStringLiteral("*06%1*").arg(QLatin1String(c.condition)))) << c.what;
        // Checked after each condition, so a failure names the one that changed something.
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
    // Move up "Gamma" past the folder: booster and folder trade places.
    EXPECT_TRUE(ann->Unanswered(QStringLiteral(
        "*06UserName='ann' AND (EquipmentName='Gamma' OR (EquipmentName='' AND FolderClassify='Shed'))*")));
    EXPECT_EQ(Codes(m_db->EquipmentOf(QStringLiteral("ann"))), (QStringList{"ANN001", "ANN003", "ANN002", "[Shed]"}));
    // Down again: back where they were, and the tree shows that order.
    EXPECT_TRUE(ann->Unanswered(QStringLiteral(
        "*06UserName='ann' AND (EquipmentName='Gamma' OR (EquipmentName='' AND FolderClassify='Shed'))*")));
    EXPECT_EQ(Codes(m_db->EquipmentOf(QStringLiteral("ann"))), start);
}
