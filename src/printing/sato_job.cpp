// Sato jobs. The printer counts PrintQuantity labels whatever the columns;
// Sato printers take no copies count.
#include "core/strformat.h"
#include "model/label.h"
#include "printer/thermal_printer.h"
#include "printing/composers.h"
#include "printing/job_count.h"
#include "printing/job_steps.h"
#include "printing/print_state.h"
#include "printing/wait_cursor.h"

namespace {

// Right edge of the print area from which the horizontal start is counted
// back (0.1 mm).
int PrintAreaEdge(int model)
{
    return model == 23 ? 1150 : 1070;
}

}  // namespace

void ComposeSatoJob(TLabel& label, PrintState& state)
{
    WaitCursor wait;
    TThermalPrinter& p = JobPrinter(label);
    const int model = p.Type;
    const int columns = NormalizeColumns(label);
    const int across = PrintAreaEdge(model) - label.ColumnGap - columns * LabelWidthAcross(label);
    int h = LabelDots(label, across);
    if (model == 21 || model == 22)
        h /= 2;

    p.Send("\033A");
    p.Send("\033*X");
    p.Send("\033Z");
    p.Send("\033A");
    p.SendPrintf("\033A3H%.4dV0001", h);
    p.Send("\033CS" + SpeedCode(TPrintSpeed(label.PrintSpeed), model));
    p.SendPrintf("\033#E%d", label.HeadHeat);
    ColumnRules rules;
    rules.family = PrinterFamily::Sato;
    rules.pitch = label.WidthMM;
    rules.fromRecord = false;
    // A row of columns is one label issued; a counter's field repeats each
    // value for the label's copies.
    state.LastJob = PlanJobCount(PrinterFamily::Sato, state.PrintQuantity, label.NoOfCopies, columns);
    RunColumns(label, state, rules);
    p.SendPrintf("\033Q%lld", static_cast<long long>(state.LastJob.rows));
    p.Send("\033Z");
}
