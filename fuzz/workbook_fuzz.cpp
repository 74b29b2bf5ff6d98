// The ".xls" reader on arbitrary bytes, in the reader child.
#include "isolated_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    IsolatedFuzzSetup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzIsolatedTable(QStringLiteral("fuzz.xls"), data, size);
    return 0;
}
