// The XML label reader on arbitrary bytes.
#include "fuzz_setup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSetup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzLabelReader(ReadLabelXml, data, size, QStringLiteral("fuzz.xml"));
}
