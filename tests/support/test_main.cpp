// The main() of the test programs of the headless layers.
#include "support/test_program.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    return RunTestProgram<QGuiApplication>(argc, argv);
}
