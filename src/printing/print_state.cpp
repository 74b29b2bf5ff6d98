#include "printing/print_state.h"

PrintState& GlobalPrintState()
{
    static PrintState state;
    return state;
}
