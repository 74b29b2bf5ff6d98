// TSC jobs (models 24, 25).
#include "core/rounding.h"
#include "core/strformat.h"
#include "model/label.h"
#include "printer/thermal_printer.h"
#include "printer/tsc_counters.h"
#include "printing/composers.h"
#include "printing/job_count.h"
#include "printing/job_steps.h"
#include "printing/print_state.h"
#include "printing/wait_cursor.h"

void ComposeTscJob(TLabel& label, PrintState& state)
{
    if (state.PrintQuantity == 0) {
        state.LastJob = JobCount{};  // nothing printed, nothing counted
        return;
    }
    WaitCursor wait;
    TThermalPrinter& p = JobPrinter(label);
    const QByteArray speed = SpeedCode(TPrintSpeed(label.PrintSpeed), p.Type);

    p.Send("SPEED " + speed + "\r\n");
    p.SendPrintf("DENSITY %d\r\n", label.HeadHeat);
    p.Send("SET PEEL OFF\r\n");
    p.Send(label.PrintDirection <= 1 ? "DIRECTION 1\r\n" : "DIRECTION 0\r\n");
    if (label.PaperKind == 0)
        p.Send("GAP 2 mm,0\r\n");
    else if (label.PaperKind == 1)
        p.Send("GAP 0,0\r\n");
    p.Send("REFERENCE 0,0\r\n");
    const int columns = NormalizeColumns(label);
    const JobCount count = PlanJobCount(PrinterFamily::Tsc, state.PrintQuantity, label.NoOfCopies, columns);
    TThermalPrinter::SetImageBytesSent(0);
    if (state.SendBitmaps)
        RunGraphicsPrePass(label, state, PrinterFamily::Tsc);
    if (label.Cutting == 2)
        p.SendPrintf("SET CUTTER %d\r\n", label.CutEvery);
    else if (label.Cutting == 1)
        p.Send("SET CUTTER BATCH\r\n");
    else
        p.Send("SET CUTTER OFF\r\n");
    const int width = LabelWidthAcross(label);
    const int printWidth = (columns - 1) * label.ColumnGap + columns * width;
    p.SendPrintf("SIZE %d mm,%d mm\r\n", int(RoundDiv(printWidth, 10)), int(RoundDiv(LabelLength(label), 10)));
    p.Send("CLS\r\n");
    ColumnRules rules;
    rules.family = PrinterFamily::Tsc;
    rules.firstColumnFromRecord = true;
    rules.pitch = width;
    rules.printerCounts = TscCountersFit(label);
    state.LastJob = count;
    RunColumns(label, state, rules);
    // "PRINT" prints sets of identical copies. A job whose counters the
    // printer steps reaches here with whole sets only (the print splits it).
    for (const SetOfCopies& set : SetsOfCopies(count))
        p.SendPrintf("PRINT %lld,%d\r\n", static_cast<long long>(set.sets), set.copies);
    p.Send("KILL \"*\"\r\n");
}
