// The record format (version 1) label reader on arbitrary bytes.
#include "fuzz_setup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSetup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzLabelReader(ReadLabelRecord, data, size, QStringLiteral("fuzz.tgl"));
}
