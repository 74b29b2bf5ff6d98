// A record loop over 100 000 rows of each file kind: open, walk every
// record with first/next/eof and read three fields as the print loops do.
// Reports records per second and the process's peak resident memory.
// Workbooks (65 535 rows, a worksheet's most) are read both through the
// reader child, as the program opens them, and in the process itself.
#include "data/dataset_factory.h"
#include "data/xls_dataset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <shapefil.h>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

constexpr int kRows = 100000;
constexpr int kXlsRows = 65535;

QString RowName(int i) { return QStringLiteral("Towar %1 zażółć").arg(i); }

struct Files {
    QTemporaryDir dir;
    QString sqlite, csv, dbf, xls;  // xls empty without python3-xlwt

    Files()
    {
        sqlite = dir.filePath(QStringLiteral("towary.dat"));
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(sqlite).constData(), &db);
        sqlite3_exec(db, "CREATE TABLE towary(kod INTEGER, nazwa TEXT, cena REAL); BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO towary VALUES(?,?,?)", -1, &ins, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const QByteArray name = RowName(i).toUtf8();
            sqlite3_bind_int(ins, 1, i);
            sqlite3_bind_text(ins, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(ins, 3, i * 0.25);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);

        csv = dir.filePath(QStringLiteral("towary.txt"));
        QByteArray text = "kod;nazwa;cena\r\n";
        for (int i = 0; i < kRows; ++i)
            text += QStringLiteral("%1;\"%2\";%3\r\n").arg(i).arg(RowName(i)).arg(i * 0.25).toUtf8();
        QFile f(csv);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        f.close();

        dbf = dir.filePath(QStringLiteral("towary.dbf"));
        DBFHandle h = DBFCreateEx(QFile::encodeName(dbf).constData(), "UTF-8");
        DBFAddField(h, "kod", FTInteger, 8, 0);
        DBFAddField(h, "nazwa", FTString, 40, 0);
        DBFAddField(h, "cena", FTDouble, 12, 2);
        for (int i = 0; i < kRows; ++i) {
            DBFWriteIntegerAttribute(h, i, 0, i);
            DBFWriteStringAttribute(h, i, 1, RowName(i).toUtf8().constData());
            DBFWriteDoubleAttribute(h, i, 2, i * 0.25);
        }
        DBFClose(h);

        const QString script = QStringLiteral(
            "import sys, xlwt\n"
            "wb = xlwt.Workbook(encoding='utf-8')\n"
            "ws = wb.add_sheet('Arkusz1')\n"
            "ws.write(0, 0, 'kod'); ws.write(0, 1, 'nazwa'); ws.write(0, 2, 'cena')\n"
            "for r in range(1, int(sys.argv[2]) + 1):\n"
            "    i = r - 1\n"
            "    ws.write(r, 0, i); ws.write(r, 1, 'Towar %d za\u017c\u00f3\u0142\u0107' % i); ws.write(r, 2, i * 0.25)\n"
            "wb.save(sys.argv[1])\n");
        const QString path = dir.filePath(QStringLiteral("towary.xls"));
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path, QString::number(kXlsRows)});
        if (python.waitForFinished(600000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
            xls = path;
    }
};

Files& TheFiles()
{
    static Files files;
    return files;
}

void ReportPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}

using Opener = std::function<std::unique_ptr<Dataset>()>;

Opener ByFactory(const QString& path)
{
    return [path] { return OpenDataset(path); };
}

// Open and walk the whole table, fields looked up once by index.
void RecordLoop(benchmark::State& state, const Opener& open)
{
    int64_t records = 0;
    for (auto _ : state) {
        auto ds = open();
        const int kod = ds->fieldIndex(QStringLiteral("kod"));
        const int nazwa = ds->fieldIndex(QStringLiteral("nazwa"));
        const int cena = ds->fieldIndex(QStringLiteral("cena"));
        int64_t sum = 0;
        for (ds->first(); !ds->eof(); ds->next()) {
            sum += ds->valueAt(kod).toLongLong();
            sum += FieldText(ds->valueAt(nazwa)).size();
            sum += FieldText(ds->valueAt(cena)).size();
            ++records;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(records);
    ReportPeakMemory(state);
}

// The same walk reading fields by name, as objects refreshing from the
// current record do.
void RecordLoopByName(benchmark::State& state, const QString& path)
{
    int64_t records = 0;
    const QString kod = QStringLiteral("kod"), nazwa = QStringLiteral("nazwa"), cena = QStringLiteral("cena");
    for (auto _ : state) {
        auto ds = OpenDataset(path);
        int64_t sum = 0;
        for (ds->first(); !ds->eof(); ds->next()) {
            sum += ds->integer(kod);
            sum += ds->text(nazwa).size();
            sum += ds->text(cena).size();
            ++records;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(records);
    ReportPeakMemory(state);
}

void RecordLoop(benchmark::State& state, const QString& path)
{
    RecordLoop(state, ByFactory(path));
}

// The workbook as the program reads it (the child writes the table, the
// program reads it back) and as the library reads it in the process.
bool HaveXls(benchmark::State& state)
{
    if (TheFiles().xls.isEmpty())
        state.SkipWithError("python3-xlwt could not write the workbook");
    return !TheFiles().xls.isEmpty();
}
Opener XlsInProcess()
{
    return [] { return std::make_unique<XlsDataset>(TheFiles().xls, QString(), true); };
}

void BM_Sqlite(benchmark::State& s) { RecordLoop(s, TheFiles().sqlite); }
void BM_Csv(benchmark::State& s) { RecordLoop(s, TheFiles().csv); }
void BM_Dbf(benchmark::State& s) { RecordLoop(s, TheFiles().dbf); }
void BM_Xls(benchmark::State& s) { if (HaveXls(s)) RecordLoop(s, TheFiles().xls); }
void BM_XlsInProcess(benchmark::State& s) { if (HaveXls(s)) RecordLoop(s, XlsInProcess()); }
void BM_SqliteByName(benchmark::State& s) { RecordLoopByName(s, TheFiles().sqlite); }
void BM_CsvByName(benchmark::State& s) { RecordLoopByName(s, TheFiles().csv); }
void BM_DbfByName(benchmark::State& s) { RecordLoopByName(s, TheFiles().dbf); }

// Jumping to records far apart, backwards (chosen-records printing by
// bookmark, the browse window).
void Bookmarks(benchmark::State& state, const Opener& open, int64_t rows = kRows)
{
    auto ds = open();
    int64_t jumps = 0;
    for (auto _ : state) {
        for (int64_t mark = rows - 1; mark >= 0; mark -= rows / 50) {
            ds->gotoBookmark(mark);
            benchmark::DoNotOptimize(ds->valueAt(0));
            ++jumps;
        }
    }
    state.SetItemsProcessed(jumps);
}

void BM_SqliteBookmarks(benchmark::State& s) { Bookmarks(s, ByFactory(TheFiles().sqlite)); }
void BM_CsvBookmarks(benchmark::State& s) { Bookmarks(s, ByFactory(TheFiles().csv)); }
void BM_DbfBookmarks(benchmark::State& s) { Bookmarks(s, ByFactory(TheFiles().dbf)); }
void BM_XlsBookmarks(benchmark::State& s) { if (HaveXls(s)) Bookmarks(s, ByFactory(TheFiles().xls), kXlsRows); }
void BM_XlsInProcessBookmarks(benchmark::State& s) { if (HaveXls(s)) Bookmarks(s, XlsInProcess(), kXlsRows); }

BENCHMARK(BM_Sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Csv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dbf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XlsInProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DbfByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteBookmarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvBookmarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DbfBookmarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XlsBookmarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XlsInProcessBookmarks)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TheFiles();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
