#include "store/ClientConfig.h"
#include "protocol/PublicU.h"
#include "tests/store/StoreTestUtil.h"

#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace storetest;

namespace {

// Each test gets its own temporary folder. The fixture only works out the path of the INI file and
// does not create it, so a test that writes nothing first runs as a first start.
class ClientConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ResetPublicState();
        ini = dir.filePath(QStringLiteral("ClientConfig.ini"));
    }
    void TearDown() override { ResetPublicState(); }

    QTemporaryDir dir;
    QString ini;
};

TEST_F(ClientConfigTest, FirstStartsCountTheRegistrationUpToTwo)
{
    // With no file the first start stores 1, the second finds 1 and stores 2, and the third finds
    // 2 and leaves it.
    const int expected[] = {1, 2, 2};
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start + 1);
        // Each pass plays a new process: the file stays on disk, while the settings in memory go
        // back to their defaults. Without the reset, a value left over from the pass before could
        // hide a failed read.
        ResetPublicState();
        QStringList errors;
        TClientConfigState state = LoadClientConfig(dir.path(), [&](const QString& e) { errors << e; });
        EXPECT_TRUE(errors.isEmpty());
        TSettingsState& s = Public().Settings;
        ASSERT_NE(state.FParamIni, nullptr);
        EXPECT_EQ(state.FParamIni->FileName(), ini);
        EXPECT_EQ(s.FilePathStr, dir.filePath(QStringLiteral("RouterFile.txt")));
        EXPECT_EQ(s.ServerPort, 5212);
        EXPECT_EQ(s.StyleFlag, 1);
        EXPECT_FALSE(state.AlarmFlash);
        EXPECT_EQ(s.RegisterServerDll, expected[start]);
        // The whole file is compared: the defaults for the port, the style and the flash are used
        // but not written back, so the count is the only key.
        EXPECT_EQ(ReadBytes(ini), QByteArray("[Set]\nRegisterServerDll=") + QByteArray::number(expected[start]) + "\n");
    }
}

TEST_F(ClientConfigTest, ReadsStoredValuesAndLeavesACountOfTwoOrMoreAlone)
{
    // The count of 5 is above the limit, so nothing needs writing and the file must stay the same
    // byte for byte, CRLF line ends included.
    const QByteArray text = "[Set]\r\nServerPort=6001\r\nAlarmFlash=1\r\nStyleFlag=3\r\nRegisterServerDll=5\r\n";
    WriteBytes(ini, text);
    TClientConfigState state = LoadClientConfig(dir.path());
    EXPECT_EQ(Public().Settings.ServerPort, 6001);
    EXPECT_TRUE(state.AlarmFlash);
    EXPECT_EQ(Public().Settings.StyleFlag, 3);
    EXPECT_EQ(Public().Settings.RegisterServerDll, 5);
    EXPECT_EQ(ReadBytes(ini), text);
}

// Another tool left the file in UTF-16: the client reads its settings and
// counts the registration in UTF-16 too.
TEST_F(ClientConfigTest, ReadsAndUpdatesAFileSavedAsUtf16)
{
    const QString text = QStringLiteral("[Set]\r\nServerPort=6001\r\nStyleFlag=2\r\nAlarmFlash=1\r\nUserName=bob\r\n");
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    // QStringEncoder adds no byte-order mark by default, so the mark FF FE is put in front by
    // hand.
    WriteBytes(ini, QByteArray("\xFF\xFE") + QByteArray(utf16(text)));
    TClientConfigState state = LoadClientConfig(dir.path());
    EXPECT_EQ(Public().Settings.ServerPort, 6001);
    EXPECT_EQ(Public().Settings.StyleFlag, 2);
    EXPECT_TRUE(state.AlarmFlash);
    EXPECT_EQ(TClientConfig(*state.FParamIni).UserName(), "bob");
    EXPECT_EQ(Public().Settings.RegisterServerDll, 1);
    QStringEncoder again(QStringEncoder::Utf16LE);
    // The new key is appended in UTF-16 with the file's CRLF, and the mark still appears once, at
    // the start. An 8-bit line added here would make the rest of the file unreadable as UTF-16.
    EXPECT_EQ(ReadBytes(ini), QByteArray("\xFF\xFE") + QByteArray(again(text + "RegisterServerDll=1\r\n")));
}

// UTF-16 without its mark is not taken for an empty file: the start-up
// uses the defaults and counts nothing into it, so it stays as it was.
TEST_F(ClientConfigTest, AFileThatDoesNotReadIsLeftAsItIs)
{
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    const QByteArray bytes = utf16(QStringLiteral("[Set]\r\nServerPort=6001\r\nStyleFlag=2\r\n"));
    WriteBytes(ini, bytes);
    QStringList errors;
    TClientConfigState state = LoadClientConfig(dir.path(), [&](const QString& e) { errors << e; });
    EXPECT_EQ(errors, QStringList());
    EXPECT_TRUE(state.FParamIni->ReadError().startsWith(ini + " cannot be read: it is UTF-16 text without a byte-order mark"))
        << state.FParamIni->ReadError().toStdString();
    EXPECT_EQ(Public().Settings.ServerPort, 5212);
    EXPECT_EQ(Public().Settings.StyleFlag, 1);
    EXPECT_EQ(Public().Settings.RegisterServerDll, 0);  // nothing counted where nothing is written
    EXPECT_EQ(ReadBytes(ini), bytes);
}

// The state is the owner of the TIniFile: a move hands over the same object, so a plain pointer
// taken earlier stays valid until the new owner releases it.
TEST_F(ClientConfigTest, MovingAndReleasingTheFile)
{
    TClientConfigState state = LoadClientConfig(dir.path());
    TIniFile* file = state.FParamIni.get();
    TClientConfigState moved = std::move(state);
    EXPECT_EQ(moved.FParamIni.get(), file);
    state = TClientConfigState();  // the moved-from one owns nothing
    EXPECT_EQ(moved.FParamIni.get(), file);
    moved.Release();
    EXPECT_EQ(moved.FParamIni, nullptr);
}

TEST_F(ClientConfigTest, UnwritableFolderIsReportedAndStartUpGoesOn)
{
    QStringList errors;
    TClientConfigState state =
        LoadClientConfig(dir.filePath(QStringLiteral("no/such/folder")), [&](const QString& e) { errors << e; });
    // The folder does not exist and is not created, so storing the count fails and is reported
    // once. The settings still get their defaults and the file object still exists, so later code
    // need not check for null.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(Public().Settings.ServerPort, 5212);
    EXPECT_EQ(Public().Settings.StyleFlag, 1);
    EXPECT_NE(state.FParamIni, nullptr);
}

TEST_F(ClientConfigTest, NamedAccessorsUseTheDefaultsAndWriteThrough)
{
    TIniFile file(ini);
    const TClientConfig config(file);
    EXPECT_EQ(config.UserName(), QString());
    EXPECT_EQ(config.ServerIp(), QString());
    EXPECT_EQ(config.RemoteMode(), QStringLiteral("1"));
    EXPECT_EQ(config.ComName(), QString());
    EXPECT_EQ(config.BaudRate(), 9600);
    EXPECT_EQ(config.ServerPort(), 5212);
    EXPECT_EQ(config.StyleFlag(), 1);
    EXPECT_FALSE(config.AlarmFlash());
    // Reading through the accessors must not create the file; the first write does that.
    EXPECT_FALSE(QFileInfo::exists(ini));

    config.WriteUserName(QStringLiteral("alice"));
    config.WriteServerIp(QStringLiteral("host.example, 2"));
    config.WriteRemoteMode(QStringLiteral("0"));
    config.WriteComName(QStringLiteral("/dev/pts/3"));
    config.WriteBaudRate(115200);
    config.WriteServerPort(6000);
    config.WriteStyleFlag(2);
    config.WriteAlarmFlash(true);

    // A second object on the same path has to get its values from disk, which shows that the
    // setters wrote them through and did not just keep them in memory.
    TIniFile reread(ini);
    const TClientConfig fresh(reread);
    EXPECT_EQ(fresh.UserName(), QStringLiteral("alice"));
    EXPECT_EQ(fresh.ServerIp(), QStringLiteral("host.example, 2"));
    EXPECT_EQ(fresh.RemoteMode(), QStringLiteral("0"));
    EXPECT_EQ(fresh.ComName(), QStringLiteral("/dev/pts/3"));
    EXPECT_EQ(fresh.BaudRate(), 115200);
    EXPECT_EQ(fresh.ServerPort(), 6000);
    EXPECT_EQ(fresh.StyleFlag(), 2);
    EXPECT_TRUE(fresh.AlarmFlash());
    // Keys stand in the order they were first written, a new file gets plain LF line ends, true is
    // stored as 1, and the comma in ServerIp brings no quotes with it.
    EXPECT_EQ(ReadBytes(ini), QByteArray("[Set]\nUserName=alice\nServerIp=host.example, 2\nRemoteMode=0\n"
                                         "ComName=/dev/pts/3\nBaudRate=115200\nServerPort=6000\nStyleFlag=2\n"
                                         "AlarmFlash=1\n"));
}

}  // namespace
