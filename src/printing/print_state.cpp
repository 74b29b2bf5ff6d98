#include "printing/print_state.h"

PrintState& GlobalPrintState()
{
    static PrintState state;
    return state;
}

bool WalksRecords(RecordMode mode)
{
    return mode != RecordMode::CurrentRecord && mode != RecordMode::ChosenRecords;
}
