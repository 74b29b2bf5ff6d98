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

    // The fixed head of the format in one step: every record of a print
    // sends a job.
    const char* clearGraphics = state.SendBitmaps && !state.DontClearPrinterMemory ? "^IDR:*.GRF^FS" : "";
    const int home = direction == 3 ? LabelDots(label, label.WidthMM) - LabelDots(label, label.HeightMM) : 0;
    p.SendPrintf("~SD%2d^XA%s%s%s^LH%d,0^FS\r\n", label.HeadHeat, label.PaintMode ? "^LRY\r\n" : "^LRN\r\n",
                 clearGraphics, direction <= 1 ? "^PON" : "^POI", home);
    if (label.PaperKind == 1)
        p.SendPrintf("^MNN^LL%d", LabelDots(label, LabelLength(label)));
    else
        p.Send("^MNY");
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
    // The serial numbers (^SN) keep each value for the copies asked.
    p.SendPrintf("^PR%s,%s^PQ%d,,%d,^XZ", speed.constData(), speed.constData(), int(state.LastJob.rows),
                 label.NoOfCopies);
}
