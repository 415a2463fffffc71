// The logo's settings: the scrambling key read at start, the settings row
// writer, and the access code's hash.
#include "store/LogoCode.h"
#include "store/NetD.h"
#include "protocol/PublicU.h"
#include "store/SettingsRow.h"
#include "tests/store/StoreTestUtil.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace storetest;

namespace {

// Gives each test a database whose NormalParam table holds only a version row, so the logo's own
// settings start out absent.
class LogoSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ResetPublicState();
        file = dir.filePath(QStringLiteral("LocalData.mdb"));
        RunOn(file, {{QStringLiteral("create table NormalParam (SetItem text, SetValue text)"), {}},
                     {QStringLiteral("insert into NormalParam values ('SoftWareVerNumber', '1.0')"), {}}});
    }
    void TearDown() override { ResetPublicState(); }
    // Building a TdmNet reads the settings from the database into Public(), so a test must store
    // its rows before calling this. The callback writes to the fixture's error list through the
    // captured pointer, so the object must not outlive the fixture; the tests hold it in a local
    // variable.
    std::unique_ptr<TdmNet> open()
    {
        return std::make_unique<TdmNet>(file, [this](const QString& text) { errors << text; });
    }

    QTemporaryDir dir;
    QString file;
    QStringList errors;
};

TEST_F(LogoSettings, LogoKeyIsOneByteOfTwoHexDigits)
{
    // Taken right after the reset in SetUp, so this is the built-in key that a bad row must leave
    // in place.
    const quint8 fallback = Public().Settings.LogoKey;
    struct Case {
        const char* stored;
        int key;
        bool error;
    } cases[] = {{"3c", 0x3C, false}, {" FF ", 0xFF, false}, {"00", 0, false},
                 {"3", fallback, true}, {"1FF", fallback, true}, {"zz", fallback, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Without this reset the case "3" could still show the 0 read by the case "00" before it.
        ResetPublicState();
        errors.clear();
        // The old row is deleted first, so there is one LogoKey row at a time and no doubt about
        // which one is read.
        RunOn(file, {{QStringLiteral("delete from NormalParam where SetItem='LogoKey'"), {}},
                     {QStringLiteral("insert into NormalParam values ('LogoKey', ?)"), {QString::fromLatin1(c.stored)}}});
        auto net = open();
        EXPECT_EQ(Public().Settings.LogoKey, c.key);
        // An ASSERT, because the next check indexes the list and must not run when it is empty.
        ASSERT_EQ(errors.size(), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_TRUE(errors[0].contains("(SetItem 'LogoKey'): '")) << errors[0].toStdString();
        }
    }
}

TEST_F(LogoSettings, SettingsRowIsEditedOrAppended)
{
    auto net = open();
    TLocalQuery& q = net->qryLocal();
    // A missing row gives no value at all, which callers can tell from a row with an empty text.
    EXPECT_FALSE(ReadSettingsRow(q, "LogoPosition").has_value());
    WriteSettingsRow(q, "LogoPosition", "60 60 70 320");
    WriteSettingsRow(q, "LogoPosition", "80 40 5 6");
    WriteSettingsRow(q, "It's", "quoted");
    EXPECT_EQ(ReadSettingsRow(q, "LogoPosition"), QString("80 40 5 6"));
    EXPECT_EQ(ReadSettingsRow(q, "It's"), QString("quoted"));
    // The second write changed the row in place, so LogoPosition appears once and keeps its
    // position. The name with a quote goes through as plain data, and the version row is
    // untouched.
    EXPECT_EQ(RowsOf(file, "select * from NormalParam"),
              QStringList({"SoftWareVerNumber|1.0", "LogoPosition|80 40 5 6", "It's|quoted"}));
    EXPECT_TRUE(q.Eof());  // left closed for the next reader
}

TEST_F(LogoSettings, AccessCodeIsStoredAsASaltedHash)
{
    auto net = open();
    TLocalQuery& q = net->qryLocal();
    EXPECT_TRUE(LogoCode::Read(q).isEmpty());
    LogoCode::Store(q, "Orbel-2026", 1000);
    const QString stored = LogoCode::Read(q);
    // The stored text has four fields split by "$": the scheme, the round count given to Store, 16
    // bytes of salt and 32 bytes of hash, both in lower-case hex.
    EXPECT_TRUE(QRegularExpression("^pbkdf2\\$1000\\$[0-9a-f]{32}\\$[0-9a-f]{64}$").match(stored).hasMatch())
            << stored.toStdString();
    EXPECT_FALSE(stored.contains("Orbel-2026"));
    // Matches gets only the stored text and the code, so it must take the salt and the round count
    // from that text. Texts stored with another count can therefore still be checked.
    EXPECT_TRUE(LogoCode::Matches(stored, "Orbel-2026"));
    // The code is compared exactly as typed: letter case counts, and a trailing blank is not
    // trimmed.
    for (const char* wrong : {"orbel-2026", "Orbel-202", "", "Orbel-2026 "}) EXPECT_FALSE(LogoCode::Matches(stored, wrong)) << wrong;
    // A new salt each time: the same code never gives the same text.
    EXPECT_NE(LogoCode::Hash("Orbel-2026", 1000), LogoCode::Hash("Orbel-2026", 1000));
    // Damaged texts unlock nothing.
    const QStringList parts = stored.split('$');
    // In turn: no text, the code in plain form, another scheme name, zero rounds, an empty salt,
    // and a hash cut to 10 digits. The last shows that agreeing with the start of the hash is not
    // enough.
    for (const QString& bad : {QString(), QString("Orbel-2026"), "sha1$1000$" + parts[2] + "$" + parts[3],
                               "pbkdf2$0$" + parts[2] + "$" + parts[3], "pbkdf2$1000$$" + parts[3],
                               "pbkdf2$1000$" + parts[2] + "$" + parts[3].left(10)})
        EXPECT_FALSE(LogoCode::Matches(bad, "Orbel-2026")) << bad.toStdString();
}

}  // namespace
