// Reply resolution and frame unescaping, each against its floor. Replies of
// 10, 60 and 600 objects resolve on the bundled dictionary; their floor is
// one pass that takes each object into a reserved vector of what its readers
// use. The frame's floor is its bare hex decoding. run.sh prints the ratios.
#include "protocol/FrameCodec.h"
#include "protocol/HexText.h"
#include "store/NetD.h"
#include "protocol/OrbelError.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "protocol/ValueFormat.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Brava8: the equipment type with the most named parameters in the bundled
// dictionary.
const QString EquipmentType = QStringLiteral("11");

// Every parameter the bundled dictionary names for the equipment type, in
// code order: what its pages query.
QStringList NamedCodes()
{
    const auto& records = Public().Dict.lstParamProperty;
    QStringList codes;
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        if (!it->NameForType(EquipmentType).isEmpty()) codes << it.key();
    codes.sort();
    return codes;
}

// A value as a unit would send it: the record's length, an enumeration's
// first key, printable text for strings, varied bytes for the rest.
QString ValueFor(const QString& code, const TParameterRecord& rec, int seed)
{
    const int bytes = qMax(1, rec.Len - 3);
    const TEnumeration& e = Public().Dict.Enumeration(code);
    if (!e.isEmpty()) return HexText::Fixed(quint64(e.first().Key), 2 * bytes);
    QString v;
    for (int k = 0; k < bytes; ++k) {
        const int b = rec.DataType == TDataType::String ? 'A' + (seed + k) % 26 : (seed * 37 + k * 11) % 200;
        v += HexText::Byte(quint8(b));
    }
    return v;
}

QString Object(int code, const QString& value)
{
    const int len = 3 + int(value.size() / 2);
    return HexText::Byte(quint8(len)) + HexText::Byte(quint8(code & 0xFF)) + HexText::Byte(quint8(code >> 8)) + value;
}

// A reply of n objects: the named parameters in code order, from the first
// again when n is more than there are.
QString ReplyDataUnit(int n)
{
    const QStringList codes = NamedCodes();
    const auto& records = Public().Dict.lstParamProperty;
    QString unit;
    for (int i = 0; i < n; ++i) {
        const QString& code = codes[i % codes.size()];
        unit += Object(int(HexText::Value(code)), ValueFor(code, records[code], i));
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

// The replies of the scaling rows, by object count.
const QString& Reply(int n)
{
    static QHash<int, QString> replies;
    auto it = replies.find(n);
    if (it == replies.end()) it = replies.insert(n, ReplyDataUnit(n));
    return *it;
}

const QString& Frame()
{
    static const QString frame = EscapedFrame250();
    return frame;
}

constexpr int ReplySizes[] = {10, 60, 600};

void BM_ResolveCommPack(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString& reply = Reply(n);
    for (auto _ : state) {
        TCommPackList list = ResolveCommPack(Public().Dict, reply, EquipmentType);
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ResolveCommPack)->Arg(10)->Arg(60)->Arg(600);

// What a reader of a resolved object uses: its code, name, value as
// received, display text, alert level and error hint.
struct TFloorItem {
    QString ParamCode;
    QString Name;
    QString SourceContent;
    QString DestContent;
    quint8 AlertLevel = 0;
    QString ErrorHint;
};

// One pass over the objects into a vector reserved for them: the code looked
// up, the name taken from the record, the value bytes and one display text
// per object (its number in decimal).
void BM_ResolveFloor(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString& reply = Reply(n);
    const auto& dict = Public().Dict.lstParamProperty;
    QString key(4, QLatin1Char('0'));
    for (auto _ : state) {
        std::vector<TFloorItem> items;
        items.reserve(std::size_t(n));
        const QStringView s(reply);
        for (qsizetype p = 0; p + 6 <= s.size();) {
            const qsizetype len = 2 * qsizetype(HexText::Value(s.mid(p, 2)));
            if (len < 6) Fail("object below its header");
            const QStringView object = s.mid(p, len);
            p += len;
            QChar* c = key.data();
            c[0] = object[4];
            c[1] = object[5];
            c[2] = object[2];
            c[3] = object[3];
            const auto rec = dict.constFind(key);
            if (rec == dict.cend()) continue;
            TFloorItem& item = items.emplace_back();
            item.ParamCode = rec.key();
            item.Name = rec->NameForType(EquipmentType);
            const QStringView value = object.mid(6);
            item.SourceContent = HexText::Field(value);
            item.DestContent = QString::number(HexText::Value(value.left(16)));
        }
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ResolveFloor)->Arg(10)->Arg(60)->Arg(600);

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
    if (NamedCodes().size() < 100) Fail("the dictionary names too few parameters for the equipment type");
    for (int n : ReplySizes) {
        TResolveStop stop;
        const TCommPackList list = ResolveCommPack(Public().Dict, Reply(n), EquipmentType, &stop);
        if (list.size() != n || stop.Byte) {
            std::fprintf(stderr, "bench_protocol: %d objects: %d resolved, %s\n", n, int(list.size()),
                         qPrintable(stop.Reason));
            std::exit(1);
        }
    }
    if (Frame().size() != 500) Fail("no 250-byte escaped frame found");
    const QString plain = ReceiveTransFormat(Frame());
    if (plain.size() >= Frame().size()) Fail("the frame has no escaped bytes");
    if (!CrcMatches(ResolveOnePackRecord(plain))) Fail("the frame does not split with a good CRC");
}

}  // namespace

int main(int argc, char** argv)
{
    // The bundled dictionary, loaded as the client loads it.
    QStringList errors;
    TdmNet db(QStringLiteral(ORBEL_LOCALDATA_PATH), [&](const QString& e) { errors << e; });
    if (!errors.isEmpty()) Fail(qPrintable(errors.join(QLatin1Char('\n'))));
    try {
        Public().Dict.Load(db.qryLocal());
    } catch (const TAppError& e) {
        Fail(qPrintable(e.Message()));
    }
    CheckFixtures();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
