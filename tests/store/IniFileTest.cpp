#include "store/IniFile.h"
#include "protocol/OrbelError.h"
#include "tests/store/StoreTestUtil.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace storetest;

namespace {

// Only the path is prepared; the file does not exist until a test or the object under test writes
// it.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("ClientConfig.ini"));
    }
    QTemporaryDir dir;
    QString file;
};

// Written by another tool: BOM, CRLF, comments, blanks, a key before any
// section, data characters in values, names in other letter cases.
const QByteArray kForeign =
    "\xEF\xBB\xBF"
    "orphan=before any section\r\n"
    "; settings of the client\r\n"
    "[Other]\r\n"
    "UserName=not this one\r\n"
    "\r\n"
    "[set]\r\n"
    "  USERNAME =  alice, bob  \r\n"
    "ServerIp=\"10.0.0.1\"\r\n"
    "Query=a=b;c # d\r\n"
    "# ServerPort=1\r\n"
    "ServerPort=6000\r\n"
    "ServerPort=7000\r\n"
    "Empty=\r\n"
    "\r\n"
    "[Tail]\r\n"
    "x=1\r\n";

TEST_F(IniFileTest, ReadsForeignFilesAsWritten)
{
    WriteBytes(file, kForeign);
    const TIniFile ini(file);
    // Each row holds a lookup and its result. The text "<default>" occurs nowhere in the file, so
    // it shows that a lookup found nothing, as opposed to finding an empty value.
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    };
    const Case cases[] = {
        {"Set", "UserName", "alice, bob"},
        {"SET", "username", "alice, bob"},
        {"Set", "ServerIp", "\"10.0.0.1\""},
        {"Set", "Query", "a=b;c # d"},
        {"Set", "ServerPort", "6000"},    // the first key of a name
        {"Set", "Empty", ""},             // present but empty: not the default
        {"Set", "orphan", "<default>"},   // lines before any section belong to none
        {"Other", "UserName", "not this one"},
        {"Tail", "x", "1"},
        {"Set", "x", "<default>"},
        {"Missing", "UserName", "<default>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // The rows show the rules together: names match in any letter case, blanks around a key
        // and its value are dropped, quotes stay part of the value, and the line is split at the
        // first "=". So "Query=a=b;c # d" gives "a=b;c # d", since ";" and "#" start a comment
        // only at the beginning of a line.
        EXPECT_EQ(ini.ReadString(QString::fromLatin1(c.section), QString::fromLatin1(c.key), QStringLiteral("<default>")),
                  c.expected);
    }
}

// The file in the encoding a tool saved it in, byte-order mark included.
QByteArray Encoded(const QString& text, const char* encoding)
{
    const QByteArray name(encoding);
    if (name == "UTF-8")
        return text.toUtf8();
    // The mark EF BB BF is the only difference from plain UTF-8.
    if (name == "UTF-8 BOM")
        return "\xEF\xBB\xBF" + text.toUtf8();
    // In Latin-1 the u with two dots is the single byte FC, which is not valid UTF-8. Such a file
    // can therefore be told from a UTF-8 one, where the letter is C3 BC.
    if (name == "ANSI")
        return text.toLatin1();
    // The names handled above have returned by now, so what is not "UTF-16LE" here is the
    // big-endian case. The encoder writes no mark of its own; the return line adds the one that
    // fits the byte order.
    QStringEncoder enc(name == "UTF-16LE" ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                       QStringEncoder::Flag::Stateless);
    return (name == "UTF-16LE" ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF")) + QByteArray(enc(text));
}

// Windows tools save INI files as UTF-16 or UTF-8 with a mark: each is read,
// and a write keeps the file in its encoding instead of mixing in bytes of
// another one.
TEST_F(IniFileTest, ReadsAndWritesEachEncodingAsTheFileHasIt)
{
    // The accented letter stands in a comment and in a value, so both an untouched line and a
    // value that is read back would show a wrong decoding.
    const QString before = QString::fromUtf8("; J\u00fcrgen's settings\r\n[Set]\r\nUserName=J\u00fcrgen\r\nServerPort=6000\r\n");
    for (const char* encoding : {"UTF-16LE", "UTF-16BE", "UTF-8 BOM", "UTF-8", "ANSI"}) {
        SCOPED_TRACE(encoding);
        WriteBytes(file, Encoded(before, encoding));
        TIniFile ini(file);
        EXPECT_EQ(ini.ReadString("Set", "UserName", "none"), QString::fromUtf8("J\u00fcrgen"));
        EXPECT_EQ(ini.ReadInteger("set", "ServerPort", 0), 6000);

        // One write replaces a line and the next adds one, so both ways of changing the file are
        // tried in each encoding.
        ini.WriteInteger("Set", "ServerPort", 6001);
        ini.WriteString("Set", "ServerIp", "10.0.0.2");
        const QString after = QString::fromUtf8(
            "; J\u00fcrgen's settings\r\n[Set]\r\nUserName=J\u00fcrgen\r\nServerPort=6001\r\nServerIp=10.0.0.2\r\n");
        // Comparing with a fresh encoding of the whole text proves that the mark is neither lost
        // nor doubled and that the new line has the file's encoding and CRLF.
        EXPECT_EQ(ReadBytes(file), Encoded(after, encoding));
        const TIniFile again(file);
        EXPECT_EQ(again.ReadString("Set", "ServerIp", ""), "10.0.0.2");
        EXPECT_EQ(again.ReadString("Set", "UserName", ""), QString::fromUtf8("J\u00fcrgen"));
    }
}

TEST_F(IniFileTest, IntegersAndBooleans)
{
    WriteBytes(file, "[Set]\n"
                     "a= 12 \nb=-5\nc=+5\nd=0x1F\ne=12abc\nf=\ng=1.5\nh=99999999999\ni=0x\nj=abc\nk=2\nl=0\n");
    const TIniFile ini(file);
    // The default is -1, so a rejected text shows up as -1. Blanks, a sign and a hexadecimal
    // prefix are accepted: "0x1F" gives 31. The whole text must be a number, so "12abc" does not
    // give 12, and "1.5", a bare "0x" and 99999999999, which does not fit in 32 bits, are refused
    // too. "zz" is not in the file.
    const std::pair<const char*, int> ints[] = {{"a", 12},  {"b", -5}, {"c", 5},  {"d", 31},  {"e", -1}, {"f", -1},
                                                {"g", -1},  {"h", -1}, {"i", -1}, {"j", -1},  {"k", 2},  {"zz", -1}};
    for (const auto& [key, expected] : ints)
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Set"), QString::fromLatin1(key), -1), expected) << key;
    // A number other than 0 is true, including 2, -5 and 0x1F. The default passed is the opposite
    // of the expected result, so falling back to it would fail the check.
    const std::pair<const char*, bool> bools[] = {{"k", true}, {"b", true}, {"l", false}, {"d", true}};
    for (const auto& [key, expected] : bools)
        EXPECT_EQ(ini.ReadBool(QStringLiteral("Set"), QString::fromLatin1(key), !expected), expected) << key;
    // Not a number: the default, whichever it is.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Set"), QStringLiteral("j"), true));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Set"), QStringLiteral("j"), false));
}

TEST_F(IniFileTest, MissingFileGivesDefaultsAndIsCreatedByTheFirstWrite)
{
    {
        const TIniFile ini(file);
        EXPECT_EQ(ini.ReadString(QStringLiteral("Set"), QStringLiteral("UserName"), QStringLiteral("d")), QStringLiteral("d"));
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Set"), QStringLiteral("ServerPort"), 5212), 5212);
    }
    // The two reads above must not have created the file.
    EXPECT_FALSE(QFileInfo::exists(file));
    TIniFile ini(file);
    ini.WriteInteger(QStringLiteral("Set"), QStringLiteral("ServerPort"), 5300);
    ini.WriteBool(QStringLiteral("Set"), QStringLiteral("AlarmFlash"), true);
    // The first write creates the section and the file, the second adds its key below. With no
    // earlier line ends to follow, LF is used.
    EXPECT_EQ(ReadBytes(file), QByteArray("[Set]\nServerPort=5300\nAlarmFlash=1\n"));
    // The object that wrote the value sees it too, without being built again.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Set"), QStringLiteral("ServerPort"), 0), 5300);
}

TEST_F(IniFileTest, WriteChangesOnlyItsLineAndKeepsTheRest)
{
    WriteBytes(file, kForeign);
    TIniFile ini(file);
    // The names are given in other letter cases than in the file, yet no second key or section may
    // appear.
    ini.WriteString(QStringLiteral("Set"), QStringLiteral("username"), QStringLiteral("carol"));
    ini.WriteInteger(QStringLiteral("SET"), QStringLiteral("ServerPort"), 5212);
    ini.WriteString(QStringLiteral("Set"), QStringLiteral("ComName"), QStringLiteral("/dev/ttyUSB0"));
    ini.WriteString(QStringLiteral("New"), QStringLiteral("k"), QStringLiteral("v, \"w\""));
    QByteArray expected = kForeign;
    // Only the value is exchanged: the spelling of the key and the blanks before the value stay as
    // they were, and the blanks after the old value go with it.
    expected.replace("  USERNAME =  alice, bob  \r\n", "  USERNAME =  carol\r\n");
    // With two keys of the same name the first is changed, the one that reads return;
    // ServerPort=7000 stays.
    expected.replace("ServerPort=6000\r\n", "ServerPort=5212\r\n");
    // The new key follows the last key of [set], ahead of the blank line that separates it from
    // [Tail].
    expected.replace("Empty=\r\n", "Empty=\r\nComName=/dev/ttyUSB0\r\n");
    // A section that does not exist yet goes to the end of the file, after a blank line, with the
    // file's CRLF.
    expected += "\r\n[New]\r\nk=v, \"w\"\r\n";
    EXPECT_EQ(ReadBytes(file), expected);

    // Each write is on disk at once: a fresh object sees them all.
    const TIniFile fresh(file);
    EXPECT_EQ(fresh.ReadString(QStringLiteral("Set"), QStringLiteral("UserName"), QString()), QStringLiteral("carol"));
    EXPECT_EQ(fresh.ReadInteger(QStringLiteral("Set"), QStringLiteral("ServerPort"), 0), 5212);
    EXPECT_EQ(fresh.ReadString(QStringLiteral("New"), QStringLiteral("k"), QString()), QStringLiteral("v, \"w\""));
}

TEST_F(IniFileTest, NewKeyGoesToTheEndOfItsSectionAndALastLineGetsItsLineEnd)
{
    WriteBytes(file, "[Set]\nA=1\n; note\n\n[Other]\nB=2");
    TIniFile ini(file);
    ini.WriteString(QStringLiteral("Set"), QStringLiteral("C"), QStringLiteral("3"));
    ini.WriteString(QStringLiteral("Other"), QStringLiteral("D"), QStringLiteral("4"));
    // C=3 comes directly after A=1, ahead of the comment and the blank line. "B=2" had no line
    // end, so it gets one before D=4 is added; otherwise both would run together as "B=2D=4".
    EXPECT_EQ(ReadBytes(file), QByteArray("[Set]\nA=1\nC=3\n; note\n\n[Other]\nB=2\nD=4\n"));
}

TEST_F(IniFileTest, WriteKeepsWhatAnotherToolChangedMeanwhile)
{
    WriteBytes(file, "[Set]\nUserName=a\n");
    TIniFile ini(file);
    // The file changes after the object was made. The write has to start from what is on disk now;
    // working from an older copy would drop ServerIp=host.
    WriteBytes(file, "[Set]\nUserName=a\nServerIp=host\n");
    ini.WriteString(QStringLiteral("Set"), QStringLiteral("UserName"), QStringLiteral("b"));
    EXPECT_EQ(ReadBytes(file), QByteArray("[Set]\nUserName=b\nServerIp=host\n"));
}

TEST_F(IniFileTest, LineBreaksInAValueCannotAddKeys)
{
    TIniFile ini(file);
    // Each CR or LF in a value becomes one blank, so CR LF gives two and the single LF gives one.
    // Written as they are, the breaks would turn the rest of the value into a ServerPort key and a
    // section of their own.
    ini.WriteString(QStringLiteral("Set"), QStringLiteral("UserName"), QStringLiteral("x\r\nServerPort=1\n[Evil]"));
    const TIniFile fresh(file);
    EXPECT_EQ(fresh.ReadInteger(QStringLiteral("Set"), QStringLiteral("ServerPort"), 5212), 5212);
    EXPECT_EQ(fresh.ReadString(QStringLiteral("Set"), QStringLiteral("UserName"), QString()),
              QStringLiteral("x  ServerPort=1 [Evil]"));
}

TEST_F(IniFileTest, FailedWriteThrowsAndChangesNothing)
{
    // The file's folder is a plain file, so nothing can be written there.
    const QString blocker = dir.filePath(QStringLiteral("notadir"));
    WriteBytes(blocker, "x");
    TIniFile ini(blocker + QStringLiteral("/ClientConfig.ini"));
    EXPECT_THROW(ini.WriteInteger(QStringLiteral("Set"), QStringLiteral("ServerPort"), 1), TAppError);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Set"), QStringLiteral("ServerPort"), 5212), 5212);

    // A file that exists but cannot be read is not replaced; why is said.
    const QString folder = dir.filePath(QStringLiteral("ClientConfig.ini.d"));
    ASSERT_TRUE(QDir().mkpath(folder));
    TIniFile onFolder(folder);
    EXPECT_TRUE(onFolder.ReadError().startsWith(folder + " cannot be read: ")) << onFolder.ReadError().toStdString();
    onFolder.WriteString(QStringLiteral("Set"), QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// Binary data, or UTF-16 without its mark read byte by byte, is no
// settings file: it reads as the defaults, the reason names the file, and no
// write appends lines to it (a change holds for the run, in memory).
TEST_F(IniFileTest, AFileThatIsNoTextReadsAsDefaultsAndIsNeverWritten)
{
    QStringEncoder le(QStringEncoder::Utf16LE), be(QStringEncoder::Utf16BE);
    const QString text = QStringLiteral("[Set]\r\nServerPort=6001\r\n");
    const QString utf16 = "it is UTF-16 text without a byte-order mark (save it as UTF-8, or as UTF-16 with its mark)";
    const struct {
        const char* what;
        QByteArray bytes;
        QString why;
    } cases[] = {
        {"UTF-16LE", le(text), utf16},
        {"UTF-16BE", be(text), utf16},
        {"binary", QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0[Set]", 15),
         "it is not a text file (control character 0x7F in line 1)"},
        {"an escape in a line", "[Set]\nUserName=a\x1b[31mb\n", "it is not a text file (control character 0x1B in line 2)"},
        {"a NUL after a UTF-8 mark", QByteArray("\xEF\xBB\xBF[Set]\r\n\r\nA=\0\r\n", 17), "it is not a text file (control character 0x00 in line 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(file, c.bytes);
        TIniFile ini(file);
        EXPECT_EQ(ini.ReadError(), file + " cannot be read: " + c.why);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Set"), QStringLiteral("ServerPort"), 5212), 5212);
        ini.WriteInteger(QStringLiteral("Set"), QStringLiteral("RegisterServerDll"), 1);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Set"), QStringLiteral("RegisterServerDll"), 0), 1);
        EXPECT_EQ(ReadBytes(file), c.bytes);
    }
    // One that read well and was spoilt meanwhile by another tool: the write
    // refuses and says why.
    WriteBytes(file, "[Set]\n");
    TIniFile read(file);
    WriteBytes(file, cases[0].bytes);
    try {
        read.WriteInteger(QStringLiteral("Set"), QStringLiteral("RegisterServerDll"), 1);
        ADD_FAILURE() << "written";
    } catch (const TAppError& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + file + ": " + utf16 + "; the file is left as it is.");
    }
    EXPECT_EQ(ReadBytes(file), cases[0].bytes);
    // Blanks, form feeds and a DOS end-of-file mark are text.
    WriteBytes(file, "[Set]\t\f\r\nServerPort=6001\r\n\x1a");
    const TIniFile ini(file);
    EXPECT_EQ(ini.ReadError(), QString());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Set"), QStringLiteral("ServerPort"), 5212), 6001);
}

// The file holds user and server names: made for its user alone whatever the
// umask; a file that exists keeps the permissions it has.
TEST_F(IniFileTest, TheFirstWriteCreatesTheFileForItsUserAlone)
{
    const mode_t old = ::umask(022);
    TIniFile ini(file);
    ini.WriteString(QStringLiteral("Set"), QStringLiteral("UserName"), QStringLiteral("demo"));
    ::umask(old);
    EXPECT_EQ(ModeOf(file), 0600);

    const QString shared = dir.filePath(QStringLiteral("Shared.ini"));
    WriteBytes(shared, "[Set]\n");
    ASSERT_TRUE(QFile::setPermissions(shared, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther));
    TIniFile(shared).WriteString(QStringLiteral("Set"), QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_EQ(ModeOf(shared), 0644);
}

}  // namespace
