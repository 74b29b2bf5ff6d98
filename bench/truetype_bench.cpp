// Rendering and encoding the download of one TrueType text object: a
// 60 x 40 mm box of wrapped text at 203 and 300 dpi, as PCX (DPL, TSC, EPL)
// and as GRF (ZPL).
#include "model/label.h"
#include "model/text_tt.h"
#include "core/grf_image.h"
#include "core/pcx_encoder.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    TLabel label;
    TTextTT* text = nullptr;

    explicit Fixture(int printerType)
    {
        label.Printer = uint8_t(printerType);
        text = static_cast<TTextTT*>(label.Add(std::make_unique<TTextTT>(&label)));
        text->SetBoundsMM(0, 0, 600, 400);
        text->Font.Size = 14;
        text->WordBreak = true;
        text->Just = tjCenter;
        text->SetText(QStringLiteral("Mleko UHT 3,2% tłuszczu 1 l\nPartia 2026/12/0345 najlepiej spożyć przed "
                                     "12.03.2027\nPrzechowywać w suchym i chłodnym miejscu"));
    }
};

// 203 dpi: Citizen CLP 2001 (DPL) and Zebra Z4M Plus (ZPL); 300 dpi: TSC TTP-342.
void BM_TrueTypePcx(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    const PrinterFamily family = FamilyOf(int(state.range(0)));
    for (auto _ : state) {
        const QByteArray pcx = EncodePcx(f.text->RenderForPrinter(family, 0));
        benchmark::DoNotOptimize(pcx.data());
    }
}

void BM_TrueTypeGrf(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    for (auto _ : state) {
        const QByteArray grf = GrfDownloadCommand(f.text->RenderForPrinter(PrinterFamily::Zpl, 0), "R:$BM$0001.GRF");
        benchmark::DoNotOptimize(grf.data());
    }
}

void BM_TrueTypeRenderOnly(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    for (auto _ : state) {
        const QImage img = f.text->RenderForPrinter(PrinterFamily::Dpl, 0);
        benchmark::DoNotOptimize(img.constBits());
    }
}

}  // namespace

BENCHMARK(BM_TrueTypePcx)->Arg(5)->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrueTypeGrf)->Arg(35)->Arg(37)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrueTypeRenderOnly)->Arg(5)->Arg(25)->Unit(benchmark::kMillisecond);
