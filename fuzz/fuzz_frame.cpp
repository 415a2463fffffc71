// Received frames: unescaping, splitting, the CRC and flag checks and the
// frame analyzer. These run on whatever a unit or the server sends, so none
// of them may throw: an escaping exception is a finding.
#include "tests/protocol/FakeQuery.h"
#include "protocol/FrameAnalysis.h"
#include "protocol/FrameCodec.h"
#include "fuzz/FuzzInput.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include <cstdlib>

namespace {

void Check(const QString& text)
{
    const TOnePackRecord r = ResolveOnePackRecord(text);
    (void)CrcMatches(r);
    (void)NpFlagAccepted(r);
    (void)ResponseFlagAccepted(r);
    (void)ReceivedCrcHex(r);
    (void)AnalyzeFrame(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput::LoadSampleDictionaryOnce();
    if (size == 0 || size > 4096) return 0;

    // The first byte picks the form: raw text, or the rest as hex, with the
    // start flag in front half of the time so the splitter is reached.
    const uint8_t mode = data[0];
    QString text;
    if (mode & 1) {
        text = FuzzInput::Hex(data + 1, size - 1);
        if (mode & 2) text.prepend(QLatin1String("7E"));
    } else {
        text = FuzzInput::Latin1(data + 1, size - 1);
    }

    const QString plain = ReceiveTransFormat(text);
    Check(text);
    Check(plain);

    // A frame with any body survives escaping and unescaping unchanged, and
    // a frame built from a body splits with a matching CRC.
    const QString body = FuzzInput::Hex(data + 1, size - 1);
    const QString frame = QLatin1String("7E") + body + QLatin1String("7E");
    QByteArray wire;
    if (ReceiveTransFormat(SendTransFormatBuf(frame, wire)) != frame) std::abort();
    TFrameAddress address;
    address.OperateSiteNumber = body.left(8);
    address.OperateEquipmentNumber = QStringLiteral("01");
    const QString built = BuildFrame(address, QStringLiteral("02"), body, mode);
    if (!CrcMatches(ResolveOnePackRecord(built))) std::abort();
    return 0;
}
