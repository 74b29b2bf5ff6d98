// EPL jobs (models 31, 32, 38).
#include "core/strformat.h"
#include "model/label.h"
#include "printer/thermal_printer.h"
#include "printing/composers.h"
#include "printing/job_count.h"
#include "printing/job_steps.h"
#include "printing/print_state.h"
#include "printing/wait_cursor.h"

void ComposeEplJob(TLabel& label, PrintState& state)
{
    if (state.PrintQuantity == 0) {
        state.LastJob = JobCount{};  // nothing printed, nothing counted
        return;
    }
    WaitCursor wait;
    TThermalPrinter& p = JobPrinter(label);
    const QByteArray speed = SpeedCode(TPrintSpeed(label.PrintSpeed), p.Type);
    const int length = LabelDots(label, LabelLength(label));

    p.Send("\r\n\r\n");
    if (label.PaperKind == 0)
        p.SendPrintf("Q%d,019\r\n", length);
    else if (label.PaperKind == 1)
        p.SendPrintf("Q%d,0\r\n", length);
    p.SendPrintf("q%d\r\n", LabelDots(label, LabelWidthAcross(label)));
    p.Send("R0,0\r\n");
    p.Send("WN\r\n");
    if (state.SendBitmaps && !state.DontClearPrinterMemory) {
        p.Send("GK\"*\"\r\n");  // every stored graphic
        p.Send("FK\"*\"\r\n");  // every stored form
    }
    p.Send("S" + speed + "\r\n");
    p.SendPrintf("D%d\r\n", label.HeadHeat);
    p.Send(label.PrintDirection <= 1 ? "ZB\n" : "ZT\n");
    p.Send("O\r\n");
    p.Send("JB\r\n");
    const int columns = NormalizeColumns(label);
    const JobCount count = PlanJobCount(PrinterFamily::Epl, state.PrintQuantity, label.NoOfCopies, columns);
    TThermalPrinter::SetImageBytesSent(0);
    if (state.SendBitmaps) {
        RunGraphicsPrePass(label, state, PrinterFamily::Epl);
        p.Send("\r\n");
    }
    p.Send("N\r\n");
    ColumnRules rules;
    rules.family = PrinterFamily::Epl;
    rules.firstColumnFromRecord = true;
    rules.pitch = LabelWidthAcross(label);
    // A counter's start value cannot reach the printer in a direct job:
    // counters are labels printed one by one with their values as text.
    rules.printerCounts = false;
    state.LastJob = count;
    RunColumns(label, state, rules);
    // "P" prints sets of identical copies; the image stays for a second P.
    for (const SetOfCopies& set : SetsOfCopies(count))
        p.SendPrintf("P%lld,%d\r\n", static_cast<long long>(set.sets), set.copies);
}
