#include "printing/job_paths.h"

#include "core/errors.h"
#include "data/dataset.h"
#include "model/label.h"
#include "model/label_counters.h"
#include "printer/thermal_printer.h"
#include "printing/composers.h"
#include "printing/driver_job.h"
#include "printing/job_steps.h"
#include "printing/label_refresh.h"
#include "printing/print_state.h"

#include <algorithm>
#include <climits>

PrinterFamily JobFamily(const TLabel& label)
{
    return FamilyOf(label.Printer);
}

namespace {

// One job's commands reach the port in a few large writes; a job that fails
// half way sends nothing more.
class GatheredJob {
public:
    explicit GatheredJob(TThermalPrinter& printer) : m_printer(printer) { m_printer.BeginGather(); }
    ~GatheredJob() { m_printer.DropGather(); }
    void End() { m_printer.EndGather(); }

private:
    TThermalPrinter& m_printer;
};

}  // namespace

void RunComposer(PrinterFamily family, TLabel& label, PrintState& state, DriverSession* session)
{
    if (family == PrinterFamily::Driver) {
        PrintThroughDriver(label, state, session);
        return;
    }
    GatheredJob job(ThermalPrinter(label));
    switch (family) {
    case PrinterFamily::AstroMed: ComposeAstroMedJob(label, state); break;
    case PrinterFamily::Sato: ComposeSatoJob(label, state); break;
    case PrinterFamily::Tsc: ComposeTscJob(label, state); break;
    case PrinterFamily::Epl: ComposeEplJob(label, state); break;
    case PrinterFamily::Zpl: ComposeZplJob(label, state); break;
    case PrinterFamily::Dpl: ComposeDplJob(label, state); break;
    case PrinterFamily::Driver: break;
    }
    job.End();
}

bool HasHostSideContent(const TLabel& label)
{
    for (const auto& object : label.Objects()) {
        if (object->ObjectName.toUpper().contains(QLatin1String("SUMAKONTROLNA")))
            return true;
        const ObjectRole role = object->Role();
        if (role == ObjectRole::TrueType && object->IsNumerator)
            return true;
        if (role == ObjectRole::Counter && object->IsNumerator && object->HexCounter)
            return true;
    }
    return false;
}

bool HasCheckLetterCounting(const TLabel& label)
{
    // The name rule alone would also catch plain texts with short names
    // ("A", "LOT"); only a counter has check letters to recompute.
    return std::any_of(label.Objects().begin(), label.Objects().end(),
                       [](const auto& o) { return o->IsNumerator && o->IsCheckLetterCounter(); });
}

bool NeedsHostSideLoop(const TLabel& label, PrinterFamily family)
{
    if (HasCheckLetterCounting(label) || HasHostSideContent(label))
        return true;
    // A system printer cannot count: a page per label, counters stepping.
    if (family == PrinterFamily::Driver)
        return std::any_of(label.Objects().begin(), label.Objects().end(),
                           [](const auto& o) { return IsCounterLike(*o); });
    return false;
}

JobOutput::JobOutput(TLabel& label, PrinterFamily family)
    : m_label(label), m_family(family), m_hostContent(HasHostSideContent(label)),
      m_hostSide(NeedsHostSideLoop(label, family))
{
    if (family == PrinterFamily::Driver) {
        m_driver = std::make_unique<DriverSession>(label);
        return;
    }
    TThermalPrinter& printer = ThermalPrinter(label);
    // A port the caller attached (a gathered file, a test) is used as it is.
    if (!printer.IsOpen())
        printer.OpenPort();
    m_portOpened = true;
}

JobOutput::~JobOutput()
{
    if (m_portOpened)
        ThermalPrinter(m_label).ClosePort();
}

bool JobOutput::Finish()
{
    if (m_driver)
        m_driver->Finish();
    if (!m_portOpened)
        return true;
    m_portOpened = false;
    return ThermalPrinter(m_label).ClosePort();
}

namespace {

PathResult Finished(JobOutput& output, PathResult result)
{
    return output.Finish() ? result : PathResult::NotDelivered;
}

void ReportProgress(const PrintState& state, int64_t done, int64_t total)
{
    if (state.Progress)
        state.Progress->Progress(done, total);
}

// Records the record loop will take from where it starts: the range or the
// count, else the rest of the table (0 when the table cannot say).
int64_t RecordsToTake(Dataset& data, RecordMode mode, int64_t firstPosition, int64_t last)
{
    if (last >= 0)
        return std::max<int64_t>(0, last - firstPosition + 1);
    const int64_t count = data.recordCount();
    if (count <= 0)
        return 0;
    if (mode == RecordMode::AllRecords)
        return count;
    const int64_t at = data.recNo();
    return at > 0 ? std::max<int64_t>(0, count - at + 1) : 0;
}

}  // namespace

namespace {

// Puts back what the label-by-label loop changed, also when a pass fails.
class HostLoopScope {
public:
    HostLoopScope(TLabel& label, PrintState& state)
        : m_label(label), m_state(state), m_quantity(state.PrintQuantity),
          m_copies(label.NoOfCopies), m_sendBitmaps(state.SendBitmaps)
    {
        RememberCounterStarts(label);
    }
    ~HostLoopScope()
    {
        RestoreCounterStarts(m_label);
        m_state.SendBitmaps = m_sendBitmaps;
        m_state.PrintQuantity = m_quantity;
        m_label.NoOfCopies = m_copies;
    }

private:
    TLabel& m_label;
    PrintState& m_state;
    int m_quantity, m_copies;
    bool m_sendBitmaps;
};

// One pass per distinct label, each printing that label's copies; the
// counters step between passes and go back to their starts at the end
// unless they keep their value.
PathResult RunHostSideLoop(TLabel& label, PrintState& state, PrinterFamily family, JobOutput& output,
                           bool reportLabels)
{
    const bool hostContent = output.HostSideContent();
    HostLoopScope scope(label, state);
    const int copies = std::max(1, label.NoOfCopies);
    const int64_t labels = std::max(0, state.PrintQuantity);
    const int64_t passes = CeilDiv(labels, copies);
    state.PrintQuantity = copies;
    // Every pass prints the same records; the last one leaves the table
    // where a single job would.
    Dataset* data = label.Data();
    const bool onRecord = data && !data->eof();
    const int64_t start = onRecord ? data->bookmark() : 0;
    const int64_t recordsLeft = state.RecordsLeft;
    for (int64_t pass = 1; pass <= passes; ++pass) {
        if (pass > 1) {
            if (state.StopRequested)
                return PathResult::Stopped;
            if (!hostContent)
                state.SendBitmaps = false;  // graphics go with the first pass only
            if (onRecord)
                data->gotoBookmark(start);
            state.RecordsLeft = recordsLeft;
            state.RecordsTaken = 0;
        }
        RunComposer(family, label, state, output.Driver());
        StepCounters(label);
        if (reportLabels)
            ReportProgress(state, std::min(labels, pass * copies), labels);
    }
    return PathResult::Done;
}

}  // namespace

PathResult PrintLabels(TLabel& label, PrintState& state, PrinterFamily family, JobOutput& output,
                       bool reportLabels)
{
    if (state.Reservation) {
        // A port that did not open takes no byte; reserving serial numbers
        // for it would only skip them.
        if (family != PrinterFamily::Driver && !ThermalPrinter(label).IsOpen()) {
            const TThermalPrinter& printer = ThermalPrinter(label);
            const QString port = printer.OpenError().isEmpty()
                                     ? printer.PortName
                                     : QStringLiteral("%1 (%2)").arg(printer.PortName, printer.OpenError());
            throw TagoraError(QStringLiteral("the port %1 could not be opened; nothing was sent").arg(port));
        }
        // The counters move by a step per distinct label: one per pass when
        // the program prints label by label, the printer's count otherwise.
        const int copies = std::max(1, label.NoOfCopies);
        const int64_t labels = output.HostSide() ? CeilDiv(std::max(0, state.PrintQuantity), copies)
                               : family != PrinterFamily::Driver ? state.PrintQuantity / copies
                                                                 : 0;
        state.Reservation->BeforeJob(label, labels);
    }
    // Decided once for the whole print: the content does not change kind
    // from record to record.
    if (output.HostSide())
        return RunHostSideLoop(label, state, family, output, reportLabels);
    RunComposer(family, label, state, output.Driver());
    if (reportLabels)
        ReportProgress(state, state.PrintQuantity, state.PrintQuantity);
    // The printer counted the batch; the label follows it.
    if (family != PrinterFamily::Driver)
        AdvanceCounters(label, state.PrintQuantity / std::max(1, label.NoOfCopies));
    return PathResult::Done;
}

int QuantityOfRecord(const TLabel& label)
{
    const Dataset& data = *label.Data();
    const QString field = label.MapFieldName(label.QuantityField);
    const QString text = data.text(field);
    if (text.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int64_t quantity = data.integer(field, &ok);
    if (!ok)
        throw RecordStop(QStringLiteral("record %1: the quantity field %2 holds \"%3\", which is not a number; "
                                         "the print stops at this record")
                              .arg(data.recNo())
                              .arg(label.QuantityField, text));
    return int(std::clamp<int64_t>(quantity, 0, INT_MAX));
}

PathResult RunRecordLoop(TLabel& label, PrintState& state, int rangeFrom, int rangeTo, int count)
{
    Dataset* data = label.Data();
    if (!data)
        return PathResult::Done;
    const PrinterFamily family = JobFamily(label);
    JobOutput output(label, family);
    int64_t position = 1;  // of the current record in the records this print takes
    int64_t last = -1;
    switch (state.Mode) {
    case RecordMode::AllRecords:
        data->first();
        break;
    case RecordMode::Range:
        data->first();
        for (int k = 1; k < rangeFrom && !data->eof(); ++k) {
            data->next();
            ++position;
        }
        last = rangeTo;
        break;
    case RecordMode::FromCurrentCount:
        last = count;
        break;
    default:
        break;
    }
    const int64_t firstPosition = position;
    const int64_t total = RecordsToTake(*data, state.Mode, firstPosition, last);
    ReportProgress(state, 0, total);
    PathResult result = PathResult::Done;
    while (!data->eof() && (last < 0 || position <= last)) {
        if (state.StopRequested) {
            result = PathResult::Stopped;
            break;
        }
        state.RecordsLeft = last < 0 ? -1 : last - position + 1;
        state.RecordsTaken = 0;
        RefreshDatabaseValues(label);
        int quantity = std::max(1, state.RecordQuantity);
        if (label.QuantityFromDatabase) {
            try {
                quantity = QuantityOfRecord(label);
            } catch (const RecordStop& stop) {
                // What the records before this one sent is whole; it must
                // reach the printer before the print is reported stopped.
                state.RecordsLeft = -1;
                if (!output.Finish())
                    throw TagoraError(stop.text() + QStringLiteral("; the printer did not take the whole job"));
                throw;
            }
        }
        state.PrintQuantity = quantity;
        // A record that asks for no labels is passed over.
        if (quantity > 0 && PrintLabels(label, state, family, output) == PathResult::Stopped) {
            result = PathResult::Stopped;
            break;
        }
        int64_t taken = state.RecordsTaken;
        if (taken == 0 && !data->eof()) {
            data->next();  // a composer that does not walk the table
            taken = 1;
        }
        position += taken;
        ReportProgress(state, position - firstPosition, total);
    }
    state.RecordsLeft = -1;
    return Finished(output, result);
}

PathResult RunChosenRecords(TLabel& label, PrintState& state, const std::vector<int64_t>& rows)
{
    Dataset* data = label.Data();
    if (!data || rows.empty())
        return PathResult::Done;
    const PrinterFamily family = JobFamily(label);
    JobOutput output(label, family);
    PathResult result = PathResult::Done;
    const int64_t total = int64_t(rows.size());
    ReportProgress(state, 0, total);
    int64_t done = 0;
    for (int64_t row : rows) {
        if (state.StopRequested) {
            result = PathResult::Stopped;
            break;
        }
        data->gotoBookmark(row);
        RefreshDatabaseValues(label);
        if (PrintLabels(label, state, family, output) == PathResult::Stopped) {
            result = PathResult::Stopped;
            break;
        }
        ReportProgress(state, ++done, total);
    }
    return Finished(output, result);
}

PathResult RunSingleJob(TLabel& label, PrintState& state)
{
    NormalizeColumns(label);
    const PrinterFamily family = JobFamily(label);
    JobOutput output(label, family);
    return Finished(output, PrintLabels(label, state, family, output, true));
}
