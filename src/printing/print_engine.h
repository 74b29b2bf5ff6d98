#pragma once
// The print command of a label window: from the operator's "Print" to the
// last byte sent. Every question goes through the PrintInteraction, every
// message through the prompter, so the command runs the same headless.
#include <QString>

class TLabel;
struct PrintState;
class PrintInteraction;

enum class PrintOutcome {
    Printed,    // the chosen labels were sent
    Cancelled,  // the operator cancelled before anything was sent
    Refused,    // a check before printing failed (message shown)
    Stopped,    // a stop request ended the job between two labels
    Failed,     // the job ended with an error (message shown)
};

PrintOutcome EtykietaDrukujClick(TLabel& label, PrintState& state, PrintInteraction& interaction);
