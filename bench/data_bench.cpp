// A record loop over 100 000 rows of each file kind: open, walk every
// record with first/next/eof and read three fields as the print loops do.
// Reports records per second and the process's peak resident memory.
#include "data/dataset_factory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <shapefil.h>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

constexpr int kRows = 100000;

QString RowName(int i) { return QStringLiteral("Towar %1 zażółć").arg(i); }

struct Files {
    QTemporaryDir dir;
    QString sqlite, csv, dbf;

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

// Open and walk the whole table, fields looked up once by index.
void RecordLoop(benchmark::State& state, const QString& path)
{
    int64_t records = 0;
    for (auto _ : state) {
        auto ds = OpenDataset(path);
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

void BM_Sqlite(benchmark::State& s) { RecordLoop(s, TheFiles().sqlite); }
void BM_Csv(benchmark::State& s) { RecordLoop(s, TheFiles().csv); }
void BM_Dbf(benchmark::State& s) { RecordLoop(s, TheFiles().dbf); }
void BM_SqliteByName(benchmark::State& s) { RecordLoopByName(s, TheFiles().sqlite); }
void BM_CsvByName(benchmark::State& s) { RecordLoopByName(s, TheFiles().csv); }
void BM_DbfByName(benchmark::State& s) { RecordLoopByName(s, TheFiles().dbf); }

// Jumping to records far apart, backwards (chosen-records printing by
// bookmark, the browse window).
void Bookmarks(benchmark::State& state, const QString& path)
{
    auto ds = OpenDataset(path);
    int64_t jumps = 0;
    for (auto _ : state) {
        for (int64_t mark = kRows - 1; mark >= 0; mark -= kRows / 50) {
            ds->gotoBookmark(mark);
            benchmark::DoNotOptimize(ds->valueAt(0));
            ++jumps;
        }
    }
    state.SetItemsProcessed(jumps);
}

void BM_SqliteBookmarks(benchmark::State& s) { Bookmarks(s, TheFiles().sqlite); }
void BM_CsvBookmarks(benchmark::State& s) { Bookmarks(s, TheFiles().csv); }
void BM_DbfBookmarks(benchmark::State& s) { Bookmarks(s, TheFiles().dbf); }

BENCHMARK(BM_Sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Csv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dbf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DbfByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteBookmarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvBookmarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DbfBookmarks)->Unit(benchmark::kMillisecond);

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
