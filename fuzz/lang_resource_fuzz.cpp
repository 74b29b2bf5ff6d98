// The language resource on arbitrary bytes: it parses or leaves every text
// empty; lookups never fail.
#include "fuzz_inputs.h"
#include "settings/lang_resource.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSetup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LoadLangResourceFromBytes(FuzzBytes(data, size));
    for (const char* key : {"strNone", "strError", "strFileNotFound", "", "x"})
        (void)GetLangText(QString::fromLatin1(key));
    return 0;
}
