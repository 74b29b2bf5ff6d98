#include "printing/start_database_print.h"

#include "core/errors.h"
#include "core/prompter.h"
#include "model/label.h"
#include "printing/job_paths.h"
#include "printing/label_refresh.h"
#include "printing/print_interaction.h"
#include "printing/print_state.h"
#include "settings/lang_resource.h"

void StartDatabasePrinting::RefreshDatabaseValues(TLabel& label)
{
    ::RefreshDatabaseValues(label);
}

bool StartDatabasePrinting::PrepareQuestions(TLabel& label)
{
    RefreshDates(label);
    return m_interaction.AskValuesBeforePrint(label);
}

void StartDatabasePrinting::PrintLabels(TLabel& label, int quantity)
{
    RecomputeDerived(label);
    m_state.SendBitmaps = true;
    m_state.PrintQuantity = quantity;
    // One record, its own labels: the columns never walk on to other rows.
    m_state.Mode = RecordMode::CurrentRecord;
    m_state.RecordsLeft = -1;
    m_state.RecordsTaken = 0;
    label.NoOfCopies = 1;
    try {
        // The label's own language: a start-database row for a ZPL or a
        // driver label must not reach the printer as DPL.
        const PrinterFamily family = JobFamily(label);
        JobOutput output(label, family);
        ::PrintLabels(label, m_state, family, output);
        output.Finish();
    } catch (const TagoraError& e) {
        CurrentPrompter().message(ErrorCaption(), e.text());
    }
}
