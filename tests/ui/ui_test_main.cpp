// The window tests need a widgets application.
#include "support/test_program.h"

#include <QApplication>

int main(int argc, char** argv)
{
    return RunTestProgram<QApplication>(argc, argv);
}
