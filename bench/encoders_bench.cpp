// Encoding speed of the picture formats, in megabytes of 1-bit input a second.
#include "core/bitmap_routines.h"
#include "core/grf_image.h"
#include "core/hex_image.h"
#include "core/pcx_encoder.h"

#include <benchmark/benchmark.h>

namespace {

// A label-sized picture with text-like detail: stripes, blocks and noise.
QImage LabelPicture()
{
    QImage img(1200, 800, QImage::Format_Mono);
    img.setColorTable(MakeMonochromePalette());
    img.fill(1);
    uint32_t seed = 12345;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            const bool block = (x / 40 + y / 40) % 3 == 0;
            const bool noise = (seed >> 16) % 7 == 0 && y > 400;
            if (block || noise || x % 97 == 0)
                img.setPixel(x, y, 0);
        }
    return img;
}

void Report(benchmark::State& state, const QImage& img)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * img.width() * img.height() / 8);
}

void BM_EncodePcx(benchmark::State& state)
{
    const QImage img = LabelPicture();
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodePcx(img));
    Report(state, img);
}
BENCHMARK(BM_EncodePcx);

void BM_GrfDownload(benchmark::State& state)
{
    const QImage img = LabelPicture();
    for (auto _ : state)
        benchmark::DoNotOptimize(GrfDownloadCommand(img, "R:$BM$001.GRF"));
    Report(state, img);
}
BENCHMARK(BM_GrfDownload);

void BM_DplHexImage(benchmark::State& state)
{
    const QImage img = LabelPicture();
    for (auto _ : state)
        benchmark::DoNotOptimize(DplHexImageRows(img));
    Report(state, img);
}
BENCHMARK(BM_DplHexImage);

void BM_Rotate90(benchmark::State& state)
{
    const QImage img = LabelPicture();
    for (auto _ : state) {
        QImage turned = img;
        RotateBitmap(turned, 90);
        benchmark::DoNotOptimize(turned);
    }
    Report(state, img);
}
BENCHMARK(BM_Rotate90);

}  // namespace


