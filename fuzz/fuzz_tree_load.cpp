// libFuzzer target: the tree loads "10" (an ordinary user's rows, or the
// super user's refresh of one user) and "15" with its sub-codes "01" and
// "02" (every user's rows, then the users' top-level items). Whatever the
// rows, the tree keeps the shape of its kind. The script and message forms
// are in ClientFuzz.h.
#include "fuzz/ClientFuzz.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ClientFuzz::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClientFuzz::Client(ClientFuzz::TreeLoads, false).Run(data, size);
    return 0;
}
