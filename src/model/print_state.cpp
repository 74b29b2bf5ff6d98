#include "model/print_state.h"

bool WalksRecords(RecordMode mode)
{
    return mode != RecordMode::CurrentRecord && mode != RecordMode::ChosenRecords;
}
