// Opening and saving a busy label: 100 objects of each kind written and
// read back in both layouts (the reading includes what the kinds work out
// on loading, such as text sizes).
#include "core/prompter.h"
#include "model/label.h"
#include "model/label_file.h"
#include "model/object_factory.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10};

std::unique_ptr<TLabel> BusyLabel(int perKind)
{
    auto label = std::make_unique<TLabel>();
    label->WidthMM = 1000;
    label->HeightMM = 1000;
    int n = 0;
    for (int i = 0; i < perKind; ++i)
        for (int code : kCodes) {
            TThermalObject* o = label->Add(CreateObject(code, label.get()));
            o->ID = n;
            o->ObjectName = QStringLiteral("Obiekt %1").arg(n);
            o->SetBoundsMM(n % 800, (n * 7) % 800, 120, 40);
            o->SetText(QStringLiteral("Tekst %1").arg(n));
            ++n;
        }
    return label;
}

void BM_WriteRecord(benchmark::State& state)
{
    auto label = BusyLabel(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteLabelRecord(*label));
    state.SetItemsProcessed(state.iterations() * int64_t(label->Objects().size()));
}
BENCHMARK(BM_WriteRecord)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ReadRecord(benchmark::State& state)
{
    const QByteArray bytes = WriteLabelRecord(*BusyLabel(int(state.range(0))));
    for (auto _ : state) {
        TLabel label;
        ReadLabelRecord(label, bytes, QStringLiteral("bench.tgl"), CreateObject, false);
        benchmark::DoNotOptimize(label.Objects().size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadRecord)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_WriteXml(benchmark::State& state)
{
    auto label = BusyLabel(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteLabelXml(*label));
    state.SetItemsProcessed(state.iterations() * int64_t(label->Objects().size()));
}
BENCHMARK(BM_WriteXml)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ReadXml(benchmark::State& state)
{
    const QByteArray bytes = WriteLabelXml(*BusyLabel(int(state.range(0))));
    for (auto _ : state) {
        TLabel label;
        ReadLabelXml(label, bytes, QStringLiteral("bench.xml"), CreateObject, false);
        benchmark::DoNotOptimize(label.Objects().size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadXml)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
