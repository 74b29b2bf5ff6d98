#include "printing/batch_print.h"

#include "core/errors.h"
#include "core/ini_file.h"
#include "core/prompter.h"
#include "data/dataset.h"
#include "model/database_binding.h"
#include "model/label.h"
#include "model/label_database.h"
#include "model/label_document.h"
#include "printer/thermal_printer.h"
#include "printing/batch_progress.h"
#include "printing/counter_store.h"
#include "printing/driver_job.h"
#include "printing/gathered_port.h"
#include "printing/held_messages.h"
#include "printing/label_run_lock.h"
#include "printing/job_paths.h"
#include "printing/label_refresh.h"
#include "printing/parameter_apply.h"
#include "printing/print_state.h"
#include "settings/lang_resource.h"

#include <QFileInfo>
#include <optional>
#include <unistd.h>

namespace {

StartupResult Fail(const QString& message)
{
    return {kExitFailed, message};
}

// Passes every message on except the warning that the label's own data
// file is missing: with --data that file is not used.
class DataOverridePrompter : public Prompter {
public:
    explicit DataOverridePrompter(std::shared_ptr<Prompter> inner) : m_inner(std::move(inner))
    {
        const QString text = GetLangText(QStringLiteral("strFileNotFound"));
        m_notFound = text.left(text.indexOf(QLatin1String("%s")));
    }
    void message(const QString& caption, const QString& text) override
    {
        if (m_notFound.isEmpty() || !text.startsWith(m_notFound))
            m_inner->message(caption, text);
    }
    Answer retryCancel(const QString& c, const QString& t) override { return m_inner->retryCancel(c, t); }
    Answer yesNo(const QString& c, const QString& t) override { return m_inner->yesNo(c, t); }
    Answer yesNoCancel(const QString& c, const QString& t) override { return m_inner->yesNoCancel(c, t); }
    int chooseItem(const QString& c, const QStringList& items) override { return m_inner->chooseItem(c, items); }
    bool hasOperator() const override { return m_inner->hasOperator(); }

private:
    std::shared_ptr<Prompter> m_inner;
    QString m_notFound;
};

std::unique_ptr<TLabel> OpenLabel(const BatchOptions& options)
{
    if (options.data.isEmpty())
        return OpenLabelFile(options.label);
    // The label's own table is neither opened nor looked for.
    LabelDatasetOpener opener =
        SetLabelDatasetOpener([](const TLabel&, const QString&) { return std::unique_ptr<Dataset>(); });
    auto previous = InstallPrompter(nullptr);
    InstallPrompter(std::make_shared<DataOverridePrompter>(previous));
    std::unique_ptr<TLabel> label = OpenLabelFile(options.label);
    InstallPrompter(previous);
    SetLabelDatasetOpener(std::move(opener));
    return label;
}

// Binds the label to another data file for this run, as opening one from
// the menu would; the label file is not touched.
void BindData(TLabel& label, const QString& path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    label.FullDatabaseName = file;
    OpenLabelTableFile(label, file, true);
}

bool HasDatabase(const TLabel& label)
{
    return label.FullDatabaseName.size() >= 4;
}

// Passes every reservation on and counts the jobs that carry labels: a
// print whose records all asked for none has printed nothing.
class JobCount : public CounterReservation {
public:
    JobCount(CounterReservation& inner, const PrintState& state) : m_inner(inner), m_state(state) {}
    void BeforeJob(TLabel& label, int64_t labels) override
    {
        m_inner.BeforeJob(label, labels);
        if (m_state.PrintQuantity > 0)
            ++m_jobs;
    }
    int64_t Jobs() const { return m_jobs; }

private:
    CounterReservation& m_inner;
    const PrintState& m_state;
    int64_t m_jobs = 0;
};

class BatchRun {
public:
    BatchRun(const BatchOptions& options, PrintState& state) : m_options(options), m_state(state) {}
    ~BatchRun() { m_state.Reservation = nullptr; }

    StartupResult Run()
    {
        if (!QFileInfo::exists(m_options.label))
            return Fail(QStringLiteral("label file not found: %1").arg(m_options.label));
        QString error;
        if (!m_options.data.isEmpty()) {
            if (!QFileInfo::exists(m_options.data))
                return Fail(QStringLiteral("data file not found: %1").arg(m_options.data));
            if (!CheckTableFile(m_options.data, &error))
                return Fail(error);
        }
        StartupResult locked;
        if (!TakeLabelRunLock(m_lock, m_options.label, m_state, &locked))
            return locked;
        std::optional<HeldMessages> held(std::in_place);
        m_label = OpenLabel(m_options);
        if (!m_label)
            return {kExitFailed, QString()};  // the reader has said why
        ApplyCuttingSettings(TIniFile::Program(), *m_label);
        if (!m_options.data.isEmpty())
            BindData(*m_label, m_options.data);
        if (HasDatabase(*m_label) && !m_label->Data())
            return Fail(TableNotOpened(m_label->FullDatabaseName, held->Take()));
        held.reset();
        BatchRecords records = m_options.records;
        if (records == BatchRecords::Default)
            records = m_label->Data() ? BatchRecords::All : BatchRecords::Current;
        if (records != BatchRecords::Current && !m_label->Data())
            return Fail(QStringLiteral("--records needs a label with a database; %1 has none").arg(m_options.label));
        if (!HasRecordsToPrint(records, &error))
            return Fail(error);

        Prepare();
        // Every job reserves its serial numbers in the label file before it
        // goes out; a label whose counters cannot be kept prints nothing.
        m_store = std::make_unique<SavedCounterStore>(*m_label, m_touched);
        if (!m_store->Open(&error))
            return Fail(QStringLiteral("nothing was printed: %1").arg(error));
        JobCount jobs(*m_store, m_state);
        m_state.Reservation = &jobs;
        if (m_state.StopRequested)
            return StoppedResult(QStringLiteral("nothing was printed"));
        PathResult result = PathResult::Done;
        QString failure, stoppedAt;
        try {
            result = Print(records);
        } catch (const RecordStop& e) {
            stoppedAt = e.text();
        } catch (const TagoraError& e) {
            failure = e.text();
        }
        m_state.Reservation = nullptr;
        if (!stoppedAt.isEmpty()) {
            // The labels before the record went out whole; the counters
            // keep what they printed.
            if (!m_store->Settle(&error))
                return Fail(stoppedAt + QStringLiteral("; the counters could not be stored: %1").arg(error));
            return Fail(stoppedAt);
        }
        if (result == PathResult::NotDelivered)
            failure = QStringLiteral("the printer did not take the whole job");
        if (!failure.isEmpty()) {
            // What was reserved for the job that failed stays reserved: it
            // may have reached the printer in part.
            if (m_store->Failed())
                return Fail(m_store->Error());
            const QString skipped = m_store->Skipped();
            return Fail(skipped.isEmpty() ? failure : failure + QStringLiteral("; ") + skipped);
        }
        // A print stopped between labels gives back what it reserved and
        // did not use.
        if (!m_store->Settle(&error))
            return Fail(QStringLiteral("the labels were printed, but the counters could not be stored: %1").arg(error));
        if (result == PathResult::Stopped)
            return StoppedResult(QString());
        if (jobs.Jobs() == 0)
            return Fail(QStringLiteral("nothing was printed: %1").arg(
                m_label->QuantityFromDatabase && m_label->Data()
                    ? QStringLiteral("the quantity field %1 asks for no labels").arg(m_label->QuantityField)
                    : QStringLiteral("the job has no labels")));
        return {};
    }

private:
    // A table without records, or a range that starts past its end, would
    // only give an empty job; false, with the reason, before anything is
    // opened.
    bool HasRecordsToPrint(BatchRecords records, QString* error) const
    {
        const Dataset* data = m_label->Data();
        if (!data)
            return true;
        const int64_t count = data->recordCount();
        if (count == 0) {
            *error = QStringLiteral("nothing was printed: the table of %1 has no records").arg(m_label->FullDatabaseName);
            return false;
        }
        if (records == BatchRecords::Range && m_options.rangeFrom > count) {
            *error = QStringLiteral("nothing was printed: --records %1-%2 starts past the end of the table of %3 "
                                    "(%4 records)")
                         .arg(m_options.rangeFrom)
                         .arg(m_options.rangeTo)
                         .arg(m_label->FullDatabaseName)
                         .arg(count);
            return false;
        }
        return true;
    }

    void Prepare()
    {
        TLabel& label = *m_label;
        if (!m_options.port.isEmpty())
            ThermalPrinter(label).SetPort(m_options.port);
        SetDriverPortForRun(m_options.port);
        if (m_options.copies > 0)
            label.NoOfCopies = m_options.copies;
        if (m_options.hasValues) {
            const ParameterContext context = ReadParameterContext(TIniFile::Program());
            const ParameterLine line(m_options.values, ParameterLayout::ParameterFile, context.syntax);
            AssignParameterValues(label, line, context, &m_touched);
        }
        m_state.SendBitmaps = true;
        if (m_state.FastDatabasePrinting)
            m_state.FirstFastRecord = true;
    }

    // Stopped when a stop request ended the print; NotDelivered when the
    // port found at its end that the job did not get through.
    PathResult Print(BatchRecords records)
    {
        TLabel& label = *m_label;
        const int quantity = m_options.quantity > 0 ? m_options.quantity : 1;
        // The current record's own quantity wins over --quantity, as in the
        // record loop; read before the port opens, so that a bad one sends
        // nothing.
        const int currentQuantity = records == BatchRecords::Current && label.Data() && label.QuantityFromDatabase
                                        ? QuantityOfRecord(label)
                                        : quantity;
        // Files and devices are fed in large blocks; the printer driver
        // opens every other kind of port itself.
        // A driver model writes no port: its document goes where the run's
        // port names (a file named there is not emptied first).
        QString error;
        const QString& port = ThermalPrinter(label).PortName;
        std::unique_ptr<GatheredPort> gathered;
        // A driver model's document goes to its own port, never a gathered file.
        if (JobFamily(label) != PrinterFamily::Driver) {
            gathered = OpenGatheredPort(port, &error);
            if (!gathered && !error.isEmpty())
                throw TagoraError(QStringLiteral("the port %1 cannot be opened: %2").arg(port, error));
        }
        if (gathered) {
            // The counters are stored as each block leaves, not each record.
            SavedCounterStore* store = m_store.get();
            gathered->SetPassGuard([store] { return store->Commit(); });
            store->SetCommitLater(true);
            ThermalPrinter(label).AttachPort(std::move(gathered));
        }

        const bool live = ::isatty(STDERR_FILENO) == 1;
        if (records == BatchRecords::Current) {
            BatchProgress progress(0, label.QuantityFromDatabase ? 0 : quantity, stderr, false);
            if (label.Data())
                RefreshDatabaseValues(label);
            RefreshDates(label);
            RecomputeDerived(label);
            m_state.Mode = RecordMode::CurrentRecord;
            m_state.PrintQuantity = currentQuantity;
            const PathResult result = RunSingleJob(label, m_state);
            progress.Finish(label.Data() ? 1 : 0, result == PathResult::Stopped, InterruptName());
            return result;
        }

        Dataset* data = label.Data();
        const int64_t count = data->recordCount();
        const int64_t from = records == BatchRecords::Range ? m_options.rangeFrom : 1;
        const int64_t to = records == BatchRecords::Range ? std::min<int64_t>(m_options.rangeTo, count) : count;
        BatchProgress progress(std::max<int64_t>(0, to - from + 1), label.QuantityFromDatabase ? 0 : quantity,
                               stderr, live);
        auto watched = std::make_unique<ProgressDataset>(label.TakeData(), progress, from);
        ProgressDataset* table = watched.get();
        label.SetData(std::move(watched));
        struct GiveBack {
            TLabel& label;
            ~GiveBack()
            {
                auto wrapper = label.TakeData();
                label.SetData(static_cast<ProgressDataset*>(wrapper.get())->Release());
            }
        } giveBack{label};

        RefreshDates(label);
        RecomputeDerived(label);
        m_state.Mode = records == BatchRecords::Range ? RecordMode::Range : RecordMode::AllRecords;
        m_state.RecordQuantity = quantity;
        const PathResult result = RunRecordLoop(label, m_state, m_options.rangeFrom, m_options.rangeTo, 0);
        const int64_t done = std::min(table->Done(), std::max<int64_t>(0, to - from + 1));
        progress.Finish(done, result == PathResult::Stopped, InterruptName());
        return result;
    }

    const BatchOptions& m_options;
    PrintState& m_state;
    LabelRunLock m_lock;
    TouchedObjects m_touched;
    // Outlives the label, whose port asks it before passing a block on.
    std::unique_ptr<SavedCounterStore> m_store;
    std::unique_ptr<TLabel> m_label;
};

}  // namespace

StartupResult RunBatchPrint(const BatchOptions& options, PrintState& state)
{
    try {
        return BatchRun(options, state).Run();
    } catch (const TagoraError& e) {
        return Fail(e.text());
    }
}
