#pragma once
// What the targets of the reader child share: the child's limits lowered to
// a fuzzing pace, and one input read as a table file of the given name.
// Whatever the file does to the library, the program gets the table or a
// message, within the child's limits.
#include "data/dataset_factory.h"
#include "data/isolated_reader.h"
#include "fuzz_inputs.h"

inline void IsolatedFuzzSetup()
{
    FuzzSetup();
    ReaderLimits limits;
    limits.seconds = 1;
    limits.secondsPerMb = 0;
    limits.maxSeconds = 1;
    SetReaderLimits(limits);
}

inline void FuzzIsolatedTable(const QString& fileName, const uint8_t* data, size_t size)
{
    try {
        auto table = OpenDataset(FuzzFile(fileName, data, size));
        WalkTable(*table);
    } catch (const TagoraError&) {
    }
}
