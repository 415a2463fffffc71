// libFuzzer target: relayed replies "01" (NetPackageShow: the check code,
// the flags, the values routed into the real page of the current booster,
// the reply cache, the next chunk of a request), requests of any data unit
// cut at the package size that "12" messages set.
#include "fuzz/ClientFuzz.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ClientFuzz::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClientFuzz::Client(ClientFuzz::Relayed | ClientFuzz::OnlineStates, true).Run(data, size);
    return 0;
}
