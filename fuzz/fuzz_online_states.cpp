// libFuzzer target: online states "12" on a loaded tree, with the relayed
// replies "01" that drive the alarm icons through the bundled dictionary's
// alarm lists, and further loads. A state change of the current booster
// queries its page, so each package size a "12" names is used to cut a
// real request.
#include "fuzz/ClientFuzz.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ClientFuzz::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClientFuzz::Client(ClientFuzz::TreeLoads | ClientFuzz::OnlineStates | ClientFuzz::Relayed, true).Run(data, size);
    return 0;
}
