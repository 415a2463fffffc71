// libFuzzer target: the create-folder reply "07", answered or unasked, with
// the user's "Create Folder" requests and selections in between and tree
// loads that replace the tree under a pending request. A folder may only
// appear where folders belong.
#include "fuzz/ClientFuzz.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ClientFuzz::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClientFuzz::Client(ClientFuzz::CreateFolder | ClientFuzz::TreeLoads, true).Run(data, size);
    return 0;
}
