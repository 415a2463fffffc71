// The server's framing of the client's stream, the split of a statement
// message, and the shaping of outgoing messages by the fault switches.
#include <gtest/gtest.h>
#include "peers/server/MessageWriter.h"
#include "peers/server/ServerMessage.h"
#include "tests/peers/server/ServerTestClient.h"
#include "peers/server/StatementGuard.h"

using namespace servertest;

namespace {

// Feeds text to the framing, the statement split and the message writer directly, without a
// server. This helper passes the chunks to one parser in turn, so that state left over from one
// read meets the next, and returns each message as code, bar and payload with the number of
// rejects. The writer test closes the circle: what the writer sends out in pieces is joined and
// must parse back to the messages put in.
QStringList Feed(TServerMessageParser& p, const QStringList& chunks, int* rejects)
{
    QStringList out;
    QStringList rejected;
    for (const QString& c : chunks)
        for (const TServerMessage& m : p.Feed(c, &rejected)) out << m.CodeText + QLatin1Char('|') + m.Payload;
    if (rejects) *rejects = int(rejected.size());
    return out;
}

}  // namespace

TEST(ServerMessageParser, CutsTheStreamAsTheClientsDispatcherDoes)
{
    struct Case {
        const char* what;
        QStringList chunks;
        QStringList messages;
        int rejects;
        qsizetype buffered;
    };
    // How much a reject consumes depends on its kind. After *1* the closing asterisk is kept as
    // the start of the next message, so *1*10a* still yields 10|a. After *G1abc* it is used up, or
    // the asterisk following it would count as a third reject. In *05x='a*b'* the message ends at
    // the a; the stray b' is one reject, and the last asterisk meets the one opening *41x* as an
    // empty message, the second.
    const std::vector<Case> cases = {
        {"two messages in one read", {"*09ann;@pw**10ann*"}, {"09|ann;@pw", "10|ann"}, 0, 0},
        {"a message over three reads", {"*0", "9ann;", "@pw*"}, {"09|ann;@pw"}, 0, 0},
        {"text before the first message", {"hello *10ann*"}, {"10|ann"}, 1, 0},
        {"an empty message between two", {"*10a***12b*"}, {"10|a", "12|b"}, 1, 0},
        {"white space and control characters around", {"\r\n* 10 a \t*\x01\n"}, {"10|a"}, 0, 0},
        {"a one-character message resynchronises", {"*1*10a*"}, {"10|a"}, 1, 0},
        {"a code that is not hex", {"*G1abc**1Gabc**41x*"}, {"41|x"}, 2, 0},
        {"a lower-case code is read as hex", {"*0ax*"}, {"0a|x"}, 0, 0},
        {"an asterisk in a field ends the message there", {"*05x='a*b'*", "*41x*"}, {"05|x='a", "41|x"}, 2, 0},
        {"half a message waits", {"*10ab"}, {}, 0, 5},
        {"text without an asterisk is not kept", {"no message here"}, {}, 1, 0},
        {"only blanks are no garbage", {" \r\n\t"}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        TServerMessageParser p;
        // No count can be -1, so a value never filled in would show.
        int rejects = -1;
        EXPECT_EQ(Feed(p, c.chunks, &rejects), c.messages) << c.what;
        EXPECT_EQ(rejects, c.rejects) << c.what;
        // An unfinished message stays for the next read, *10ab with its 5 characters, while text
        // that no asterisk opened is dropped at once.
        EXPECT_EQ(p.Buffered(), c.buffered) << c.what;
    }
}

TEST(ServerMessageParser, DropsAnOverlongMessageAndKeepsTheBufferBounded)
{
    // 43 characters without a closing asterisk, far over the limit of 16 given to the parsers
    // below.
    const QString longText = QStringLiteral("*05") + QString(40, QLatin1Char('x'));
    {
        TServerMessageParser p(16);
        int rejects = 0;
        EXPECT_EQ(Feed(p, {longText + QStringLiteral("**10a*")}, &rejects), QStringList{"10|a"});
        EXPECT_EQ(rejects, 1);
    }
    {
        // Arriving in pieces: dropped as soon as it is too long, then skipped
        // up to its closing asterisk.
        TServerMessageParser p(16);
        int rejects = 0;
        QStringList chunks;
        // Pieces of five characters: 15 have arrived after the third, and the fourth makes it 20
        // and passes the limit. The later pieces belong to the same message, so the count stays at
        // one reject and does not grow with each piece.
        for (int i = 0; i < longText.size(); i += 5) chunks << longText.mid(i, 5);
        chunks << QStringLiteral("xxxx*") << QStringLiteral("*10a*");
        EXPECT_EQ(Feed(p, chunks, &rejects), QStringList{"10|a"});
        EXPECT_EQ(rejects, 1);
        EXPECT_EQ(p.Buffered(), 0);
    }
}

// The split comes before any parsing: quotes do not protect a separator.
TEST(StatementSplit, SplitsAtEverySeparatorQuotedOrNot)
{
    struct Case {
        QString payload;
        QStringList statements;
    };
    // Each part is trimmed and empty ones are left out, so ";@ ;@ DELETE FROM a ;@" gives a single
    // statement. A semicolon alone separates nothing. A quoted ;@ does cut, which leaves parts
    // with open quotes, down to a lone quote mark.
    const std::vector<Case> cases = {
        {"DELETE FROM a;@DELETE FROM b", {"DELETE FROM a", "DELETE FROM b"}},
        {"UPDATE t SET n='x;@y' WHERE u='it''s;@'", {"UPDATE t SET n='x", "y' WHERE u='it''s", "'"}},
        {"SELECT \"a;@b\";@SELECT 2", {"SELECT \"a", "b\"", "SELECT 2"}},
        {";@ ;@ DELETE FROM a ;@", {"DELETE FROM a"}},
        {"DELETE FROM t WHERE n='open;@DROP TABLE t", {"DELETE FROM t WHERE n='open", "DROP TABLE t"}},
        {"UPDATE t SET n='a;b' WHERE u='c'", {"UPDATE t SET n='a;b' WHERE u='c'"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TStatementGuard::SplitStatements(c.payload), c.statements) << c.payload.toStdString();
}

TEST(MessageWriter, FragmentsDelaysAndAddsJunkWithoutChangingTheMessages)
{
    TServerFaults f;
    f.Fragment = true;
    f.Garbage = true;
    f.DelayMs = 30;
    // Declared before the writer, whose callbacks hold references to both, so that they outlive
    // it.
    QList<QByteArray> pieces;
    bool closed = false;
    TMessageWriter w(
        f, [&](const QByteArray& b) { pieces << b; }, [&] { closed = true; }, 3);
    QElapsedTimer clock;
    clock.start();
    const QString a = QStringLiteral("*10ann;@;@ANN001;@Alpha;@Addr 1*");
    const QString b = QStringLiteral("*12ANN001@01&01,#500*");
    w.Send(a);
    w.Send(b);
    // Asked for while both messages may still be waiting for their delay. The close must come
    // after the last piece, or the parse below would miss the end.
    w.CloseWhenDrained();
    ASSERT_TRUE(WaitUntil([&] { return closed; }));
    EXPECT_GE(clock.elapsed(), 30);
    QByteArray all;
    for (const QByteArray& p : pieces) {
        EXPECT_LE(p.size(), 7);
        all += p;
    }
    // The two messages are 32 and 21 bytes, so at 7 bytes a piece at least 8 pieces are needed
    // even before junk.
    EXPECT_GT(pieces.size(), 4);
    // The junk is dropped by the client's framing: the messages come out as sent.
    TServerMessageParser parser;
    QStringList got;
    // Parsed in one go after joining, since a piece may begin or end anywhere inside a message.
    for (const TServerMessage& m : parser.Feed(WireDecode(all))) got << Text(m);
    EXPECT_EQ(got, (QStringList{a, b}));
    EXPECT_GT(all.size(), a.size() + b.size());
}
