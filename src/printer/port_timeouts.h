#pragma once
// Time-outs of a port in milliseconds, read and written the way serial
// communication time-outs have always been set in [PortSettings]: a read
// waits at most readMultiplier per byte asked plus readConstant, and gives
// up early when readInterval passes between two bytes; a write may take
// writeMultiplier per byte plus writeConstant.
// How long any port may take not one byte before a write gives up and the
// operator is asked Retry/Cancel: a printer that holds its line shut (CTS
// low, a full buffer, a paper jam) must not freeze the program for the
// whole write budget of a chunk.
constexpr int kWriteStallMs = 10000;

struct PortTimeouts {
    int readInterval = 200;
    int readMultiplier = 50;
    int readConstant = 500;
    int writeMultiplier = 100;
    int writeConstant = 8000;
    // Give up a write when not one byte could be written for this long
    // (0: only the total counts).
    int writeStall = 0;

    long long writeBudget(long long bytes) const
    {
        const long long total = (long long)writeMultiplier * bytes + writeConstant;
        // No total at all would let a dead printer block the program for good.
        return total > 0 ? total : 8000;
    }
    long long readBudget(long long bytes) const { return (long long)readMultiplier * bytes + readConstant; }
};
