#pragma once
// What every test program's main() does: the offscreen platform, its own
// runtime folder and program folder, a Qt application of the kind the
// tests need, then the tests.
#include <QTemporaryDir>
#include <gtest/gtest.h>

template <class Application>
int RunTestProgram(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QTemporaryDir home;
    qputenv("TAGORA_HOME", home.path().toLocal8Bit());
    Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
