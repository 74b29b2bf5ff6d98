// Print job speed: jobs composed per second for a 10-object label in each
// printer language, and a record loop over 100 000 in-memory records to a
// file port (records per second, peak resident memory).
#include "data/memory_dataset.h"
#include "model/label.h"
#include "model/numerator.h"
#include "printer/port_device.h"
#include "printer/thermal_printer.h"
#include "printing/composers.h"
#include "printing/print_engine.h"
#include "printing/print_interaction.h"
#include "printing/print_state.h"

#include <QGuiApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

constexpr int kRecords = 100000;

// Discards what it is given; counts it.
class NullPort : public PortDevice {
public:
    qint64 bytes = 0;
    qint64 write(const char*, qint64 size) override
    {
        bytes += size;
        return size;
    }
};

// Eight texts (five bound to fields) and two counters.
void FillLabel(TLabel& label, int model, bool bound)
{
    label.Printer = uint8_t(model);
    label.WidthMM = 1000;
    label.HeightMM = 600;
    const char* fields[] = {"KOD", "NAZWA", "CENA", "PARTIA", "DATA"};
    for (int i = 0; i < 10; ++i) {
        auto text = std::make_unique<TNumerator>(&label);
        text->ObjectName = QStringLiteral("Obiekt%1").arg(i);
        text->SetBoundsMM(50 + 40 * (i % 2) * 10, 30 + 50 * i, 10, 10);
        text->Font = TPrinterFonts(i % 7);
        if (i >= 8) {
            text->IsNumerator = true;
            text->Step = 1;
            text->SetText(QStringLiteral("NR 000001"));
        } else {
            text->SetText(QStringLiteral("Tekst etykiety %1").arg(i));
            if (bound && i < 5)
                text->Field = QString::fromLatin1(fields[i]);
        }
        label.Add(std::move(text));
    }
}

using Composer = void (*)(TLabel&, PrintState&);

void ComposeJobs(benchmark::State& bench, int model, Composer composer)
{
    TLabel label;
    FillLabel(label, model, false);
    PrintState& state = GlobalPrintState();
    state = PrintState();
    state.PrintQuantity = 10;
    auto port = std::make_unique<NullPort>();
    NullPort* sink = port.get();
    ThermalPrinter(label).AttachPort(std::move(port));
    for (auto _ : bench)
        composer(label, state);
    bench.counters["jobs/s"] = benchmark::Counter(double(bench.iterations()), benchmark::Counter::kIsRate);
    bench.counters["bytes/job"] = double(sink->bytes) / double(std::max<int64_t>(1, bench.iterations()));
    ThermalPrinter(label).ClosePort();
}

void BM_ComposeDpl(benchmark::State& s) { ComposeJobs(s, 5, ComposeDplJob); }
void BM_ComposeAstroMed(benchmark::State& s) { ComposeJobs(s, 2, ComposeAstroMedJob); }
void BM_ComposeZpl(benchmark::State& s) { ComposeJobs(s, 35, ComposeZplJob); }
void BM_ComposeEpl(benchmark::State& s) { ComposeJobs(s, 31, ComposeEplJob); }
void BM_ComposeTsc(benchmark::State& s) { ComposeJobs(s, 24, ComposeTscJob); }
void BM_ComposeSato(benchmark::State& s) { ComposeJobs(s, 3, ComposeSatoJob); }

std::unique_ptr<Dataset> Records()
{
    std::vector<QVariant> cells;
    cells.reserve(size_t(kRecords) * 5);
    for (int i = 0; i < kRecords; ++i) {
        cells.emplace_back(QString::number(5900000000000LL + i));
        cells.emplace_back(QStringLiteral("Towar %1").arg(i));
        cells.emplace_back(QString::number(i * 0.25, 'f', 2));
        cells.emplace_back(QStringLiteral("P%1").arg(i % 977));
        cells.emplace_back(QStringLiteral("2026-12-12"));
    }
    return std::make_unique<MemoryDataset>(QStringLiteral("towary"),
                                           QStringList{"KOD", "NAZWA", "CENA", "PARTIA", "DATA"}, std::move(cells));
}

long PeakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A settings file of the size an installation has: the print reads a few
// keys from it for every job.
void WriteSettings(const QString& folder)
{
    QFile ini(folder + QStringLiteral("/norvex.ini"));
    ini.open(QIODevice::WriteOnly);
    QByteArray text = "[Settings]\r\nPortName=LPT1:\r\nShowDBWindow=0\r\n";
    for (int i = 0; i < 120; ++i)
        text += "Opcja" + QByteArray::number(i) + "=" + QByteArray::number(i * 7) + "\r\n";
    for (int m = 0; m < 19; ++m)
        text += "[Model " + QByteArray::number(m) + "]\r\nInstalled=0\r\nPrintingOffset=559\r\nCuttingOffset=864\r\n";
    ini.write(text);
}

// The print command with "all records" over the table, to a file.
void RecordLoop(benchmark::State& bench, int model)
{
    QTemporaryDir dir;
    qputenv("TAGORA_HOME", dir.path().toLocal8Bit());
    WriteSettings(dir.path());
    for (auto _ : bench) {
        bench.PauseTiming();
        TLabel label;
        FillLabel(label, model, true);
        label.SetData(Records());
        label.FullDatabaseName = QStringLiteral("towary.dat");
        ThermalPrinter(label).SetPort(dir.filePath(QStringLiteral("job.prn")));
        PrintState& state = GlobalPrintState();
        state = PrintState();
        HeadlessPrintInteraction ui;
        ui.dialog = [](PrintDialogValues& v) {
            v.recordMode = RecordMode::AllRecords;
            return true;
        };
        const long before = PeakRssKb();
        bench.ResumeTiming();
        if (EtykietaDrukujClick(label, state, ui) != PrintOutcome::Printed)
            bench.SkipWithError("the print did not complete");
        bench.PauseTiming();
        bench.counters["peak_rss_growth_kB"] = double(PeakRssKb() - before);
        bench.counters["file_MB"] = double(QFileInfo(dir.filePath(QStringLiteral("job.prn"))).size()) / 1e6;
        bench.ResumeTiming();
    }
    bench.counters["records/s"] =
        benchmark::Counter(double(bench.iterations()) * kRecords, benchmark::Counter::kIsRate);
    bench.counters["peak_rss_kB"] = double(PeakRssKb());
}

void BM_RecordLoopDpl(benchmark::State& s) { RecordLoop(s, 5); }
void BM_RecordLoopZpl(benchmark::State& s) { RecordLoop(s, 35); }

}  // namespace

BENCHMARK(BM_ComposeDpl);
BENCHMARK(BM_ComposeAstroMed);
BENCHMARK(BM_ComposeZpl);
BENCHMARK(BM_ComposeEpl);
BENCHMARK(BM_ComposeTsc);
BENCHMARK(BM_ComposeSato);
BENCHMARK(BM_RecordLoopDpl)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RecordLoopZpl)->Unit(benchmark::kMillisecond)->Iterations(1);
