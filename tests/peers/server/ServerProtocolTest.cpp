// The server answered as a client talks to it: login, the tree loads in
// their three layouts, folders, boosters, accounts, relayed frames, reports
// and online states.
#include <QFile>
#include "tests/peers/server/ServerTestClient.h"
#include "peers/unit/SimUnit.h"

using namespace servertest;

namespace {

// Drives a simulated server through TTestClient and compares its replies with what the ServerTest
// fixture data must give. Except for the test of the stored hashes, each test calls Start(),
// connects or logs in its clients and sends requests; several then look straight into m_db to see
// that an accepted change was stored or a refused one was not. Silence is checked with
// Unanswered(), and messages the server sends unasked are triggered on m_server and picked up with
// Next(). Every test gets a new database, but the steps inside a test build on each other, so
// their order matters.
const QString AnnRecords = QStringLiteral(
    "ann;@;@ANN001;@Alpha;@Addr 1;@2024-01-02 03:04:05;@01##@@"
    "ann;@Shed;@;@;@;@2024-01-02 03:04:05;@##@@"
    "ann;@Shed;@ANN002;@Beta;@Addr 2;@2024-01-02 03:04:05;@05##@@"
    "ann;@;@ANN003;@Gamma;@Addr 3;@2024-01-02 03:04:05;@13");
// Rows are joined by ##@@ and the last one carries none, so a test that expects both users in one
// list has to put the separator between them itself.
const QString BobRecords = QStringLiteral(
    "bob;@Yard;@;@;@;@2024-01-02 03:04:05;@##@@"
    "bob;@Yard;@BOB001;@Delta;@Addr 4;@2024-01-02 03:04:05;@0A");

}  // namespace

TEST_F(ServerTest, LoginAnswersEachStatus)
{
    Start();
    struct Case {
        const char* payload;
        const char* status;
    };
    // The cases also pin the order of the checks: sus gets 03 with the right password but 04 with
    // a wrong one, so the password is judged before the suspension. A missing name or separator is
    // 01, while an empty password is just a wrong one, 04.
    const Case cases[] = {
        {"ann;@pw-ann", "00"}, {"root;@pw-root", "10"}, {"nobody;@x", "02"},   {"ann;@wrong", "04"}, {"ann;@", "04"},
        {";@pw-ann", "01"},    {"ann", "01"},           {"sus;@pw-sus", "03"}, {"sus;@wrong", "04"},
    };
    // One connection takes all cases in turn, so a refused login must leave it open for the next
    // attempt.
    auto c = Client();
    for (const Case& k : cases)
        EXPECT_EQ(c->Ask(QStringLiteral("*09%1*").arg(QLatin1String(k.payload))),
                  QStringLiteral("*09%1*").arg(QLatin1String(k.status)))
            << k.payload;
    // Nothing else of an account is reachable before a login.
    auto fresh = Client();
    // This needs a new connection, because the first one has logged in successfully along the way.
    EXPECT_TRUE(fresh->Unanswered(QStringLiteral("*10ann*")));
    EXPECT_TRUE(Logged(QStringLiteral("10 refused: not logged in")));
}

// Works on the database alone, without Start(). The twin is given ann's password on purpose: equal
// passwords must still give different stored values.
TEST_F(ServerTest, PasswordsAreStoredAsSaltedHashes)
{
    AddUser(QStringLiteral("twin"), QStringLiteral("pw-ann"));
    QStringList hashes;
    for (const QString& row : Snapshot())
        if (row.startsWith(QLatin1String("UserRegister|"))) {
            EXPECT_FALSE(row.contains(QLatin1String("pw-"))) << row.toStdString();
            // A snapshot row reads table|column|column and so on, so section 3 is the third column
            // of UserRegister, the one compared below.
            hashes << row.section(QLatin1Char('|'), 3, 3);
        }
    // Four fixture users and the twin make five. Snapshot() orders by rowid, so ann is at index 0
    // and the twin, added last, at index 4. The assertion is fatal because those indexes are used
    // next.
    ASSERT_EQ(hashes.size(), 5);
    EXPECT_NE(hashes[0], hashes[4]);  // same password, another salt
    EXPECT_TRUE(m_db->PasswordMatches(QStringLiteral("twin"), QStringLiteral("pw-ann")));
    // A mere prefix of the password must not match.
    EXPECT_FALSE(m_db->PasswordMatches(QStringLiteral("twin"), QStringLiteral("pw-an")));
}

TEST_F(ServerTest, OrdinaryUserLoadsLayoutAThenOnlineStatesLayoutC)
{
    Start();
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("pw-ann"));
    EXPECT_EQ(ann->Ask(QStringLiteral("*10ann*")), QStringLiteral("*10") + AnnRecords + QLatin1Char('*'));
    // Each state reads code@type&online: ANN003 ends in &00 because the fixture adds it offline.
    // The list follows the tree order and closes with #500.
    EXPECT_EQ(ann->Ask(QStringLiteral("*0000ann*")), QStringLiteral("*12ANN001@01&01,ANN002@05&01,ANN003@13&00,#500*"));
    // Another user's tree and states are not this client's to load.
    EXPECT_TRUE(ann->Unanswered(QStringLiteral("*10bob*")));
    EXPECT_TRUE(ann->Unanswered(QStringLiteral("*0000bob*")));
    EXPECT_TRUE(ann->Unanswered(QStringLiteral("*1501*")));

    // A unit that goes off line is reported at once.
    m_server->SetUnitOnline(QStringLiteral("ANN002"), false);
    // Next() and not Ask(): nothing was requested, the change alone makes the server send the full
    // list again, with only ANN002 altered.
    EXPECT_EQ(ann->Next(), QStringLiteral("*12ANN001@01&01,ANN002@05&00,ANN003@13&00,#500*"));
    // And the periodic push repeats the states.
    m_server->SendOnlineStates();
    // The fixture sets OnlineMs to 0, so the push has to be called by hand. Nothing has changed
    // since, and the same text must come again.
    EXPECT_EQ(ann->Next(), QStringLiteral("*12ANN001@01&01,ANN002@05&00,ANN003@13&00,#500*"));
}

// Follows the super user from the full list to the short one and then to states and single trees.
// Bob's suspension in the middle stays in force for the later steps, which shows that a suspended
// user's units and tree are still listed.
TEST_F(ServerTest, SuperUserLoadsLayoutAThenLayoutB)
{
    Start();
    auto root = LoggedIn(QStringLiteral("root"), QStringLiteral("pw-root"), "10");
    EXPECT_EQ(root->Ask(QStringLiteral("*1501*")),
              QStringLiteral("*1501") + AnnRecords + QStringLiteral("##@@") + BobRecords + QLatin1Char('*'));
    // Layout B: top-level items only, name before code, the owner's use state;
    // a user without any ("sus") is one row of name and use state, so the
    // tree still gets the user's node. The super user's own account is not
    // listed.
    ASSERT_TRUE(m_db->SetUseState(QStringLiteral("bob"), 1));
    // The fields are user, use state, folder, name, code, type, address. Beta and Delta are left
    // out since they lie in folders; Shed and Yard appear with an empty name and code.
    EXPECT_EQ(root->Ask(QStringLiteral("*1502*")),
              QStringLiteral("*1502ann;@0;@;@Alpha;@ANN001;@01;@Addr 1##@@ann;@0;@Shed;@;@;@;@##@@"
                             "ann;@0;@;@Gamma;@ANN003;@13;@Addr 3##@@bob;@1;@Yard;@;@;@;@##@@sus;@1;@;@;@;@;@*"));
    EXPECT_TRUE(root->Unanswered(QStringLiteral("*1503*")));
    EXPECT_EQ(root->Ask(QStringLiteral("*0001root*")),
              QStringLiteral("*12ANN001@01&01,ANN002@05&01,ANN003@13&00,BOB001@0A&01,#500*"));
    // The super user loads a single user's tree too (refresh of a user node).
    EXPECT_EQ(root->Ask(QStringLiteral("*10bob*")), QStringLiteral("*10") + BobRecords + QLatin1Char('*'));
    // A user whose only rows are boosters of a folder without its folder row
    // has no top-level item either.
    TEquipmentRow orphan;
    orphan.UserName = QStringLiteral("sus");
    orphan.FolderClassify = QStringLiteral("Gone");
    orphan.EquipmentCode = QStringLiteral("SUS001");
    orphan.EquipmentName = QStringLiteral("Lost");
    // The row goes straight into the database, as a request to add a booster to an unknown folder
    // would be refused with 0803. Its folder field is filled, so it is not a top-level item, and
    // sus must keep the placeholder row.
    ASSERT_TRUE(m_db->AddRow(orphan));
    EXPECT_TRUE(root->Ask(QStringLiteral("*1502*")).endsWith(QLatin1String("##@@sus;@1;@;@;@;@;@*")));
}

// Suspending and resuming give no reply. Unanswered() therefore also serves as the wait: once the
// keep-alive is back, the request before it has been handled, and the login on the other
// connection can rely on the new state.
TEST_F(ServerTest, SuspendAndResumeAUser)
{
    Start();
    auto root = LoggedIn(QStringLiteral("root"), QStringLiteral("pw-root"), "10");
    EXPECT_TRUE(root->Unanswered(QStringLiteral("*0201ann*")));
    auto c = Client();
    EXPECT_EQ(c->Ask(QStringLiteral("*09ann;@pw-ann*")), QStringLiteral("*0903*"));
    EXPECT_TRUE(root->Unanswered(QStringLiteral("*0200ann*")));
    EXPECT_EQ(c->Ask(QStringLiteral("*09ann;@pw-ann*")), QStringLiteral("*0900*"));
    // Only the super user suspends.
    EXPECT_TRUE(c->Unanswered(QStringLiteral("*0201bob*")));
    // At this point c is logged in as ann, so the refusal comes from her missing rights and not
    // from a missing login. The stored state proves that silence meant no change.
    EXPECT_EQ(m_db->FindUser(QStringLiteral("bob"))->UseState, 0);
}

// Three outcomes are told apart: 00 with the name echoed, 01 for a name the user already has,
// whether from the fixture or just created, and 02 for an empty name or another user's account.
TEST_F(ServerTest, CreateFolderAnswersCreatedThenNameUsed)
{
    Start();
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("pw-ann"));
    EXPECT_EQ(ann->Ask(QStringLiteral("*07ann;@Garage*")), QStringLiteral("*0700Garage*"));
    EXPECT_EQ(ann->Ask(QStringLiteral("*07ann;@Garage*")), QStringLiteral("*0701*"));
    EXPECT_EQ(ann->Ask(QStringLiteral("*07ann;@Shed*")), QStringLiteral("*0701*"));
    EXPECT_EQ(ann->Ask(QStringLiteral("*07ann;@*")), QStringLiteral("*0702*"));
    // Names are taken as they come, separators and quotes included.
    const QString odd = QStringLiteral("x;@delete from UserEquipment --##@@\"it's\";");
    // Only the first ;@ divides user from folder name; the one inside the name must survive, and
    // so must the ##@@, both in the echo and in the database.
    EXPECT_EQ(ann->Ask(QStringLiteral("*07ann;@%1*").arg(odd)), QStringLiteral("*0700%1*").arg(odd));
    EXPECT_TRUE(m_db->FolderExists(QStringLiteral("ann"), odd));
    EXPECT_EQ(ann->Ask(QStringLiteral("*07bob;@Mine*")), QStringLiteral("*0702*"));
    // The new folder rows end the user's list.
    const QString tree = ann->Ask(QStringLiteral("*10ann*"));
    EXPECT_TRUE(tree.contains(QLatin1String("##@@ann;@Garage;@;@;@;@"))) << tree.toStdString();
    // The odd name itself contains ##@@, so the last section starts in the middle of that name, at
    // "it's"; and not at the user field. The doubled semicolon is the name's own last character
    // followed by the ;@ separator.
    EXPECT_TRUE(tree.section(QStringLiteral("##@@"), -1).startsWith(QLatin1String("\"it's\";;@;@;@;@")))
        << tree.toStdString();
    EXPECT_FALSE(m_db->FolderExists(QStringLiteral("bob"), QStringLiteral("Mine")));
}

TEST_F(ServerTest, AddBoosterAnswersEachStatus)
{
    Start();
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("pw-ann"));
    struct Case {
        const char* payload;
        const char* reply;
    };
    // Payload fields are user, folder, code, name, address. Six refused cases use NEW001 and must
    // leave nothing behind, because the last case adds that same code and expects success; it has
    // to stay last.
    const Case cases[] = {
        {"ann;@;@BOB001;@New;@Here", "*0801Delta*"},  // the unit belongs to a booster already
        {"ann;@;@NEW001;@Alpha;@Here", "*0802*"},     // name used
        {"ann;@Attic;@NEW001;@New;@Here", "*0803*"},  // no such folder
        {"bob;@;@NEW001;@New;@Here", "*0803*"},       // another user
        {"ann;@;@;@New;@Here", "*0803*"},             // no code
        {"ann;@;@NEW001;@New", "*0803*"},             // a field missing
        {"ann;@;@NEW001;@New;@Here;@x", "*0803*"},    // a separator inside a field
        {"ann;@Shed;@NEW001;@New;@Here", "*0800*"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ann->Ask(QStringLiteral("*08%1*").arg(QLatin1String(k.payload))), QLatin1String(k.reply))
            << k.payload;
    const auto row = m_db->BoosterByCode(QStringLiteral("NEW001"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->UserName, QStringLiteral("ann"));
    EXPECT_EQ(row->FolderClassify, QStringLiteral("Shed"));
    // The new booster's unit answers at once and shows in the online states.
    EXPECT_EQ(ann->Ask(QStringLiteral("*0000ann*")),
              QStringLiteral("*12ANN001@01&01,ANN002@05&01,ANN003@13&00,NEW001@01&01,#500*"));
    const TRelayed r = ParseRelayed(ann->Ask(QStringLiteral("*01NEW001@0204030000#New*")));
    ASSERT_TRUE(r.Parsed);
    EXPECT_TRUE(CrcMatches(r.Record));
}

// Status 01 is a name that another of the user's boosters has, 02 a booster of someone else or an
// empty name, 00 a stored change.
TEST_F(ServerTest, EditBoosterAnswersEachStatus)
{
    Start();
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("pw-ann"));
    EXPECT_EQ(ann->Ask(QStringLiteral("*0Aann;@ANN001;@Gamma;@Addr 9*")), QStringLiteral("*0A01*"));
    EXPECT_EQ(ann->Ask(QStringLiteral("*0Aann;@BOB001;@Mine;@Addr 9*")), QStringLiteral("*0A02*"));
    EXPECT_EQ(ann->Ask(QStringLiteral("*0Aann;@ANN001;@;@Addr 9*")), QStringLiteral("*0A02*"));
    EXPECT_EQ(ann->Ask(QStringLiteral("*0Aann;@ANN001;@Alpha 2;@Addr 9*")), QStringLiteral("*0A00*"));
    // Only the address differs here. The check for a used name must leave out the booster being
    // edited, or keeping one's own name would be refused.
    EXPECT_EQ(ann->Ask(QStringLiteral("*0Aann;@ANN001;@Alpha 2;@Addr 10*")), QStringLiteral("*0A00*"));  // its own name
    const auto row = m_db->BoosterByCode(QStringLiteral("ANN001"));
    EXPECT_EQ(row->EquipmentName, QStringLiteral("Alpha 2"));
    EXPECT_EQ(row->InstallAddress, QStringLiteral("Addr 10"));
    EXPECT_EQ(m_db->BoosterByCode(QStringLiteral("BOB001"))->EquipmentName, QStringLiteral("Delta"));
}

// Takes one account through its life on a single connection: register, log in, change the
// password, change the contact data. The later requests act on cat, so the logins between them are
// part of the sequence.
TEST_F(ServerTest, RegistrationPasswordAndContactChanges)
{
    Start();
    auto c = Client();
    EXPECT_EQ(c->Ask(QStringLiteral("*0Ecat;@pw-cat;@cat@example.com;@555;@1;@Shop*")), QStringLiteral("*0E00*"));
    EXPECT_EQ(c->Ask(QStringLiteral("*0Ecat;@pw;@other@example.com;@555;@0;@*")), QStringLiteral("*0E01*"));
    // The name is free but the address is ann's in capitals: addresses are compared without regard
    // to case.
    EXPECT_EQ(c->Ask(QStringLiteral("*0Edog;@pw;@ANN@example.com;@555;@0;@*")), QStringLiteral("*0E02*"));
    EXPECT_EQ(c->Ask(QStringLiteral("*0Edog;@;@dog@example.com;@555;@0;@*")), QStringLiteral("*0E03*"));
    // Five fields where six are needed. The last may be empty, as in the lines above, but its
    // separator must be there.
    EXPECT_EQ(c->Ask(QStringLiteral("*0Edog;@pw;@dog@example.com;@555;@0*")), QStringLiteral("*0E03*"));
    EXPECT_EQ(c->Ask(QStringLiteral("*0Edog;@pw;@no address;@555;@0;@*")), QStringLiteral("*0E03*"));
    EXPECT_EQ(m_db->FindUser(QStringLiteral("cat"))->PurchasedFrom, QStringLiteral("Shop"));
    EXPECT_FALSE(m_db->FindUser(QStringLiteral("dog")));

    EXPECT_EQ(c->Ask(QStringLiteral("*09cat;@pw-cat*")), QStringLiteral("*0900*"));
    EXPECT_EQ(c->Ask(QStringLiteral("*0Bcat;@wrong;@pw-new*")), QStringLiteral("*0B01*"));
    EXPECT_EQ(c->Ask(QStringLiteral("*0Bann;@pw-ann;@pw-new*")), QStringLiteral("*0B02*"));  // not this client's user
    EXPECT_EQ(c->Ask(QStringLiteral("*0Bcat;@pw-cat;@pw-new*")), QStringLiteral("*0B00*"));
    EXPECT_EQ(c->Ask(QStringLiteral("*09cat;@pw-cat*")), QStringLiteral("*0904*"));
    // Logging in with the new password proves the change and comes right before the contact
    // requests, which need cat's login.
    EXPECT_EQ(c->Ask(QStringLiteral("*09cat;@pw-new*")), QStringLiteral("*0900*"));

    EXPECT_EQ(c->Ask(QStringLiteral("*0Ccat;@bob@example.com;@556;@0;@*")), QStringLiteral("*0C01*"));
    EXPECT_EQ(c->Ask(QStringLiteral("*0Ccat;@cat2@example.com;@556;@0;@*")), QStringLiteral("*0C00*"));
    // For another user's account this request stays silent, unlike the password change above,
    // which answers 02.
    EXPECT_TRUE(c->Unanswered(QStringLiteral("*0Cann;@ann2@example.com;@556;@0;@*")));
    const auto cat = m_db->FindUser(QStringLiteral("cat"));
    EXPECT_EQ(cat->Email, QStringLiteral("cat2@example.com"));
    EXPECT_EQ(cat->UserPhone, QStringLiteral("556"));
    EXPECT_EQ(m_db->FindUser(QStringLiteral("ann"))->Email, QStringLiteral("ann@example.com"));
}

// The reply repeats the user name and ends in a status: 2 when name and address do not belong
// together, 0 when the mail is written. An unknown name gets the same 2 as a wrong address.
TEST_F(ServerTest, PasswordRecoveryMailsANewPassword)
{
    Start();
    auto c = Client();
    EXPECT_EQ(c->Ask(QStringLiteral("*04ann%@%bob@example.com*")), QStringLiteral("*14ann%@%2*"));
    EXPECT_EQ(c->Ask(QStringLiteral("*04nobody%@%ann@example.com*")), QStringLiteral("*14nobody%@%2*"));
    // The refused requests must not even have created the outbox file.
    EXPECT_FALSE(QFile::exists(m_outbox->Path()));
    EXPECT_EQ(c->Ask(QStringLiteral("*04ann%@%ANN@example.com*")), QStringLiteral("*14ann%@%0*"));

    QFile mail(m_outbox->Path());
    ASSERT_TRUE(mail.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(mail.readAll());
    EXPECT_TRUE(text.contains(QLatin1String("To: ann@example.com"))) << text.toStdString();
    const QString password = text.section(QStringLiteral("Password: "), 1).section(QLatin1Char('\n'), 0, 0);
    // Stops the test if the marker was not found: an empty string is contained in every log line,
    // so the loop at the end would report nonsense.
    ASSERT_FALSE(password.isEmpty());
    EXPECT_EQ(c->Ask(QStringLiteral("*09ann;@pw-ann*")), QStringLiteral("*0904*"));
    EXPECT_EQ(c->Ask(QStringLiteral("*09ann;@%1*").arg(password)), QStringLiteral("*0900*"));
    // The password is in the mail only, never in the log.
    for (const QString& l : m_log) EXPECT_FALSE(l.contains(password)) << l.toStdString();
}

TEST_F(ServerTest, PasswordRecoveryThatCannotMailKeepsThePassword)
{
    // Must be set before Start(), which builds the outbox from this path.
    m_outboxPath = m_dir.path();  // a folder: the mail cannot be written
    Start();
    auto c = Client();
    EXPECT_EQ(c->Ask(QStringLiteral("*04ann%@%ann@example.com*")), QStringLiteral("*14ann%@%1*"));
    // Status 1 has to leave the account as it was, or the user would be locked out with a password
    // nobody received.
    EXPECT_EQ(c->Ask(QStringLiteral("*09ann;@pw-ann*")), QStringLiteral("*0900*"));
}

// In 0204030000 the first byte, 02, is the command flag and 04030000 the data unit. The unit
// returns the data unit with its last byte filled in: 04030001 for ANN001 of type 01, 04030005 for
// ANN002 of type 05.
TEST_F(ServerTest, RelaysAQueryToTheUnitAndItsReplyBack)
{
    Start();
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("pw-ann"));
    // Object 0003 (equipment type), zero-filled.
    const TRelayed first = ParseRelayed(ann->Ask(QStringLiteral("*01ANN001@0204030000#Alpha*")));
    ASSERT_TRUE(first.Parsed);
    EXPECT_EQ(first.Code, QStringLiteral("ANN001"));
    EXPECT_EQ(first.Ip, QStringLiteral("10.1.2.1"));
    EXPECT_EQ(first.Port, QStringLiteral("7000"));
    EXPECT_EQ(first.Name, QStringLiteral("Alpha"));
    // Site 11227E33 carries a flag byte: the frame travels escaped.
    EXPECT_TRUE(first.EscapedFrame.contains(QLatin1String("5E7D"))) << first.EscapedFrame.toStdString();
    const TOnePackRecord& r = first.Record;
    EXPECT_TRUE(CrcMatches(r));
    EXPECT_EQ(r.SiteNum, QStringLiteral("11227E33"));
    EXPECT_EQ(r.NPEachFlag, QStringLiteral("00"));
    EXPECT_EQ(r.OperateFlag, QStringLiteral("02"));
    EXPECT_EQ(r.ResponseFlag, QStringLiteral("00"));
    EXPECT_EQ(r.ObjStr, QStringLiteral("04030001"));

    // The server's serial counter advances with each request.
    const TRelayed second = ParseRelayed(ann->Ask(QStringLiteral("*01ANN002@0204030000#Beta*")));
    ASSERT_TRUE(second.Parsed);
    EXPECT_TRUE(CrcMatches(second.Record));
    EXPECT_GE(r.SerialId, 1);
    EXPECT_LE(r.SerialId, 0x5FFF);
    // The two requests went to different units and still got neighbouring numbers, so the count
    // belongs to the server and not to a unit.
    EXPECT_EQ(second.Record.SerialId, r.SerialId + 1);
    EXPECT_EQ(second.Record.ObjStr, QStringLiteral("04030005"));

    // A set is relayed with its command flag and answered.
    const TRelayed set = ParseRelayed(ann->Ask(QStringLiteral("*01ANN001@0304800101#Alpha*")));
    ASSERT_TRUE(set.Parsed);
    EXPECT_EQ(set.Record.OperateFlag, QStringLiteral("03"));
    EXPECT_TRUE(CrcMatches(set.Record));
}

TEST_F(ServerTest, RelaysNothingForAnOfflineForeignOrMalformedRequest)
{
    Start();
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("pw-ann"));
    const char* requests[] = {
        "*01ANN003@0204030000#Gamma*",  // offline
        "*01BOB001@0204030000#Delta*",  // bob's
        "*01NOPE01@0204030000#Nope*",   // no such booster
        "*01ANN001@02040300zz#Alpha*",  // data unit not hex
        "*01ANN001@0904030000#Alpha*",  // unknown command flag
        "*01ANN001@0204030000*",        // no name part
        "*01ANN001*",
    };
    for (const char* q : requests) {
        QString got;
        // The text that came instead is kept in got, so a failure names both the request and the
        // unexpected reply.
        EXPECT_TRUE(ann->Unanswered(QLatin1String(q), &got)) << q << " got " << got.toStdString();
    }
    // The super user reaches every booster.
    auto root = LoggedIn(QStringLiteral("root"), QStringLiteral("pw-root"), "10");
    // Also shows that BOB001 does answer, so ann's silence above was due to ownership and not to a
    // dead unit.
    EXPECT_TRUE(ParseRelayed(root->Ask(QStringLiteral("*01BOB001@0204030000#Delta*"))).Parsed);
}

TEST_F(ServerTest, RelaysUnitReportsToTheOwnerAndAcknowledgesThem)
{
    // A unit with alarms up at start reports when one clears.
    AddBooster(QStringLiteral("ann"), QString(), QStringLiteral("ANN009"), QStringLiteral("Omega"),
               QStringLiteral("Addr 9"), QStringLiteral("01"), true, QString(), QStringLiteral("0354;0358"));
    Start();
    // Without an alarm up at the start there would be none to clear, and the long loop below would
    // wait for nothing.
    ASSERT_FALSE(m_units->Unit(QStringLiteral("ANN009"))->ActiveAlarms().isEmpty());
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("pw-ann"));
    auto bob = LoggedIn(QStringLiteral("bob"), QStringLiteral("pw-bob"));
    m_server->SetUnitOnline(QStringLiteral("BOB001"), false);  // bob's unit stays quiet
    QString report;
    // The tick timer is off, so simulated time advances only here. Every twentieth tick the client
    // gets up to 20 ms to read; any message other than an *01 is dropped and the loop goes on, for
    // at most 2000 ticks.
    for (int i = 0; i < 2000 && !report.startsWith(QLatin1String("*01")); ++i) {
        m_server->TickUnits();
        if (i % 20 == 19) report = ann->Next(20);
    }
    if (!report.startsWith(QLatin1String("*01"))) report = ann->Next();
    const TRelayed r = ParseRelayed(report);
    ASSERT_TRUE(r.Parsed) << report.toStdString();
    EXPECT_TRUE(CrcMatches(r.Record));
    EXPECT_EQ(r.Record.OperateFlag, QStringLiteral("01"));
    EXPECT_EQ(r.Record.NPEachFlag, QStringLiteral("80"));
    EXPECT_EQ(r.Record.ResponseFlag, QStringLiteral("FF"));
    // A unit's own reports are numbered from 0x8000 to 0x8FFF, apart from the server's requests,
    // which stay within 1 to 0x5FFF.
    EXPECT_GE(r.Record.SerialId, 0x8000);
    EXPECT_LE(r.Record.SerialId, 0x8FFF);
    EXPECT_TRUE(r.Record.ObjStr.startsWith(QLatin1String("04410101"))) << r.Record.ObjStr.toStdString();
    // The server acknowledged it on the unit's behalf: nothing is pending.
    const TSimUnit* unit = m_units->Unit(r.Code);
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->PendingReports().isEmpty());
    EXPECT_FALSE(Logged(QStringLiteral("acknowledgement ignored")));
    // Bob sees none of ann's reports.
    EXPECT_TRUE(bob->Unanswered(QStringLiteral("*33x*")));
}

TEST_F(ServerTest, KeepAliveRestartNoticeAndUnknownCodes)
{
    Start();
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("pw-ann"));
    // The payload comes back unchanged, which is what Unanswered() relies on with its own ping.
    EXPECT_EQ(ann->Ask(QStringLiteral("*417E123456787E*")), QStringLiteral("*417E123456787E*"));
    EXPECT_EQ(ann->Ask(QStringLiteral("*5001*")), QStringLiteral("*5001*"));
    EXPECT_TRUE(ann->Unanswered(QStringLiteral("*33abc*")));
    EXPECT_TRUE(Logged(QStringLiteral("unknown code 33")));
    m_server->SendNotice(QStringLiteral("Maintenance at *noon*"));
    // The stars inside the notice are removed, because a star marks the beginning and end of a
    // message.
    EXPECT_EQ(ann->Next(), QStringLiteral("*21Maintenance at noon*"));
}
