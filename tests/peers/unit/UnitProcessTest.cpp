// `orbelsim unit` as a client meets it: a program that puts a link to a
// pseudo-terminal on disk and answers frames written to it.
#include "tests/peers/unit/UnitTestSupport.h"
#include "protocol/ValueFormat.h"
#include "tests/common/QtGTest.h"
#include <QElapsedTimer>
#include <algorithm>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using namespace unittest;

namespace {

constexpr int DeadlineMs = 5000;

bool LinkExists(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The intact frames in a received byte stream, unescaped, with the number
// of bytes that belonged to none of them.
struct TStream {
    QStringList frames;
    qsizetype outside = 0;
};

TStream Frames(const QByteArray& bytes)
{
    TStream s;
    qsizetype start = bytes.indexOf('\x7E');
    s.outside = start < 0 ? bytes.size() : start;
    while (start >= 0) {
        const qsizetype end = bytes.indexOf('\x7E', start + 1);
        if (end < 0) break;
        const QString frame = ReceiveTransFormat(HexText::FromBytes(bytes.mid(start, end - start + 1)));
        if (frame.size() >= 34 && CrcIntact(frame)) {
            s.frames << frame;
            start = bytes.indexOf('\x7E', end + 1);
            s.outside += (start < 0 ? bytes.size() : start) - end - 1;
        } else {
            start = end;  // the flag may open the next frame
        }
    }
    return s;
}

// The client's end of the line, opened by the link's path as a program
// would, raw at 9600 8N1.
class TLine {
public:
    bool Open(const QString& path)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0) return false;
        m_clock.start();
        termios t {};
        ::tcgetattr(m_fd, &t);
        ::cfmakeraw(&t);
        ::cfsetispeed(&t, B9600);
        ::cfsetospeed(&t, B9600);
        t.c_cflag |= CLOCAL | CREAD;
        return ::tcsetattr(m_fd, TCSANOW, &t) == 0;
    }
    ~TLine()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool Write(const QByteArray& b) { return ::write(m_fd, b.constData(), size_t(b.size())) == b.size(); }

    // Reads until `done` holds for what arrived, the line closes, or the
    // deadline passes. Every read is kept with the time it arrived.
    template <typename Done>
    bool ReadUntil(Done done, int deadlineMs = DeadlineMs)
    {
        QElapsedTimer t;
        t.start();
        while (!done(m_received) && !m_closed) {
            const qint64 left = deadlineMs - t.elapsed();
            if (left <= 0) return false;
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, int(left)) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n > 0) {
                m_received.append(buf, int(n));
                m_reads.append({m_clock.elapsed(), int(n)});
            } else if (n == 0 || errno == EIO) {
                m_closed = true;
            }
        }
        return done(m_received);
    }
    QStringList FramesSoFar() const { return Frames(m_received).frames; }
    bool WaitFrames(int count, int deadlineMs = DeadlineMs)
    {
        return ReadUntil([&](const QByteArray& b) { return Frames(b).frames.size() >= count; }, deadlineMs);
    }
    const QByteArray& Received() const { return m_received; }
    bool Closed() const { return m_closed; }
    struct TRead {
        qint64 atMs;
        int bytes;
    };
    const QList<TRead>& Reads() const { return m_reads; }

private:
    int m_fd = -1;
    bool m_closed = false;
    QByteArray m_received;
    QList<TRead> m_reads;
    QElapsedTimer m_clock;
};

class UnitProcessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadBundledDictionary(); }
    void TearDown() override
    {
        if (unit.state() != QProcess::NotRunning) {
            unit.kill();
            unit.waitForFinished(DeadlineMs);
        }
    }

    QString link() const { return dir.filePath("ttyOrbel"); }
    QStringList baseArgs() const
    {
        return {"unit", "--pty", link(), "--type", "05", "--code", "PTY-UNIT-1", "--site", "ABCDEF",
                "--equip", "2", "--db", ORBEL_LOCALDATA_PATH, "--tick-ms", "3600000"};
    }
    // Starts the unit and waits for its link.
    bool Start(const QStringList& extra = {})
    {
        // A killed unit leaves its link behind, and its pseudo-terminal's
        // number may already belong to another program's: never wait on it.
        QFile::remove(link());
        unit.start(ORBELSIM_PATH, baseArgs() + extra);
        if (!unit.waitForStarted(DeadlineMs)) return false;
        QElapsedTimer t;
        t.start();
        while (!QFileInfo(link()).exists() && t.elapsed() < DeadlineMs) unit.waitForReadyRead(20);
        return QFileInfo(link()).exists();
    }
    // Waits until the unit's error output holds the text.
    bool Logged(const QString& text, int deadlineMs = DeadlineMs)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            log += QString::fromLocal8Bit(unit.readAllStandardError());
            if (log.contains(text)) return true;
            if (t.elapsed() > deadlineMs) return false;
            unit.waitForReadyRead(20);
        }
    }

    QTemporaryDir dir;
    QProcess unit;
    QString log;
};

// The discovery query over a real pseudo-terminal, garbage and a damaged
// frame that are logged and skipped, and a clean stop on SIGTERM.
TEST_F(UnitProcessTest, AnswersOverThePseudoTerminalAndStopsCleanly)
{
    ASSERT_TRUE(Start());
    TLine line;
    ASSERT_TRUE(line.Open(link()));
    ASSERT_TRUE(line.Write(Escaped(QString::fromLatin1(EquipmentPropertyQuery))));
    ASSERT_TRUE(line.WaitFrames(1));
    const TOnePackRecord r = ResolveOnePackRecord(line.FramesSoFar()[0]);
    EXPECT_EQ(r.SerialId, 1);
    EXPECT_EQ(r.SiteNum, "ABCDEF");
    EXPECT_EQ(r.EquipmentNum, 2);
    const TCommPackList items = ResolveCommPack(Public().Dict, r.ObjStr, "01");
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].SourceContent, "05");
    EXPECT_EQ(items[1].DestContent, "PTY-UNIT-1");

    QByteArray bad = Escaped(Request("ABCDEF", 2, "02", QueryDataUnit({"0542"}), 2));
    bad[bad.size() - 2] = char(bad[bad.size() - 2] ^ 0x01);
    ASSERT_TRUE(line.Write(QByteArray("\x01\x02\x03\x04", 4) + bad +
                           Escaped(Request("ABCDEF", 2, "02", QueryDataUnit({"0542", "0170"}), 3))));
    ASSERT_TRUE(line.WaitFrames(2));
    const TOnePackRecord second = ResolveOnePackRecord(line.FramesSoFar()[1]);
    EXPECT_EQ(second.SerialId, 3);
    const QList<TObj> objects = SplitObjects(second.ObjStr);
    ASSERT_EQ(objects.size(), 2);
    EXPECT_EQ(objects[1].code, "1170");  // TolmiA has no VoLTE
    EXPECT_TRUE(Logged("shorter than a frame"));
    EXPECT_TRUE(Logged("bad CRC"));
    EXPECT_TRUE(Logged("0170 not supported"));

    unit.terminate();
    ASSERT_TRUE(unit.waitForFinished(DeadlineMs));
    EXPECT_EQ(unit.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(unit.exitCode(), 0);
    EXPECT_FALSE(LinkExists(link()));
}

// The client's serial component opens the link at 9600 8N1 and talks.
TEST_F(UnitProcessTest, SpeaksToASerialPortAt9600_8N1)
{
    ASSERT_TRUE(Start());
    QSerialPort port(link());
    port.setBaudRate(QSerialPort::Baud9600);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
    EXPECT_EQ(port.baudRate(), 9600);
    const QByteArray q = Escaped(QString::fromLatin1(EquipmentPropertyQuery));
    ASSERT_EQ(port.write(q), q.size());
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (Frames(got).frames.isEmpty() && t.elapsed() < DeadlineMs)
        if (port.waitForReadyRead(50) || port.bytesAvailable()) got += port.readAll();
    ASSERT_EQ(Frames(got).frames.size(), 1);
    EXPECT_EQ(ResolveOnePackRecord(Frames(got).frames[0]).SiteNum, "ABCDEF");
}

// --split: a frame arrives in pieces with pauses longer than the 100 ms gap
// that ends a receive chunk, but whole in the end.
TEST_F(UnitProcessTest, SplitWritesFramesInPiecesWithPauses)
{
    ASSERT_TRUE(Start({"--split"}));
    TLine line;
    ASSERT_TRUE(line.Open(link()));
    ASSERT_TRUE(line.Write(Escaped(QString::fromLatin1(EquipmentPropertyQuery))));
    ASSERT_TRUE(line.WaitFrames(1));
    const auto& reads = line.Reads();
    ASSERT_GE(reads.size(), 2);
    qint64 longestGap = 0;
    for (qsizetype i = 1; i < reads.size(); ++i) longestGap = qMax(longestGap, reads[i].atMs - reads[i - 1].atMs);
    EXPECT_GE(longestGap, 100);
    EXPECT_EQ(ResolveOnePackRecord(line.FramesSoFar()[0]).SerialId, 1);
}

// --noise: garbage without a flag byte between frames; the frames are intact.
TEST_F(UnitProcessTest, NoiseLeavesFramesIntact)
{
    ASSERT_TRUE(Start({"--noise"}));
    TLine line;
    ASSERT_TRUE(line.Open(link()));
    for (int serial = 1; serial <= 3; ++serial)
        ASSERT_TRUE(line.Write(Escaped(Request("ABCDEF", 2, "02", QueryDataUnit({"0003", "0542"}), serial))));
    ASSERT_TRUE(line.WaitFrames(3));
    const TStream s = Frames(line.Received());
    ASSERT_EQ(s.frames.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ResolveOnePackRecord(s.frames[i]).SerialId, i + 1);
    EXPECT_GE(s.outside, 3);  // at least one byte before each frame
}

// --hangup-after: the line drops like an unplugged cable and the link goes;
// with --replug-ms a new line appears at the same link and answers.
TEST_F(UnitProcessTest, HangsUpAndComesBack)
{
    ASSERT_TRUE(Start({"--hangup-after", "1", "--replug-ms", "400"}));
    {
        TLine line;
        ASSERT_TRUE(line.Open(link()));
        ASSERT_TRUE(line.Write(Escaped(QString::fromLatin1(EquipmentPropertyQuery))));
        ASSERT_TRUE(line.WaitFrames(1));
        line.ReadUntil([](const QByteArray&) { return false; });
        EXPECT_TRUE(line.Closed());
        EXPECT_FALSE(LinkExists(link()));
    }
    EXPECT_TRUE(Logged("hanging up after 1 frames"));

    QElapsedTimer t;
    t.start();
    while (!QFileInfo(link()).exists() && t.elapsed() < DeadlineMs) unit.waitForReadyRead(20);
    TLine again;
    ASSERT_TRUE(again.Open(link()));
    ASSERT_TRUE(again.Write(Escaped(QString::fromLatin1(EquipmentPropertyQuery))));
    ASSERT_TRUE(again.WaitFrames(1));
    EXPECT_FALSE(again.Closed());
}

// --silent-after: answers that many frames, then none.
TEST_F(UnitProcessTest, FallsSilentAfterNFrames)
{
    ASSERT_TRUE(Start({"--silent-after", "1"}));
    TLine line;
    ASSERT_TRUE(line.Open(link()));
    ASSERT_TRUE(line.Write(Escaped(QString::fromLatin1(EquipmentPropertyQuery))));
    ASSERT_TRUE(line.WaitFrames(1));
    ASSERT_TRUE(line.Write(Escaped(QString::fromLatin1(EquipmentPropertyQuery))));
    EXPECT_TRUE(Logged("silent from frame 2 on"));
    EXPECT_FALSE(line.WaitFrames(2, 600));
}

// Reports reach the line whether anybody has asked the unit anything or not,
// unless --hold-reports keeps them back until the site has been read.
TEST_F(UnitProcessTest, ReportsBeforeItIsQueriedUnlessHeld)
{
    auto isReport = [](const QString& f) { return ResolveOnePackRecord(f).OperateFlag == "01"; };
    auto hasReport = [&](const QByteArray& b) {
        const QStringList frames = Frames(b).frames;
        return std::any_of(frames.cbegin(), frames.cend(), isReport);
    };
    {
        ASSERT_TRUE(Start({"--tick-ms", "20", "--alarm-rate", "1000"}));
        TLine line;
        ASSERT_TRUE(line.Open(link()));
        EXPECT_TRUE(line.ReadUntil(hasReport)) << log.toStdString();
        unit.kill();
        unit.waitForFinished(DeadlineMs);
    }
    ASSERT_TRUE(Start({"--tick-ms", "20", "--alarm-rate", "1000", "--hold-reports"}));
    TLine line;
    ASSERT_TRUE(line.Open(link()));
    EXPECT_FALSE(line.ReadUntil(hasReport, 600));
    ASSERT_TRUE(line.Write(Escaped(QString::fromLatin1(EquipmentPropertyQuery))));
    EXPECT_TRUE(line.ReadUntil(hasReport));
}

// --report-at-open: a client that opens the port as the serial channel does
// (open, then clear both directions) gets a report of the standing alarm
// before it has sent anything, each time it opens the port.
TEST_F(UnitProcessTest, ReportsTheStandingAlarmWhenAClientOpensThePort)
{
    ASSERT_TRUE(Start({"--report-at-open", "--alarm-rate", "0"}));
    QList<int> serials;
    for (int round = 0; round < 2; ++round) {
        QSerialPort port(link());
        port.setBaudRate(QSerialPort::Baud9600);
        ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
        port.clear();
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (Frames(got).frames.isEmpty() && t.elapsed() < DeadlineMs)
            if (port.waitForReadyRead(50) || port.bytesAvailable()) got += port.readAll();
        ASSERT_EQ(Frames(got).frames.size(), 1) << "round " << round;
        const TOnePackRecord r = ResolveOnePackRecord(Frames(got).frames[0]);
        EXPECT_EQ(r.OperateFlag, "01");
        EXPECT_EQ(r.SiteNum, "ABCDEF");
        EXPECT_EQ(SplitObjects(r.ObjStr).size(), 2);
        serials << r.SerialId;
        port.close();
        // The flush of the close brings a report nobody reads; the next open
        // flushes it away.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 200) unit.waitForReadyRead(20);
    }
    EXPECT_NE(serials[0], serials[1]);
    EXPECT_TRUE(Logged("line opened"));
}

// Reports come again with the same serial while nobody acknowledges them.
TEST_F(UnitProcessTest, RepeatsAnUnacknowledgedReport)
{
    QStringList args = baseArgs();
    args.replace(args.indexOf("3600000"), "20");
    unit.start(ORBELSIM_PATH, args + QStringList{"--seed", "3"});
    QElapsedTimer t;
    t.start();
    while (!QFileInfo(link()).exists() && t.elapsed() < DeadlineMs) unit.waitForReadyRead(20);
    TLine line;
    ASSERT_TRUE(line.Open(link()));
    ASSERT_TRUE(line.Write(Escaped(QString::fromLatin1(EquipmentPropertyQuery))));
    // The first report that has come twice.
    auto repeated = [](const QByteArray& b) {
        QStringList reports;
        for (const QString& f : Frames(b).frames)
            if (ResolveOnePackRecord(f).OperateFlag == "01") {
                if (reports.contains(f)) return f;
                reports << f;
            }
        return QString();
    };
    ASSERT_TRUE(line.ReadUntil([&](const QByteArray& b) { return !repeated(b).isEmpty(); }, 20000));
    const TOnePackRecord r = ResolveOnePackRecord(repeated(line.Received()));
    EXPECT_EQ(r.ObjStr.mid(6, 2), "01");
    EXPECT_GE(r.SerialId, 0x8000);
    EXPECT_LE(r.SerialId, 0x8FFF);
    EXPECT_EQ(r.NPEachFlag, "80");
    EXPECT_EQ(r.SiteNum, "ABCDEF");
}

TEST_F(UnitProcessTest, RefusesBadInvocations)
{
    ASSERT_TRUE(dir.isValid());
    QFile file(link());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a tty");
    file.close();
    struct Case {
        const char* what;
        QStringList args;
        int exitCode;
    };
    const QString db = ORBEL_LOCALDATA_PATH;
    const QStringList ok = {"unit", "--pty", dir.filePath("x"), "--type", "01", "--code", "A", "--db", db};
    const QList<Case> cases = {
        {"no ID code", {"unit", "--pty", dir.filePath("x"), "--type", "01"}, 2},
        {"empty link path", {"unit", "--pty", "", "--type", "01", "--code", "A", "--db", db}, 2},
        {"type out of range", QStringList(ok).replaceInStrings(QRegularExpression("^01$"), "14"), 2},
        {"unknown option", ok + QStringList{"--frobnicate"}, 2},
        {"equipment number of the wildcard", ok + QStringList{"--equip", "255"}, 2},
        {"site too long", ok + QStringList{"--site", "123456789"}, 2},
        {"ID code with a star", {"unit", "--pty", dir.filePath("x"), "--type", "01", "--code", "A*B"}, 2},
        {"missing dictionary", {"unit", "--pty", dir.filePath("x"), "--type", "01", "--code", "A", "--db",
                                dir.filePath("none.mdb")}, 1},
        {"a regular file at the link", {"unit", "--pty", link(), "--type", "01", "--code", "A", "--db", db}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess p;
        p.start(ORBELSIM_PATH, c.args);
        ASSERT_TRUE(p.waitForFinished(DeadlineMs));
        EXPECT_EQ(p.exitCode(), c.exitCode) << p.readAllStandardError().toStdString();
        EXPECT_FALSE(LinkExists(dir.filePath("x")));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not a tty");
}

// The help lists every option, and wins over anything else on the line.
TEST_F(UnitProcessTest, HelpListsEveryOption)
{
    for (const QStringList& args : {QStringList{"unit", "--help"}, QStringList{"unit", "--frobnicate", "-h"}}) {
        QProcess p;
        p.start(ORBELSIM_PATH, args);
        ASSERT_TRUE(p.waitForFinished(DeadlineMs));
        EXPECT_EQ(p.exitCode(), 0);
        const QByteArray usage = p.readAllStandardOutput();
        for (const char* option : {"--pty <LINK>", "--type <TT>", "--code <IDCODE>", "--site <HEX>", "--equip <N>",
                                   "--db <FILE>", "--seed <N>", "--tick-ms <N>", "--alarm-rate <PERMILLE>", "--split",
                                   "--noise", "--silent-after <N>", "--hangup-after <N>", "--replug-ms <M>",
                                   "--report-at-open", "--hold-reports", "--help"})
            EXPECT_TRUE(usage.contains(option)) << option;
    }
}

}  // namespace
