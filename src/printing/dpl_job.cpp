// DPL jobs: Citizen and Datamax printers and every model without a language
// of its own.
// The job is built from several pieces for every record of a print:
// joined in one step, they take one allocation instead of one per piece.
#define QT_USE_QSTRINGBUILDER
#include "core/rounding.h"
#include "core/strformat.h"
#include "core/stored_path.h"
#include "model/label.h"
#include "printer/thermal_printer.h"
#include "printing/composers.h"
#include "printing/job_count.h"
#include "printing/job_steps.h"
#include "printing/print_log.h"
#include "printing/print_state.h"
#include "core/settings_cache.h"
#include "printing/wait_cursor.h"

#include <cstring>

namespace {

constexpr int kShortestLengthForMax = 548;  // 0.1 mm
constexpr int kMaxLengthCap = 4000;         // 0.01 inch

QByteArray Stx(const char* command)
{
    const size_t length = std::strlen(command);
    QByteArray bytes(qsizetype(length + 1), Qt::Uninitialized);
    bytes.data()[0] = TThermalPrinter::Stx();
    std::memcpy(bytes.data() + 1, command, length);
    return bytes;
}

// Stx(command) sent without building it on the heap: a DPL job sends
// several for every label of a print.
void SendStx(TThermalPrinter& p, const char* command)
{
    char bytes[16];
    const size_t length = std::strlen(command);
    if (length + 1 > sizeof bytes) {
        p.Send(Stx(command));
        return;
    }
    bytes[0] = TThermalPrinter::Stx();
    std::memcpy(bytes + 1, command, length);
    p.Send(QByteArray::fromRawData(bytes, qsizetype(length + 1)));
}

int MaxLabelLength(int length)
{
    const int configured = JobSettingInteger(QStringLiteral("Settings"), QStringLiteral("MaxLabelLength"), 0);
    if (configured != 0)
        return configured;
    return std::min(kMaxLengthCap, 3 * TenthMmToInch100(std::max(length, kShortestLengthForMax)));
}

void SendMemoryClearing(TThermalPrinter& p, const TLabel& label, int model)
{
    if (model == 0)
        SendStx(p, "XB\r\n");
    else if (model == 9 || model == 37 || label.Native)
        SendStx(p, "XA\r\n");
    else
        SendStx(p, "XB\r\n");

    if (model == 0) {
        SendStx(p, "qB\r\n");
    } else if (model == 9) {
        p.Send(Stx("qA") + Stx("qB\r\n"));
    } else if (model == 37) {
        SendStx(p, "qA\r\n");
    } else {
        SendStx(p, "qC\r\n");
        if (model == 7 || model == 12)
            SendStx(p, "zC\r\n");
    }
    if (IsDatamax(model))
        p.Send(QByteArray("\x01" "D", 2));  // fixed bytes, whatever the control characters
}

// Cutter and peeler of the models that have them, from the model's own
// settings section.
void SendAccessory(TThermalPrinter& p, const TLabel& label, int model)
{
    if (model != 26 && model != 27 && model != 30 && model != 33)
        return;
    const int installed = JobSettingInteger(PrinterModelName(model), QStringLiteral("Installed"), 0);
    if (installed == 1 && label.Cutting != 0)
        SendStx(p, "V1");
    else if (installed == 2)
        SendStx(p, "V4");
    else
        SendStx(p, "V0");
}

void SendHeader(TThermalPrinter& p, TLabel& label, PrintState& state, int model, const QByteArray& speed)
{
    if (state.SendBitmaps && !state.DontClearPrinterMemory)
        SendMemoryClearing(p, label, model);
    // Fixed lines go in one step: every record of a print sends a job.
    const char stx = TThermalPrinter::Stx();
    p.SendPrintf("%cn\r\n%cO%.4d\r\n%cf%.3d\r\n", stx, stx, TenthMmToInch100(label.OffsetY), stx,
                 TenthMmToInch100(label.CutterOffset));
    switch (label.PaperKind) {
    case 0:
        SendStx(p, "c0000\r\n");
        SendStx(p, "e\r\n");
        break;
    case 1:
        p.SendPrintf("%cc%.4d\r\n", TThermalPrinter::Stx(), TenthMmToInch100(LabelLength(label)));
        break;
    case 2:
        SendStx(p, "r\r\n");
        break;
    default:
        break;
    }
    p.SendPrintf("%cM%.4d\r\n", TThermalPrinter::Stx(), MaxLabelLength(LabelLength(label)));
    if (model == 15) {
        const int total = label.Columns * (label.ColumnGap + LabelWidthAcross(label));
        p.SendPrintf("%c\033w%.4d\r\n", TThermalPrinter::Stx(), TenthMmToInch100(total));
    }
    p.SendPrintf("%cS%s\r\n", TThermalPrinter::Stx(), speed.constData());
    SendAccessory(p, label, model);
    TThermalPrinter::SetImageBytesSent(0);
    if (state.SendBitmaps)
        RunGraphicsPrePass(label, state, PrinterFamily::Dpl);
    SendStx(p, "L\r");
    p.SendPrintf("D%d%d\r\n", label.HPixelSize, label.VPixelSize);
    if (!label.AttributeCommand.isEmpty())
        p.Send(label.AttributeCommand);
    if (model != 0 && model != 1 && model != 4 && model != 5 && model != 6)
        p.Send("ySWE\r");
}

void SendTrailer(TThermalPrinter& p, const TLabel& label, const JobCount& count, int model,
                 const QByteArray& speed)
{
    // Fixed lines go in one step: every record of a print sends a job.
    const int column = TenthMmToInch100(label.ColumnOffset);
    if (model != 9)
        p.SendPrintf("C%.4d\r\n:%.4d\r\nH%.2d\r\n", column, label.CutEvery, label.HeadHeat);
    else
        p.SendPrintf("C%.4d\r\nH%.2d\r\n", column, label.HeadHeat);
    p.SendPrintf("P%s\r\nS%s\r\np%s\r\n", speed.constData(), speed.constData(), speed.constData());
    if (label.NoOfCopies > 1)
        p.SendPrintf("Q%.4d\r\n^%.2d\r\nE\r\n", int(count.rows), label.NoOfCopies);
    else
        p.SendPrintf("Q%.4d\r\nE\r\n", int(count.rows));
    if (label.Cutting == 1)
        SendStx(p, "o\r");
}

}  // namespace

void ComposeDplJob(TLabel& label, PrintState& state)
{
    if (state.PrintQuantity == 0) {
        state.LastJob = JobCount{};  // nothing printed, nothing counted
        return;
    }
    WaitCursor wait;
    TThermalPrinter& p = JobPrinter(label);
    const int model = p.Type;
    state.GraphicsNamePrefix = FileNamePart(label.FileName).left(IsOldCitizen(model) ? 4 : 12);
    NormalizeColumns(label);
    const QByteArray speed = SpeedCode(TPrintSpeed(label.PrintSpeed), model);
    // In a fast database job only the first record sends the format; the
    // later ones send their field updates and recall it.
    const bool fullFormat = !state.FastDatabasePrinting || state.FirstFastRecord;

    // The later records of a fast job print the stored format's count.
    const JobCount count = PlanJobCount(PrinterFamily::Dpl, state.PrintQuantity, label.NoOfCopies, label.Columns);
    if (fullFormat) {
        state.LastJob = count;
        SendHeader(p, label, state, model, speed);
    }
    ColumnRules rules;
    rules.family = PrinterFamily::Dpl;
    rules.pitch = LabelWidthAcross(label);
    rules.hexCountersFixed = true;
    RunColumns(label, state, rules);
    if (fullFormat)
        SendTrailer(p, label, count, model, speed);
    else
        SendStx(p, "G\r\n");

    state.FirstFastRecord = false;
    if (label.SaveToLog.Active) {
        // Only a job that reached the port is logged.
        p.FlushGather();
        WriteLogLine(label, state);
    }
}
