#pragma once
// The print engine's side of a start-database print: the label's values
// refreshed, the questions before printing, and a job of the asked number
// of labels with the composer of the label's own printer language.
#include "printing/start_database.h"

struct PrintState;
class PrintInteraction;

// The window part (open labels, bringing one to the front, opening a label
// file) stays with the main window; this class does the printing steps.
class StartDatabasePrinting : public StartDatabaseHost {
public:
    StartDatabasePrinting(PrintState& state, PrintInteraction& interaction) : m_state(state), m_interaction(interaction) {}

    void RefreshDatabaseValues(TLabel& label) override;
    bool PrepareQuestions(TLabel& label) override;
    // Errors of the job are shown with their own text; the start table
    // stays usable.
    void PrintLabels(TLabel& label, int quantity) override;

private:
    PrintState& m_state;
    PrintInteraction& m_interaction;
};
