// ZPL jobs (model 35).
// The job is built from several pieces for every record of a print:
// joined in one step, they take one allocation instead of one per piece.
#define QT_USE_QSTRINGBUILDER
#include "core/strformat.h"
#include "model/label.h"
#include "printer/thermal_printer.h"
#include "printing/composers.h"
#include "printing/job_count.h"
#include "printing/job_steps.h"
#include "printing/print_state.h"
#include "printing/wait_cursor.h"

void ComposeZplJob(TLabel& label, PrintState& state)
{
    if (state.PrintQuantity == 0) {
        state.LastJob = JobCount{};  // nothing printed, nothing counted
        return;
    }
    WaitCursor wait;
    TThermalPrinter& p = JobPrinter(label);
    const QByteArray speed = SpeedCode(TPrintSpeed(label.PrintSpeed), p.Type);
    const int direction = label.PrintDirection;

    p.SendPrintf("~SD%2d", label.HeadHeat);
    p.Send("^XA");
    p.Send(label.PaintMode ? "^LRY\r\n" : "^LRN\r\n");
    if (state.SendBitmaps && !state.DontClearPrinterMemory)
        p.Send("^IDR:*.GRF^FS");
    p.Send(direction <= 1 ? "^PON" : "^POI");
    if (direction == 3)
        p.SendPrintf("^LH%d,0^FS\r\n", LabelDots(label, label.WidthMM) - LabelDots(label, label.HeightMM));
    else
        p.Send("^LH0,0^FS\r\n");
    if (label.PaperKind == 1) {
        p.Send("^MNN");
        p.Send("^LL" + QByteArray::number(LabelDots(label, LabelLength(label))));
    } else {
        p.Send("^MNY");
    }
    const int columns = NormalizeColumns(label);
    state.LastJob = PlanJobCount(PrinterFamily::Zpl, state.PrintQuantity, label.NoOfCopies, columns);
    TThermalPrinter::SetImageBytesSent(0);
    if (state.SendBitmaps)
        RunGraphicsPrePass(label, state, PrinterFamily::Zpl);
    ColumnRules rules;
    rules.family = PrinterFamily::Zpl;
    rules.firstColumnFromRecord = true;
    rules.pitch = LabelWidthAcross(label);
    RunColumns(label, state, rules);
    p.Send("^PR" + speed + "," + speed);
    // The serial numbers (^SN) keep each value for the copies asked.
    p.SendPrintf("^PQ%d,,%d,", int(state.LastJob.rows), label.NoOfCopies);
    p.Send("^XZ");
}
