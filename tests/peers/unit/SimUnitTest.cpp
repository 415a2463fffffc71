// The simulated unit's answers, driven frame by frame and tick by tick.
#include "peers/unit/SimUnit.h"
#include "tests/peers/unit/UnitTestSupport.h"
#include "protocol/ValueFormat.h"
#include "tests/common/QtGTest.h"
#include <QRandomGenerator>
#include <QSet>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace unittest;

namespace {

class SimUnitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadBundledDictionary(); }

    static TSimUnitConfig Config(const QString& type, const QString& code, const QString& site, quint8 equipment,
                                 quint32 seed = 1)
    {
        TSimUnitConfig c;
        c.EquipmentType = type;
        c.IdCode = code;
        c.SiteHex = site;
        c.EquipmentNumber = equipment;
        c.Seed = seed;
        return c;
    }

    // Sends one request and returns the one reply, split.
    static TOnePackRecord Ask(TSimUnit& unit, const QString& frame)
    {
        const QStringList replies = unit.HandleFrame(frame);
        EXPECT_EQ(replies.size(), 1) << frame.toStdString();
        if (replies.size() != 1) return {};
        EXPECT_TRUE(CrcIntact(replies[0]));
        return ResolveOnePackRecord(replies[0]);
    }

    static QStringList PageCodes(const QString& type)
    {
        QStringList codes;
        const auto& d = Public().Dict.lstParamProperty;
        for (auto it = d.cbegin(); it != d.cend(); ++it)
            if (!it->NameForType(type).isEmpty()) codes << it.key();
        std::sort(codes.begin(), codes.end());
        return codes;
    }
};

// The serial channel discovers the unit from this reply: type, ID code,
// site and equipment number, read exactly as the channel reads them.
TEST_F(SimUnitTest, AnswersThePropertyQueryWithItsIdentity)
{
    struct Case {
        QString type, code, site, shownSite;
        quint8 equipment;
    };
    const QList<Case> cases = {
        {"01", "ORB-0001", "00ABCDEF", "ABCDEF", 3},
        {"13", "DIF7", "1", "1", 0},
        {"0A", "NFPA-ABCDEFGHIJKLMNOPQRS", "FEDCBA98", "FEDCBA98", 254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        TSimUnit unit(Config(c.type, c.code, c.site, c.equipment));
        const TOnePackRecord r = Ask(unit, QString::fromLatin1(EquipmentPropertyQuery));
        EXPECT_EQ(r.AgreementType, "03");
        EXPECT_EQ(r.SiteNum, c.shownSite);
        EXPECT_EQ(r.EquipmentNum, c.equipment);
        EXPECT_EQ(r.SerialId, 1);
        EXPECT_EQ(r.NPEachFlag, "00");
        EXPECT_EQ(r.OperateFlag, "02");
        EXPECT_EQ(r.ResponseFlag, "00");

        const TCommPackList items = ResolveCommPack(Public().Dict, r.ObjStr, "01");
        ASSERT_EQ(items.size(), 4);
        QStringList codes;
        for (const TCommPackInfo& i : items) {
            codes << i.ParamCode;
            EXPECT_TRUE(i.ErrorHint.isEmpty()) << i.ParamCode.toStdString();
        }
        EXPECT_EQ(codes, QStringList({"0003", "0022", "0101", "0102"}));
        EXPECT_EQ(HexText::Byte(quint8(HexText::Value(items[0].SourceContent) & 0x7F)), c.type);
        EXPECT_EQ(items[1].DestContent, c.code);
        EXPECT_EQ(items[2].DestContent, c.shownSite);
        EXPECT_EQ(items[3].SourceContent, HexText::Byte(c.equipment));
    }
}

// Every code that has a name for the type is answered, in the order asked,
// with a value that decodes and is plausible for what it measures.
TEST_F(SimUnitTest, AnswersEveryCodeOfItsPageWithPlausibleValues)
{
    for (int t = 1; t <= 19; ++t) {
        const QString type = HexText::Byte(quint8(t));
        SCOPED_TRACE(type.toStdString());
        TSimUnit unit(Config(type, "PAGE", "2468ACE0", 1, quint32(t)));
        const QStringList codes = PageCodes(type);
        ASSERT_FALSE(codes.isEmpty());
        EXPECT_EQ(unit.Codes(), codes);
        EXPECT_TRUE(unit.ActiveAlarms().isEmpty());

        const TOnePackRecord r = Ask(unit, Request("2468ACE0", 1, "02", QueryDataUnit(codes), 77));
        EXPECT_EQ(r.SerialId, 77);
        const QList<TObj> objects = SplitObjects(r.ObjStr);
        ASSERT_EQ(objects.size(), codes.size());
        for (qsizetype i = 0; i < codes.size(); ++i) {
            EXPECT_EQ(objects[i].code, codes[i]);
            EXPECT_EQ(objects[i].len, Len(codes[i])) << codes[i].toStdString();
            EXPECT_EQ(objects[i].value, unit.Value(codes[i]));
        }

        const TCommPackList items = ResolveCommPack(Public().Dict, r.ObjStr, type);
        ASSERT_EQ(items.size(), codes.size());  // every value converts
        for (const TCommPackInfo& i : items) {
            const TParameterRecord& rec = Rec(i.ParamCode);
            const QString what = i.ParamCode + " " + i.Name + " = " + i.DestContent;
            auto within = [&](double low, double high) {
                double v = 0;
                EXPECT_TRUE(TryStrToFloat(i.DestContent, v) && v >= low && v <= high) << what.toStdString();
            };
            if (i.Name.endsWith("Outside Signal Strength")) within(-90, -40);
            if (i.Name.endsWith("Output Power")) within(-10, 25);
            if (i.Name.endsWith(" Gain") && !rec.CanSet) within(40, 70);
            if (i.Name.endsWith("Attenuation") && rec.CanSet && rec.DataType == TDataType::UInt1) within(0, 31);
            if (rec.Flag == "3") {
                EXPECT_EQ(i.AlertLevel, 0) << what.toStdString();
            }
            EXPECT_TRUE(i.ErrorHint.isEmpty()) << what.toStdString();
        }
    }
}

// Set values are echoed, kept for later queries, survive a reboot and go
// back to what they were by a restore of defaults.
TEST_F(SimUnitTest, KeepsSetValuesUntilDefaultsAreRestored)
{
    TSimUnit unit(Config("01", "KEEP", "00ABCDEF", 2));
    const QStringList codes = {"0470", "0410", "013A", "0130", "0131", "0170"};
    QStringList before;
    for (const QString& c : codes) before << unit.Value(c);

    const QString set =
        Object("0470", FromNormalToASC(Public().Dict, "0470", "12", TDataType::UInt1, "01", 1)) +
        Object("0410", FromNormalToASC(Public().Dict, "0410", "OFF", TDataType::Enumeration, "00", 1)) +
        Object("013A", FromNormalToASC(Public().Dict, "013A", "orbel.example.net", TDataType::String, "00", 50)) +
        Object("0130", FromNormalToASC(Public().Dict, "0130", "10.1.2.3", TDataType::IpAddress, "00", 4)) +
        Object("0131", FromNormalToASC(Public().Dict, "0131", "5213", TDataType::UInt2, "00", 2)) +
        Object("0170", "00");
    TOnePackRecord r = Ask(unit, Request("ABCDEF", 2, "03", set, 5));
    EXPECT_EQ(r.OperateFlag, "03");
    EXPECT_EQ(r.ResponseFlag, "00");
    EXPECT_EQ(r.ObjStr, set);
    EXPECT_EQ(unit.Value("0470"), "0C");

    auto shown = [&] {
        const TOnePackRecord q = Ask(unit, Request("ABCDEF", 2, "02", QueryDataUnit(codes), 6));
        QStringList texts;
        for (const TCommPackInfo& i : ResolveCommPack(Public().Dict, q.ObjStr, "01")) texts << i.DestContent;
        return texts;
    };
    const QStringList afterSet = {"12", "OFF", "orbel.example.net", "10.1.2.3", "5213", "0"};
    EXPECT_EQ(shown(), afterSet);

    r = Ask(unit, Request("ABCDEF", 2, "03", "04800101", 7));  // reboot
    EXPECT_EQ(r.ObjStr, "04800101");
    EXPECT_EQ(shown(), afterSet);

    r = Ask(unit, Request("ABCDEF", 2, "03", "04810101", 8));  // restore defaults
    EXPECT_EQ(r.ObjStr, "04810101");
    QStringList now;
    for (const QString& c : codes) now << unit.Value(c);
    EXPECT_EQ(now, before);
}

// A refused object comes back as sent, with the reason in the first hex
// digit of its code; the objects around it are answered normally.
TEST_F(SimUnitTest, MarksRefusedObjectsWithAnErrorDigit)
{
    struct Case {
        const char* what;
        QString type, command, object;
        int digit;
    };
    const QList<Case> cases = {
        {"query of a code nobody knows", "01", "02", "04990900", 1},
        {"query of a code another model has", "02", "02", "04700100", 1},
        {"set of a read-only code", "01", "03", "04030009", 5},
        {"set beyond the range", "01", "03", "04700428", 2},
        {"set of an unlisted enumeration value", "01", "03", "04100407", 3},
        {"set with the wrong length", "01", "03", "0570040C00", 4},
        {"reboot with a value other than 0 or 1", "01", "03", "04800102", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSimUnit unit(Config(c.type, "ERR", "ABCDEF", 2));
        const QString good = Object("0471", "05");
        const QString before = unit.Value(SplitObjects(c.object)[0].code);
        const TOnePackRecord r = Ask(unit, Request("ABCDEF", 2, c.command, c.object + good));
        EXPECT_EQ(r.ResponseFlag, "00");
        const QList<TObj> objects = SplitObjects(r.ObjStr);
        ASSERT_EQ(objects.size(), 2);
        const TObj sent = SplitObjects(c.object)[0];
        EXPECT_EQ(objects[0].code, QString::number(c.digit) + sent.code.mid(1));
        EXPECT_EQ(objects[0].len, sent.len);
        EXPECT_EQ(objects[0].value, sent.value);
        EXPECT_EQ(objects[1].code, "0471");
        EXPECT_EQ(unit.Value(sent.code), before);
        if (c.command == "03") {
            EXPECT_EQ(unit.Value("0471"), "05");
        }
        EXPECT_EQ(unit.TakeLog().size(), 1);

        // What the client shows for it.
        for (const TCommPackInfo& i : ResolveCommPack(Public().Dict, r.ObjStr, c.type))
            if (i.ParamCode == sent.code) {
                EXPECT_EQ(i.ErrorHint, Public().Dict.GetCommError(QString::number(c.digit)));
                EXPECT_TRUE(i.DestContent.endsWith('!'));
            }
    }
}

// Frames that are damaged or meant for another unit get no answer, and each
// is logged once.
TEST_F(SimUnitTest, IgnoresFramesItMustNotAnswer)
{
    const QString query = Request("ABCDEF", 2, "02", QueryDataUnit({"0003"}));
    QString badCrc = query;
    badCrc[badCrc.size() - 3] = badCrc[badCrc.size() - 3] == '0' ? '1' : '0';
    struct Case {
        const char* what;
        QString frame;
        const char* logged;
    };
    const QList<Case> cases = {
        {"bad CRC", badCrc, "bad CRC"},
        {"another site", Request("ABCDEE", 2, "02", QueryDataUnit({"0003"})), "addressed to site"},
        {"another equipment number", Request("ABCDEF", 3, "02", QueryDataUnit({"0003"})), "addressed to site"},
        {"wildcard site with a real equipment number", Request("12345678", 2, "02", QueryDataUnit({"0003"})),
         "addressed to site"},
        {"too short", "7E0101EFCDAB00027E", "shorter"},
        {"no end flag", query.left(query.size() - 2) + "00", "flag"},
        {"not hex", query.left(20) + "ZZ" + query.mid(22), "not hex"},
        {"odd length", query + "7", "not hex"},
        {"acknowledgement of nothing", Acknowledgement("ABCDEF", 2, "7E0101EFCDAB0207800000"), "no report"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSimUnit unit(Config("01", "QUIET", "ABCDEF", 2));
        EXPECT_TRUE(unit.HandleFrame(c.frame).isEmpty());
        const QStringList log = unit.TakeLog();
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].contains(c.logged)) << log[0].toStdString();
    }

    // A data unit whose lengths do not add up is answered with a length
    // error and nothing else; nothing is set.
    TSimUnit unit(Config("01", "QUIET", "ABCDEF", 2));
    const QString before = unit.Value("0470");
    const TOnePackRecord r = Ask(unit, Request("ABCDEF", 2, "03", "04700405" "0271"));
    EXPECT_EQ(r.ResponseFlag, "03");
    EXPECT_TRUE(r.ObjStr.isEmpty());
    EXPECT_EQ(unit.Value("0470"), before);
}

// The add-booster window reads the network settings with a frame of its own
// to the wildcard address, then writes them to the unit's site with
// equipment number FF, giving the unit a new site number.
TEST_F(SimUnitTest, ServesTheAddBoosterWindow)
{
    TSimUnit unit(Config("04", "ADD-ME", "0A0B0C0D", 9));
    const QString body = QStringLiteral("0101" "78563412" "FF" "0100" "80" "01" "02" "FF") +
                         "07010100000000" "07300100000000" "0531010000" "04380100" "07330100000000"
                         "07350100000000" "07360100000000" "1B2200" + QString(48, '0') + "0534010000"
                         "093701000000000000" "353A01" + QString(100, '0') + "04390100";
    ASSERT_EQ(GetCRC16(body), "7DB2");  // the window's constant frame
    const QString query = "7E" + body + "B27D7E";
    ASSERT_EQ(query.size() / 2, 159);

    TOnePackRecord r = Ask(unit, query);
    EXPECT_EQ(r.SiteNum, "A0B0C0D");
    QHash<QString, QString> v;
    for (const TObj& o : SplitObjects(r.ObjStr)) v.insert(o.code, o.value);
    ASSERT_EQ(v.size(), 12);
    quint8 alert = 0;
    const QString siteWire = v.value("0101");
    EXPECT_EQ(siteWire, "0D0C0B0A");
    EXPECT_EQ(FromAscToNormal(Public().Dict, "0130", v.value("0130"), TDataType::IpAddress, "00", alert), "127.0.0.1");
    EXPECT_EQ(FromAscToNormal(Public().Dict, "0131", v.value("0131"), TDataType::UInt2, "00", alert), "5212");
    EXPECT_EQ(FromAscToNormal(Public().Dict, "0022", v.value("0022"), TDataType::String, "00", alert), "ADD-ME");
    EXPECT_EQ(FromAscToNormal(Public().Dict, "013A", v.value("013A"), TDataType::String, "00", alert),
              "monitor.example.com");
    EXPECT_EQ(FromAscToNormal(Public().Dict, "0133", v.value("0133"), TDataType::IpAddress, "00", alert),
              "192.168.1.109");
    EXPECT_EQ(v.value("0139"), "00");
    EXPECT_EQ(FromAscToNormal(Public().Dict, "0137", v.value("0137"), TDataType::MacAddress, "00", alert).size(), 17);

    // Apply: header with the site as read, objects in the window's order.
    const QString apply =
        "0101" + siteWire +
        "FF"
        "0200"
        "80"
        "01"
        "03"
        "FF" +
        Object("0101", "15102030") +
        Object("0131", FromNormalToASC(Public().Dict, "0131", "5213", TDataType::UInt2, "00", 2)) +
        Object("0138", "01") +
        Object("0133", FromNormalToASC(Public().Dict, "0133", "192.168.5.20", TDataType::IpAddress, "00", 4)) +
        Object("0135", FromNormalToASC(Public().Dict, "0135", "255.255.0.0", TDataType::IpAddress, "00", 4)) +
        Object("0136", FromNormalToASC(Public().Dict, "0136", "192.168.5.1", TDataType::IpAddress, "00", 4)) +
        Object("0134", FromNormalToASC(Public().Dict, "0134", "3054", TDataType::UInt2, "00", 2)) +
        Object("0137", "121215102030") +
        Object("0130", FromNormalToASC(Public().Dict, "0130", "10.0.0.7", TDataType::IpAddress, "00", 4)) +
        Object("0139", "00");
    const QString crc = GetCRC16(apply);
    r = Ask(unit, "7E" + apply + crc.mid(2, 2) + crc.left(2) + "7E");
    EXPECT_EQ(r.OperateFlag, "03");
    EXPECT_EQ(r.SerialId, 2);
    EXPECT_EQ(r.ObjStr, apply.mid(26));
    EXPECT_EQ(unit.SiteHex(), "30201015");

    // The unit now lives at its new site only.
    r = Ask(unit, QString::fromLatin1(EquipmentPropertyQuery));
    EXPECT_EQ(r.SiteNum, "30201015");
    EXPECT_TRUE(unit.HandleFrame(Request("A0B0C0D", 9, "02", QueryDataUnit({"0003"}))).isEmpty());
    r = Ask(unit, Request("30201015", 9, "02", QueryDataUnit({"0133", "0137"})));
    EXPECT_EQ(r.ObjStr, Object("0133", "C0A80514") + Object("0137", "121215102030"));
}

// Alarm changes go out as reports that the client recognises by their first
// value byte; the client's acknowledgement ends the report, and one that is
// never acknowledged is repeated a few times and then given up.
TEST_F(SimUnitTest, ReportsAlarmChangesUntilAcknowledged)
{
    TSimUnit unit(Config("01", "ALARM", "00C0FFEE", 4, 7));
    auto nextReports = [&] {
        for (int i = 0; i < 20000; ++i) {
            const QStringList frames = unit.Tick();
            if (!frames.isEmpty()) return frames;
        }
        return QStringList();
    };

    const QStringList first = nextReports();
    ASSERT_EQ(first.size(), 1);
    const TOnePackRecord r = ResolveOnePackRecord(first[0]);
    EXPECT_TRUE(CrcIntact(first[0]));
    EXPECT_EQ(r.OperateFlag, "01");
    EXPECT_EQ(r.NPEachFlag, "80");
    EXPECT_EQ(r.ResponseFlag, "FF");
    EXPECT_EQ(r.SiteNum, "C0FFEE");
    EXPECT_EQ(r.EquipmentNum, 4);
    EXPECT_GE(r.SerialId, 0x8000);
    EXPECT_LE(r.SerialId, 0x8FFF);
    EXPECT_EQ(r.ObjStr.mid(6, 2), "01");  // hex characters 7-8: an alarm report
    const QList<TObj> objects = SplitObjects(r.ObjStr);
    ASSERT_GE(objects.size(), 2);
    EXPECT_EQ(objects[0].code, "0141");
    for (qsizetype i = 1; i < objects.size(); ++i) {
        EXPECT_EQ(Rec(objects[i].code).Flag, "3");
        EXPECT_EQ(objects[i].value, unit.Value(objects[i].code));
    }
    EXPECT_EQ(unit.PendingReports(), QList<int>{r.SerialId});

    // The client's acknowledgement, built by its own builder.
    EXPECT_TRUE(unit.HandleFrame(Acknowledgement("C0FFEE", 4, first[0])).isEmpty());
    EXPECT_TRUE(unit.PendingReports().isEmpty());
    EXPECT_TRUE(unit.TakeLog().isEmpty());

    // The next one is left unanswered.
    const QStringList second = nextReports();
    ASSERT_EQ(second.size(), 1);
    const int serial = ResolveOnePackRecord(second[0]).SerialId;
    EXPECT_EQ(serial, r.SerialId + 1);
    int repeats = 0;
    for (int i = 0; i < 100 && unit.PendingReports().contains(serial); ++i)
        for (const QString& f : unit.Tick())
            if (f == second[0]) ++repeats;
    EXPECT_EQ(repeats, TSimUnit::ReportRetries);
    EXPECT_FALSE(unit.PendingReports().contains(serial));
    EXPECT_TRUE(unit.TakeLog().join('\n').contains("given up"));
}

// With the fault switch on, the unit keeps its reports back until a client
// has read its site number, and again after its site changed.
TEST_F(SimUnitTest, HoldsReportsUntilItIsDiscovered)
{
    TSimUnitConfig c = Config("01", "HOLD", "ABCDEF", 2, 7);
    c.HoldReportsUntilDiscovered = true;
    TSimUnit unit(c);
    EXPECT_FALSE(unit.Discovered());
    bool alarmsChanged = false;
    for (int i = 0; i < 3000; ++i) {
        EXPECT_TRUE(unit.Tick().isEmpty());
        alarmsChanged = alarmsChanged || !unit.ActiveAlarms().isEmpty();
    }
    EXPECT_TRUE(alarmsChanged);

    Ask(unit, QString::fromLatin1(EquipmentPropertyQuery));
    EXPECT_TRUE(unit.Discovered());
    int reports = 0;
    for (int i = 0; i < 3000; ++i) reports += int(unit.Tick().size());
    EXPECT_GT(reports, 0);

    Ask(unit, Request("ABCDEF", 2, "03", Object("0101", "11223344")));
    EXPECT_FALSE(unit.Discovered());
}

// A unit switched on with a fault standing reports it on request of its
// host (a client opening the line), and the alarm does not go by itself.
TEST_F(SimUnitTest, AStandingAlarmStaysAndIsReportedOnRequest)
{
    TSimUnitConfig plain = Config("01", "PLAIN", "ABCDEF", 2, 7);
    plain.AlarmPerMille = 0;
    TSimUnit quiet(plain);
    EXPECT_TRUE(quiet.ActiveAlarms().isEmpty());
    EXPECT_TRUE(quiet.ActiveAlarmReport().isEmpty());

    TSimUnitConfig c = plain;
    c.StandingAlarm = true;
    TSimUnit unit(c);
    const QStringList standing = unit.ActiveAlarms();
    ASSERT_EQ(standing.size(), 1);
    for (int i = 0; i < 3000; ++i) unit.Tick();
    EXPECT_EQ(unit.ActiveAlarms(), standing);

    const QString report = unit.ActiveAlarmReport();
    const TOnePackRecord r = ResolveOnePackRecord(report);
    EXPECT_TRUE(CrcIntact(report));
    EXPECT_EQ(r.OperateFlag, "01");
    EXPECT_EQ(r.SiteNum, "ABCDEF");
    const QList<TObj> objects = SplitObjects(r.ObjStr);
    ASSERT_EQ(objects.size(), 2);
    EXPECT_EQ(objects[0].code, "0141");
    EXPECT_EQ(objects[1].code, standing[0]);
    EXPECT_EQ(unit.PendingReports(), QList<int>{r.SerialId});
    // Nobody has queried the unit, and the report goes out all the same.
    EXPECT_TRUE(unit.Discovered());
}

// Readings wander by a few dB per tick, the same way for the same seed.
TEST_F(SimUnitTest, DriftsRepeatablyPerSeed)
{
    TSimUnit a(Config("01", "DRIFT", "ABCDEF", 2, 42));
    TSimUnit b(Config("01", "DRIFT", "ABCDEF", 2, 42));
    TSimUnit other(Config("01", "DRIFT", "ABCDEF", 2, 43));
    const QStringList readings = {"0542", "0562", "0541", "054D"};
    bool differs = false;
    QSet<QString> seen;
    quint8 alert = 0;
    int previous = StrToInt(FromAscToNormal(Public().Dict, "0542", a.Value("0542"), TDataType::SInt1, "02", alert));
    for (int tick = 0; tick < 200; ++tick) {
        EXPECT_EQ(a.Tick(), b.Tick());
        other.Tick();
        for (const QString& code : readings) {
            EXPECT_EQ(a.Value(code), b.Value(code));
            differs = differs || a.Value(code) != other.Value(code);
        }
        const int now =
            StrToInt(FromAscToNormal(Public().Dict, "0542", a.Value("0542"), TDataType::SInt1, "02", alert));
        EXPECT_LE(std::abs(now - previous), 3);
        EXPECT_GE(now, -90);
        EXPECT_LE(now, -40);
        previous = now;
        seen.insert(a.Value("0542"));
    }
    EXPECT_TRUE(differs);
    EXPECT_GE(seen.size(), 4);
}

// Frames with a right CRC and anything inside: every answer is a sound
// frame for the request, and the unit's values keep their lengths.
TEST_F(SimUnitTest, SurvivesArbitraryFramesWithAGoodCrc)
{
    QRandomGenerator random(2024);
    TSimUnit unit(Config("11", "FUZZ", "12345678", 1, 5));
    const QStringList codes = unit.Codes();
    for (int round = 0; round < 3000; ++round) {
        QString data;
        const int objects = int(random.bounded(6));
        for (int i = 0; i < objects; ++i) {
            if (random.bounded(3) == 0) {
                // Any bytes at all.
                const int n = int(random.bounded(12));
                for (int k = 0; k < n; ++k) data += HexText::Byte(quint8(random.bounded(256)));
            } else {
                // A code of the page with a value of random length.
                const QString code = codes[int(random.bounded(int(codes.size())))];
                const int n = random.bounded(4) == 0 ? int(random.bounded(8)) : Len(code) - 3;
                QString value;
                for (int k = 0; k < n; ++k) value += HexText::Byte(quint8(random.bounded(256)));
                data += Object(code, value);
            }
        }
        const QString command = HexText::Byte(quint8(random.bounded(5)));
        const int serial = int(random.bounded(0x10000));
        // Command 01 is built as an acknowledgement: the data stands where the
        // serial and flags would.
        const QString request = Request("12345678", 0xFF, command, data, serial);
        const TOnePackRecord asked = ResolveOnePackRecord(request);
        for (const QString& reply : unit.HandleFrame(request)) {
            EXPECT_TRUE(CrcIntact(reply));
            const TOnePackRecord r = ResolveOnePackRecord(reply);
            EXPECT_EQ(r.SerialId, asked.SerialId);
            EXPECT_EQ(r.OperateFlag, asked.OperateFlag);
            EXPECT_NE(r.OperateFlag, "01");
        }
        if (round % 100 == 0) unit.Tick();
        unit.TakeLog();
    }
    for (const QString& code : codes) EXPECT_EQ(unit.Value(code).size(), 2 * (Len(code) - 3)) << code.toStdString();
}

}  // namespace
