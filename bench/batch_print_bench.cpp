// Whole-program timings of printing from the command line, measured from
// outside: `tagora --print` to a file port for every table kind that can be
// made here (delimited text, ".DAT", ".DBF", ".XLS", ODBC; ".MDB" only from
// the shipped file, as nothing here writes Access files). For each kind:
// the child's peak memory printing 10 000 and 1 000 000 records, the time
// of 100 000 records in ZPL and DPL with its ratio to a plain loop that
// writes the same bytes (x_bare) and, for delimited text and ".DAT", to a
// whole awk process that does (x_bare_process), and the time to print the
// last 1 000 of a million.
// Also the time from starting the program to the first byte of a one-label
// parameter-line job.
#include "core/errors.h"
#include "data/dataset_factory.h"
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
#include <QProcess>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <shapefil.h>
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

// Where a label finds its table: the file (or connection string) it names,
// the table or sheet in it and the two fields it prints.
struct Binding {
    QString database = QStringLiteral("rows.dat");
    QString table;
    QString connection;  // an ODBC connection string; the database then is the same
    QString text = QStringLiteral("Towar");
    QString code = QStringLiteral("Kod");
};

// A label with a text and a Code 128 barcode from the record and a counter
// (one that counts and keeps its value in the label file when `saved`).
void WriteLabel(const QString& path, int model, const Binding* bound, bool saved = false)
{
    TLabel label;
    label.WidthMM = 600;
    label.HeightMM = 300;
    label.Printer = uint8_t(model);
    if (bound) {
        label.FullDatabaseName = bound->connection.isEmpty() ? bound->database : bound->connection;
        label.ADOConnectionString = bound->connection;
        label.AccessTableName = bound->table;
        label.ColumnNamesInFirstRow = true;
    }
    auto* product = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
    product->ObjectName = QStringLiteral("Towar");
    product->Field = bound ? bound->text : QString();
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
    code->Field = bound ? bound->code : QString();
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

// This process's anonymous resident memory now, in KiB: what a child it
// forks starts its own count from. Plain C: the watcher below runs before
// anything else is set up.
long OwnAnonymousKiB()
{
    long kib = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "RssAnon:", 8) == 0)
                kib = std::atol(line + 8);
        std::fclose(f);
    }
    return kib;
}

// Runs to the end; the child's peak resident memory in KiB.
long WaitForChild(pid_t pid, int* status)
{
    rusage usage{};
    ::wait4(pid, status, 0, &usage);
    return usage.ru_maxrss;
}

// ---- measuring a child from outside --------------------------------------------
//
// Linux counts a child's peak memory from what it inherited: a child
// started with vfork (posix_spawn) takes this process's peak as its own at
// exec, one started with fork our anonymous memory at the time, and this
// bench holds Qt and the tables it made. So the program is started by a
// watcher: this bench run again with kWatchArgument, which forks and execs
// the program before setting anything up, waits for it and writes one line
// to stdout: the wait status, the program's peak and the watcher's own
// anonymous memory in KiB, then the program's processor and wall seconds.

constexpr const char* kWatchArgument = "--watch-child";

int Watch(char** program)
{
    const long own = OwnAnonymousKiB();
    timespec start{}, end{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The progress lines of a thousand prints would bury the results.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::execv(program[0], program);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    ::clock_gettime(CLOCK_MONOTONIC, &end);
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                       + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    const double wall = double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
    std::printf("%d %ld %ld %.6f %.6f\n", status, long(usage.ru_maxrss), own, cpu, wall);
    return 0;
}

struct Run {
    double seconds = 0;
    double cpuSeconds = 0;
    long peakKiB = 0;
    long ownKiB = 0;  // the watcher's when the program started: the least it can report
    bool ok = false;
};

// `program` with `arguments` run by the watcher.
Run RunWatched(const QString& program, const QStringList& arguments, const QString& home)
{
    std::vector<QByteArray> args{"/proc/self/exe", kWatchArgument, QFile::encodeName(program)};
    for (const QString& a : arguments)
        args.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ::setenv("TAGORA_HOME", QFile::encodeName(home).constData(), 1);
    int out[2];
    Run run;
    if (::pipe2(out, O_CLOEXEC) != 0)
        return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    QByteArray line;
    char buf[256];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        line.append(buf, n);
    ::close(out[0]);
    int watcher = 0;
    ::waitpid(pid, &watcher, 0);
    int status = -1;
    if (std::sscanf(line.constData(), "%d %ld %ld %lf %lf", &status, &run.peakKiB, &run.ownKiB, &run.cpuSeconds,
                    &run.seconds)
        == 5)
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

Run RunWatched(const QStringList& arguments, const QString& home)
{
    return RunWatched(ProgramPath(), arguments, home);
}

// ---- the table kinds -------------------------------------------------------

enum TableKind { kCsv, kDat, kDbf, kXls, kOdbc, kMdb };
constexpr const char* kKindNames[] = {"csv", "dat", "dbf", "xls", "odbc", "mdb"};
// A worksheet of the ".xls" format ends at row 65 536; one row is the header.
constexpr int kXlsMaxRecords = 65535;

// TAGORA_SOURCE_DIR when set; otherwise found from this file's name, which
// the build gives relative to the build folder that holds this bench.
QString SourceDir()
{
    if (qEnvironmentVariableIsSet("TAGORA_SOURCE_DIR"))
        return qEnvironmentVariable("TAGORA_SOURCE_DIR");
    const QFileInfo self(QString::fromUtf8(__FILE__));
    const QString bench = self.isAbsolute() ? self.absolutePath()
                                            : QFileInfo(ProgramPath()).absolutePath() + QLatin1Char('/') + self.path();
    return QDir(bench + QStringLiteral("/..")).absolutePath();
}

void WriteCsv(const QString& path, int count)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray block = "Towar;Kod\r\n";
    for (int row = 1; row <= count; ++row) {
        block += "\"Towar " + QByteArray::number(row) + "\";K" + QByteArray::number(row) + "\r\n";
        if (block.size() > (1 << 20)) {
            f.write(block);
            block.clear();
        }
    }
    f.write(block);
}

void WriteDbf(const QString& path, int count)
{
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), "LDID/200");
    DBFAddField(h, "Towar", FTString, 20, 0);
    DBFAddField(h, "Kod", FTString, 12, 0);
    for (int row = 0; row < count; ++row) {
        DBFWriteStringAttribute(h, row, 0, ("Towar " + QByteArray::number(row + 1)).constData());
        DBFWriteStringAttribute(h, row, 1, ("K" + QByteArray::number(row + 1)).constData());
    }
    DBFClose(h);
}

bool WriteXls(const QString& path, int count)
{
    const QString script = QStringLiteral(
        "import sys, xlwt\n"
        "wb = xlwt.Workbook(encoding='utf-8')\n"
        "ws = wb.add_sheet('Arkusz1')\n"
        "ws.write(0, 0, 'Towar'); ws.write(0, 1, 'Kod')\n"
        "for r in range(1, int(sys.argv[2]) + 1):\n"
        "    ws.write(r, 0, 'Towar %d' % r); ws.write(r, 1, 'K%d' % r)\n"
        "wb.save(sys.argv[1])\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path, QString::number(count)});
    return python.waitForFinished(600000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

// The SQLite ODBC driver under a name of our own, in the table's folder;
// empty when the driver is not installed.
QString OdbcDriverLibrary()
{
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc"}) {
        const QString library = QString::fromLatin1(dir) + QStringLiteral("/libsqlite3odbc.so");
        if (QFile::exists(library))
            return library;
    }
    return QString();
}

// One folder per table: the table, its labels and the program's settings.
struct TableFolder {
    std::unique_ptr<QTemporaryDir> dir;
    Binding binding;
    int records = 0;
    QString error;  // why the table could not be made
};

TableFolder MakeTableFolder(TableKind kind, int records)
{
    TableFolder folder;
    folder.dir = std::make_unique<QTemporaryDir>();
    const QString dir = folder.dir->path();
    folder.records = records;
    Binding& b = folder.binding;
    switch (kind) {
    case kCsv:
        b.database = QStringLiteral("rows.csv");
        WriteCsv(dir + QLatin1Char('/') + b.database, records);
        break;
    case kDat:
        WriteTable(dir + QStringLiteral("/rows.dat"), records);
        break;
    case kDbf:
        b.database = QStringLiteral("rows.dbf");
        WriteDbf(dir + QLatin1Char('/') + b.database, records);
        break;
    case kXls:
        b.database = QStringLiteral("rows.xls");
        b.table = QStringLiteral("Arkusz1$");
        if (!WriteXls(dir + QLatin1Char('/') + b.database, records))
            folder.error = QStringLiteral("python3-xlwt could not write the workbook");
        break;
    case kOdbc: {
        const QString library = OdbcDriverLibrary();
        if (library.isEmpty()) {
            folder.error = QStringLiteral("the SQLite ODBC driver is not installed");
            break;
        }
        WriteTable(dir + QStringLiteral("/rows.sqlite"), records);
        WriteFile(dir + QStringLiteral("/odbcinst.ini"),
                  QStringLiteral("[TagoraSQLite]\nDriver=%1\n").arg(library).toUtf8());
        WriteFile(dir + QStringLiteral("/odbc.ini"), QByteArray());
        // Left to its default this driver copies the whole result into its
        // own memory when the query runs; StepAPI has it hand over one row
        // at a time, as the drivers of database servers do, so the figure
        // is the program's and not the driver's.
        b.connection = QStringLiteral("Driver={TagoraSQLite};Database=%1/rows.sqlite;StepAPI=1;").arg(dir);
        b.table = QStringLiteral("rows");
        break;
    }
    case kMdb: {
        // Nothing here writes Access files: the largest shipped one stands in.
        b.database = QStringLiteral("rows.mdb");
        b.table = QStringLiteral("Table1");
        b.text = QStringLiteral("A");
        b.code = QStringLiteral("B");
        QFile::copy(SourceDir() + QStringLiteral("/tests/data/mdb/jet3-tables.mdb"), dir + QLatin1Char('/') + b.database);
        try {
            folder.records = int(OpenDataset(dir + QLatin1Char('/') + b.database, b.table)->recordCount());
        } catch (const TagoraError& e) {
            folder.error = e.text();
        }
        break;
    }
    }
    for (int model : {35, 5})
        WriteLabel(dir + QStringLiteral("/m%1.tgl").arg(model), model, &b);
    return folder;
}

// Tables are made once per kind and size and kept for the whole run.
TableFolder& Folder(TableKind kind, int records)
{
    static std::map<std::pair<int, int>, TableFolder> folders;
    if (kind == kXls)
        records = std::min(records, kXlsMaxRecords);
    auto it = folders.find({kind, records});
    if (it == folders.end())
        it = folders.emplace(std::make_pair(int(kind), records), MakeTableFolder(kind, records)).first;
    return it->second;
}

// `tagora --print` of the folder's label for `model` to a file port.
Run PrintOnce(const TableFolder& folder, int model, const QString& port, const QString& records = QString())
{
    const QString dir = folder.dir->path();
    // The ODBC driver manager finds the driver by the folder's own lists.
    ::setenv("ODBCSYSINI", QFile::encodeName(dir).constData(), 1);
    ::setenv("ODBCINI", QFile::encodeName(dir + QStringLiteral("/odbc.ini")).constData(), 1);
    QStringList args{QStringLiteral("--print"), dir + QStringLiteral("/m%1.tgl").arg(model), QStringLiteral("--port"), port};
    if (!records.isEmpty())
        args << QStringLiteral("--records") << records;
    return RunWatched(args, dir);
}

// What went wrong with a run, or nothing. A peak no higher than the
// watcher's memory when the program started may be the watcher's.
std::string Problem(const Run& run)
{
    if (!run.ok)
        return "tagora failed";
    if (run.peakKiB <= run.ownKiB)
        return "the watcher's memory (" + std::to_string(run.ownKiB) + " KiB) hides the program's peak";
    return std::string();
}

// The first start in a program folder writes the printer models into the
// settings file once; that is installation, not printing.
void Warm(const TableFolder& folder, int model)
{
    PrintOnce(folder, model, folder.dir->filePath(QStringLiteral("warm.prn")), QStringLiteral("1-1"));
}

// ---- the bare template --------------------------------------------------------

// The job of one record split around the record's two values: what a
// program that knew nothing but this label would write per record.
struct JobTemplate {
    QByteArray head, middle, tail;
    bool valid = false;
};

JobTemplate TemplateOf(const QByteArray& firstRecordJob)
{
    JobTemplate t;
    const QByteArray product = "Towar 1", code = "K1";
    const qsizetype a = firstRecordJob.indexOf(product);
    const qsizetype b = firstRecordJob.lastIndexOf(code);
    if (a < 0 || b < a + product.size())
        return t;
    t.head = firstRecordJob.left(a);
    t.middle = firstRecordJob.mid(a + product.size(), b - a - product.size());
    t.tail = firstRecordJob.mid(b + code.size());
    t.valid = true;
    return t;
}

// Writes the records' jobs to `path` in 1 MiB blocks, as fast as a plain
// loop can; seconds taken.
double WriteBareJobs(const JobTemplate& t, int records, const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::string block;
    block.reserve((1 << 20) + 4096);
    char number[16];
    for (int row = 1; row <= records; ++row) {
        const auto digits = std::to_chars(number, number + sizeof number, row).ptr - number;
        block.append(t.head.constData(), size_t(t.head.size()));
        block.append("Towar ", 6).append(number, size_t(digits));
        block.append(t.middle.constData(), size_t(t.middle.size()));
        block.append("K", 1).append(number, size_t(digits));
        block.append(t.tail.constData(), size_t(t.tail.size()));
        if (block.size() >= (1 << 20)) {
            if (::write(fd, block.data(), block.size()) < 0)
                break;
            block.clear();
        }
    }
    if (!block.empty() && ::write(fd, block.data(), block.size()) < 0)
        block.clear();
    ::close(fd);
    return double(clock.nsecsElapsed()) / 1e9;
}

// The bare template as a program of its own, started and measured as the
// program is: an awk script written from the template, reading the table
// file (the ".DAT" table through the sqlite3 shell) and writing the same
// bytes. Only the kinds a stock system reads without help have one.

// `bytes` as an awk string literal; every byte outside plain ASCII text
// is written in octal, as awk reads it back byte for byte.
QByteArray AwkString(const QByteArray& bytes)
{
    QByteArray out = "\"";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f && c != '"' && c != '\\') {
            out += c;
        } else {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", u);
            out += octal;
        }
    }
    return out + '"';
}

QString AwkProgram()
{
    for (const char* awk : {"/usr/bin/mawk", "/usr/bin/awk"})
        if (QFileInfo(QString::fromLatin1(awk)).isExecutable())
            return QString::fromLatin1(awk);
    return QString();
}

// The shell command of the bare process for `kind` printing the folder's
// table to `out`; empty when there is none for this kind here.
QString BareProcessCommand(TableKind kind, const TableFolder& folder, const JobTemplate& t, const QString& out)
{
    const QString awk = AwkProgram();
    if (awk.isEmpty() || !t.valid)
        return QString();
    const QString dir = folder.dir->path();
    // Fields by the table's own separators: the CSV's values stand in
    // double quotes or bare, its lines end in CR LF; the sqlite3 shell's
    // ASCII mode parts fields and rows by the unit and record separators.
    QByteArray split;
    if (kind == kCsv) {
        split = "BEGIN { FS = \";\"; RS = \"\\r\\n\" }\n"
                "NR == 1 { next }\n"
                "{ a = $1; b = $2\n"
                "  if (a ~ /^\"/) a = substr(a, 2, length(a) - 2)\n"
                "  if (b ~ /^\"/) b = substr(b, 2, length(b) - 2) }\n";
    } else if (kind == kDat) {
        if (!QFileInfo(QStringLiteral("/usr/bin/sqlite3")).isExecutable())
            return QString();
        split = "BEGIN { FS = \"\\037\"; RS = \"\\036\" }\n"
                "{ a = $1; b = $2 }\n";
    } else {
        return QString();
    }
    const QByteArray script = split + "{ printf \"%s%s%s%s%s\", " + AwkString(t.head) + ", a, " + AwkString(t.middle)
                              + ", b, " + AwkString(t.tail) + " }\n";
    const QString scriptPath = dir + QStringLiteral("/bare.awk");
    WriteFile(scriptPath, script);
    const QString awkRun = QStringLiteral("LC_ALL=C %1 -f '%2'").arg(awk, scriptPath);
    if (kind == kCsv)
        return QStringLiteral("%1 '%2/%3' > '%4'").arg(awkRun, dir, folder.binding.database, out);
    return QStringLiteral("/usr/bin/sqlite3 -batch -ascii '%1/%2' 'SELECT \"%3\", \"%4\" FROM rows ORDER BY rowid' | %5 > '%6'")
        .arg(dir, folder.binding.database, folder.binding.text, folder.binding.code, awkRun, out);
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Compared a block at a time: holding two jobs of 18 MiB would raise our
// memory above the program's.
bool SameBytes(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd())
        if (fa.read(1 << 16) != fb.read(1 << 16))
            return false;
    return true;
}

// ---- benchmarks -----------------------------------------------------------------

// Peak memory of printing a whole table, by kind and size (ZPL to a file).
// Every size runs once: the million-record prints take their time.
void BM_PeakMemory(benchmark::State& state)
{
    const auto kind = TableKind(state.range(0));
    TableFolder& folder = Folder(kind, int(state.range(1)));
    if (!folder.error.isEmpty()) {
        state.SkipWithError(folder.error.toStdString().c_str());
        return;
    }
    Warm(folder, 35);
    const QString port = folder.dir->filePath(QStringLiteral("out.prn"));
    Run run;
    for (auto _ : state) {
        run = PrintOnce(folder, 35, port);
        state.SetIterationTime(run.seconds);
        if (const std::string problem = Problem(run); !problem.empty())
            state.SkipWithError(problem.c_str());
    }
    state.SetLabel(kKindNames[kind]);
    state.counters["records"] = folder.records;
    state.counters["peak_rss_MiB"] = double(run.peakKiB) / 1024.0;
    state.counters["cpu_ms"] = run.cpuSeconds * 1000.0;
}

// 100 000 records (a worksheet's most for ".xls") in ZPL and DPL to a
// file, against a plain loop writing the same bytes.
void BM_PrintTable(benchmark::State& state)
{
    const auto kind = TableKind(state.range(0));
    const int model = int(state.range(1));
    TableFolder& folder = Folder(kind, 100000);
    if (!folder.error.isEmpty()) {
        state.SkipWithError(folder.error.toStdString().c_str());
        return;
    }
    Warm(folder, model);
    const QString port = folder.dir->filePath(QStringLiteral("out%1.prn").arg(model));
    const QString one = folder.dir->filePath(QStringLiteral("one%1.prn").arg(model));
    PrintOnce(folder, model, one, QStringLiteral("1-1"));
    const JobTemplate t = TemplateOf(ReadAll(one));
    const QString bareOut = folder.dir->filePath(QStringLiteral("bare_process%1.prn").arg(model));
    const QString command = t.valid ? BareProcessCommand(kind, folder, t, bareOut) : QString();
    // Each run of the program is followed by a run of the bare process, so
    // that both see the same state of a shared machine; each side's quickest
    // run is compared (wall time as the target reads it, processor time as
    // well, which holds when other work shares the machine).
    long peak = 0;
    double total = 0, cpu = 0, quickest = 1e9, quickestCpu = 1e9;
    double bareSeconds = 1e9, bareCpu = 1e9;
    int runs = 0;
    for (auto _ : state) {
        const Run run = PrintOnce(folder, model, port);
        peak = std::max(peak, run.peakKiB);
        total += run.seconds;
        cpu += run.cpuSeconds;
        quickest = std::min(quickest, run.seconds);
        quickestCpu = std::min(quickestCpu, run.cpuSeconds);
        ++runs;
        state.SetIterationTime(run.seconds);
        if (const std::string problem = Problem(run); !problem.empty())
            state.SkipWithError(problem.c_str());
        if (command.isEmpty())
            continue;
        const Run bareRun = RunWatched(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}, folder.dir->path());
        if (!bareRun.ok || !SameBytes(bareOut, port)) {
            state.SkipWithError("the bare process does not write the program's bytes");
            return;
        }
        bareSeconds = std::min(bareSeconds, bareRun.seconds);
        bareCpu = std::min(bareCpu, bareRun.cpuSeconds);
    }
    if (!command.isEmpty()) {
        state.counters["bare_process_ms"] = bareSeconds * 1000.0;
        state.counters["x_bare_process"] = quickest / bareSeconds;
        state.counters["bare_process_cpu_ms"] = bareCpu * 1000.0;
        state.counters["x_bare_process_cpu"] = quickestCpu / std::max(bareCpu, 1e-3);
    }
    // The same bytes from a loop inside this process.
    const QString bare = folder.dir->filePath(QStringLiteral("bare%1.prn").arg(model));
    double bareLoopSeconds = 1e9;
    for (int i = 0; i < 5 && t.valid; ++i)
        bareLoopSeconds = std::min(bareLoopSeconds, WriteBareJobs(t, folder.records, bare));
    if (!t.valid || !SameBytes(bare, port)) {
        state.SkipWithError("the bare template does not write the program's bytes");
        return;
    }
    state.SetLabel(kKindNames[kind]);
    state.counters["records"] = folder.records;
    state.counters["peak_rss_MiB"] = double(peak) / 1024.0;
    state.counters["job_MiB"] = double(QFileInfo(port).size()) / (1024.0 * 1024.0);
    state.counters["quickest_ms"] = quickest * 1000.0;
    state.counters["bare_ms"] = bareLoopSeconds * 1000.0;
    state.counters["cpu_ms"] = cpu / std::max(1, runs) * 1000.0;
    state.counters["x_bare"] = quickest / bareLoopSeconds;
}

// The last 1 000 records of a million (the last 1 000 of a full
// worksheet): the print skips to the first of them.
void BM_PrintLastRecords(benchmark::State& state)
{
    const auto kind = TableKind(state.range(0));
    TableFolder& folder = Folder(kind, 1000000);
    if (!folder.error.isEmpty()) {
        state.SkipWithError(folder.error.toStdString().c_str());
        return;
    }
    Warm(folder, 35);
    const QString range = QStringLiteral("%1-%2").arg(folder.records - 999).arg(folder.records);
    const QString port = folder.dir->filePath(QStringLiteral("last.prn"));
    Run run;
    for (auto _ : state) {
        run = PrintOnce(folder, 35, port, range);
        state.SetIterationTime(run.seconds);
        if (const std::string problem = Problem(run); !problem.empty())
            state.SkipWithError(problem.c_str());
    }
    state.SetLabel(kKindNames[kind]);
    state.counters["records"] = folder.records;
    state.counters["cpu_ms"] = run.cpuSeconds * 1000.0;
}

void PeakMemoryArgs(benchmark::internal::Benchmark* b)
{
    for (int kind : {kCsv, kDat, kDbf, kXls, kOdbc})
        for (int records : {10000, 1000000})
            b->Args({kind, records});
    b->Args({kMdb, 0});
}
BENCHMARK(BM_PeakMemory)
    ->ArgNames({"kind", "records"})
    ->Apply(PeakMemoryArgs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void PrintTableArgs(benchmark::internal::Benchmark* b)
{
    for (int kind : {kCsv, kDat, kDbf, kXls, kOdbc})
        for (int model : {35, 5})  // ZPL, DPL
            b->Args({kind, model});
}
BENCHMARK(BM_PrintTable)
    ->ArgNames({"kind", "model"})
    ->Apply(PrintTableArgs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK(BM_PrintLastRecords)
    ->ArgName("kind")
    ->DenseRange(kCsv, kOdbc)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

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
        const Binding table;
        WriteLabel(label, 35, &table, true);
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
    WriteLabel(dir.filePath(QStringLiteral("one.tgl")), 35, nullptr);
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
    if (argc > 2 && std::strcmp(argv[1], kWatchArgument) == 0)
        return Watch(argv + 2);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // TAGORA_BENCH_FILES=FOLDER writes the 100 000-record table (SQLite and
    // delimited text) and its ZPL and DPL labels there (for profiling the
    // program by hand), makes the ODBC one in a folder it names, and ends.
    const QString files = qEnvironmentVariable("TAGORA_BENCH_FILES");
    if (!files.isEmpty()) {
        QDir().mkpath(files);
        // A table left from an earlier run would get the rows a second time.
        QFile::remove(QDir(files).filePath(QStringLiteral("rows.dat")));
        WriteTable(QDir(files).filePath(QStringLiteral("rows.dat")), 100000);
        const Binding table;
        WriteLabel(QDir(files).filePath(QStringLiteral("zpl.tgl")), 35, &table);
        WriteLabel(QDir(files).filePath(QStringLiteral("dpl.tgl")), 5, &table);
        // The same from a delimited text table.
        Binding csv;
        csv.database = QStringLiteral("rows.csv");
        WriteCsv(QDir(files).filePath(csv.database), 100000);
        WriteLabel(QDir(files).filePath(QStringLiteral("zpl_csv.tgl")), 35, &csv);
        WriteLabel(QDir(files).filePath(QStringLiteral("dpl_csv.tgl")), 5, &csv);
        // The ODBC table keeps its own folder (its driver lists name it).
        TableFolder& odbc = Folder(kOdbc, 100000);
        if (odbc.error.isEmpty()) {
            odbc.dir->setAutoRemove(false);
            std::printf("ODBC table and labels m35.tgl, m5.tgl (with ODBCSYSINI set to it): %s\n",
                        qPrintable(odbc.dir->path()));
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
