#include "printing/job_paths.h"

#include "core/errors.h"
#include "data/dataset.h"
#include "model/barcode.h"
#include "model/label.h"
#include "model/label_counters.h"
#include "printer/barcode_commands.h"
#include "printer/thermal_printer.h"
#include "printer/tsc_counters.h"
#include "printing/composers.h"
#include "printing/driver_job.h"
#include "printing/job_count.h"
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

namespace {

// Whether a counting barcode of the label meets `test` in `family`.
template <typename Test>
bool AnyCountingBarcode(const TLabel& label, PrinterFamily family, Test test)
{
    if (family == PrinterFamily::Driver)
        return false;
    return std::any_of(label.Objects().begin(), label.Objects().end(), [&](const auto& o) {
        return o->Role() == ObjectRole::Barcode && o->IsNumerator && test(static_cast<const TBarCode&>(*o));
    });
}

// A counting barcode the printer cannot count (one it gets as a graphic,
// one whose data ends in the program's check digit): the program prints
// label by label.
bool HasHostCountedBarcode(const TLabel& label, PrinterFamily family)
{
    return AnyCountingBarcode(label, family,
                              [family](const TBarCode& b) { return !barcode_cmd::PrinterCanCount(family, b); });
}

// A counting barcode sent as a graphic needs its graphic in every pass.
bool HasCountingGraphicBarcode(const TLabel& label, PrinterFamily family)
{
    return AnyCountingBarcode(label, family,
                              [family](const TBarCode& b) { return !barcode_cmd::PrintsNatively(family, b); });
}

}  // namespace

bool NeedsHostSideLoop(const TLabel& label, PrinterFamily family)
{
    if (HasCheckLetterCounting(label) || HasHostSideContent(label) || HasHostCountedBarcode(label, family))
        return true;
    const bool counters = std::any_of(label.Objects().begin(), label.Objects().end(),
                                      [](const auto& o) { return IsCounterLike(*o); });
    switch (family) {
    // A system printer cannot count: a page per label, counters stepping.
    case PrinterFamily::Driver:
    // An EPL counter takes its start value only from a stored form's
    // prompt, never in a direct job.
    case PrinterFamily::Epl: return counters;
    case PrinterFamily::Tsc: return counters && !TscCountersFit(label);
    default: return false;
    }
}

namespace {

// Counters the printer steps itself within a job.
bool HasPrinterCounters(const TLabel& label)
{
    return std::any_of(label.Objects().begin(), label.Objects().end(), [](const auto& o) {
        const ObjectRole role = o->Role();
        return o->IsNumerator && (role == ObjectRole::Counter || role == ObjectRole::Barcode);
    });
}

// The rows of each job that prints `plan`: one job when the printer can
// be told the whole count; label by label, one job per distinct row of
// values with its copies; or, where the quantity command only takes whole
// sets of copies and the printer steps counters, the whole sets and then
// the rest, each job starting its counters afresh.
std::vector<int64_t> JobRows(const TLabel& label, PrinterFamily family, bool hostSide, const JobCount& plan)
{
    const int64_t copies = plan.copies;
    std::vector<int64_t> rows;
    if (hostSide) {
        for (int64_t done = 0; done < plan.rows; done += copies)
            rows.push_back(std::min(copies, plan.rows - done));
        return rows;
    }
    const int64_t rest = plan.rows % copies;
    if (family == PrinterFamily::Tsc && plan.rows > copies && rest != 0 && HasPrinterCounters(label))
        return {plan.rows - rest, rest};
    return {plan.rows};
}

}  // namespace

JobOutput::JobOutput(TLabel& label, PrinterFamily family)
    : m_label(label), m_family(family),
      m_hostContent(HasHostSideContent(label) || HasCountingGraphicBarcode(label, family)),
      m_hostSide(NeedsHostSideLoop(label, family))
{
    // Counters run on from job to job of the print; those that do not keep
    // their value start from here again next time.
    RememberCounterStarts(label);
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
    RestoreCounterStarts(m_label);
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

// Puts back what a run of several jobs changed, also when a job fails.
class HostLoopScope {
public:
    HostLoopScope(TLabel& label, PrintState& state)
        : m_label(label), m_state(state), m_quantity(state.PrintQuantity),
          m_copies(label.NoOfCopies), m_sendBitmaps(state.SendBitmaps)
    {
    }
    ~HostLoopScope()
    {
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

// One job per entry of `rows`, the counters moved on between them by the
// values each job printed.
PathResult RunJobs(TLabel& label, PrintState& state, PrinterFamily family, JobOutput& output,
                   const std::vector<int64_t>& rows, int columns, bool reportLabels)
{
    const bool hostContent = output.HostSideContent();
    HostLoopScope scope(label, state);
    const int64_t labels = std::max(0, state.PrintQuantity);
    const int64_t passes = int64_t(rows.size());
    int64_t rowsDone = 0;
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
            // Graphics go with the first pass only, except to TSC printers,
            // whose jobs end by deleting what they stored.
            if (!hostContent && family != PrinterFamily::Tsc)
                state.SendBitmaps = false;
            if (onRecord)
                data->gotoBookmark(start);
            state.RecordsLeft = recordsLeft;
            state.RecordsTaken = 0;
        }
        const int64_t passRows = rows[size_t(pass - 1)];
        state.PrintQuantity = int(passRows * columns);
        RunComposer(family, label, state, output.Driver());
        MoveCounters(label, CounterSteps(state.LastJob));
        rowsDone += passRows;
        if (reportLabels)
            ReportProgress(state, std::min(labels, rowsDone * columns), labels);
    }
    return PathResult::Done;
}

}  // namespace

PathResult PrintLabels(TLabel& label, PrintState& state, PrinterFamily family, JobOutput& output,
                       bool reportLabels)
{
    // How the printer is to number the labels, read back from what the
    // composers send; also the counters' move reserved before the job.
    const JobCount plan = PlanJobCount(family, state.PrintQuantity, label.NoOfCopies, label.Columns);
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
        state.Reservation->BeforeJob(label, CounterSteps(plan));
    }
    // Decided once for the whole print: the content does not change kind
    // from record to record.
    const std::vector<int64_t> rows = JobRows(label, family, output.HostSide(), plan);
    if (output.HostSide() || rows.size() > 1)
        return RunJobs(label, state, family, output, rows, plan.columns, reportLabels);
    RunComposer(family, label, state, output.Driver());
    if (reportLabels)
        ReportProgress(state, state.PrintQuantity, state.PrintQuantity);
    // The counters continue after the last value the job printed.
    MoveCounters(label, CounterSteps(state.LastJob));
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
        state.ValuesOfRecord = data->bookmark();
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
    state.ValuesOfRecord = -1;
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
        state.ValuesOfRecord = data->bookmark();
        if (PrintLabels(label, state, family, output) == PathResult::Stopped) {
            result = PathResult::Stopped;
            break;
        }
        ReportProgress(state, ++done, total);
    }
    state.ValuesOfRecord = -1;
    return Finished(output, result);
}

PathResult RunSingleJob(TLabel& label, PrintState& state)
{
    NormalizeColumns(label);
    const PrinterFamily family = JobFamily(label);
    JobOutput output(label, family);
    return Finished(output, PrintLabels(label, state, family, output, true));
}
