// Astro-Med jobs (model 2). This composer opens the port itself when the
// caller has not.
#include "core/strformat.h"
#include "model/label.h"
#include "printer/thermal_printer.h"
#include "printing/composers.h"
#include "printing/job_count.h"
#include "printing/job_steps.h"
#include "printing/print_state.h"
#include "printing/wait_cursor.h"

namespace {

QByteArray Soh(const char* command)
{
    return QByteArray(1, TThermalPrinter::Soh()) + command;
}

QByteArray Stx(const QByteArray& command)
{
    return QByteArray(1, TThermalPrinter::Stx()) + command;
}

// Closes the port on every way out, but only when this job opened it.
class OwnPort {
public:
    explicit OwnPort(TThermalPrinter& p) : m_p(p), m_opened(!p.IsOpen())
    {
        if (m_opened)
            m_p.OpenPort();
    }
    ~OwnPort()
    {
        if (m_opened)
            m_p.ClosePort();
    }

private:
    TThermalPrinter& m_p;
    bool m_opened;
};

}  // namespace

void ComposeAstroMedJob(TLabel& label, PrintState& state)
{
    WaitCursor wait;
    TThermalPrinter& p = JobPrinter(label);
    OwnPort port(p);
    const QByteArray speed = SpeedCode(TPrintSpeed(label.PrintSpeed), p.Type);

    p.Send(Soh("KW0\r\n"));
    p.Send(Stx("PS" + speed + "\r\n"));
    p.Send(Stx(Sprintf("PI%d\r\n", label.HeadHeat)));
    p.Send(Stx(Sprintf("PO%d\r\n", LabelDots(label, label.OffsetY))));
    p.Send(Stx(Sprintf("PC%d\r\n", LabelDots(label, label.CutterOffset))));
    const int columns = NormalizeColumns(label);
    state.LastJob = PlanJobCount(PrinterFamily::AstroMed, state.PrintQuantity, label.NoOfCopies, columns);
    TThermalPrinter::SetImageBytesSent(0);
    if (state.SendBitmaps) {
        p.Send(Soh("EX\r\n"));
        RunGraphicsPrePass(label, state, PrinterFamily::AstroMed);
    }
    p.Send(Stx("LB\r\n"));
    // Rows of columns, each value held for the copies, as on DPL printers.
    p.Send(Stx(Sprintf("PB%lld,%d,%d,%s\r\n", static_cast<long long>(state.LastJob.rows), label.NoOfCopies, 0, "N")));
    p.Send(Stx(Sprintf("LL%d\r\n", LabelDots(label, LabelLength(label)))));
    ColumnRules rules;
    rules.family = PrinterFamily::AstroMed;
    rules.firstColumnFromRecord = true;
    rules.pitch = label.WidthMM;
    RunColumns(label, state, rules);
    p.Send(Stx("LE\r\n"));
}
