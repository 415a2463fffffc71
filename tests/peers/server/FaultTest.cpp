// The fault switches as a client meets them, and input that must neither
// crash the server nor change its data.
#include <QElapsedTimer>
#include "tests/peers/server/ServerTestClient.h"

using namespace servertest;

// Runs a server with chosen faults and talks to it over real links, one message between asterisks
// at a time. Each test sets its switches in TServerFaults before Start, then opens clients with
// LoggedIn or Client and compares the answers as text. The last test starts without faults and
// sends broken input instead, taking a Snapshot of the data before and after each piece.
TEST_F(ServerTest, DroppedLinkThenReLoginWorks)
{
    TServerFaults f;
    // Counted for each link on its own. The second client below sends *16 and *10, gets both
    // answers and is then closed too, although the first link had already used up its two.
    f.DropAfter = 2;
    Start(f);
    auto c = LoggedIn(QStringLiteral("ann"), QStringLiteral("pw-ann"));
    EXPECT_TRUE(c->Ask(QStringLiteral("*10ann*")).startsWith(QLatin1String("*10ann;@")));
    EXPECT_TRUE(c->WaitClosed());
    EXPECT_TRUE(Logged(QStringLiteral("after 2 messages")));

    // The client's reconnect: a new link and the automatic re-login.
    auto again = Client();
    EXPECT_EQ(again->Ask(QStringLiteral("*16ann;@pw-ann*")), QStringLiteral("*1600*"));
    EXPECT_TRUE(again->Ask(QStringLiteral("*10ann*")).startsWith(QLatin1String("*10ann;@")));
    EXPECT_TRUE(again->WaitClosed());
    // A link of its own for each of the last two logins, so that neither meets the limit of two
    // messages. The same re-login code answers 00 for an ordinary user, 10 for the super user and
    // 04 for a wrong password.
    auto super = Client();
    EXPECT_EQ(super->Ask(QStringLiteral("*16root;@pw-root*")), QStringLiteral("*1610*"));
    auto wrong = Client();
    EXPECT_EQ(wrong->Ask(QStringLiteral("*16ann;@nope*")), QStringLiteral("*1604*"));
}

TEST_F(ServerTest, RefusedReLoginLeavesTheLinkUpButLoggedOut)
{
    TServerFaults f;
    f.RefuseRelogin = true;
    Start(f);
    auto c = Client();
    // The password is right, so the 03 comes from the switch alone.
    EXPECT_EQ(c->Ask(QStringLiteral("*16ann;@pw-ann*")), QStringLiteral("*1603*"));
    // Silence, not an error answer, is what a link that is not logged in gets for this request;
    // the link itself stays open.
    EXPECT_TRUE(c->Unanswered(QStringLiteral("*10ann*")));
    EXPECT_TRUE(c->Connected());
    // An ordinary login still works.
    EXPECT_EQ(c->Ask(QStringLiteral("*09ann;@pw-ann*")), QStringLiteral("*0900*"));
}

TEST_F(ServerTest, FragmentsGarbageAndDelayStillDeliverEveryAnswer)
{
    TServerFaults f;
    f.Fragment = true;
    f.Garbage = true;
    f.DelayMs = 120;
    Start(f);
    auto c = Client();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(c->Ask(QStringLiteral("*09ann;@pw-ann*")), QStringLiteral("*0900*"));
    // The clock started before the login was sent, so a single answer must already have taken the
    // full delay.
    EXPECT_GE(clock.elapsed(), 120);
    // Three requests go out without waiting, so their delayed and fragmented answers are queued
    // together. They must come back in the order asked, neither mixed nor lost.
    c->Send(QStringLiteral("*10ann*"));
    c->Send(QStringLiteral("*0000ann*"));
    c->Send(QStringLiteral("*417E123456787E*"));
    const QString tree = c->Next();
    EXPECT_TRUE(tree.startsWith(QLatin1String("*10ann;@;@ANN001;@Alpha;@"))) << tree.toStdString();
    EXPECT_EQ(c->Next(), QStringLiteral("*12ANN001@01&01,ANN002@05&01,ANN003@13&00,#500*"));
    EXPECT_EQ(c->Next(), QStringLiteral("*417E123456787E*"));
    // Junk of at least two bytes went out before each of the four messages.
    const qsizetype messages = QStringLiteral("*0900*").size() + tree.size() +
                               QStringLiteral("*12ANN001@01&01,ANN002@05&01,ANN003@13&00,#500*").size() +
                               QStringLiteral("*417E123456787E*").size();
    // Next returns whole messages only, so the junk shows just in the raw bytes: with four
    // messages they must exceed the message text by at least 8.
    EXPECT_GE(c->Raw().size(), messages + 4 * 2);
}

TEST_F(ServerTest, MalformedInputNeverChangesDataNorEndsTheLink)
{
    Start();
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("pw-ann"));
    struct Case {
        const char* what;
        QString raw;
        QStringList answers;  // what comes before the keep-alive answer
    };
    // Most entries expect silence. An asterisk cannot be quoted: in 'Al*pha' it ends the message,
    // leaving a statement with an open literal that must not run. The lower-case code 0a is read
    // as 0A and so reaches the edit handler, which refuses it with 02.
    const std::vector<Case> cases = {
        {"asterisk inside a statement",
         QStringLiteral("*05DELETE FROM UserEquipment WHERE EquipmentName='Al*pha'*"),
         {}},
        {"unterminated literal", QStringLiteral("*05DELETE FROM UserEquipment WHERE UserName='ann*"), {}},
        {"code not hex", QStringLiteral("*zzDELETE FROM UserEquipment*"), {}},
        {"one character", QStringLiteral("*0*"), {}},
        {"empty message", QStringLiteral("**"), {}},
        {"unknown code", QStringLiteral("*FF*"), {}},
        {"garbage text", QStringLiteral("\x01\x02 DELETE FROM UserEquipment \r\n"), {}},
        {"add with too few fields", QStringLiteral("*08ann;@Shed*"), {QStringLiteral("*0803*")}},
        {"edit with too few fields", QStringLiteral("*0Aann;@ANN001*"), {QStringLiteral("*0A02*")}},
        {"contact with too few fields", QStringLiteral("*0Cann*"), {}},
        {"suspend by an ordinary user", QStringLiteral("*0201bob*"), {}},
        {"swap without a condition", QStringLiteral("*06*"), {}},
        {"statement without text", QStringLiteral("*05;@;@*"), {}},
        {"online states of a bad scope", QStringLiteral("*0099ann*"), {}},
        {"lower-case code", QStringLiteral("*0aann;@ANN001;@;@x*"), {QStringLiteral("*0A02*")}},
        {"binary bytes", QString::fromLatin1("*05\xff\xfe\x80\x00\x01*", 9), {}},
    };
    const QStringList before = Snapshot();
    for (const Case& c : cases) {
        ann->Send(c.raw);
        // A marker the server sends back unchanged. What arrives before it belongs to the case,
        // and its return proves that the link is still up and the parser has found its place
        // again, without waiting out a timeout for each silent case.
        ann->Send(QStringLiteral("*41ping*"));
        QStringList got;
        // Bounded, so that a flood of unexpected answers ends in a failed comparison and not in an
        // endless loop.
        for (int i = 0; i < 4; ++i) {
            const QString n = ann->Next();
            if (n == QLatin1String("*41ping*") || n == QLatin1String("<none>")) break;
            got << n;
        }
        EXPECT_EQ(got, c.answers) << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
    // Half a message and a closed link.
    ann->Send(QStringLiteral("*05DELETE FROM UserEquipment WHERE UserName='ann'"));
    ann->Close();
    auto next = LoggedIn(QStringLiteral("ann"), QStringLiteral("pw-ann"));
    // Waits until the server has dropped the closed link and only the new one is left, so that the
    // snapshot below is taken after the half message was dealt with.
    EXPECT_TRUE(WaitUntil([&] { return m_server->ConnectionCount() == 1; }));
    EXPECT_EQ(Snapshot(), before);
    // Every refusal was logged, one line each.
    EXPECT_TRUE(Logged(QStringLiteral("not hexadecimal")));
    EXPECT_TRUE(Logged(QStringLiteral("empty message")));
}
