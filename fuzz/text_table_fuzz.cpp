// Delimited text on arbitrary bytes, read from a file as the program reads
// tables: it opens and every record reads, or it is refused with a message.
#include "data/text_dataset.h"
#include "fuzz_inputs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSetup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        TextDataset table(FuzzFile(QStringLiteral("fuzz.txt"), data, size));
        WalkTable(table);
    } catch (const TagoraError&) {
    }
    return 0;
}
