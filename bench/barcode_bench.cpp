// Barcode costs the operator notices: repainting a symbol in the editor
// (zint encoding plus drawing) and writing one barcode command per label
// of a long job.
#include "model/label.h"
#include "model/barcode.h"
#include "printer/object_commands.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

struct Setup {
    TBarcodes kind;
    const char* value;
};

// Index i here is run as benchmark argument i, since DenseRange(0, 3) below covers exactly these
// four entries; adding a setup means widening that range.
constexpr Setup kSetups[] = {
    {bcEAN13, "590123412345"},
    {bc128, "LOT&D0012345678"},
    {bcPDF417, "Tagora PDF417: partia 2026-02-03, 1200 szt., magazyn 4"},
    {bcDatamatrix, "Tagora Data Matrix 0123456789"},
};

void BM_PaintOnScreen(benchmark::State& state)
{
    const Setup& s = kSetups[state.range(0)];
    TLabel label;
    label.WidthMM = 1000;
    label.HeightMM = 600;
    TBarCode code(&label);
    code.SetBoundsMM(0, 0, 400, 300);
    code.SetKind(s.kind);
    code.SetText(s.value);
    QImage image(800, 600, QImage::Format_RGB32);
    // The painter is made and ended inside the loop, so each timed repaint includes opening and
    // closing it on the image.
    for (auto _ : state) {
        QPainter p(&image);
        code.paint(p, 2.0);
    }
    // Reports the symbol kind as its enum's integer value.
    state.SetLabel(std::to_string(int(s.kind)));
}
BENCHMARK(BM_PaintOnScreen)->DenseRange(0, 3);

void BM_DplCommand(benchmark::State& state)
{
    TLabel label;
    TBarCode code(&label);
    code.SetBoundsMM(100, 100, 300, 150);
    code.SetKind(bc128);
    code.SetText("LOT0001");
    ObjectCall call;
    call.labelWidth = 600;
    call.labelHeight = 400;
    call.text = "LOT0001";
    // DoNotOptimize keeps the built command from being discarded as unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(ObjectCommands(PrinterFamily::Dpl, code, call));
    // Counts one barcode command per iteration, so the rate reads as commands per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DplCommand);

}  // namespace
