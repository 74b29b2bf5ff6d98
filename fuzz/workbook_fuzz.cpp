// The ".xls" reader on arbitrary bytes. The library runs in the reader
// child: whatever the file does to it, the program gets the table or a
// message, within the child's limits (lowered here to a fuzzing pace).
#include "data/dataset_factory.h"
#include "data/isolated_reader.h"
#include "fuzz_inputs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSetup();
    ReaderLimits limits;
    limits.seconds = 1;
    limits.secondsPerMb = 0;
    limits.maxSeconds = 1;
    SetReaderLimits(limits);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        auto table = OpenDataset(FuzzFile(QStringLiteral("fuzz.xls"), data, size));
        WalkTable(*table);
    } catch (const TagoraError&) {
    }
    return 0;
}
