#include "printing/print_engine.h"

#include "core/code_page.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "core/input_file.h"
#include "core/prompter.h"
#include "core/stored_path.h"
#include "data/dataset.h"
#include "model/label.h"
#include "printer/thermal_printer.h"
#include "printing/job_paths.h"
#include "printing/job_steps.h"
#include "printing/label_refresh.h"
#include "printing/parameter_apply.h"
#include "printing/print_interaction.h"
#include "printing/print_state.h"
#include "printing/shared_counters.h"
#include "settings/lang_resource.h"

#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <optional>
#include <utility>

namespace {

const QString kSettings = QStringLiteral("Settings");

bool HasDatabase(const TLabel& label)
{
    return label.FullDatabaseName.size() >= 4;
}

// The first line of the label's parameter file gives values for this print;
// a line that asks to print has printed already (its outcome is the print's).
std::optional<PrintOutcome> ApplyBeforePrintParameters(TLabel& label, PrintState& state)
{
    if (!QFileInfo::exists(TIniFile::ProgramIniPath()) || label.FileName.isEmpty())
        return std::nullopt;
    if (!TIniFile::Program().ReadBool(QStringLiteral("Parameters"), QStringLiteral("BeforePrint"), false))
        return std::nullopt;
    // Only a regular file is opened: a FIFO in its place would block the
    // print for ever.
    QFile file(ParameterFilePath(label.FileName));
    if (!CheckInputFile(file.fileName(), kMaxParameterFileBytes, nullptr) || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    switch (ApplyBeforePrintLine(label, DecodeUtf8OrCp1250(line), state)) {
    case LineOutcome::Printed:
    case LineOutcome::Stopped: return PrintOutcome::Printed;
    case LineOutcome::NotDelivered: return PrintOutcome::Failed;
    case LineOutcome::NoJob:
    case LineOutcome::Assigned: break;
    }
    return std::nullopt;
}

PrintDialogValues DialogFromLabel(TLabel& label, const PrintState& state)
{
    PrintDialogValues v;
    v.model = label.Printer;
    v.quantity = state.DialogQuantity > 0 ? state.DialogQuantity : 1;
    v.copies = label.NoOfCopies;
    v.headHeat = label.HeadHeat;
    v.printSpeed = label.PrintSpeed;
    v.offsetY = label.OffsetY;
    v.cutterOffset = label.CutterOffset;
    v.columnOffset = label.ColumnOffset;
    v.cutting = label.Cutting;
    v.cutEvery = label.Cutting == 2 ? label.CutEvery : 1;
    v.direction = label.PrintDirection;
    v.columns = label.Columns;
    v.columnGap = label.ColumnGap;
    v.columnYShift = label.ColumnYShift;
    v.sendBitmaps = state.SendBitmaps;
    v.dontClearPrinterMemory = state.DontClearPrinterMemory;
    v.quantityFromDatabase = label.QuantityFromDatabase;
    v.quantityField = label.QuantityField;
    v.recordMode = state.Mode;
    v.rangeFrom = state.RangeFrom;
    v.rangeTo = state.RangeTo;
    v.rangeCount = state.RangeCount;
    return v;
}

void DialogToLabel(const PrintDialogValues& v, TLabel& label, PrintState& state)
{
    label.QuantityFromDatabase = v.quantityFromDatabase;
    label.QuantityField = v.quantityField;
    state.SendBitmaps = v.sendBitmaps;
    state.DontClearPrinterMemory = v.dontClearPrinterMemory;
    // Only what is stored with the label marks it changed; the number of
    // labels belongs to the print, not to the label.
    if (label.HeadHeat != v.headHeat || label.PrintSpeed != v.printSpeed || label.NoOfCopies != v.copies)
        label.Modified = true;
    label.HeadHeat = v.headHeat;
    label.PrintSpeed = v.printSpeed;
    label.NoOfCopies = v.copies;
    label.OffsetY = v.offsetY;
    label.CutterOffset = v.cutterOffset;
    label.ColumnOffset = v.columnOffset;
    label.Cutting = v.cutting;
    state.Cutting = v.cutting;
    label.CutEvery = (v.cutting == 0 || v.cutting == 1) ? 9999 : v.cutEvery;
    state.CutEvery = label.CutEvery;
    label.PrintDirection = v.direction;
    label.Columns = v.columns;
    label.ColumnGap = v.columnGap;
    label.ColumnYShift = v.columnYShift;

    state.DialogQuantity = v.quantity;
    state.Mode = v.recordMode;
    state.RangeFrom = v.rangeFrom;
    state.RangeTo = v.rangeTo;
    state.RangeCount = v.rangeCount;
}

void ApplyProgramWideVariable(TLabel& label)
{
    const TIniFile ini = TIniFile::Program();
    const QString name = ini.ReadString(QStringLiteral("ZmienneGlobalne"), QStringLiteral("Nazwa"));
    if (name.isEmpty())
        return;
    const QString value = ini.ReadString(QStringLiteral("ZmienneGlobalne"), QStringLiteral("Wartosc"));
    for (const auto& object : label.Objects())
        if (object->ObjectName.compare(name, Qt::CaseInsensitive) == 0)
            object->SetText(value);
}

PrintOutcome Outcome(PathResult result)
{
    switch (result) {
    case PathResult::Stopped: return PrintOutcome::Stopped;
    case PathResult::NotDelivered: return PrintOutcome::Failed;
    case PathResult::Done: break;
    }
    return PrintOutcome::Printed;
}

PrintOutcome RunPath(TLabel& label, PrintState& state, PrintInteraction& interaction)
{
    const bool tableOpen = label.Data() != nullptr;
    if (tableOpen && state.Mode == RecordMode::ChosenRecords) {
        state.PrintQuantity = state.DialogQuantity;
        return Outcome(RunChosenRecords(label, state, interaction.SelectedRecords(label)));
    }
    if (tableOpen && state.Mode != RecordMode::CurrentRecord)
        return Outcome(RunRecordLoop(label, state, state.RangeFrom, state.RangeTo, state.RangeCount));
    state.Mode = RecordMode::CurrentRecord;
    state.PrintQuantity = state.DialogQuantity;
    return Outcome(RunSingleJob(label, state));
}

}  // namespace

PrintOutcome EtykietaDrukujClick(TLabel& label, PrintState& state, PrintInteraction& interaction)
{
    state.StopRequested = false;
    // The loops tell this print's interaction where they stand, and only
    // while it runs.
    const QScopedValueRollback<PrintProgress*> progressScope(state.Progress, &interaction);
    try {
        const TIniFile ini = TIniFile::Program();
        if (HasDatabase(label) && label.Data() && ini.ReadBool(kSettings, QStringLiteral("ShowDBWindow"), true)) {
            const QString caption = GetLangText(QStringLiteral("strChooseRecordsToPrint")) + QStringLiteral(" - ")
                + FileNamePart(label.FullDatabaseName);
            if (!interaction.ChooseRecords(label, caption))
                return PrintOutcome::Cancelled;
            RefreshDatabaseValues(label);
            RefreshMultipliers(label);
        }
        RefreshDates(label);
        if (const std::optional<PrintOutcome> printed = ApplyBeforePrintParameters(label, state))
            return *printed;
        if (!interaction.AskValuesBeforePrint(label))
            return PrintOutcome::Cancelled;
        RecomputeDerived(label);

        PrintDialogValues values = DialogFromLabel(label, state);
        if (!interaction.RunPrintDialog(label, values))
            return PrintOutcome::Cancelled;

        // A driver model never writes to the label's port.
        const TThermalPrinter& printer = ThermalPrinter(label);
        if (!IsDriverModel(label.Printer) && printer.SpoolerMode() && printer.FindSpoolerPrinter().isEmpty()) {
            CurrentPrompter().message(WarningCaption(), GetLangText(QStringLiteral("strUSBPrinterNotFound")) + QStringLiteral("!"));
            return PrintOutcome::Refused;
        }
        ApplyProgramWideVariable(label);
        DialogToLabel(values, label, state);
        if (state.FastDatabasePrinting)
            state.FirstFastRecord = true;
        // Saved counters shared with other stations are taken from their
        // store before each job.
        QString sharedError;
        std::unique_ptr<SharedCounters> shared = SharedCounters::Open(ini, label, &sharedError);
        if (!sharedError.isEmpty())
            throw TagoraError(QStringLiteral("nothing was printed: %1").arg(sharedError));
        if (!shared)
            return RunPath(label, state, interaction);
        SharedCounterReservation reservation(std::move(shared));
        const QScopedValueRollback<CounterReservation*> reservationScope(state.Reservation, &reservation);
        const PrintOutcome outcome = RunPath(label, state, interaction);
        reservation.Settle(label);
        return outcome;
    } catch (const TagoraError& e) {
        CurrentPrompter().message(ErrorCaption(), e.text());
    } catch (const std::exception& e) {
        CurrentPrompter().message(ErrorCaption(), QString::fromLocal8Bit(e.what()));
    }
    state.RecordsLeft = -1;
    return PrintOutcome::Failed;
}
