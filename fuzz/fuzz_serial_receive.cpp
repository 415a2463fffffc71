// The serial channel's receive path: byte chunks cut into frames, each frame
// handled as in discovery or as a reply, with the sample dictionary. Nothing
// a unit sends may throw or crash.
#include "tests/protocol/FakeQuery.h"
#include "fuzz/FuzzInput.h"
#include "channels/FrameAssembler.h"
#include "protocol/FrameCodec.h"
#include "protocol/HexText.h"
#include "channels/LocalCom.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include <cstdint>

namespace {

class TFuzzChannel : public TLocalBase {
public:
    void SendToEquipment(const QString& operateFlag, const QString& body) override
    {
        // An acknowledgement carries the report's own two serial bytes.
        if (operateFlag == QLatin1String("01") && body.size() != 4) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput::LoadSampleDictionaryOnce();
    if (size == 0 || size > 16384) return 0;

    TFuzzChannel channel;
    channel.CheckGetEquipmentProperty = data[0] & 1;
    const qsizetype chunk = 1 + (data[0] >> 1) * 8;
    TFrameAssembler assembler;
    const QByteArray all(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    for (qsizetype at = 0; at < all.size(); at += chunk) {
        for (const QByteArray& frame : assembler.Feed(all.mid(at, chunk))) {
            if (frame.size() > TFrameAssembler::MaxFrameBytes) std::abort();
            if (frame.size() >= FrameOverheadBytes) channel.ComPackageShow(HexText::FromBytes(frame));
        }
    }
    return 0;
}
