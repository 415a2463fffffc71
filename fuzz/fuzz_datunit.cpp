// Reply data units resolved against the sample dictionary. A reply comes
// from outside, so resolving it must never throw: an escaping exception is a
// finding.
#include "tests/protocol/FakeQuery.h"
#include "fuzz/FuzzInput.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "protocol/ValueFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput::LoadSampleDictionaryOnce();
    if (size == 0 || size > 4096) return 0;

    // The first byte picks the equipment type (the dictionary has names for
    // 01, 02 and 03) and whether the rest is taken as text or as hex.
    const uint8_t mode = data[0];
    static const QString types[] = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                    QStringLiteral("00")};
    const QString& equipmentType = types[(mode >> 1) & 3];
    const QString unit = (mode & 1) ? FuzzInput::Latin1(data + 1, size - 1) : FuzzInput::Hex(data + 1, size - 1);

    (void)ResolveCommPack(Public().Dict, unit, equipmentType);
    return 0;
}
