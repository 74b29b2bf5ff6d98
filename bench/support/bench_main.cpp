// The main() of every benchmark program that has no set-up of its own:
// the offscreen platform (fonts, images and painting need a Gui
// application, never a display) and a fresh program folder, so that
// settings read by the code under test are the defaults.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("TAGORA_HOME", home.path().toLocal8Bit());
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
