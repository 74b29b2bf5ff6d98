// The per-label work of printer-font texts and counters in a print loop:
// advancing a counter, forming a value (measuring it with the screen font)
// and building the ZPL and DPL commands into a memory port.
#include "model/counter_text.h"
#include "model/label.h"
#include "model/label_counters.h"
#include "model/numerator.h"
#include "printer/object_commands.h"
#include "printer/port_device.h"
#include "printer/thermal_printer.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_AdvanceText(benchmark::State& state)
{
    QString text = QStringLiteral("LOT 2026-000001");
    for (auto _ : state) {
        text = AdvanceText(text, 1, false);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_AdvanceText);

void BM_SetText(benchmark::State& state)
{
    TLabel label;
    label.Printer = uint8_t(state.range(0));
    auto* n = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
    n->Font = TPrinterFonts(state.range(1));
    int i = 0;
    for (auto _ : state)
        n->SetText(QStringLiteral("Partia %1").arg(++i));
}
BENCHMARK(BM_SetText)->Args({5, 7})->Args({5, 3})->Args({35, 1})->Args({8, 8});

void BM_StepAndEmit(benchmark::State& state)
{
    TLabel label;
    label.Printer = uint8_t(state.range(0));
    for (int k = 0; k < 10; ++k) {
        auto* n = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
        n->ObjectName = QStringLiteral("Licznik%1").arg(k);
        n->IsNumerator = true;
        n->Step = 1;
        n->SetText(QStringLiteral("LOT %1-0001").arg(k));
    }
    QByteArray sink;
    ThermalPrinter(label).AttachPort(std::make_unique<MemoryPort>(&sink));
    const PrinterFamily family = FamilyOf(label.Printer);
    for (auto _ : state) {
        sink.clear();
        for (const auto& o : label.Objects()) {
            ObjectCall call;
            call.labelWidth = label.WidthMM;
            call.labelHeight = label.HeightMM;
            call.text = o->GetText();
            ThermalPrinter(label).Send(ObjectCommands(family, *o, call));
        }
        StepCounters(label);
    }
    ThermalPrinter(label).ClosePort();
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_StepAndEmit)->Arg(5)->Arg(35);

} // namespace
