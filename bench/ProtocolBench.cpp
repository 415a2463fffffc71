// Reply resolution and frame unescaping, each against its floor: the bare
// hex decoding (and, for replies, one dictionary lookup per object) that any
// implementation has to do. run.sh prints the ratios.
#include "FakeQuery.h"
#include "FrameCodec.h"
#include "HexText.h"
#include "ParamDictionary.h"
#include "PublicU.h"
#include "ValueFormat.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

const QString EquipmentType = QStringLiteral("01");

// One kind of monitoring object: dictionary type and unit, and a value as a
// unit would send it.
struct TObjectKind {
    const char* type;
    const char* unit;
    const char* value;
};

// A reply as a page query gets it: mostly one-byte readings and states, some
// scaled levels, alarm states, one text and a few enumerations.
QList<TObjectKind> ReplyMix()
{
    QList<TObjectKind> mix;
    auto add = [&](int n, TObjectKind k) {
        for (int i = 0; i < n; ++i) mix.append(k);
    };
    add(14, {"12", "00", "1F"});    // uint1
    add(10, {"11", "00", "F6"});    // sint1
    add(6, {"12", "61", "7B"});     // uint1 / 10
    add(4, {"11", "62", "9C"});     // sint1 / 100
    add(4, {"14", "61", "9CFF"});   // sint2 / 10
    add(8, {"03", "00", "00"});     // alarm, normal
    add(2, {"03", "00", "01"});     // alarm, raised
    add(6, {"05", "00", "00"});     // alarm, normal
    add(1, {"21", "00", "4F7262656C2D42726176613520563200000000"});  // string, 19 bytes
    add(5, {"31", "00", "01"});     // enumeration
    return mix;
}

constexpr int DictionaryEntries = 300;
constexpr int ReplyObjects = 60;

int CodeOfEntry(int j) { return 0x0200 + j; }

// The sample dictionary plus a few hundred entries with names for several
// equipment types, as the bundled dictionary has them.
TFakeQuery BenchDictionary(const QList<TObjectKind>& mix)
{
    TFakeQuery q = SampleDictionary();
    static const char* const models[] = {"Brava5", "Coriol5", "Paxon", "TolmiT", "TolmiA", "TolmiV", "Coriol7"};
    for (int j = 0; j < DictionaryEntries; ++j) {
        const TObjectKind& k = mix[j % mix.size()];
        const QString code = HexText::Fixed(quint64(CodeOfEntry(j)), 4);
        QString name;
        for (int t = 0; t < 7; ++t)
            name += QStringLiteral("%1*%2:Parameter %3;&").arg(HexText::Byte(quint8(t + 1)), QLatin1String(models[t]),
                                                               QString::number(j));
        const int len = 3 + int(qstrlen(k.value)) / 2;
        q.AddRow("ParamProperty", {{"ParamCode", code}, {"Flag", "5"}, {"ParamType", k.type}, {"ParamUnit", k.unit},
                                   {"CanSet", "00"}, {"Len", HexText::Byte(quint8(len))}, {"Name", name}});
        if (QLatin1String(k.type) == QLatin1String("31")) {
            q.AddRow("CodeName", {{"Code", code}, {"KeyNum", "0"}, {"Name", "Off"}});
            q.AddRow("CodeName", {{"Code", code}, {"KeyNum", "1"}, {"Name", "a&Uplink On"}});
            q.AddRow("CodeName", {{"Code", code}, {"KeyNum", "2"}, {"Name", "Downlink On"}});
        }
    }
    return q;
}

QString Object(int code, const QString& value)
{
    const int len = 3 + int(value.size() / 2);
    return HexText::Byte(quint8(len)) + HexText::Byte(quint8(code & 0xFF)) + HexText::Byte(quint8(code >> 8)) + value;
}

// 60 objects spread over the dictionary, kind i of the mix for object i.
QString ReplyDataUnit(const QList<TObjectKind>& mix)
{
    QString unit;
    for (int i = 0; i < ReplyObjects; ++i) {
        const int j = mix.size() * (i % (DictionaryEntries / int(mix.size()))) + i;
        unit += Object(CodeOfEntry(j), QLatin1String(mix[i].value));
    }
    return unit;
}

// An escaped query frame of exactly 250 bytes: a data unit of objects with
// varied values (escapes and branch patterns as in real traffic), a few of
// them carrying flag and escape bytes.
QString EscapedFrame250()
{
    TFrameAddress address;
    address.OperateSiteNumber = QStringLiteral("12345678");
    address.OperateEquipmentNumber = QStringLiteral("01");
    const QString special = Object(0x0201, QStringLiteral("7E")) + Object(0x7E05, QStringLiteral("5E")) +
                            Object(0x0203, QStringLiteral("5E7E")) + Object(0x0204, QStringLiteral("00"));
    auto escape = [&](const QString& unit, QString& escaped) {
        QByteArray buf;
        escaped = SendTransFormatBuf(BuildFrame(address, QStringLiteral("02"), unit, 0x1234), buf);
        return buf.size();
    };
    for (quint32 seed = 1; seed < 64; ++seed) {
        quint32 x = seed;
        auto value = [&](int bytes) {
            QString v;
            for (int k = 0; k < bytes; ++k) {
                quint8 b = 0;
                do {
                    x = x * 1103515245u + 12345u;
                    b = quint8(x >> 16);
                } while (b == 0x7E || b == 0x5E);
                v += HexText::Byte(b);
            }
            return v;
        };
        QString unit = special;
        QString escaped;
        for (int code = 0x0300;; ++code) {
            const QString next = Object(code, value(1 + code % 4));
            if (escape(unit + next, escaped) >= 235) break;
            unit += next;
        }
        // The last object takes up what is left.
        for (int bytes = 1; bytes <= 16; ++bytes) {
            const qsizetype size = escape(unit + Object(0x03FF, value(bytes)), escaped);
            if (size == 250) return escaped;
            if (size > 250) break;
        }
    }
    return QString();
}

void Fail(const char* what)
{
    std::fprintf(stderr, "bench_protocol: %s\n", what);
    std::exit(1);
}

QList<TObjectKind>& Mix()
{
    static QList<TObjectKind> mix = ReplyMix();
    return mix;
}

const QString& Reply()
{
    static const QString reply = ReplyDataUnit(Mix());
    return reply;
}

const QString& Frame()
{
    static const QString frame = EscapedFrame250();
    return frame;
}

void BM_ResolveCommPack(benchmark::State& state)
{
    const QString& reply = Reply();
    for (auto _ : state) {
        TCommPackList list = ResolveCommPack(reply, EquipmentType);
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * ReplyObjects);
}
BENCHMARK(BM_ResolveCommPack);

void BM_ResolveFloor(benchmark::State& state)
{
    const QString& reply = Reply();
    const auto& dict = Public().Dict.lstParamProperty;
    static const char digits[] = "0123456789ABCDEF";
    QString key(4, QLatin1Char('0'));
    QByteArray bytes;
    for (auto _ : state) {
        if (!HexText::TryToBytes(reply, bytes)) Fail("reply is not hex");
        int found = 0;
        const auto* b = reinterpret_cast<const quint8*>(bytes.constData());
        for (qsizetype p = 0; p + 3 <= bytes.size() && b[p] >= 3; p += b[p]) {
            key[0] = QLatin1Char(digits[b[p + 2] >> 4]);
            key[1] = QLatin1Char(digits[b[p + 2] & 15]);
            key[2] = QLatin1Char(digits[b[p + 1] >> 4]);
            key[3] = QLatin1Char(digits[b[p + 1] & 15]);
            found += dict.constFind(key) != dict.cend();
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * ReplyObjects);
}
BENCHMARK(BM_ResolveFloor);

void BM_UnescapeSplit(benchmark::State& state)
{
    const QString& frame = Frame();
    for (auto _ : state) {
        TOnePackRecord r = ResolveOnePackRecord(ReceiveTransFormat(frame));
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(state.iterations() * 250);
}
BENCHMARK(BM_UnescapeSplit);

void BM_UnescapeFloor(benchmark::State& state)
{
    const QString& frame = Frame();
    QByteArray bytes;
    for (auto _ : state) {
        if (!HexText::TryToBytes(frame, bytes)) Fail("frame is not hex");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * 250);
}
BENCHMARK(BM_UnescapeFloor);

// What the benchmarks measure must be what they claim: every object
// resolves, the frame unescapes to one with a good CRC.
void CheckFixtures()
{
    const TCommPackList list = ResolveCommPack(Reply(), EquipmentType);
    if (list.size() != ReplyObjects) Fail("the reply does not resolve to 60 objects");
    if (Public().Dict.lstParamProperty.size() < DictionaryEntries) Fail("dictionary too small");
    if (Frame().size() != 500) Fail("no 250-byte escaped frame found");
    const QString plain = ReceiveTransFormat(Frame());
    if (plain.size() >= Frame().size()) Fail("the frame has no escaped bytes");
    if (!CrcMatches(ResolveOnePackRecord(plain))) Fail("the frame does not split with a good CRC");
}

}  // namespace

int main(int argc, char** argv)
{
    TFakeQuery q = BenchDictionary(Mix());
    Public().Dict.Load(q);
    CheckFixtures();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
