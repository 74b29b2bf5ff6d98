// The designer with a busy label: opening a 1 000-object label file into a
// label window, and repainting its editing surface at 400 % (the sheet of a
// 60 × 40 mm label is then 1 920 × 1 280 pixels, a full screen).
#include "editor/label_surface.h"
#include "editor/mdi_child.h"
#include "model/label.h"
#include "model/label_document.h"
#include "model/label_file.h"
#include "model/object_factory.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCodes[] = {0, 1, 2, 3, 5, 6, 7, 9, 10};
constexpr int kObjects = 1000;

// `only` >= 0: every object of that kind.
std::unique_ptr<TLabel> BusyLabel(int only = -1)
{
    auto label = std::make_unique<TLabel>();
    for (int n = 0; n < kObjects; ++n) {
        const int code = only >= 0 ? only : kCodes[n % std::size(kCodes)];
        TThermalObject* o = label->Add(CreateObject(code, label.get()));
        o->ID = n;
        o->ObjectName = QStringLiteral("Obiekt %1").arg(n);
        o->SetBoundsMM((n * 13) % 480, (n * 7) % 340, 120, 60);
        o->SetText(QStringLiteral("%1").arg(100000 + n));
    }
    return label;
}

QString BusyLabelFile(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("busy.tgl"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(WriteLabelRecord(*BusyLabel()));
    return path;
}

void BM_OpenLabelWindow(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = BusyLabelFile(dir);
    for (auto _ : state) {
        std::unique_ptr<TLabel> label = OpenLabelFile(path);
        if (!label || label->Objects().size() != size_t(kObjects)) {
            state.SkipWithError("the label did not open");
            break;
        }
        TMDIChild window(std::move(label));
        benchmark::DoNotOptimize(window.Surface().width());
    }
}
BENCHMARK(BM_OpenLabelWindow)->Unit(benchmark::kMillisecond);

// range(0) 0: the sheet painted anew, as after an edit or a zoom change;
// 1: a repaint while dragging, the sheet kept and every object's frame drawn;
// 2: the sheet kept, nothing selected.
void BM_RepaintAt400(benchmark::State& state)
{
    std::unique_ptr<TLabel> label = BusyLabel();
    TLabelSurface surface(*label);
    surface.SetZoom(4);
    const bool kept = state.range(0) >= 1;
    if (state.range(0) == 1)
        surface.SelectAll();
    QImage image(surface.size(), QImage::Format_RGB32);
    surface.render(&image);
    for (auto _ : state) {
        if (!kept)
            surface.InvalidateSheet();
        // Like a window's repaint: the surface paints all of itself.
        surface.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        benchmark::ClobberMemory();
    }
    state.counters["width"] = surface.width();
    state.counters["height"] = surface.height();
}
BENCHMARK(BM_RepaintAt400)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// After an edit: one object moved by a millimetre (one undo record), then
// the window repaints, as after an arrow key or a drag.
void BM_RepaintAt400AfterAnEdit(benchmark::State& state)
{
    std::unique_ptr<TLabel> label = BusyLabel();
    TLabelSurface surface(*label);
    surface.SetZoom(4);
    QImage image(surface.size(), QImage::Format_RGB32);
    surface.render(&image);
    int step = 10;
    for (auto _ : state) {
        const int index = 500;
        auto moved = label->Objects()[index]->Clone();
        moved->SetBoundsMM(moved->LeftMM + step, moved->TopMM, moved->WidthMM, moved->HeightMM);
        step = -step;
        label->ReplaceObject(index, std::move(moved));
        surface.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RepaintAt400AfterAnEdit)->Unit(benchmark::kMillisecond);

// The sheet painted anew at 100 %, for comparison with 400 %.
void BM_RepaintAt100(benchmark::State& state)
{
    std::unique_ptr<TLabel> label = BusyLabel();
    TLabelSurface surface(*label);
    QImage image(surface.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        surface.InvalidateSheet();
        surface.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RepaintAt100)->Unit(benchmark::kMillisecond);

// The same with 1 000 objects of one kind: which kinds cost the time.
void BM_RepaintKindAt400(benchmark::State& state)
{
    std::unique_ptr<TLabel> label = BusyLabel(int(state.range(0)));
    TLabelSurface surface(*label);
    surface.SetZoom(4);
    QImage image(surface.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        surface.InvalidateSheet();
        // Like a window's repaint: the surface paints all of itself.
        surface.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RepaintKindAt400)->DenseRange(0, 7)->Arg(9)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("TAGORA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
