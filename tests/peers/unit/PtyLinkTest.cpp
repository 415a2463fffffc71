// The unit's end of the serial line: cutting the received stream into
// frames, and the pseudo-terminal behind the link.
#include "peers/unit/PtyLink.h"
#include "tests/peers/unit/UnitTestSupport.h"
#include "tests/common/QtGTest.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

using namespace unittest;

namespace {

// Checks the serial line from raw bytes up to whole frames, first on TFrameSplitter alone and then
// through a real pseudo-terminal. Escaped turns a frame in hex text into wire bytes; the tests
// feed those bytes in and expect the hex text back, from Feed or from the FrameReceived signal,
// and check SendFrame the other way round. The splitter tests are plain calls. The link tests that
// carry data hold both ends in one thread, so they pump the event loop by hand and limit their
// waits by a timer.
class FrameSplitterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadBundledDictionary(); }
};

TEST_F(FrameSplitterTest, KeepsWhatArrivesUntilItFormsAFrame)
{
    const QString query = QString::fromLatin1(EquipmentPropertyQuery);
    const QByteArray q = Escaped(query);
    QByteArray bad = q;
    // One flipped bit just before the end flag spoils the CRC but leaves the length and both flags
    // as they were.
    bad[bad.size() - 2] = char(bad[bad.size() - 2] ^ 0x01);
    // Flag and escape bytes inside the data unit travel escaped.
    const QString withEscapes = Request("ABCDEF", 2, "03", Object("0022", "7E5E7E5D") + Object("0003", "5E"));
    const QByteArray e = Escaped(withEscapes);
    // Two hex digits make one byte, so a wire form longer than half the text proves that something
    // was escaped.
    ASSERT_GT(e.size(), withEscapes.size() / 2);

    QList<QByteArray> byteByByte;
    for (char c : q) byteByByte << QByteArray(1, c);
    QByteArray overlong = QByteArray(1, char(0x7E)) + QByteArray(5000, char(0x01));

    // Each entry of feeds is one Feed call; frames and logLines are totals over all of them.
    struct Case {
        const char* what;
        QList<QByteArray> feeds;
        QStringList frames;
        int logLines;
    };
    // In the shared flag case q.mid(1) drops the opening 7E, so the first frame's end flag must
    // also start the second. In the noise case 5E stands directly before a 7E, which must still
    // count as a flag.
    const QList<Case> cases = {
        {"one frame", {q}, {query}, 0},
        {"byte by byte", byteByByte, {query}, 0},
        {"half a frame, then the rest", {q.left(7), q.mid(7)}, {query}, 0},
        {"two frames in one read", {q + q}, {query, query}, 0},
        {"two frames sharing one flag", {q + q.mid(1)}, {query, query}, 0},
        {"garbage before the first frame", {QByteArray("\x01\x02\x03") + q}, {query}, 1},
        {"noise between frames", {q + QByteArray("\x11\x22\x5E") + q}, {query, query}, 1},
        {"a bad CRC between good frames", {q + bad + q}, {query, query}, 1},
        {"escaped flag and escape bytes", {e}, {withEscapes}, 0},
        {"a frame without end flag, then a good one", {overlong, q}, {query}, 1},
        {"an overlong frame with its end flag", {overlong + QByteArray(1, char(0x7E)) + q}, {query}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh splitter per case keeps leftover bytes and log lines out of the next one.
        TFrameSplitter s;
        QStringList frames;
        for (const QByteArray& feed : c.feeds) {
            frames << s.Feed(feed);
            EXPECT_LE(s.Buffered(), TFrameSplitter::MaxFrameBytes);
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(s.TakeLog().size(), c.logLines);
    }
}

// Whatever arrives, the buffer stays bounded and the next good frame after
// it is found.
TEST_F(FrameSplitterTest, SurvivesRandomBytes)
{
    // The fixed seed makes a failing round repeatable.
    QRandomGenerator random(99);
    const QString query = QString::fromLatin1(EquipmentPropertyQuery);
    // One splitter serves all 200 rounds, so whatever a round leaves behind meets the next round's
    // junk.
    TFrameSplitter s;
    for (int round = 0; round < 200; ++round) {
        QByteArray junk(int(random.bounded(6000)), Qt::Uninitialized);
        for (char& c : junk) c = char(random.bounded(256));
        // Now and then mostly flags, escapes and frame starts.
        if (round % 3 == 0)
            for (char& c : junk) c = "\x7E\x5E\x7D\x01"[random.bounded(4)];
        s.Feed(junk);
        EXPECT_LE(s.Buffered(), TFrameSplitter::MaxFrameBytes);
        // Junk may end inside an open frame, which the query's first flag then closes. More than
        // one frame can therefore come out, and just the last must be the query.
        const QStringList frames = s.Feed(Escaped(query));
        ASSERT_FALSE(frames.isEmpty());
        EXPECT_EQ(frames.last(), query);
    }
    EXPECT_FALSE(s.TakeLog().isEmpty());
}

// ---------------------------------------------------------------------------

class PtyLinkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadBundledDictionary(); }
    // GoogleTest builds a new fixture for each test, so each gets its own directory and link path.
    QTemporaryDir dir;
    QString link() const { return dir.filePath("ttyUnit"); }
};

TEST_F(PtyLinkTest, PointsTheLinkAtItsDeviceAndNeverReplacesAFile)
{
    ASSERT_TRUE(dir.isValid());
    {
        // The inner scope closes the file, and so flushes it, before Open looks at the path.
        QFile f(link());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    TPtyLink refused(link(), {}, 1);
    QString error;
    EXPECT_FALSE(refused.Open(&error));
    EXPECT_TRUE(error.contains("not a symbolic link")) << error.toStdString();
    QFile f(link());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "keep me");
    // The path must be free again, since symlink() fails on an existing name.
    f.remove();

    // A link left behind by an earlier run is replaced.
    ASSERT_EQ(::symlink("/nonexistent/pts", QFile::encodeName(link()).constData()), 0);
    // The old link dangles: a check that follows links would report nothing there, yet the name is
    // taken.
    TPtyLink lnk(link(), {}, 1);
    ASSERT_TRUE(lnk.Open(&error)) << error.toStdString();
    EXPECT_TRUE(lnk.DevicePath().startsWith("/dev/pts/"));
    EXPECT_EQ(QFileInfo(link()).symLinkTarget(), lnk.DevicePath());
    lnk.Close();
    // isSymLink looks at the link itself, so a leftover link to a vanished device would still be
    // noticed.
    EXPECT_FALSE(QFileInfo(link()).isSymLink());
}

// Frames written to the link in pieces reach the unit whole; what the unit
// sends arrives escaped on the other end.
TEST_F(PtyLinkTest, CarriesFramesBothWays)
{
    TPtyLink lnk(link(), {}, 1);
    QString error;
    ASSERT_TRUE(lnk.Open(&error)) << error.toStdString();
    QStringList received;
    QObject::connect(&lnk, &TPtyLink::FrameReceived, [&](const QString& f) { received << f; });

    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal; O_NONBLOCK keeps
    // a read without data from hanging.
    const int fd = ::open(QFile::encodeName(link()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    const QByteArray q = Escaped(QString::fromLatin1(EquipmentPropertyQuery));
    ASSERT_EQ(::write(fd, q.constData(), 20), 20);
    QElapsedTimer t;
    // One timer runs through the whole test: the 300 ms wait for silence and both 5000 ms limits
    // count from here.
    t.start();
    while (received.isEmpty() && t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(received.isEmpty());  // half a frame is no frame yet
    ASSERT_EQ(::write(fd, q.constData() + 20, size_t(q.size() - 20)), q.size() - 20);
    while (received.isEmpty() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(received, QStringList{QString::fromLatin1(EquipmentPropertyQuery)});

    const QString answer = Request("ABCDEF", 2, "02", Object("0022", "7E5E"));
    lnk.SendFrame(answer);
    QByteArray got;
    const QByteArray expected = Escaped(answer);
    // The link needs the event loop to write and the client needs poll to read, so the two take
    // short turns. A read may return part of the frame, hence the loop up to the expected size.
    while (got.size() < expected.size() && t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0) {
            char buf[512];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) got.append(buf, int(n));
        }
    }
    EXPECT_EQ(got, expected);
    ::close(fd);
}

// Frames nobody reads are thrown away before the next one goes out, so the
// client that opens the line later reads only what is current.
TEST_F(PtyLinkTest, DiscardsOutputNobodyReads)
{
    TLinkFaults timing;
    timing.FrameGapMs = 0;
    // Short enough that the 100 ms pause before the fresh frame is well past it.
    timing.UnheardMs = 50;
    TPtyLink lnk(link(), timing, 1);
    ASSERT_TRUE(lnk.Open());
    int unheard = 0;
    QObject::connect(&lnk, &TPtyLink::Unheard, [&] { ++unheard; });

    // The two reports differ in their serial number, so the bytes read later show which one was
    // kept.
    const QString stale = Request("ABCDEF", 2, "01", Object("0141", "01"), 0x8000);
    const QString fresh = Request("ABCDEF", 2, "01", Object("0141", "01"), 0x8001);
    lnk.SendFrame(stale);
    QElapsedTimer t;
    t.start();
    while (unheard == 0 && t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Nothing is sent until 100 ms have passed; the loop then ends once Unheard has been
        // counted.
        if (t.elapsed() > 100) lnk.SendFrame(fresh);
    }
    ASSERT_EQ(unheard, 1);

    const int fd = ::open(QFile::encodeName(link()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    QByteArray got;
    pollfd p{fd, POLLIN, 0};
    // Reads until the line is quiet for 200 ms instead of stopping at the expected size, so stale
    // bytes or a second copy would show up in the comparison.
    while (::poll(&p, 1, 200) > 0) {
        char buf[512];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, int(n));
    }
    ::close(fd);
    EXPECT_EQ(got, Escaped(fresh));
}

}  // namespace
