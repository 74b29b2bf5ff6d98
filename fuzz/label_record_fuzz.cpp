// The record format (version 1) label reader on arbitrary bytes: it may refuse them, never
// crash or allocate without bound; whatever it accepts must write back.
#include "fuzz_setup.h"

#include "core/errors.h"
#include "model/label.h"
#include "model/label_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSetup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TLabel label;
    try {
        ReadLabelRecord(label, FuzzBytes(data, size), QStringLiteral("fuzz.tgl"), CreateObject, false);
    } catch (const TagoraError&) {
        return 0;
    }
    (void)WriteLabelRecord(label);
    (void)WriteLabelXml(label);
    return 0;
}
