// The relay: chunking, the checks and log lines of relayed frames, the reply
// cache, the routing of values, and a query through `orbelsim server`.
#include "tests/channels/ChannelTestSupport.h"
#include "protocol/FrameCodec.h"
#include "protocol/HexText.h"
#include "app/RelayHistory.h"
#include "history/HistorySchema.h"
#include "channels/LocalCom.h"
#include "store/NetD.h"
#include "mainwindow/PageEngine.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include "tests/common/QueuedProbe.h"
#include "mainwindow/Relay.h"
#include "channels/ServerLink.h"
#include "widgets/Widgets.h"
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Drives one TRelay against a host that records the calls it gets and answers the relay's
// questions from plain fields: a test sets the fields, feeds in hand-built frames and compares the
// recorded lists. Requests enter through SendDataToAdd and leave as server messages or as channel
// chunks, depending on Login.RemoteMode. Replies enter as a raw payload, as checked text or as a
// parsed list, and end in the cache, in one of the host's windows or in the page's edt0470 field.
// Mode, package size and current booster live in the shared Public() state, so they must be set
// before the call they are meant to affect. One test replaces the recorded link with a real one to
// a server process.
struct TLogLine {
    QString Text;
    quint32 Color;
};

class TRelayRecordingHost : public TRelayHost {
public:
    bool SendServerMessage(const QString& m) override
    {
        Sent << m;
        return Link ? Link->Send(m) : SendOk;
    }
    bool AutomaticRefresh() override { return Refresh; }
    TLocalBase* LocalChannel() override { return Channel; }
    QWidget* PageOfCurrentType() override { return Page; }
    bool PageAreaVisible() override { return AreaVisible; }
    void PressQueryButton(QWidget* page) override { Pressed << page; }
    void StopIntervalClick() override { ++Stopped; }
    // What a relay tells, recorded.
    void Listen(TRelay& relay)
    {
        QObject::connect(&relay, &TRelay::alarmReading, [this](const QString& code, const QString& text, bool report) {
            Reports << report;
            Icons << code + "|" + text;
        });
        QObject::connect(&relay, &TRelay::logLine, [this](const QString& s, quint32 color) { Log.append({s, color}); });
    }
    QWidget* PageOfType(const QString& type) override { return PagesOfType.value(type); }
    QString BoosterType(const QString& code) override { return TreeTypes.value(code); }

    QStringList Sent, Icons;
    QList<QWidget*> Pressed;
    QList<bool> Reports;  // per alarm reading: from the unit's report
    QList<TLogLine> Log;
    int Stopped = 0;
    TLocalBase* Channel = nullptr;
    QWidget* Page = nullptr;
    bool AreaVisible = true;
    QHash<QString, QWidget*> PagesOfType;
    QHash<QString, QString> TreeTypes;
    TServerLink* Link = nullptr;
    bool SendOk = true, Refresh = false;
};

// A serial channel that records the chunks handed to it.
class TRecordingChannel : public TLocalBase {
public:
    void SendToEquipment(const QString& flag, const QString& body) override { Sent << flag + ":" + body; }
    QStringList Sent;
};

// One object of `bytes` bytes (header included) for code 0x0400 + i.
QString Object(int bytes, int i)
{
    // The first byte counts the whole object, itself and the two code bytes included, so the
    // filler is bytes - 3 zero bytes. Object(4, 1) gives "04010400": length 4, code 0401 with its
    // low byte first, one value byte. The length must fit one byte, hence no object above 255.
    return HexText::Byte(quint8(bytes)) + HexText::Byte(quint8(i)) + QStringLiteral("04") +
           QString(2 * (bytes - 3), QLatin1Char('0'));
}

// The windows bound to one booster, as sinks of the relay that record what
// they take: Open joins a window for a booster, Close makes it leave.
struct TBoundWindows {
    explicit TBoundWindows(TRelay& relay) : Relay(relay) {}
    void Open(TSinkOrder order, const QString& booster)
    {
        QObject* window = order == TSinkOrder::AntennaTool ? &Antenna : order == TSinkOrder::EditWindow ? &Edit : &Panel;
        Relay.JoinSinks({order, booster, window, [this, order](const TCommPackInfo& item) {
                             const QString value = item.ParamCode + "=" + item.DestContent;
                             if (order == TSinkOrder::AntennaTool) RssiValues << value;
                             if (order == TSinkOrder::EditWindow) EditValues << value;
                             if (order != TSinkOrder::TestPanel) return true;
                             if (!PanelShows) return false;
                             if (item.ParamCode == TestCode.trimmed())
                                 TestValue << item.DestContent + "  " + item.ErrorHint;
                             return true;
                         }});
    }
    void Close(TSinkOrder order) { Relay.LeaveSinks(order); }

    TRelay& Relay;
    QObject Antenna, Edit, Panel;
    QStringList RssiValues, EditValues, TestValue;
    QString TestCode;
    bool PanelShows = true;
};

// A frame as a unit sends it, unescaped.
QString Frame(const QString& op, const QString& dataUnit, int serial = 0x0101, const QString& np = "00",
              const QString& response = "00")
{
    // The serial goes in low byte first: 0x8001 becomes "0180". The default 0x0101 reads the same
    // either way, so it cannot reveal a swapped order. These 13 bytes before the data unit, 2 of
    // CRC and the two 7E marks make 17 bytes around the data, the number behind the chunk limits
    // tested below.
    const QString body = QStringLiteral("0101") + QStringLiteral("01000021") + QStringLiteral("01") +
                         HexText::Byte(quint8(serial & 0xFF)) + HexText::Byte(quint8(serial >> 8)) + np +
                         QStringLiteral("01") + op + response + dataUnit;
    // The CRC covers the body without the 7E marks and before any escaping, and is also appended
    // low byte first, which is why the last two digits come before the first two.
    const QString crc = GetCRC16(body);
    return QStringLiteral("7E") + body + crc.mid(2, 2) + crc.left(2) + QStringLiteral("7E");
}

// Builds what the server passes on for one booster: code@address&port^escaped frame#name. Frame()
// stays unescaped and the escaping happens here, so tests can compare log lines with the plain
// frame. The byte form of the frame is an output that is not needed.
QString Payload(const QString& code, const QString& frame, const QString& name = "Lobby")
{
    QByteArray bytes;
    return code + QStringLiteral("@10.20.0.11&40101^") + SendTransFormatBuf(frame, bytes) + "#" + name;
}

const QString Att = QStringLiteral("0470040A");     // 0470 = 10
const QString Att2 = QStringLiteral("04700405");    // 0470 = 5
const QString Alarm = QStringLiteral("04540301");   // 0354 in alarm
const QString ReportType = QStringLiteral("04010201");  // the report's type object

class RelayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ResetPublicState();
        TdmNet db(QStringLiteral(ORBEL_LOCALDATA_PATH));
        Public().Dict.Load(db.qryLocal());
    }
    void SetUp() override
    {
        Public().Counters.MaxPackageLen = 500;
        Public().Login.RemoteMode = true;
        Public().Booster = {"Lobby", "OBL010001", "01", "1 Main Street"};
        edit = new QLineEdit(&page);
        edit->setObjectName("edt0470");
        SetTag(edit, 1);
        host.Page = &page;
        host.Listen(relay);
    }
    QString Shown(const QString& dataUnit)
    {
        return ResolveCommPack(Public().Dict, dataUnit, "01").value(0).DestContent.trimmed();
    }

    TRelayRecordingHost host;
    TPageEngine engine{nullptr};
    TRelay relay{&host, &engine};
    TBoundWindows windows{relay};
    QWidget page;
    QLineEdit* edit = nullptr;
};

// The limit counts the whole frame, so a chunk may hold Max - 17 bytes. With 500 that is 483 bytes
// or 966 characters: 240 + 243 fits exactly, 241 + 243 is one byte too many. Splits fall between
// objects, so an object that is too large by itself still goes out whole, after the empty chunk
// that was pending before it.
TEST_F(RelayTest, ChunksFitTheLimit)
{
    const QString three200 = Object(200, 1) + Object(200, 2) + Object(200, 3);
    const QString first = Object(255, 9);
    const struct {
        const char* Name;
        QString Dictate;
        int Max;
        QStringList Chunks;
    } cases[] = {
        {"966 characters alone", Object(240, 1) + Object(243, 2), 500, {Object(240, 1) + Object(243, 2)}},
        {"968 characters split", Object(241, 1) + Object(243, 2), 500, {Object(241, 1), Object(243, 2)}},
        {"three 200-byte objects", three200, 500, {Object(200, 1) + Object(200, 2), Object(200, 3)}},
        {"an object over the limit first", first + Object(4, 1), 200, {"", first, Object(4, 1)}},
        {"up to 5 trailing characters dropped", Object(255, 1) + Object(255, 2) + "0A0B0", 500,
         {Object(255, 1), Object(255, 2)}},
        {"a zero length ends the split", Object(255, 1) + Object(255, 2) + "00000000", 500,
         {Object(255, 1), Object(255, 2)}},
        {"empty", "", 500, {""}},
        // Twice the largest package size is no int: the limit does not wrap.
        {"the largest package size", three200, INT_MAX, {three200}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TRelay::SplitDictate(c.Dictate, c.Max), c.Chunks) << c.Name;
}

// Three 200-byte objects do not fit into 483 bytes, so they make two chunks. The first leaves at
// once and the second waits in lstSendData until a reply for the same booster arrives, so that one
// request is on its way at a time.
TEST_F(RelayTest, RemoteSendQueuesTheLaterChunks)
{
    const QString a = Object(200, 1) + Object(200, 2), b = Object(200, 3);
    relay.SendDataToAdd("03", a + b);
    EXPECT_EQ(host.Sent, QStringList{"*01OBL010001@03" + a + "#Lobby*"});
    const TSendDataInfo& info = relay.lstSendData["OBL010001"];
    EXPECT_EQ(info.AllRecord, 2);
    EXPECT_EQ(info.lstValue, QStringList{"*01OBL010001@03" + b + "#Lobby*"});

    // The first reply releases the second chunk, only the second completes the set.
    relay.NetPackageShow(Payload("OBL010001", Frame("03", a)));
    EXPECT_EQ(host.Sent.last(), "*01OBL010001@03" + b + "#Lobby*");
    EXPECT_TRUE(host.Pressed.isEmpty());
    EXPECT_EQ(host.Stopped, 0);
    relay.NetPackageShow(Payload("OBL010001", Frame("03", b)));
    // The end of the set stops the interval click and presses the query button of the page. The
    // recording host sends nothing for that press, so Sent stays at two messages.
    EXPECT_EQ(host.Stopped, 1);
    EXPECT_EQ(host.Pressed, QList<QWidget*>{&page});
    EXPECT_EQ(host.Sent.size(), 2);
    EXPECT_EQ(relay.lstSendData["OBL010001"].RecRecord, 2);

    // A new request replaces what was left of the queue.
    relay.SendDataToAdd("02", a + b);
    relay.SendDataToAdd("02", Att);
    // Without this replacement the next reply would release a chunk of the abandoned request. Att
    // fits in one chunk, so nothing is queued and the count starts over at 1.
    EXPECT_TRUE(relay.lstSendData["OBL010001"].lstValue.isEmpty());
    EXPECT_EQ(relay.lstSendData["OBL010001"].AllRecord, 1);
}

// Every chunk the relay hands on is recorded as it goes (a queued one when
// the reply releases it) and moved on by its reply; a refused send and the
// unit's reports are recorded too.
TEST_F(RelayTest, TheHistoryFollowsRequestsRepliesAndReports)
{
    QTemporaryDir dir;
    History::THistoryRecorder rec;
    ASSERT_EQ(rec.Open(dir.filePath("History.db")), QString());
    ConnectRelayHistory(relay, rec);
    ASSERT_EQ(History::Open(dir.filePath("History.db"), "relaytest"), QString());
    auto rows = [](const QString& sql) {
        QSqlQuery q(QSqlDatabase::database("relaytest"));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next()) out << q.value(0).toString();
        return out;
    };
    auto groupRows = [&] {
        QStringList all;
        for (const QString& t : History::GroupTables())
            all << rows("SELECT SiteName || '|' || ParamFlag || '|' || QueryValue || '|' || QueryMode || '|' ||"
                        " QueryResult || '|' || (ReturnTime <> '') FROM " + t + " ORDER BY Id");
        return all;
    };

    // Two chunks of one object each: the second is recorded when the first reply releases it.
    Public().Counters.MaxPackageLen = 21;
    host.Refresh = true;
    relay.SendDataToAdd("02", "04440500" "04500300");
    rec.Flush();
    const QStringList frames = rows("SELECT ParamCode FROM TempHistory");
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(ResolveOnePackRecord(frames[0]).ObjStr, "04440500") << "a frame the history window splits";
    EXPECT_EQ(rows("SELECT SiteName || '|' || QueryMode FROM TempHistory"), QStringList{"Lobby|Poll"});
    host.Refresh = false;  // the mode is the request's, not the moment's
    relay.NetPackageShow(Payload("OBL010001", Frame("02", "04440532")));
    rec.Flush();
    EXPECT_EQ(groupRows(), QStringList{"Lobby|0544|50|Poll|0|1"});
    EXPECT_EQ(rows("SELECT count(*) FROM TempHistory"), QStringList{"1"});
    relay.NetPackageShow(Payload("OBL010001", Frame("02", "04500301")));
    rec.Flush();
    EXPECT_EQ(groupRows(), (QStringList{"Lobby|0350|Alert|Poll|0|1", "Lobby|0544|50|Poll|0|1"}));
    EXPECT_EQ(rows("SELECT count(*) FROM TempHistory"), QStringList{"0"});

    // A set the link refuses: QueryResult 1, nothing waits.
    Public().Counters.MaxPackageLen = 500;
    host.SendOk = false;
    relay.SendDataToAdd("03", "04100401");
    rec.Flush();
    EXPECT_EQ(rows("SELECT SiteName || '|' || ParamFlag || '|' || QueryMode || '|' || QueryResult FROM SetParamQueryHistory"),
              QStringList{"Lobby|0410|General|1"});
    EXPECT_EQ(rec.Waiting(), 0);

    // A report of the unit, for a booster that is not the current one.
    relay.NetPackageShow(Payload("OBL020002", Frame("01", ReportType + Alarm, 0x8001), "Garage"));
    rec.Flush();
    EXPECT_EQ(rows("SELECT SiteName || '|' || AlarmType || '|' || AlarmValue FROM AlarmReport"),
              QStringList{"Garage|LTE-A Uplink Over Power|      Alert"});
    QSqlDatabase::removeDatabase("relaytest");
}

// What the history is told, in the order it happens: a queued chunk only
// after the reply that releases it (the reply closes the first request
// first), each with its own request's mode; a set reply with its values; a
// report under the booster's name; the serial channel's reports passed on.
TEST_F(RelayTest, TheHistoryIsToldEachEventInTheOrderItHappens)
{
    QStringList told;
    QObject::connect(&relay, &TRelay::chunkSent, [&](const TSentChunk& c) {
        told << QStringList{"sent", c.Key, c.Site, c.EquipmentType, c.DataUnit, c.Poll ? "poll" : "general",
                            c.Sent ? "out" : "refused", c.Frame.isEmpty() ? "no frame" : "frame"}
                    .join(' ');
    });
    QObject::connect(&relay, &TRelay::replyReceived, [&](const QString& code, const TCommPackList& lst, int serial) {
        QStringList codes;
        for (const TCommPackInfo& i : lst) codes << i.ParamCode;
        told << QStringLiteral("reply %1 %2 %3").arg(code, codes.join(',')).arg(serial);
    });
    QObject::connect(&relay, &TRelay::alarmReported, [&](const QString& site, const TCommPackList& lst) {
        told << QStringLiteral("report %1 %2").arg(site).arg(lst.size());
    });

    Public().Counters.MaxPackageLen = 21;
    host.Refresh = true;
    relay.SendDataToAdd("02", "04440500" "04500300");
    host.Refresh = false;
    relay.NetPackageShow(Payload("OBL010001", Frame("02", "04440532")));
    relay.NetPackageShow(Payload("OBL010001", Frame("02", "04500301")));
    Public().Counters.MaxPackageLen = 500;
    host.SendOk = false;
    relay.SendDataToAdd("03", "04700400");
    relay.NetPackageShow(Payload("OBL010001", Frame("03", "04700400")));
    relay.NetPackageShow(Payload("OBL020002", Frame("01", ReportType + Alarm, 0x8001), "Garage"));
    TRecordingChannel channel;
    relay.AttachLocalChannel(channel);
    emit channel.alarmReported("U1", ResolveCommPack(Public().Dict, Alarm, "01"));
    EXPECT_EQ(told, (QStringList{"sent OBL010001 Lobby 01 04440500 poll out frame",
                                 "reply OBL010001 0544 -1",
                                 "sent OBL010001 Lobby 01 04500300 poll out frame",
                                 "reply OBL010001 0350 -1",
                                 "sent OBL010001 Lobby 01 04700400 general refused frame",
                                 "reply OBL010001 0470 -1",
                                 "report Garage 1",
                                 "report U1 1"}));
}

// A booster name from the server may hold "%@%" (the tree splits only at
// ";@" and "##@@"): the request is refused whole, in the log, and the queue
// of the booster is left as it was.
TEST_F(RelayTest, ARequestWithASeparatorInItsFieldsGoesNowhere)
{
    // The first send leaves b queued under the good name. The refused request would also have
    // split into two chunks, so a check made after queueing would show up as a replaced lstValue.
    const QString a = Object(200, 1) + Object(200, 2), b = Object(200, 3);
    relay.SendDataToAdd("03", a + b);
    host.Sent.clear();
    Public().Booster.OperateEquipmentName = "Lo%@%bby";
    relay.SendDataToAdd("02", a + b);
    EXPECT_TRUE(host.Sent.isEmpty()) << host.Sent.join('\n').toStdString();
    ASSERT_EQ(host.Log.size(), 1);
    EXPECT_EQ(host.Log[0].Text, "Booster name cannot contain '%@%'.");
    EXPECT_EQ(host.Log[0].Color, 0x0000FFu);
    EXPECT_EQ(relay.lstSendData["OBL010001"].lstValue, QStringList{"*01OBL010001@03" + b + "#Lobby*"});
}

// Each chunk goes alone, then the unit's gap (800 + 300 ms) runs on a timer
// before the next one, of this request or of a later one; the send returns
// at once and runs no other handler inside.
TEST_F(RelayTest, LocalSendHandsEachChunkToTheChannelWithItsWaits)
{
    Public().Login.RemoteMode = false;
    TRecordingChannel channel;
    host.Channel = &channel;
    const QString a = Object(200, 1) + Object(200, 2), b = Object(200, 3);
    TQueuedProbe probe;
    relay.SendDataToAdd("02", a + b);
    EXPECT_FALSE(probe.Ran());
    EXPECT_EQ(channel.Sent, QStringList{"02:" + a});
    relay.SendDataToAdd("03", Att);
    EXPECT_EQ(channel.Sent, QStringList{"02:" + a}) << "the gap is the unit's, whatever request comes";
    EXPECT_EQ(relay.LocalChunksWaiting(), 2);
    relay.LocalGapEnded();
    EXPECT_EQ(channel.Sent, (QStringList{"02:" + a, "02:" + b}));
    relay.LocalGapEnded();
    relay.LocalGapEnded();
    EXPECT_EQ(channel.Sent, (QStringList{"02:" + a, "02:" + b, "03:" + Att}));
    EXPECT_EQ(relay.LocalChunksWaiting(), 0);
    EXPECT_TRUE(host.Sent.isEmpty());
    EXPECT_TRUE(relay.lstSendData.isEmpty());

    // The relay's own timer: 1100 ms, here shortened.
    channel.Sent.clear();
    relay.SetLocalGapMs(5);
    relay.SendDataToAdd("02", a + b);
    ASSERT_TRUE(WaitFor([&] { return channel.Sent.size() == 2; }));
    EXPECT_EQ(channel.Sent, (QStringList{"02:" + a, "02:" + b}));
}

// A relay destroyed during a gap sends no more, and no channel yet (before
// the first local login) sends nothing.
TEST_F(RelayTest, LocalSendSurvivesTheWaits)
{
    Public().Login.RemoteMode = false;
    TRecordingChannel channel;
    auto* doomed = new TRelay(&host, &engine);
    doomed->SetLocalGapMs(1);
    host.Channel = &channel;
    doomed->SendDataToAdd("02", Object(200, 1) + Object(200, 2) + Object(200, 3));
    EXPECT_EQ(channel.Sent.size(), 1);
    delete doomed;
    RunEventsFor(50);
    EXPECT_EQ(channel.Sent.size(), 1);

    host.Channel = nullptr;
    relay.SendDataToAdd("02", Att);
    relay.LocalGapEnded();
    EXPECT_TRUE(host.Sent.isEmpty());
}

TEST_F(RelayTest, ChecksOfRelayedFrames)
{
    // A frame that passes the CRC gets its station, equipment and serial numbers added after this
    // text. One that fails gets a closing bracket at once, since its fields cannot be relied on.
    const QString head = "Receive (Equipment:Lobby  EquipmentIP:10.20.0.11  EquipmentPort:40101";
    // CRC error: the frame as received and as unescaped, in the default colours.
    QString bad = Frame("02", "047E040A");
    // Changes the first digit of the last CRC byte, just before the closing 7E. Picking 0 or 1 by
    // the present digit makes sure it really changes, whatever the CRC is.
    bad[bad.size() - 4] = bad[bad.size() - 4] == '0' ? '1' : '0';
    QByteArray bytes;
    const QString escaped = SendTransFormatBuf(bad, bytes);
    relay.NetPackageShow(Payload("OBL010001", bad));
    ASSERT_EQ(host.Log.size(), 1);
    EXPECT_EQ(host.Log[0].Text, head + ")\r" + escaped + "(Truly " + bad + ")  Check code error");
    EXPECT_EQ(host.Log[0].Color, LogDefaultColor);
    EXPECT_TRUE(relay.lstRecQueryPack.isEmpty());

    // NP and response are judged for query replies but ignored for reports, while the serial is
    // judged for reports and ignored for query replies. Response 01 is the mixed case: it logs an
    // error and its values are still used.
    const struct {
        const char* Name;
        QString Op, Np, Response;
        int Serial;
        QString Error;  // red line, empty for none
        bool Handled;
    } cases[] = {
        {"report with NP 80 and response FF", "01", "80", "FF", 0x8001, "", true},
        {"query reply with NP 80", "02", "80", "00", 0x0101, "NP interact flag error(error code:0x80)", false},
        {"query reply with response FF", "02", "00", "FF", 0x0101, "Response error:Other Error", false},
        {"query reply with response 01 goes on", "02", "00", "01", 0x0101, "Response error:Partially Executed", true},
        {"query reply with response 02", "02", "00", "02", 0x0101, "Response error:Command Code Error", false},
        {"report with serial 7FFF", "01", "80", "FF", 0x7FFF, "Serial number error", false},
        {"report with serial 9000", "01", "00", "00", 0x9000, "Serial number error", false},
        {"query reply with serial 7FFF", "02", "00", "00", 0x7FFF, "", true},
    };
    for (const auto& c : cases) {
        // Log, cache and field are emptied for each case, so a rejected frame cannot pass on what
        // an earlier accepted one left behind.
        host.Log.clear();
        relay.lstRecQueryPack.clear();
        edit->clear();
        const QString data = c.Op == "01" ? ReportType + Att : Att;
        relay.NetPackageShow(Payload("OBL010001", Frame(c.Op, data, c.Serial, c.Np, c.Response)));
        ASSERT_FALSE(host.Log.isEmpty()) << c.Name;
        // The station bytes 01000021 are read low byte first, giving 0x21000001. The serial is
        // printed in decimal, so 0x8001 appears as 32769.
        EXPECT_EQ(host.Log[0].Text, QString("%1  StationNo.:0x21000001  EquipmentNo.:1  SerialId:%2)\r%3")
                                        .arg(head)
                                        .arg(c.Serial)
                                        .arg(Frame(c.Op, data, c.Serial, c.Np, c.Response)))
            << c.Name;
        if (c.Error.isEmpty()) {
            EXPECT_EQ(host.Log.size(), 1) << c.Name;
        } else {
            ASSERT_EQ(host.Log.size(), 2) << c.Name;
            EXPECT_EQ(host.Log[1].Text, c.Error) << c.Name;
            EXPECT_EQ(host.Log[1].Color, LogRedColor) << c.Name;
        }
        // A report's leading type object is cut off before caching, so a report and a query reply
        // with the same values leave the same entry.
        EXPECT_EQ(relay.lstRecQueryPack, c.Handled ? QStringList{"OBL010001#" + Att} : QStringList{}) << c.Name;
        EXPECT_EQ(edit->text(), c.Handled ? Shown(Att) : QString()) << c.Name;
    }

    // Malformed payloads are dropped silently.
    host.Log.clear();
    for (const QString& p : {QString("OBL010001@10.0.0.1&1^7E00"), QString("no separators"),
                             QString("X@1&2^7EZZ#n"), QString("X@1&2^#n")})
        relay.NetPackageShow(p);
    // The loop accepts an empty log; if a payload does get as far as a log line, that line must be
    // the check code error.
    for (const TLogLine& l : host.Log) EXPECT_TRUE(l.Text.endsWith("Check code error")) << l.Text.toStdString();
}

TEST_F(RelayTest, OtherBoosterUpdatesTreeAndCacheNotThePage)
{
    edit->setText("unchanged");
    relay.NetPackageShow(Payload("OBL020002", Frame("02", Att + Alarm)));
    EXPECT_EQ(edit->text(), "unchanged");
    ASSERT_EQ(host.Icons.size(), 1);
    // The reading for the tree is one text for the whole reply, with a code and a 0 or 1 per
    // object: 0470 is not in alarm, 0354 is.
    EXPECT_EQ(host.Icons[0], "OBL020002|0470:0;0354:1;");
    EXPECT_EQ(relay.lstRecQueryPack, QStringList{"OBL020002#" + Att + Alarm});

    // The current booster's reply reaches the page; local mode leaves the tree alone.
    Public().Login.RemoteMode = false;
    // Enters behind the frame checks with operation^code#data, the form in which local values can
    // be handed in without a server payload.
    relay.AddToRecQueryPack("02^OBL010001#" + Att);
    EXPECT_EQ(edit->text(), Shown(Att));
    EXPECT_EQ(host.Icons.size(), 1);
}

TEST_F(RelayTest, CacheKeepsTheLastQueryReplyAndLaterReports)
{
    // Each entry arrives a minute after the one before.
    QDateTime clock(QDate(2026, 12, 21), QTime(9, 0, 0));
    relay.Clock = [&] { return clock = clock.addSecs(60); };
    relay.NetPackageShow(Payload("OBL010001", Frame("02", Att)));
    relay.NetPackageShow(Payload("OBL020002", Frame("02", Att2)));
    relay.NetPackageShow(Payload("OBL010001", Frame("01", ReportType + Alarm, 0x8001, "80", "FF")));
    relay.NetPackageShow(Payload("OBL010001", Frame("01", ReportType + Att2, 0x8002, "80", "FF")));
    EXPECT_EQ(relay.lstRecQueryPack, (QStringList{"OBL010001#" + Att, "OBL020002#" + Att2, "OBL010001#" + Alarm,
                                                  "OBL010001#" + Att2}));

    // Replay: all three entries of the booster, in order.
    windows.Open(TSinkOrder::AntennaTool, "OBL010001");
    auto dest = [](const QString& d) { return ResolveCommPack(Public().Dict, d, "01").value(0).DestContent; };
    const TCacheReplay replay = relay.ReplayCache("OBL010001");
    EXPECT_EQ(replay.Entries, 3);
    EXPECT_TRUE(replay.QueryReply);
    EXPECT_EQ(replay.Arrived.time(), QTime(9, 4, 0)) << "the last report's arrival";
    EXPECT_EQ(windows.RssiValues, (QStringList{"0470=" + dest(Att), "0354=" + dest(Alarm), "0470=" + dest(Att2)}));
    EXPECT_EQ(relay.ReplayCache("OBL999999").Entries, 0);
    // A report alone does not hold the booster's values.
    relay.NetPackageShow(Payload("OBL030003", Frame("01", ReportType + Alarm, 0x8003, "80", "FF")));
    const TCacheReplay reportOnly = relay.ReplayCache("OBL030003");
    EXPECT_EQ(reportOnly.Entries, 1);
    EXPECT_FALSE(reportOnly.QueryReply);

    relay.NetPackageShow(Payload("OBL010001", Frame("02", Att)));
    EXPECT_EQ(relay.lstRecQueryPack, (QStringList{"OBL020002#" + Att2, "OBL030003#" + Alarm, "OBL010001#" + Att}));
}

TEST_F(RelayTest, RoutingFollowsTheOpenWindows)
{
    const TCommPackList lst = ResolveCommPack(Public().Dict, Att + Alarm, "01");
    ASSERT_EQ(lst.size(), 2);

    windows.Open(TSinkOrder::EditWindow, "OBL010001");
    relay.OnRecQueryPack("OBL010001", lst);
    EXPECT_EQ(windows.EditValues, (QStringList{"0470=" + lst[0].DestContent, "0354=" + lst[1].DestContent}));
    EXPECT_TRUE(edit->text().isEmpty());

    windows.Open(TSinkOrder::AntennaTool, "OBL010001");  // the antenna tool comes first
    relay.OnRecQueryPack("OBL010001", lst);
    EXPECT_EQ(windows.RssiValues.size(), 2);
    EXPECT_EQ(windows.EditValues.size(), 2);

    windows.Close(TSinkOrder::AntennaTool);
    windows.Close(TSinkOrder::EditWindow);
    windows.Open(TSinkOrder::TestPanel, "OBL010001");
    windows.TestCode = "0354";
    relay.OnRecQueryPack("OBL010001", lst);
    EXPECT_EQ(windows.TestValue, QStringList{lst[1].DestContent + "  "});
    EXPECT_TRUE(edit->text().isEmpty());
    const TCommPackList failed = ResolveCommPack(Public().Dict, "04701470", "01");  // error digit 1 on 0470
    ASSERT_EQ(failed.size(), 1);
    ASSERT_FALSE(failed[0].ErrorHint.isEmpty());
    windows.TestCode = "0470 ";
    relay.OnRecQueryPack("OBL010001", failed);
    EXPECT_EQ(windows.TestValue.last(), failed[0].DestContent + "  " + failed[0].ErrorHint);

    windows.Close(TSinkOrder::TestPanel);
    relay.OnRecQueryPack("OBL010001", lst);
    EXPECT_EQ(edit->text(), lst[0].DestContent.trimmed());
    host.Page = nullptr;  // a type without a page
    edit->clear();
    relay.OnRecQueryPack("OBL010001", lst);
    EXPECT_TRUE(edit->text().isEmpty());
}

// Booster A (the fixture's Brava5) is set; before the reply comes the user
// selects booster B, a Paxon, whose type has no 0470. The reply is resolved
// with A's type, B's page is neither queried nor touched, and A alone is
// asked for the values now valid, for its cache.
TEST_F(RelayTest, ASetReplyAfterTheSelectionMovedActsOnItsOwnBooster)
{
    ASSERT_TRUE(ResolveCommPack(Public().Dict, Att, "03").isEmpty()) << "0470 must be unknown to a Paxon";
    QTemporaryDir dir;
    History::THistoryRecorder rec;
    ASSERT_EQ(rec.Open(dir.filePath("History.db")), QString());
    ConnectRelayHistory(relay, rec);

    relay.SendDataToAdd("03", Att);
    ASSERT_EQ(host.Sent, QStringList{"*01OBL010001@03" + Att + "#Lobby*"});

    QWidget pageB;
    auto* editB = new QLineEdit("B's value", &pageB);
    editB->setObjectName("edt0562");
    SetTag(editB, 1);
    Public().Booster = {"Roof", "OBL030003", "03", "3 Hill Road"};
    host.Page = &pageB;
    host.PagesOfType = {{"01", &page}, {"03", &pageB}};
    host.TreeTypes = {{"OBL010001", "01"}, {"OBL030003", "03"}};

    relay.NetPackageShow(Payload("OBL010001", Frame("03", Att)));
    rec.Flush();
    EXPECT_EQ(host.Stopped, 1);
    EXPECT_TRUE(host.Pressed.isEmpty()) << "B's page was queried";
    EXPECT_EQ(editB->text(), "B's value");
    EXPECT_EQ(host.Sent, (QStringList{"*01OBL010001@03" + Att + "#Lobby*",
                                      "*01OBL010001@02" + TPageEngine::QueryParameterSum(&page) + "#Lobby*"}));
    ASSERT_EQ(History::Open(dir.filePath("History.db"), "relayset"), QString());
    {
        QSqlQuery q(QSqlDatabase::database("relayset"));
        ASSERT_TRUE(q.exec("SELECT SiteName || '|' || ParamFlag || '|' || QueryResult FROM SetParamQueryHistory"));
        ASSERT_TRUE(q.next()) << "the set reply was resolved with another type";
        EXPECT_EQ(q.value(0).toString(), "Lobby|0470|0");
    }
    QSqlDatabase::removeDatabase("relayset");

    // The follow-up's reply: A's values, for A's cache and icons, not B's page.
    relay.NetPackageShow(Payload("OBL010001", Frame("02", Att)));
    EXPECT_EQ(host.Icons.last(), "OBL010001|0470:0;");
    EXPECT_EQ(editB->text(), "B's value");
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(relay.lstRecQueryPack, QStringList{"OBL010001#" + Att});

    // Once A is selected again its completed set refreshes its page.
    Public().Booster = {"Lobby", "OBL010001", "01", "1 Main Street"};
    host.Page = &page;
    relay.SendDataToAdd("03", Att);
    relay.NetPackageShow(Payload("OBL010001", Frame("03", Att)));
    EXPECT_EQ(host.Pressed, QList<QWidget*>{&page});
}

// The type a reply is resolved with is its booster's: its pending request's,
// else the tree's, and the selected booster's only when neither knows it.
TEST_F(RelayTest, RepliesAreResolvedWithTheirBoostersType)
{
    const QString data = Alarm + "046205B8";  // 0354 is no Paxon's, 0562 is
    auto icon = [&](const QString& type) {
        QString text;
        for (const TCommPackInfo& i : ResolveCommPack(Public().Dict, data, type))
            text += i.ParamCode + ":" + QString::number(i.AlertLevel) + ";";
        return text;
    };
    ASSERT_NE(icon("01"), icon("03"));
    host.TreeTypes = {{"OBL030003", "03"}};
    const struct {
        const char* Name;
        QString Code;
        QString Op;
        QString Type;
    } cases[] = {
        {"a report of a booster the tree knows", "OBL030003", "01", "03"},
        {"a query reply nobody asked for, the tree knows", "OBL030003", "02", "03"},
        {"a report of a booster the tree does not know", "OBL040004", "01", "01"},
    };
    for (const auto& c : cases) {
        const QString frame = c.Op == "01" ? Frame("01", ReportType + data, 0x8001, "80", "FF") : Frame(c.Op, data);
        relay.NetPackageShow(Payload(c.Code, frame, "Roof"));
        EXPECT_EQ(host.Icons.last(), c.Code + "|" + icon(c.Type)) << c.Name;
    }

    // A pending request of a booster now shown elsewhere in the tree with
    // another type: the request's type, as it was sent.
    relay.SendDataToAdd("02", Att);
    host.TreeTypes.insert("OBL010001", "03");
    relay.NetPackageShow(Payload("OBL010001", Frame("02", data)));
    EXPECT_EQ(host.Icons.last(), "OBL010001|" + icon("01"));
    EXPECT_EQ(relay.ReplyType("OBL010001"), "03") << "answered: the tree's type again";
}

// A window bound to one booster takes that booster's values only; another
// booster's reply goes where it would without the window.
TEST_F(RelayTest, BoundWindowsTakeOnlyTheirBoostersValues)
{
    const TCommPackList lst = ResolveCommPack(Public().Dict, Att, "01");
    ASSERT_EQ(lst.size(), 1);
    const QString a = "OBL010001", b = "OBL020002";

    windows.Open(TSinkOrder::TestPanel, b);  // a test panel left open for B while A is selected
    windows.TestCode = "0470";
    relay.OnRecQueryPack(a, lst);
    EXPECT_TRUE(windows.TestValue.isEmpty()) << "A's value landed in B's test panel";
    relay.OnRecQueryPack(b, lst);
    EXPECT_EQ(windows.TestValue, QStringList{lst[0].DestContent + "  "});
    windows.Close(TSinkOrder::TestPanel);

    windows.Open(TSinkOrder::AntennaTool, b);  // the antenna tool open for B
    windows.Open(TSinkOrder::EditWindow, a);
    edit->clear();
    relay.OnRecQueryPack(a, lst);
    EXPECT_TRUE(windows.RssiValues.isEmpty());
    EXPECT_EQ(windows.EditValues, QStringList{"0470=" + lst[0].DestContent});
    relay.OnRecQueryPack(b, lst);
    EXPECT_EQ(windows.RssiValues, QStringList{"0470=" + lst[0].DestContent});
    EXPECT_TRUE(edit->text().isEmpty()) << "B's value on A's page";

    windows.Close(TSinkOrder::AntennaTool);
    windows.Close(TSinkOrder::EditWindow);
    relay.OnRecQueryPack(b, lst);
    EXPECT_TRUE(edit->text().isEmpty()) << "B's value on A's page";
    relay.OnRecQueryPack(a, lst);
    EXPECT_EQ(edit->text(), lst[0].DestContent.trimmed());

    // The relay of a bound window's request goes to its booster, whichever is selected.
    relay.SendDataToAdd("02", Att, TCurrentBooster{"Garage", b, "01", {}});
    EXPECT_EQ(host.Sent.last(), "*01OBL020002@02" + Att + "#Garage*");
    EXPECT_EQ(relay.lstSendData[b].EquipmentType, "01");
}

TEST_F(RelayTest, FirstRoutingErrorEndsTheReplySilently)
{
    QObject window;
    QStringList taken;
    relay.JoinSinks({TSinkOrder::EditWindow, "OBL010001", &window, [&](const TCommPackInfo& item) -> bool {
                         taken << item.ParamCode;
                         throw std::runtime_error("window gone");
                     }});
    relay.OnRecQueryPack("OBL010001", ResolveCommPack(Public().Dict, Att + Alarm, "01"));
    EXPECT_EQ(taken.size(), 1);
    EXPECT_TRUE(edit->text().isEmpty());
}

// Bound windows take their booster's values before the page, in the
// sinks' order whichever window opened first; a window that closed, or
// that is gone, has left the list and the page has the values again.
TEST_F(RelayTest, SinksKeepTheirOrderAndClosedWindowsLeave)
{
    const TCommPackList lst = ResolveCommPack(Public().Dict, Att, "01");
    const QString a = "OBL010001";
    windows.TestCode = "0470";
    windows.Open(TSinkOrder::TestPanel, a);
    windows.Open(TSinkOrder::EditWindow, a);
    auto antenna = std::make_unique<QObject>();
    QStringList antennaValues;
    relay.JoinSinks({TSinkOrder::AntennaTool, a, antenna.get(), [&](const TCommPackInfo& item) {
                         antennaValues << item.ParamCode;
                         return true;
                     }});
    EXPECT_EQ(relay.SinkBooster(TSinkOrder::AntennaTool), a);
    relay.OnRecQueryPack(a, lst);
    EXPECT_EQ(antennaValues, QStringList{"0470"});
    EXPECT_TRUE(windows.EditValues.isEmpty());

    antenna.reset();  // the tool is gone without saying so
    EXPECT_EQ(relay.SinkBooster(TSinkOrder::AntennaTool), QString());
    relay.OnRecQueryPack(a, lst);
    EXPECT_EQ(windows.EditValues.size(), 1);
    EXPECT_TRUE(windows.TestValue.isEmpty());

    windows.Close(TSinkOrder::EditWindow);
    EXPECT_EQ(relay.SinkBooster(TSinkOrder::EditWindow), QString());
    relay.OnRecQueryPack(a, lst);
    EXPECT_EQ(windows.TestValue.size(), 1);
    EXPECT_EQ(windows.EditValues.size(), 1);
    EXPECT_TRUE(edit->text().isEmpty());

    // A hidden panel takes nothing now: its values go on to the page.
    windows.PanelShows = false;
    relay.OnRecQueryPack(a, lst);
    EXPECT_EQ(windows.TestValue.size(), 1);
    EXPECT_EQ(edit->text(), lst[0].DestContent.trimmed());
    edit->clear();
    windows.PanelShows = true;
    windows.Close(TSinkOrder::TestPanel);
    relay.OnRecQueryPack(a, lst);
    EXPECT_EQ(windows.TestValue.size(), 1);
    EXPECT_EQ(edit->text(), lst[0].DestContent.trimmed());
}

// Every listener of the page's values hears each of them (the settings
// comparison and any other window that follows the page).
TEST_F(RelayTest, EveryListenerHearsThePageValues)
{
    QSignalSpy first(&relay, &TRelay::pageValueShown);
    QSignalSpy second(&relay, &TRelay::pageValueShown);
    relay.OnRecQueryPack("OBL010001", ResolveCommPack(Public().Dict, Att + Alarm, "01"));
    ASSERT_EQ(first.count(), 2);
    EXPECT_EQ(second.count(), 2);
    EXPECT_EQ(first.at(1).at(0).value<TCommPackInfo>().ParamCode, "0354");
    relay.OnRecQueryPack("OBL020002", ResolveCommPack(Public().Dict, Att, "01"));  // not the page's booster
    EXPECT_EQ(first.count(), 2);
}

// A query of the first booster of the demo user's tree through `orbelsim server`.
TEST_F(RelayTest, QueryThroughTheServerReachesThePage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    quint16 port = 0;
    TPeerProcess server;
    ASSERT_TRUE(StartDemoServer(server, port, dir.filePath("server.db"))) << server.Stderr().toStdString();
    Public().Settings.ServerPort = port;
    Public().Booster = {};

    TServerLink link;
    link.SetIntervals(10, 60000, 100);
    host.Link = &link;
    AttachRelay(link, relay);
    QString login, tree;
    link.SetHandler(0x09, [&](const QString& p) { login = p; });
    link.SetHandler(0x10, [&](const QString& p) { tree = p; });
    ASSERT_TRUE(ConnectAndWait(link, "127.0.0.1"));
    link.timRecPackage.start();
    link.Send("*09demo;@demo1234*");
    ASSERT_TRUE(WaitFor([&] { return !login.isEmpty(); })) << server.Stderr().toStdString();
    link.Send("*10demo*");
    ASSERT_TRUE(WaitFor([&] { return !tree.isEmpty(); })) << server.Stderr().toStdString();

    // Layout A: user, folder, code, name, address, time, type; the first booster row.
    for (const QString& record : tree.split("##@@", Qt::SkipEmptyParts)) {
        const QStringList f = record.split(";@");
        if (f.size() >= 7 && !f[2].isEmpty()) {
            Public().Booster = {f[3], f[2], f[6], f[4]};
            break;
        }
    }
    ASSERT_FALSE(Public().Booster.OperateEquipmentCode.isEmpty()) << tree.toStdString();

    relay.SendDataToAdd("02", TPageEngine::QueryObject("0470"));
    ASSERT_TRUE(WaitFor([&] { return !edit->text().isEmpty(); }, 8000)) << server.Stderr().toStdString();
    ASSERT_EQ(relay.lstRecQueryPack.size(), 1);
    EXPECT_TRUE(relay.lstRecQueryPack[0].startsWith(Public().Booster.OperateEquipmentCode + "#0470"));
    EXPECT_EQ(edit->text(), Shown(relay.lstRecQueryPack[0].section('#', 1)));
    EXPECT_EQ(host.Icons.size(), 1);
    bool logged = false;
    for (const TLogLine& l : host.Log)
        logged = logged || l.Text.startsWith("Receive (Equipment:" + Public().Booster.OperateEquipmentName);
    EXPECT_TRUE(logged);
}

}  // namespace

TEST_F(RelayTest, AlarmReadingsSayWhetherTheUnitReportedThem)
{
    Public().Login.RemoteMode = true;
    relay.NetPackageShow(Payload("OBL010001", Frame("02", Att)));
    relay.NetPackageShow(Payload("OBL010001", Frame("01", ReportType + Alarm, 0x8001, "80", "FF")));
    // A query reply gives false and a unit's own report true. The host is called once per reply
    // even for Att, which holds no alarm, so the lists have two entries.
    EXPECT_EQ(host.Reports, (QList<bool>{false, true}));
    EXPECT_EQ(host.Icons.size(), 2);
}
