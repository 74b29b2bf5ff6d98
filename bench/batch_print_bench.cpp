// Whole-program timings of printing from the command line, measured from
// outside: `tagora --print` of a 100 000-record table to a file port (ZPL and
// DPL), with the child's peak memory, and the time from starting the
// program to the first byte of a one-label parameter-line job.
#include "model/label.h"
#include "model/label_file.h"
#include "model/numerator.h"
#include "model/barcode.h"
#include "printer/thermal_printer.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

QString ProgramPath()
{
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    buf[n > 0 ? n : 0] = '\0';
    return QFileInfo(QString::fromLocal8Bit(buf)).absolutePath() + QStringLiteral("/tagora");
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

void WriteTable(const QString& path, int count)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "CREATE TABLE rows (Towar TEXT, Kod TEXT); BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO rows VALUES (?, ?)", -1, &insert, nullptr);
    for (int row = 1; row <= count; ++row) {
        const QByteArray product = "Towar " + QByteArray::number(row), code = "K" + QByteArray::number(row);
        sqlite3_bind_text(insert, 1, product.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A label with a text and a Code 128 barcode from the record and a counter
// (one that counts and keeps its value in the label file when `saved`).
void WriteLabel(const QString& path, int model, bool bound, bool saved = false)
{
    TLabel label;
    label.WidthMM = 600;
    label.HeightMM = 300;
    label.Printer = uint8_t(model);
    if (bound)
        label.FullDatabaseName = QStringLiteral("rows.dat");
    label.SetThermalPrinter(std::make_unique<TThermalPrinter>(QStringLiteral("LPT1:")));
    label.ThermalPrinter().SetModel(model);
    auto* product = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
    product->ObjectName = QStringLiteral("Towar");
    product->Field = bound ? QStringLiteral("Towar") : QString();
    product->SetBoundsMM(20, 20, 300, 40);
    product->SetText(QStringLiteral("x"));
    auto* counter = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
    counter->ObjectName = QStringLiteral("Licznik");
    counter->SetBoundsMM(20, 80, 300, 40);
    counter->SetText(QStringLiteral("000001"));
    counter->IsNumerator = true;
    if (saved) {
        counter->Step = 1;
        counter->SaveValue = true;
    }
    auto* code = static_cast<TBarCode*>(label.Add(std::make_unique<TBarCode>(&label)));
    code->ObjectName = QStringLiteral("Kod");
    code->Field = bound ? QStringLiteral("Kod") : QString();
    code->SetKind(bc128);
    code->SetBoundsMM(20, 140, 300, 100);
    code->SetText(QStringLiteral("K0"));
    WriteFile(path, WriteLabelRecord(label));
}

pid_t Spawn(const QStringList& arguments, const QString& home)
{
    std::vector<QByteArray> args{QFile::encodeName(ProgramPath())};
    for (const QString& a : arguments)
        args.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ::setenv("TAGORA_HOME", QFile::encodeName(home).constData(), 1);
    pid_t pid = 0;
    ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    return pid;
}

// Runs to the end; the child's peak resident memory in KiB.
long WaitForChild(pid_t pid, int* status)
{
    rusage usage{};
    ::wait4(pid, status, 0, &usage);
    return usage.ru_maxrss;
}

void BM_PrintTable(benchmark::State& state)
{
    const int model = int(state.range(0));
    const int records = int(state.range(1));
    QTemporaryDir dir;
    WriteTable(dir.filePath(QStringLiteral("rows.dat")), records);
    WriteLabel(dir.filePath(QStringLiteral("rows.tgl")), model, true);
    const QString port = dir.filePath(QStringLiteral("out.prn"));
    // The first start in a program folder writes the printer models into the
    // settings file once; that is installation, not printing.
    int warmStatus = 0;
    WaitForChild(Spawn({QStringLiteral("--print"), dir.filePath(QStringLiteral("rows.tgl")), QStringLiteral("--port"),
                        port, QStringLiteral("--records"), QStringLiteral("1-1")},
                       dir.path()),
                 &warmStatus);
    long peak = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const pid_t pid = Spawn({QStringLiteral("--print"), dir.filePath(QStringLiteral("rows.tgl")),
                                 QStringLiteral("--port"), port},
                                dir.path());
        int status = 0;
        peak = std::max(peak, WaitForChild(pid, &status));
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("tagora failed");
    }
    state.counters["peak_rss_MiB"] = double(peak) / 1024.0;
    state.counters["records"] = records;
    state.counters["job_MiB"] = double(QFileInfo(port).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PrintTable)
    ->ArgNames({"model", "records"})
    ->Args({35, 100000})  // ZPL
    ->Args({5, 100000})   // DPL
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A print whose counter keeps its value reserves the serial numbers in the
// label file before they go out: once per block to a file port, once per
// record to a network printer (a loopback listener that takes everything).
void BM_PrintTableSavedCounter(benchmark::State& state)
{
    const bool network = state.range(0) != 0;
    const int records = int(state.range(1));
    QTemporaryDir dir;
    WriteTable(dir.filePath(QStringLiteral("rows.dat")), records);
    const QString label = dir.filePath(QStringLiteral("rows.tgl"));
    QString port = dir.filePath(QStringLiteral("out.prn"));
    int listener = -1;
    if (network) {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener, 4);
        socklen_t len = sizeof a;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
        port = QStringLiteral("socket://127.0.0.1:%1").arg(ntohs(a.sin_port));
    }
    for (auto _ : state) {
        state.PauseTiming();
        WriteLabel(label, 35, true, true);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const pid_t pid = Spawn({QStringLiteral("--print"), label, QStringLiteral("--port"), port}, dir.path());
        if (network) {
            const int c = ::accept(listener, nullptr, nullptr);
            char buf[65536];
            while (c >= 0 && ::read(c, buf, sizeof buf) > 0) {
            }
            if (c >= 0)
                ::close(c);
        }
        int status = 0;
        WaitForChild(pid, &status);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("tagora failed");
    }
    if (listener >= 0)
        ::close(listener);
    state.counters["records"] = records;
}
BENCHMARK(BM_PrintTableSavedCounter)
    ->ArgNames({"network", "records"})
    ->Args({0, 2000})
    ->Args({1, 2000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// From starting the program to the first byte at a network printer.
void BM_FirstByte(benchmark::State& state)
{
    QTemporaryDir dir;
    WriteLabel(dir.filePath(QStringLiteral("one.tgl")), 35, false);
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener, 4);
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    WriteFile(dir.filePath(QStringLiteral("norvex.ini")),
              "[Settings]\r\nPortName=socket://127.0.0.1:" + QByteArray::number(ntohs(a.sin_port)) + "\r\n");
    bool warm = false;
    for (auto _ : state) {
        if (!warm) {
            // As above: the first start writes the printer models.
            state.PauseTiming();
            int status = 0;
            WaitForChild(Spawn({QStringLiteral("--print"), dir.filePath(QStringLiteral("one.tgl")), QStringLiteral("--port"),
                                dir.filePath(QStringLiteral("warm.prn"))},
                               dir.path()),
                         &status);
            state.ResumeTiming();
            warm = true;
        }
        QElapsedTimer clock;
        clock.start();
        const pid_t pid = Spawn({dir.filePath(QStringLiteral("one.tgl")) + QStringLiteral(";D;1;first")}, dir.path());
        const int c = ::accept(listener, nullptr, nullptr);
        char byte;
        const bool got = c >= 0 && ::read(c, &byte, 1) == 1;
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        char rest[65536];
        while (c >= 0 && ::read(c, rest, sizeof rest) > 0) {
        }
        if (c >= 0)
            ::close(c);
        int status = 0;
        WaitForChild(pid, &status);
        if (!got)
            state.SkipWithError("no byte arrived");
    }
    ::close(listener);
}
BENCHMARK(BM_FirstByte)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // TAGORA_BENCH_FILES=FOLDER writes the 100 000-record table and its ZPL
    // and DPL labels there (for profiling the program by hand) and ends.
    const QString files = qEnvironmentVariable("TAGORA_BENCH_FILES");
    if (!files.isEmpty()) {
        QDir().mkpath(files);
        WriteTable(QDir(files).filePath(QStringLiteral("rows.dat")), 100000);
        WriteLabel(QDir(files).filePath(QStringLiteral("zpl.tgl")), 35, true);
        WriteLabel(QDir(files).filePath(QStringLiteral("dpl.tgl")), 5, true);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
