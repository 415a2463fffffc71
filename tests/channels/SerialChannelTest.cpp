#include "tests/channels/ChannelTestSupport.h"
#include "protocol/FrameCodec.h"
#include "protocol/HexText.h"
#include "channels/LocalCom.h"
#include "store/NetD.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct TShown {
    QString type;
    QString code;
};

// A channel wired to recorders, against `orbelsim unit` on a pseudo-terminal.
class SerialChannel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPublicState();
        db = std::make_unique<TdmNet>(QStringLiteral(ORBEL_LOCALDATA_PATH));
        Public().Dict.Load(db->qryLocal());
        ASSERT_TRUE(dir.isValid());
        link = dir.filePath("ttyOrbel");
        com = std::make_unique<TLocalCom>();
        QObject::connect(com.get(), &TLocalBase::opened, [this](quint8 flag) { opened.append(flag); });
        QObject::connect(com.get(), &TLocalBase::unitFound,
                         [this](const QString& type, const QString& code) { shown.append({type, code}); });
        QObject::connect(com.get(), &TLocalBase::replyResolved, [this](const QString& code, const TCommPackList& lst) {
            replies.append(lst);
            replyCodes.append(code);
        });
        QObject::connect(com.get(), &TLocalBase::logLine, [this](const QString& s) { log.append(s); });
        com->SetOpenSettleMs(0);
        com->timGetProperty.setInterval(150);
    }
    void TearDown() override
    {
        com.reset();
        unit.Stop();
    }

    void startUnit(QStringList extra = {})
    {
        QStringList args{"unit", "--pty", link, "--type", "01", "--code", "DEMO0001", "--site", "ABCDEF",
                         "--equip", "1", "--db", ORBEL_LOCALDATA_PATH};
        args << extra;
        ASSERT_TRUE(unit.Start(args));
        ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(link); })) << unit.Stderr().toStdString();
    }

    void openAndDiscover()
    {
        com->OpenCom(link);
        ASSERT_EQ(opened, QList<quint8>{0});
        ASSERT_TRUE(WaitFor([&] { return !shown.isEmpty(); })) << unit.Stderr().toStdString();
    }

    QList<TCommPackList> replies;
    QStringList replyCodes;
    QList<TShown> shown;
    QList<quint8> opened;
    QStringList log;
    QTemporaryDir dir;
    QString link;
    TPeerProcess unit;
    std::unique_ptr<TdmNet> db;
    std::unique_ptr<TLocalCom> com;
};

QStringList codesOf(const TCommPackList& lst)
{
    QStringList codes;
    for (const TCommPackInfo& i : lst) codes << i.ParamCode;
    return codes;
}

TEST_F(SerialChannel, DiscoversTheUnitAndAnswersQueries)
{
    startUnit();
    openAndDiscover();
    EXPECT_EQ(shown[0].type, "01");
    EXPECT_EQ(shown[0].code, "DEMO0001");
    EXPECT_EQ(Public().Booster.OperateEquipmentType, "01");
    EXPECT_EQ(Public().Booster.OperateEquipmentCode, "DEMO0001");
    EXPECT_EQ(com->OperateSiteNumber, "ABCDEF");
    EXPECT_EQ(com->OperateEquipmentNumber, "01");
    EXPECT_FALSE(com->CheckGetEquipmentProperty);
    EXPECT_FALSE(com->timGetProperty.isActive());
    EXPECT_EQ(Public().Counters.MaxPackageLen, 250);

    com->SendToEquipment("02", "04700400" "04710400");
    ASSERT_TRUE(WaitFor([&] { return !replies.isEmpty(); })) << unit.Stderr().toStdString();
    EXPECT_EQ(codesOf(replies[0]), (QStringList{"0470", "0471"}));
    EXPECT_EQ(replyCodes[0], "DEMO0001");
    ASSERT_GE(log.size(), 2);
    EXPECT_TRUE(log[0].startsWith(QString("Client->Equipment (StationNo.:0xABCDEF  EquipmentNo.:1  SerialId:%1)\r7E")
                                      .arg(Public().Counters.HandPackFlagNumber)))
        << log[0].toStdString();
    EXPECT_TRUE(log.last().startsWith("Equipment->Client (StationNo.:0xABCDEF  EquipmentNo.:1  SerialId:"))
        << log.last().toStdString();

    // A set is kept by the unit and read back.
    com->SendToEquipment("03", "04700407");
    ASSERT_TRUE(WaitFor([&] { return replies.size() == 2; }));
    com->SendToEquipment("02", "04700400");
    ASSERT_TRUE(WaitFor([&] { return replies.size() == 3; }));
    ASSERT_EQ(replies[2].size(), 1);
    EXPECT_EQ(replies[2][0].DestContent, "7");
}

// A unit with a standing alarm reports it the moment the port opens, before
// it has answered a single poll: discovery still ends on its property reply,
// and the report is acknowledged all the same.
TEST_F(SerialChannel, AUnitReportingAtOpenIsStillDiscovered)
{
    startUnit({"--report-at-open", "--alarm-rate", "0", "--tick-ms", "200"});
    openAndDiscover();
    EXPECT_EQ(shown[0].type, "01");
    EXPECT_EQ(shown[0].code, "DEMO0001");
    EXPECT_EQ(com->OperateSiteNumber, "ABCDEF");
    EXPECT_FALSE(com->CheckGetEquipmentProperty);
    auto acked = [&] {
        for (const QString& line : log) {
            const qsizetype cr = line.indexOf('\r');
            if (line.startsWith("Client->Equipment") && cr >= 0 &&
                ResolveOnePackRecord(ReceiveTransFormat(line.mid(cr + 1).section('(', 0, 0))).OperateFlag == "01")
                return true;
        }
        return false;
    };
    ASSERT_TRUE(WaitFor(acked, 8000)) << log.join('\n').toStdString() << unit.Stderr().toStdString();
    // (A poll that crossed the property reply on the line may be answered too.)
    com->SendToEquipment("02", "04700400");
    ASSERT_TRUE(WaitFor([&] { return !replies.isEmpty() && codesOf(replies.last()) == QStringList{"0470"}; }))
        << unit.Stderr().toStdString();
}

TEST_F(SerialChannel, AcknowledgesReportsWithTheirOwnSerial)
{
    startUnit({"--tick-ms", "200", "--alarm-rate", "1000"});
    openAndDiscover();
    com->SendToEquipment("02", "07010100000000");
    auto acks = [&] {
        QList<int> serials;
        for (const QString& line : log) {
            const qsizetype cr = line.indexOf('\r');
            if (!line.startsWith("Client->Equipment") || cr < 0) continue;
            const TOnePackRecord r = ResolveOnePackRecord(ReceiveTransFormat(line.mid(cr + 1).section('(', 0, 0)));
            if (r.OperateFlag == "01") serials << r.SerialId;
        }
        return serials;
    };
    ASSERT_TRUE(WaitFor([&] { return acks().size() >= 2; }, 8000)) << unit.Stderr().toStdString();
    for (int serial : acks()) EXPECT_TRUE(serial >= 0x8000 && serial <= 0x8FFF) << serial;
    // Long enough for a report acknowledged with a wrong serial to be given up
    // (three repeats, three ticks apart); a repeat that crossed its
    // acknowledgement on the line is acknowledged again, which is fine.
    RunEventsFor(2500);
    EXPECT_FALSE(unit.Stderr().contains("not acknowledged")) << unit.Stderr().toStdString();
}

TEST_F(SerialChannel, SplitAndNoisyLinesLoseNoReply)
{
    startUnit({"--split", "--noise"});
    // Polls slower than a split answer, so discovery asks only once.
    com->timGetProperty.setInterval(1500);
    openAndDiscover();
    replies.clear();
    for (int i = 1; i <= 4; ++i) {
        com->SendToEquipment("02", "04700400");
        ASSERT_TRUE(WaitFor([&] { return replies.size() == i; })) << "reply " << i << unit.Stderr().toStdString();
        EXPECT_EQ(codesOf(replies.last()), QStringList{"0470"});
    }
}

TEST_F(SerialChannel, HangupClearsTheBoosterAndRediscovers)
{
    startUnit({"--hangup-after", "2", "--replug-ms", "300"});
    openAndDiscover();
    com->SendToEquipment("02", "04700400");  // the second frame: the unit answers, then hangs up
    ASSERT_TRUE(WaitFor([&] { return shown.size() >= 2; })) << unit.Stderr().toStdString();
    EXPECT_EQ(shown[1].type, "00");
    EXPECT_EQ(shown[1].code, "");
    EXPECT_TRUE(com->CheckGetEquipmentProperty);
    ASSERT_TRUE(WaitFor([&] { return shown.size() >= 3; }, 8000)) << unit.Stderr().toStdString();
    EXPECT_EQ(shown[2].type, "01");
    EXPECT_EQ(Public().Booster.OperateEquipmentCode, "DEMO0001");
}

// A unit played by the test on the master side of a pseudo-terminal: it
// answers only what the test tells it to, and at the moment it chooses.
class TPtyUnit {
public:
    TPtyUnit()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0) m_path = QString::fromLocal8Bit(ptsname(m_master));
    }
    ~TPtyUnit()
    {
        if (m_master >= 0) close(m_master);
    }
    QString Path() const { return m_path; }

    void Write(const QString& frame)
    {
        QByteArray buf;
        SendTransFormatBuf(frame, buf);
        ASSERT_EQ(write(m_master, buf.constData(), size_t(buf.size())), buf.size());
    }
    // The frames the channel has written so far, unescaped, as hex text.
    QStringList Frames()
    {
        char b[4096];
        for (ssize_t n; (n = read(m_master, b, sizeof b)) > 0;) m_in.append(b, qsizetype(n));
        QStringList frames;
        for (const QByteArray& part : m_in.split(char(0x7E)))
            if (!part.isEmpty()) frames << ReceiveTransFormat("7E" + HexText::FromBytes(part) + "7E");
        return frames;
    }
    QStringList FramesWithCommand(const char* command)
    {
        QStringList out;
        for (const QString& f : Frames())
            if (ResolveOnePackRecord(f).OperateFlag == command) out << f;
        return out;
    }

private:
    int m_master = -1;
    QString m_path;
    QByteArray m_in;
};

// A frame of the unit at site ABCDEF, equipment 1.
QString unitFrame(const char* serial, const char* np, const char* command, const char* response,
                  const QString& dataUnit)
{
    const QString hex = QStringLiteral("0101EFCDAB0001") + serial + np + "01" + command + response + dataUnit;
    const QString crc = GetCRC16(hex);
    return "7E" + hex + crc.mid(2, 2) + crc.left(2) + "7E";
}

// A standing alarm: report 8000, report type "alarm" first.
QString alarmReport() { return unitFrame("0080", "80", "01", "FF", "04410101" "04700401"); }

// The answer to the property query: type 01, ID code DEMO0001, site, equipment.
QString propertyReply()
{
    const QString id = HexText::FromBytes(QByteArray("DEMO0001").leftJustified(24, '\0'));
    return unitFrame("0100", "00", "02", "00", "04030001" "1B2200" + id + "070101EFCDAB00" "04020101");
}

// A late answer to an ordinary page query.
QString pageReply() { return unitFrame("0700", "00", "02", "00", "04700407" "04710400"); }

TEST_F(SerialChannel, OnlyThePropertyReplyEndsDiscovery)
{
    TPtyUnit unit;
    ASSERT_FALSE(unit.Path().isEmpty());
    com->OpenCom(unit.Path());
    ASSERT_EQ(opened, QList<quint8>{0});

    // A report before the first poll is answered: acknowledged with its own
    // serial, to the address it came from, and discovery goes on.
    unit.Write(alarmReport());
    ASSERT_TRUE(WaitFor([&] { return !unit.FramesWithCommand("01").isEmpty(); }));
    const TOnePackRecord ack = ResolveOnePackRecord(unit.FramesWithCommand("01")[0]);
    EXPECT_EQ(ack.SerialId, 0x8000);
    EXPECT_EQ(ack.SiteNum, "ABCDEF");
    EXPECT_EQ(ack.EquipmentNum, 1);
    EXPECT_EQ(com->OperateSiteNumber, "00") << "the channel's own address is still unknown";
    const qsizetype polls = unit.FramesWithCommand("02").size();
    ASSERT_TRUE(WaitFor([&] { return unit.FramesWithCommand("02").size() > polls + 1; }))
        << "the poll keeps going";
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(com->CheckGetEquipmentProperty);

    // A stray page reply is not the unit's answer either.
    unit.Write(pageReply());
    RunEventsFor(300);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(replies.isEmpty()) << "replies are dispatched only once the unit is known";

    unit.Write(propertyReply());
    ASSERT_TRUE(WaitFor([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(shown[0].type, "01");
    EXPECT_EQ(shown[0].code, "DEMO0001");
    EXPECT_EQ(com->OperateSiteNumber, "ABCDEF");
    EXPECT_FALSE(com->timGetProperty.isActive());

    // Unplugged and back: the answer to a query sent before the hang-up comes
    // in late and must not stand for the property reply.
    emit com->Comm().RequestHangup();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].type, "00");
    unit.Write(pageReply());
    unit.Write(alarmReport());
    const qsizetype acks = unit.FramesWithCommand("01").size();
    ASSERT_TRUE(WaitFor([&] { return unit.FramesWithCommand("01").size() > acks; }));
    RunEventsFor(300);
    EXPECT_EQ(shown.size(), 2);
    EXPECT_TRUE(com->CheckGetEquipmentProperty);
    unit.Write(propertyReply());
    ASSERT_TRUE(WaitFor([&] { return shown.size() == 3; }));
    EXPECT_EQ(shown[2].type, "01");
    EXPECT_EQ(Public().Booster.OperateEquipmentCode, "DEMO0001");
}

TEST_F(SerialChannel, FailedOpenIsReported)
{
    com->OpenCom(dir.filePath("no-such-port"));
    EXPECT_EQ(opened, QList<quint8>{1});
    EXPECT_FALSE(com->timGetProperty.isActive());
}

// The unit settles after the port opens, and nothing waits for it: what the
// unit sends meanwhile, a hang-up included, is handled in order once
// `opened` has said the port is up.
TEST_F(SerialChannel, WhatArrivesWhileTheUnitSettlesIsHandledAfterOpened)
{
    TPtyUnit unit;
    ASSERT_FALSE(unit.Path().isEmpty());
    QStringList events;
    QObject scope;  // the recorders go before `events` does
    QObject::connect(com.get(), &TLocalBase::opened, &scope,
                     [&](quint8 flag) { events << QString("opened %1").arg(flag); });
    QObject::connect(com.get(), &TLocalBase::unitFound, &scope,
                     [&](const QString& type, const QString&) { events << "found " + type; });
    com->SetOpenSettleMs(60000);
    com->timGetProperty.setInterval(60000);  // no poll on the line
    com->OpenCom(unit.Path());
    EXPECT_TRUE(com->Settling());
    EXPECT_TRUE(com->timGetProperty.isActive()) << "the poll's time runs from the open, as before";

    unit.Write(alarmReport());
    unit.Write(propertyReply());
    RunEventsFor(300);
    emit com->Comm().RequestHangup();
    EXPECT_TRUE(events.isEmpty()) << events.join(", ").toStdString();
    EXPECT_TRUE(unit.Frames().isEmpty()) << "nothing goes to the unit while it settles";

    com->OpenSettled();
    EXPECT_FALSE(com->Settling());
    EXPECT_EQ(events, (QStringList{"opened 0", "found 01", "found 00"}));
    ASSERT_TRUE(WaitFor([&] { return !unit.FramesWithCommand("01").isEmpty(); })) << "the report is acknowledged";
    EXPECT_EQ(ResolveOnePackRecord(unit.FramesWithCommand("01").value(0)).SerialId, 0x8000);
    EXPECT_TRUE(com->CheckGetEquipmentProperty) << "the hang-up came last: discovery runs again";
}

TEST_F(SerialChannel, ACloseOrAnotherOpenDuringTheSettleWaitEndsIt)
{
    TPtyUnit unit;
    ASSERT_FALSE(unit.Path().isEmpty());
    com->SetOpenSettleMs(60000);
    com->timGetProperty.setInterval(60000);

    com->OpenCom(unit.Path());
    unit.Write(alarmReport());
    RunEventsFor(300);
    com->CloseCom();
    EXPECT_FALSE(com->Settling());
    com->OpenSettled();  // a timeout already on its way
    RunEventsFor(300);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(unit.Frames().isEmpty()) << "nothing is sent for a port closed during the wait";
    EXPECT_FALSE(com->timGetProperty.isActive());

    // Opened again during the wait: one wait, one `opened`, and what the
    // first open received goes with its port.
    com->OpenCom(unit.Path());
    unit.Write(alarmReport());
    RunEventsFor(300);
    com->OpenCom(unit.Path());
    com->OpenSettled();
    com->OpenSettled();
    EXPECT_EQ(opened, QList<quint8>{0});
    RunEventsFor(300);
    EXPECT_TRUE(unit.FramesWithCommand("01").isEmpty());

    // The wait's own timer ends it.
    com->SetOpenSettleMs(20);
    com->OpenCom(unit.Path());
    EXPECT_EQ(opened, QList<quint8>{0});
    ASSERT_TRUE(WaitFor([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened[1], 0);
}

TEST_F(SerialChannel, PortListAddsExistingExtraPorts)
{
    startUnit();
    const QStringList ports = GetComPortList(link + ";" + dir.filePath("missing") + ";;");
    EXPECT_TRUE(ports.contains(link));
    EXPECT_FALSE(ports.contains(dir.filePath("missing")));
    QStringList sorted = ports;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(ports, sorted);
}

}  // namespace
