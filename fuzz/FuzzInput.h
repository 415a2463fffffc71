#pragma once
// Turning fuzzer bytes into the texts the parsers take.
#include "tests/protocol/FakeQuery.h"
#include "protocol/HexText.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace FuzzInput {

inline QString Latin1(const uint8_t* data, size_t size)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The bytes as hex text: every input becomes a well-formed hex string, so the
// parsers get past their digit checks.
inline QString Hex(const uint8_t* data, size_t size)
{
    return HexText::FromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
}

// The sample dictionary of the protocol tests, loaded on the first input.
inline void LoadSampleDictionaryOnce()
{
    static const bool loaded = [] {
        TFakeQuery q = SampleDictionary();
        Public().Dict.Load(q);
        return true;
    }();
    (void)loaded;
}

}  // namespace FuzzInput
