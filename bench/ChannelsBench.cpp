// The channels' receive paths on long inputs, each against its floor: cutting
// the server stream into payloads against one tight pass over its "*"s,
// serial framing on 10,000 frames against splitting the same bytes at 7E,
// and the whole serial receive path against the same work done bare. run.sh
// prints the ratios.
#include "tests/protocol/FakeQuery.h"
#include "channels/FrameAssembler.h"
#include "protocol/FrameCodec.h"
#include "protocol/HexText.h"
#include "channels/LocalCom.h"
#include "channels/MessageFraming.h"
#include "protocol/PublicU.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <vector>

namespace {

constexpr int Count = 10000;
constexpr int ObjectsPerFrame = 4;  // of the serial stream's replies

// Three kinds of message in turn. For i = 0 the first is "*12OBL0@01&01,OBL1@05&00,#500*"; every
// third message is followed by CR LF, so there is text between messages to pass over.
QString ServerStream()
{
    QString s;
    for (int i = 0; i < Count; ++i) {
        if (i % 3 == 0) s += QStringLiteral("*12OBL%1@01&01,OBL%2@05&00,#500*").arg(i).arg(i + 1);
        else if (i % 3 == 1) s += QStringLiteral("*10demo;@Office;@OBL%1;@Floor %1;@40 Market Square;@2026-01-01;@08*").arg(i);
        else s += QStringLiteral("*2101*\r\n");
    }
    return s;
}

void BM_ServerStream(benchmark::State& state)
{
    const QString stream = ServerStream();
    for (auto _ : state) {
        // A new buffer each round, handed the whole stream at once: the figure includes the append
        // and the final Compact as well as the cutting.
        TServerBuffer buffer;
        buffer.Append(stream);
        int code = 0, n = 0;
        QString payload;
        while (buffer.Take(code, payload) != TTakeResult::Incomplete) ++n;
        buffer.Compact();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ServerStream);

void BM_ServerStreamFloor(benchmark::State& state)
{
    // One pass from separator to separator: each message's code from its
    // two digits and its payload as a text of its own.
    const QString stream = ServerStream();
    // Pointers into stream, which is const and outlives the loop, so they stay good for every
    // round.
    const QChar* const begin = stream.constData();
    const QChar* const end = begin + stream.size();
    for (auto _ : state) {
        qsizetype n = 0;
        int code = 0;
        const QChar* p = std::find(begin, end, QLatin1Char('*'));
        while (p != end) {
            const QChar* open = p + 1;
            while (open != end && open->unicode() <= ' ') ++open;
            const QChar* close = std::find(open, end, QLatin1Char('*'));
            // An opening "*" without a closing one ends the pass.
            if (close == end) break;
            // Less than two characters cannot hold a code, so the closing "*" is taken as the next
            // opening one. In "**12A*" the first pair encloses nothing, and the second star then
            // opens message 12.
            if (close - open >= 2) {
                // Two hex digits: "12" gives 1 * 16 + 2 = 18.
                code = HexText::DigitValue(open[0]) * 16 + HexText::DigitValue(open[1]);
                // Copies the characters, so the floor pays for one text per message too; "*2101*"
                // gives "01".
                const QString payload(open + 2, close - open - 2);
                n += payload.size() + code;
                // The search starts behind the closing star, which also skips a CR LF between
                // messages.
                p = std::find(close + 1, end, QLatin1Char('*'));
            } else {
                p = close;
            }
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ServerStreamFloor);

// 10,000 query replies of a few objects as the unit writes them, some with
// escaped bytes.
QByteArray SerialStream()
{
    TFrameAddress a;
    a.OperateSiteNumber = QStringLiteral("ABCDEF");
    a.OperateEquipmentNumber = QStringLiteral("01");
    QByteArray all;
    for (int i = 0; i < Count; ++i) {
        // The last object's value runs through all byte values: i = 255 gives "040600FF". The
        // object 0405007E puts a 7E, the byte the floor splits at, into the contents of each
        // frame. The final argument runs from 1 to 10,000, below the point where the modulus would
        // wrap.
        QString frame = BuildFrame(a, QStringLiteral("02"),
                                   QStringLiteral("04030001") + QStringLiteral("04040005") +
                                       QStringLiteral("0405007E") + QStringLiteral("040600%1").arg(i % 256, 2, 16, QLatin1Char('0')).toUpper(),
                                   1 + i % 0x5FFF);
        // Positions count hex characters, two per byte: 20 is byte 10 and 26 is byte 13. Each
        // replace swaps one byte and keeps the frame's length, and both must precede the
        // conversion to bytes.
        frame.replace(20, 2, QStringLiteral("00"));  // NP flag of a reply
        frame.replace(26, 2, QStringLiteral("00"));  // response flag of a reply
        QByteArray buf;
        SendTransFormatBuf(frame, buf);
        all += buf;
    }
    return all;
}

// Pieces of 2048 bytes with the rest in the last: 5000 bytes give 2048, 2048 and 904. The cuts
// ignore frame borders, so the assembler has to carry a partial frame from one piece to the next.
QList<QByteArray> Chunks(const QByteArray& all)
{
    QList<QByteArray> chunks;
    for (qsizetype i = 0; i < all.size(); i += 2048) chunks << all.mid(i, 2048);
    return chunks;
}

class TBenchChannel : public TLocalBase {
public:
    TBenchChannel()
    {
        connect(this, &TLocalBase::replyResolved, this, [this](const QString&, const TCommPackList& l) { items += l.size(); });
    }
    void SendToEquipment(const QString&, const QString&) override {}
    qsizetype items = 0;
};

// Framing alone, without decoding: set against BM_SerialReceive it shows what the decoding adds.
// The new assembler each round starts with no bytes left over.
void BM_SerialFraming(benchmark::State& state)
{
    const QList<QByteArray> chunks = Chunks(SerialStream());
    for (auto _ : state) {
        TFrameAssembler assembler;
        qsizetype n = 0;
        for (const QByteArray& c : chunks) n += assembler.Feed(c).size();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_SerialFraming);

void BM_SerialReceive(benchmark::State& state)
{
    ResetPublicState();
    TFakeQuery q = SampleDictionary();
    Public().Dict.Load(q);
    const QList<QByteArray> chunks = Chunks(SerialStream());
    TBenchChannel channel;
    Public().Booster.OperateEquipmentType = QStringLiteral("01");
    for (auto _ : state) {
        TFrameAssembler assembler;
        for (const QByteArray& c : chunks)
            for (const QByteArray& frame : assembler.Feed(c))
                if (frame.size() >= FrameOverheadBytes) channel.ComPackageShow(HexText::FromBytes(frame));
    }
    // Every object of every frame resolved, as its floor counts them.
    if (channel.items != qsizetype(state.iterations()) * ObjectsPerFrame * Count)
        state.SkipWithError("the receive path did not resolve every object");
}
BENCHMARK(BM_SerialReceive);

void BM_SerialFloor(benchmark::State& state)
{
    const QByteArray all = SerialStream();
    for (auto _ : state) {
        qsizetype n = 0;
        // Split on the unbroken stream, with no unescaping and no checks. Each part is a copy, and
        // two 7E in a row give an empty part.
        for (const QByteArray& part : all.split(char(0x7E))) n += part.size();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_SerialFloor);

// What a resolved object holds, built bare.
struct TFloorItem {
    QString ParamCode;
    QString Name;
    QString SourceContent;
    QString DestContent;
};

// The same work as the receive path done bare on the same chunks: frames cut
// at 7E across chunk ends, unescaped, each shown as hex text in a log line,
// and its objects resolved on the same dictionary (a code looked up, its name
// for the type, its value as text and as a number).
void BM_SerialReceiveFloor(benchmark::State& state)
{
    ResetPublicState();
    TFakeQuery q = SampleDictionary();
    Public().Dict.Load(q);
    const auto& dict = Public().Dict.lstParamProperty;
    const QString type = QStringLiteral("01");
    const QList<QByteArray> chunks = Chunks(SerialStream());
    constexpr qsizetype DataUnitAt = 14;  // 7E, the address and the flags
    qsizetype items = 0;
    QString key(4, QLatin1Char('0'));
    for (auto _ : state) {
        QByteArray frame;
        for (const QByteArray& c : chunks)
            for (const char b : c) {
                if (b != char(0x7E) || frame.isEmpty()) {
                    frame.append(b);
                    continue;
                }
                frame.append(b);
                // 5E 5D stands for 5E, 5E 7D for 7E.
                QByteArray plain;
                plain.reserve(frame.size());
                for (qsizetype i = 0; i < frame.size(); ++i) {
                    if (frame[i] == char(0x5E) && i + 1 < frame.size()) {
                        plain.append(frame[i + 1] == char(0x7D) ? char(0x7E) : char(0x5E));
                        ++i;
                    } else {
                        plain.append(frame[i]);
                    }
                }
                const QString hex = QString::fromLatin1(frame.toHex().toUpper());
                const QString line = QStringLiteral("Equipment->Client ") + hex;
                benchmark::DoNotOptimize(line.constData());
                std::vector<TFloorItem> list;
                const QString unit = QString::fromLatin1(plain.mid(DataUnitAt, plain.size() - DataUnitAt - 3).toHex().toUpper());
                const QStringView s(unit);
                for (qsizetype p = 0; p + 6 <= s.size();) {
                    const qsizetype len = 2 * qsizetype(HexText::Value(s.mid(p, 2)));
                    if (len < 6) break;
                    const QStringView object = s.mid(p, len);
                    p += len;
                    QChar* k = key.data();
                    k[0] = object[4];
                    k[1] = object[5];
                    k[2] = object[2];
                    k[3] = object[3];
                    const auto rec = dict.constFind(key);
                    if (rec == dict.cend()) continue;
                    TFloorItem& item = list.emplace_back();
                    item.ParamCode = rec.key();
                    item.Name = rec->NameForType(type);
                    const QStringView value = object.mid(6);
                    item.SourceContent = HexText::Field(value);
                    item.DestContent = QString::number(HexText::Value(value.left(16)));
                }
                items += qsizetype(list.size());
                frame.clear();
            }
    }
    if (items != qsizetype(state.iterations()) * ObjectsPerFrame * Count)
        state.SkipWithError("the floor did not resolve every object");
}
BENCHMARK(BM_SerialReceiveFloor);

}  // namespace

BENCHMARK_MAIN();
