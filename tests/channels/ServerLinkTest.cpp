/*
 * Tests how TServerLink connects, cuts the received stream into "*" framed messages, matches
 * replies to pending requests, and recovers from a dropped link. One group of tests plays the
 * server itself through a loopback socket: bytes go into the link's receive buffer, and a
 * hand-called timRecPackageTimer passes them to the recording handlers. The other group runs a
 * real server process and lets the link's own timers do that work. The tests share the global
 * Public() state, which is reset before each link is made; the server port must be set there
 * before connecting.
 */
#include "tests/channels/ChannelTestSupport.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include "tests/common/QueuedProbe.h"
#include "channels/ServerLink.h"
#include "channels/ServerMessages.h"
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Records what the link hands to its handlers, in order.
struct TRecorder {
    // One entry for each message: the code as two upper-case hex digits, a colon, then the
    // payload, so "*0901*" is kept as "09:01".
    QStringList seen;
    // The handlers point back to this recorder, so it must outlive the last message the link hands
    // out. The code is captured by value because the loop variable changes.
    void attach(TServerLink& link, std::initializer_list<int> codes)
    {
        for (int code : codes)
            link.SetHandler(code, [this, code](const QString& p) { seen << QString::asprintf("%02X:", code) + p; });
    }
    // A prefix such as "09:" finds a message by its code whatever its payload.
    bool has(const QString& prefix) const
    {
        for (const QString& s : seen)
            if (s.startsWith(prefix)) return true;
        return false;
    }
};

class ServerLinkBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first: the settings and login data are global and would otherwise carry over from
        // the test before.
        ResetPublicState();
        Public().Login.RemoteMode = true;
        link = std::make_unique<TServerLink>();
        // The last value is the reconnect interval in ms; the tests that drop the link rely on it
        // being short.
        link->SetIntervals(10, 60000, 100);
    }
    std::unique_ptr<TServerLink> link;
    TRecorder rec;
};

// The dispatcher against a scripted peer on a loopback socket.
class Dispatcher : public ServerLinkBase {
protected:
    void SetUp() override
    {
        ServerLinkBase::SetUp();
        // Port 0 lets the system choose a free port, which is then copied to the settings for the
        // link to find.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        Public().Settings.ServerPort = server.serverPort();
        // Each new connection replaces the peer, so after a reconnect it is the new socket. A test
        // that needs the old one must keep its own pointer.
        QObject::connect(&server, &QTcpServer::newConnection, [this] { peer = server.nextPendingConnection(); });
        ASSERT_TRUE(ConnectAndWait(*link, "127.0.0.1"));
        // The client side can be connected before the server's signal has been handled, so the
        // peer is waited for separately.
        ASSERT_TRUE(WaitFor([&] { return peer != nullptr; }));
    }
    // Sends the bytes and waits until the link's buffer ends with their last three characters, so
    // for "*0901*" it waits for "01*". It works only while no timer empties the buffer, and a
    // buffer that already ends in the same three characters would end the wait too early.
    void serve(const QByteArray& bytes)
    {
        peer->write(bytes);
        peer->flush();
        const QString tail = QString::fromLatin1(bytes.right(3));
        ASSERT_TRUE(WaitFor([&] { return link->RecServerPackStr.Text().endsWith(tail); }));
    }
    QTcpServer server;
    QTcpSocket* peer = nullptr;
};

// Connecting returns at once; the answer comes once to every caller that
// waits for it, after the signal, and never to one that is gone. An attempt
// to another address ends the one under way; the wait running out ends it.
TEST_F(ServerLinkBase, ConnectingAnswersLaterAndOnce)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    Public().Settings.ServerPort = server.serverPort();
    QStringList heard;
    QObject::connect(link.get(), &TServerLink::connected, [&] { heard << "connected"; });
    QObject::connect(link.get(), &TServerLink::connectFailed, [&] { heard << "failed"; });
    auto answer = [&](const char* who) {
        return [&heard, who](bool up) { heard << QString(who) + (up ? " up" : " down"); };
    };

    TQueuedProbe probe;
    // The spaces round the address do not count: the next two calls, without them, join this
    // attempt and do not end it.
    link->ConnectToSocketServer(" 127.0.0.1 ", nullptr, answer("login"));
    EXPECT_FALSE(probe.Ran());
    EXPECT_TRUE(link->Connecting());
    EXPECT_TRUE(heard.isEmpty());
    auto gone = std::make_unique<QObject>();
    link->ConnectToSocketServer("127.0.0.1", gone.get(), answer("gone"));
    link->ConnectToSocketServer("127.0.0.1", nullptr, answer("registration"));
    // Destroyed while the attempt is still under way, so its callback must be left out of the
    // answers below.
    gone.reset();
    ASSERT_TRUE(WaitFor([&] { return !link->Connecting(); }));
    EXPECT_EQ(heard, (QStringList{"connected", "login up", "registration up"}));
    EXPECT_TRUE(link->IsConnected());
    EXPECT_EQ(link->ClientSocketTag, 1);

    // Another address: the attempt under way fails for its callers.
    heard.clear();
    link->ConnectToSocketServer("127.0.0.1", nullptr, answer("first"));
    link->ConnectToSocketServer("localhost", nullptr, answer("second"));
    EXPECT_EQ(heard, (QStringList{"failed", "first down"}));
    ASSERT_TRUE(WaitFor([&] { return !link->Connecting(); }));
    EXPECT_EQ(heard.last(), "second up");

    // The wait runs out before the connection is up.
    heard.clear();
    link->ConnectToSocketServer("127.0.0.1", nullptr, answer("late"));
    // Called by hand in place of the timer that ends the wait.
    link->ConnectWaitEnded();
    EXPECT_EQ(heard, (QStringList{"failed", "late down"}));
    // Gives a connection that completes late the time to show up; it must neither connect the link
    // nor answer a second time.
    RunEventsFor(100);
    EXPECT_FALSE(link->IsConnected());
    EXPECT_EQ(heard.size(), 2);

    // Nobody listening: it fails on the refusal, not when the wait runs out.
    heard.clear();
    // Ten minutes, so the failure awaited below can only come from the refused connection.
    link->SetConnectWaitMs(600000);
    Public().Settings.ServerPort = FreePort();
    link->ConnectToSocketServer("127.0.0.1", nullptr, answer("refused"));
    ASSERT_TRUE(WaitFor([&] { return !link->Connecting(); }));
    EXPECT_EQ(heard, (QStringList{"failed", "refused down"}));
    EXPECT_FALSE(link->timTryConnect.isActive()) << "no reconnect for a first connection";
}

TEST_F(Dispatcher, EveryCompleteMessageOnOneTickInOrder)
{
    rec.attach(*link, {0x09, 0x10, 0x21});
    EXPECT_EQ(link->ClientSocketTag, 1);
    // Three complete messages and the start of a fourth; the line break and the spaces between
    // them belong to no message and are skipped.
    serve("*0901*\r\n*10demo;@@**2101*  *09");
    link->timRecPackageTimer();
    EXPECT_EQ(rec.seen, (QStringList{"09:01", "10:demo;@@", "21:01"}));
    EXPECT_EQ(link->RecServerPackStr.Text(), "*09") << "the unended message waits";
    serve("02*");
    link->timRecPackageTimer();
    EXPECT_EQ(rec.seen.last(), "09:02");
    EXPECT_TRUE(link->RecServerPackStr.IsEmpty());

    // Past its budget a tick leaves the rest, in order, to the next one.
    link->SetDispatchBudgetMs(0);
    // With a budget of 0 ms a tick still hands out one message, so a backlog keeps moving: 09:03
    // on the first tick, 09:04 on the second.
    serve("*0903**0904*");
    link->timRecPackageTimer();
    EXPECT_EQ(rec.seen.last(), "09:03");
    link->timRecPackageTimer();
    EXPECT_EQ(rec.seen.last(), "09:04");
    EXPECT_EQ(rec.seen.size(), 6);
}

TEST_F(ServerLinkBase, AnUnendedMessageIsDroppedPastItsLimitWithOneRedLine)
{
    rec.attach(*link, {0x09, 0x10});
    QList<quint32> colours;
    QObject::connect(link.get(), &TServerLink::CommInfoHint, [&](const QString&, quint32 c) { colours << c; });
    const QString block(1024 * 1024, QLatin1Char('A'));
    link->RecServerPackStr.Append("*0901**10");
    for (int i = 0; i < 4; ++i) {
        // The first tick takes "*0901*" and leaves the 3 characters "*10". Three full blocks and
        // one shortened by 3 then bring the buffer to exactly 4 * 1024 * 1024 characters, the most
        // that may wait.
        link->RecServerPackStr.Append(i < 3 ? block : block.left(block.size() - 3));
        link->timRecPackageTimer();
    }
    EXPECT_EQ(rec.seen, QStringList{"09:01"});
    EXPECT_EQ(link->RecServerPackStr.Text().size(), TServerBuffer::MaxPendingChars);
    EXPECT_TRUE(colours.isEmpty()) << "4 MB may still end";
    // One character past the limit: the whole unended message is thrown away and reported.
    link->RecServerPackStr.Append("A");
    link->timRecPackageTimer();
    EXPECT_TRUE(link->RecServerPackStr.IsEmpty());
    link->RecServerPackStr.Append(block);  // more of it: no second line
    link->timRecPackageTimer();
    // The first "*" after the block ends the dropped message and the second one opens 0902. If the
    // link forgot that it was still skipping, it would take these marks in the wrong pairs.
    link->RecServerPackStr.Append(block + "**0902*");
    link->timRecPackageTimer();
    EXPECT_EQ(colours, QList<quint32>{0x0000FF});
    EXPECT_EQ(rec.seen, (QStringList{"09:01", "09:02"})) << "the stream finds its step again";
}

TEST_F(Dispatcher, SurvivesGarbageEmptyMessagesAndBadCodes)
{
    rec.attach(*link, {0x09, 0x0A});
    // The exception must not leave the tick, or the messages behind this one would be lost.
    link->SetHandler(0x0B, [](const QString&) { throw std::runtime_error("handler failure"); });
    // In order: loose text, an empty message, a stray control character, a code that is not hex, a
    // handler that throws, a code without a handler, and at last a good message that must still
    // arrive.
    serve("junk**\x01*ZZhello*" "*0B01*" "*7F??*" "*0A02*");
    // More ticks than there are messages, so the test does not depend on how many one tick gets
    // through.
    for (int i = 0; i < 10; ++i) link->timRecPackageTimer();
    EXPECT_EQ(rec.seen, QStringList{"0A:02"});
    // A message split over two reads is handled once its closing "*" is in.
    serve("*09");
    link->timRecPackageTimer();
    EXPECT_EQ(rec.seen.size(), 1);
    serve("03*");
    link->timRecPackageTimer();
    EXPECT_EQ(rec.seen.last(), "09:03");
}

TEST_F(Dispatcher, RestartReplyAndKeepAlive)
{
    QStringList boxes;
    QObject::connect(link.get(), &TServerLink::Information,
                     [&](const QString& caption, const QString& text) { boxes << caption + "|" + text; });
    // Only the answer to a restart asked for; a second one nobody asked for.
    serve("*5001*");
    link->timRecPackageTimer();
    EXPECT_TRUE(boxes.isEmpty());
    // The record names the code sent and the code of the reply it waits for, here both 0x50. A
    // result of 0 would mean that nothing was sent.
    ASSERT_NE(link->SendRequest(ServerMessage::RestartServerComputer(), TRequestRecord::For(0x50, 0x50)), 0u);
    ASSERT_TRUE(WaitFor([&] { return peer->bytesAvailable() >= 6; }));
    // Empties the socket of the restart request, so that the keep-alive can be compared alone
    // further down.
    peer->readAll();
    // One request is pending, so the first reply uses it up and the second is dropped: one box,
    // not two.
    serve("*5001**5001*");
    link->timRecPackageTimer();
    EXPECT_EQ(boxes, QStringList{"hint|Restart the computer successed"});

    QByteArray got;
    link->timKeepConnectTimer();
    ASSERT_TRUE(WaitFor([&] {
        if (peer->bytesAvailable()) got += peer->readAll();
        return got.size() >= 16;
    }));
    EXPECT_EQ(got, ServerMessage::KeepAlive().toLatin1());

    // A request restarts the keep-alive, so it waits a full interval again.
    link->timKeepConnect.setInterval(300);
    link->timKeepConnect.start();
    // Six rounds of 100 ms are twice the 300 ms interval. Without the restarts a keep-alive would
    // have gone out by then.
    for (int i = 0; i < 6; ++i) {
        RunEventsFor(100);
        link->RestartKeepAlive();
    }
    EXPECT_EQ(peer->bytesAvailable(), 0);
}

TEST_F(Dispatcher, RefusesTextTheCodePageCannotCarry)
{
    QByteArray got;
    // Refused as a whole and not sent with replacement characters: the peer below receives only
    // the second message, with the accented letter as the single byte E9.
    EXPECT_FALSE(link->Send(QString::fromUtf8("*07demo;@\u4e2d\u6587*")));
    EXPECT_TRUE(link->Send(QString::fromUtf8("*07demo;@Caf\u00e9*")));
    ASSERT_TRUE(WaitFor([&] {
        got += peer->readAll();
        return got.endsWith('*');
    }));
    EXPECT_EQ(got, QByteArray("*07demo;@Caf\xE9*"));
}

TEST_F(Dispatcher, ACharacterSplitBetweenTwoReadsArrivesWhole)
{
    link->SetCodePage(TCodePage("UTF-8"));
    rec.attach(*link, {0x21});
    // C3 is the first half of a two-byte character, so the decoder must hold it until A9 comes
    // with the next read. serve() is no use here, as it compares raw bytes with decoded text.
    peer->write("*21Caf\xC3");
    peer->flush();
    ASSERT_TRUE(WaitFor([&] { return link->RecServerPackStr.Text().startsWith("*21Caf"); }));
    peer->write("\xA9 \xE2\x82");
    peer->flush();
    // "*21Caf" is 6 characters; the completed letter and the space make 8. The two bytes E2 82
    // still wait for AC, which completes the euro sign.
    ASSERT_TRUE(WaitFor([&] { return link->RecServerPackStr.Text().size() >= 8; }));
    peer->write("\xAC*");
    peer->flush();
    ASSERT_TRUE(WaitFor([&] { return link->RecServerPackStr.Text().endsWith('*'); }));
    link->timRecPackageTimer();
    EXPECT_EQ(rec.seen, QStringList{QString::fromUtf8("21:Caf\u00e9 \u20ac")});
}

TEST_F(Dispatcher, AMessageCutOffByADropIsNotFinishedByTheNextConnection)
{
    rec.attach(*link, {0x09, 0x10});
    QStringList relogins;
    QObject::connect(link.get(), &TServerLink::ReloginAnswered, [&](const QString& s) { relogins << s; });
    // No tick follows, so both the whole message and the cut one are still in the buffer when the
    // link drops.
    serve("*0901* *10demo;@Off");
    QTcpSocket* old = peer;
    old->disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return peer != old; }));  // the reconnect timer's connection
    ASSERT_TRUE(WaitFor([&] { return link->IsConnected(); }));
    // What came whole before the drop was handed out at the drop; the
    // message it cut off is gone.
    EXPECT_EQ(rec.seen, QStringList{"09:01"});
    EXPECT_EQ(link->RecServerPackStr.Text().trimmed(), "");
    // Had the cut message stayed in the buffer, the first "*" here would have closed it and
    // handler 0x10 would have run. The reply itself is accepted because the link asked for a
    // re-login after reconnecting.
    serve("*1600*");
    link->timRecPackageTimer();
    EXPECT_EQ(rec.seen, QStringList{"09:01"});
    EXPECT_EQ(relogins, QStringList{"00"});
}

// Replies reach a reply handler only with the request they answer: the
// oldest pending of their code, or the one they name.
TEST_F(Dispatcher, RepliesAnswerTheirRequestsAndUnaskedOnesAreDroppedAndLoggedOnce)
{
    QStringList seen, log;
    QObject::connect(link.get(), &TServerLink::CommInfoHint, [&](const QString& s, quint32 c) {
        if (c == 0x0000FF) log << s;
    });
    // Without a matching function the oldest pending request of the code gets the reply, so
    // "first" is answered before "second".
    link->SetReplyHandler(0x0B, [&](const QString& p, const TRequestRecord& r) { seen << p + ":" + r.Field("New"); });
    // The last function decides whether a reply belongs to a request, here by the user name before
    // "%@%".
    link->SetReplyHandler(
        0x14, [&](const QString& p, const TRequestRecord& r) { seen << p + ":" + r.Field("User"); },
        [](const QString& p, const TRequestRecord& r) { return p.section("%@%", 0, 0) == r.Field("User"); });
    QStringList relogins;
    QObject::connect(link.get(), &TServerLink::ReloginAnswered, [&](const QString& s) { relogins << s; });

    serve("*0B00**0B00**1610*");
    for (int i = 0; i < 3; ++i) link->timRecPackageTimer();
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(relogins.isEmpty()) << "a re-login nobody asked for";
    EXPECT_EQ(log, (QStringList{"Dropped a reply nobody asked for: *0B00*", "Dropped a reply nobody asked for: *1610*"}))
        << "one line per code";

    ASSERT_NE(link->SendRequest("*0Bu;@o;@first*", TRequestRecord::For(0x0B, 0x0B).With("New", "first")), 0u);
    ASSERT_NE(link->SendRequest("*0Bu;@o;@second*", TRequestRecord::For(0x0B, 0x0B).With("New", "second")), 0u);
    ASSERT_NE(link->SendRequest("*04ann%@%a@x*", TRequestRecord::For(0x04, 0x14).With("User", "ann")), 0u);
    ASSERT_NE(link->SendRequest("*04bob%@%b@x*", TRequestRecord::For(0x04, 0x14).With("User", "bob")), 0u);
    // bob is answered before ann although ann asked first, eve matches no request, and the last
    // 0B00 comes when both 0x0B requests are used up.
    serve("*0B01**0B00**14bob%@%0**14eve%@%0**14ann%@%2**0B00*");
    for (int i = 0; i < 6; ++i) link->timRecPackageTimer();
    EXPECT_EQ(seen, (QStringList{"01:first", "00:second", "bob%@%0:bob", "ann%@%2:ann"}));
    // Two lines more than before: one for eve, one for the last 0B00. Code 0B was logged earlier,
    // but is logged again after requests of that code were sent and answered in between.
    EXPECT_EQ(log.size(), 4) << log.join('\n').toStdString();
    EXPECT_EQ(log.last(), "Dropped a reply nobody asked for: *0B00*");
    EXPECT_EQ(link->Pending().Count(), 0);
}

// A dropped link: the replies that came before the drop still answer; then
// every request still pending ends, each told once, and the link's end is
// said once, however many reconnect attempts fail after it.
TEST_F(Dispatcher, ADroppedLinkEndsItsPendingRequestsOnce)
{
    QStringList seen, ended;
    int linkEnds = 0;
    link->SetReplyHandler(0x0C, [&](const QString& p, const TRequestRecord&) { seen << p; });
    link->SetReplyHandler(0x0E, [&](const QString& p, const TRequestRecord&) { seen << p; });
    QObject::connect(link.get(), &TServerLink::RequestEnded,
                     [&](const TRequestRecord& r) { ended << QString::number(r.MessageCode, 16); });
    QObject::connect(link.get(), &TServerLink::LinkEnded, [&] { ++linkEnds; });
    QObject owner;
    // Requests with and without an owner are mixed, and both kinds must end with the link. The
    // owner lives to the end of the test, so its destruction plays no part.
    const quint64 first = link->SendRequest("*0Cu*", TRequestRecord::For(0x0C, 0x0C, &owner));
    link->SendRequest("*0Eu*", TRequestRecord::For(0x0E, 0x0E, &owner));
    link->SendRequest("*0Cv*", TRequestRecord::For(0x0C, 0x0C));
    EXPECT_EQ(link->Pending().Count(), 3);
    EXPECT_TRUE(link->Pending().IsPending(first));
    serve("*0C00*");  // received, not yet handed out
    server.close();   // the reconnect attempts fail from now on
    peer->disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return linkEnds > 0; }));
    EXPECT_EQ(seen, QStringList{"00"}) << "the answer that came before the drop";
    // The waiting reply used up the older 0x0C request, so 0x0E and the second 0x0C are left, told
    // in the order they were sent.
    EXPECT_EQ(ended, (QStringList{"e", "c"}));
    EXPECT_EQ(link->Pending().Count(), 0);
    RunEventsFor(400);  // reconnect attempts every 100 ms, all refused
    EXPECT_EQ(linkEnds, 1);
    EXPECT_EQ(ended.size(), 2);
    EXPECT_EQ(link->SendRequest("*0Cw*", TRequestRecord::For(0x0C, 0x0C)), 0u) << "nothing is sent, nothing recorded";
    EXPECT_EQ(link->Pending().Count(), 0);
}

// The link against `orbelsim server`.
class LinkToServer : public ServerLinkBase {
protected:
    void startServer(QStringList extra = {})
    {
        ASSERT_TRUE(dir.isValid());
        // Takes the place of an earlier process, so a test can call this again after stopping the
        // server; the database file stays the same.
        server = std::make_unique<TPeerProcess>();
        // A restarted server keeps its port.
        ASSERT_TRUE(StartDemoServer(*server, port, dir.filePath("server.db"), extra)) << server->Stderr().toStdString();
        Public().Settings.ServerPort = port;
    }
    void login()
    {
        ASSERT_TRUE(ConnectAndWait(*link, "127.0.0.1"));
        // From here on messages are handed out by the timer, so these tests wait for results and
        // do not call the tick themselves.
        link->timRecPackage.start();
        Public().Login.OperateUserName = "demo";
        Public().Login.OperatePassword = "demo1234";
        link->Send("*09demo;@demo1234*");
        ASSERT_TRUE(WaitFor([&] { return rec.has("09:"); })) << server->Stderr().toStdString();
    }
    QTemporaryDir dir;
    quint16 port = 0;
    std::unique_ptr<TPeerProcess> server;
};

TEST_F(LinkToServer, ReconnectsAndLogsInAgain)
{
    // The server counts messages on a connection: the login is the first and the "*10" below is
    // the second, after which it hangs up.
    startServer({"--drop-after", "2"});
    rec.attach(*link, {0x09, 0x10});
    login();
    EXPECT_FALSE(rec.seen[0].mid(3, 2) == "01");
    link->Send("*10demo*");  // the second message: the server drops the link after it
    ASSERT_TRUE(WaitFor([&] { return rec.has("10:"); })) << server->Stderr().toStdString();
    // Taken before the reconnect, so that only a tree loaded afterwards satisfies the wait below.
    const qsizetype trees = rec.seen.count();
    // Reconnect, "*16" re-login, its reply, then the tree is loaded again.
    ASSERT_TRUE(WaitFor([&] { return rec.seen.count() > trees && rec.seen.last().startsWith("10:"); }, 8000))
        << server->Stderr().toStdString();
    // Either state is right: the re-login and the tree request are again two messages, so the
    // server may already have dropped this connection too.
    EXPECT_TRUE(link->IsConnected() || link->timTryConnect.isActive());
}

TEST_F(LinkToServer, OutageAndRestore)
{
    startServer();
    rec.attach(*link, {0x09, 0x10});
    int outages = 0, restores = 0;
    QObject::connect(link.get(), &TServerLink::Outage, [&] { ++outages; });
    QObject::connect(link.get(), &TServerLink::Restored, [&] { ++restores; });
    login();
    server->Stop();
    ASSERT_TRUE(WaitFor([&] { return outages == 1; }, 8000));
    // Long enough for several failed reconnect attempts, none of which may count as another
    // outage.
    RunEventsFor(400);
    EXPECT_EQ(outages, 1) << "raised once per outage";
    startServer();
    ASSERT_TRUE(WaitFor([&] { return restores == 1; }, 8000)) << server->Stderr().toStdString();
    // This test never asks for the tree itself, so a "10:" entry can only come from the link
    // loading it after the restore.
    ASSERT_TRUE(WaitFor([&] { return rec.has("10:"); }));
}

TEST_F(LinkToServer, RefusedReloginIsReportedAndNotRetried)
{
    // The new connection has to outlast the refused re-login: that is its first message, and only
    // a second one would make the server hang up.
    startServer({"--drop-after", "2", "--refuse-relogin"});
    rec.attach(*link, {0x09, 0x10});
    int restores = 0;
    QStringList relogins;
    QObject::connect(link.get(), &TServerLink::Restored, [&] { ++restores; });
    QObject::connect(link.get(), &TServerLink::ReloginAnswered, [&](const QString& s) { relogins << s; });
    QStringList refusals;
    QObject::connect(link.get(), &TServerLink::ReloginRefused,
                     [&](const QString& s, const QString& reason) { refusals << s + " " + reason; });
    login();
    link->Send("*10demo*");  // the second message: the server drops the link after it
    ASSERT_TRUE(WaitFor([&] { return !relogins.isEmpty(); }, 8000)) << server->Stderr().toStdString();
    EXPECT_EQ(relogins, QStringList{"03"});
    EXPECT_EQ(refusals, QStringList{"03 Account has been suspended."}) << "the window is told, with the reason";
    // Messages seen up to the refusal; a tree reload in the next 300 ms would raise the count.
    const qsizetype seen = rec.seen.size();
    RunEventsFor(300);
    EXPECT_TRUE(link->IsConnected()) << "connected but not logged in";
    EXPECT_EQ(rec.seen.size(), seen) << "no tree reload after a refused re-login";
    EXPECT_EQ(restores, 0);
}

}  // namespace
