// TSC jobs (models 24, 25).
#include "core/rounding.h"
#include "core/strformat.h"
#include "model/label.h"
#include "printer/thermal_printer.h"
#include "printing/composers.h"
#include "printing/job_steps.h"
#include "printing/print_state.h"
#include "printing/wait_cursor.h"

void ComposeTscJob(TLabel& label, PrintState& state)
{
    if (state.PrintQuantity == 0)
        return;
    WaitCursor wait;
    TThermalPrinter& p = JobPrinter(label);
    const QByteArray speed = SpeedCode(TPrintSpeed(label.PrintSpeed), p.Type);

    p.Send("SPEED " + speed + "\r\n");
    p.Send(Sprintf("DENSITY %d\r\n", label.HeadHeat));
    p.Send("SET PEEL OFF\r\n");
    p.Send(label.PrintDirection <= 1 ? "DIRECTION 1\r\n" : "DIRECTION 0\r\n");
    if (label.PaperKind == 0)
        p.Send("GAP 2 mm,0\r\n");
    else if (label.PaperKind == 1)
        p.Send("GAP 0,0\r\n");
    p.Send("REFERENCE 0,0\r\n");
    const int columns = NormalizeColumns(label);
    TThermalPrinter::SetImageBytesSent(0);
    if (state.SendBitmaps)
        RunGraphicsPrePass(label, state, PrinterFamily::Tsc);
    if (label.Cutting == 2)
        p.Send(Sprintf("SET CUTTER %d\r\n", label.CutEvery));
    else if (label.Cutting == 1)
        p.Send("SET CUTTER BATCH\r\n");
    else
        p.Send("SET CUTTER OFF\r\n");
    const int width = LabelWidthAcross(label);
    const int printWidth = (columns - 1) * label.ColumnGap + columns * width;
    p.Send(Sprintf("SIZE %d mm,%d mm\r\n", int(RoundDiv(printWidth, 10)), int(RoundDiv(LabelLength(label), 10))));
    p.Send("CLS\r\n");
    ColumnRules rules;
    rules.family = PrinterFamily::Tsc;
    rules.firstColumnFromRecord = true;
    rules.pitch = width;
    RunColumns(label, state, rules);
    p.Send(Sprintf("PRINT %d,%d\r\n", int(CeilDiv(state.PrintQuantity, columns)), label.NoOfCopies));
    p.Send("KILL \"*\"\r\n");
}
