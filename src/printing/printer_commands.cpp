#include "printing/printer_commands.h"

#include "core/errors.h"
#include "core/prompter.h"
#include "core/rounding.h"
#include "core/strformat.h"
#include "model/label.h"
#include "printer/dpl_vocabulary.h"
#include "printer/thermal_printer.h"
#include "printing/job_steps.h"
#include "settings/lang_resource.h"

namespace {

QByteArray Stx(const QByteArray& command)
{
    return QByteArray(1, TThermalPrinter::Stx()) + command;
}

// Opens the label's port around `send`, reports a failure and always closes.
template <typename F>
void WithPort(TLabel& label, F send)
{
    TThermalPrinter& printer = ThermalPrinter(label);
    try {
        if (!printer.IsOpen())
            printer.OpenPort();
        send(printer);
    } catch (const TagoraError& e) {
        CurrentPrompter().message(ErrorCaption(), e.text());
    }
    printer.ClosePort();
}

}  // namespace

void RepeatLastLabel(TLabel& label)
{
    if (!IsCitizen(label.Printer))
        return;
    WithPort(label, [](TThermalPrinter& p) { p.Send(Stx("E0001") + Stx("G")); });
}

void PrintPrinterTestLabel(TLabel& label)
{
    if (!IsCitizen(label.Printer))
        return;
    WithPort(label, [&label](TThermalPrinter& p) {
        switch (label.PaperKind) {
        case 0:
            p.Send(Stx("e"));
            p.Send(Stx("c0000\r\n"));
            break;
        case 1:
            p.Send(Stx(Sprintf("c%.4d\r\n", TenthMmToInch100(LabelLength(label)))));
            break;
        case 2:
            p.Send(Stx("r\r"));
            break;
        default:
            break;
        }
        if (p.Type == 30)
            p.Send(Stx("T"));
        p.Send(Stx("Z"));
    });
}

QByteArray PrinterBarBytes(PrinterBarCommand command, int printerType)
{
    const int i = int(command);
    switch (FamilyOf(printerType)) {
    case PrinterFamily::Zpl: {
        static constexpr const char* kZpl[] = {"~JR\r\n", "~PP\r\n", "~JL\r\n", "~JP\r\n"};
        return kZpl[i];
    }
    case PrinterFamily::AstroMed: {
        const QByteArray soh(1, dpl::SohChar());
        const QByteArray pause = soh + "LP\r\n";
        const QByteArray bytes[] = {soh + "SR\r\n", pause, pause + soh + "SF\r\n" + pause, soh + "CB\r\n"};
        return bytes[i];
    }
    default: {
        const QByteArray bytes[] = {dpl::Soh('#'), dpl::Soh('B'), Stx("F\r"), dpl::Soh('C')};
        return bytes[i];
    }
    }
}

void SendPrinterBarCommand(TLabel& label, PrinterBarCommand command)
{
    const QByteArray bytes = PrinterBarBytes(command, label.Printer);
    WithPort(label, [&bytes](TThermalPrinter& p) { p.Send(bytes); });
}
