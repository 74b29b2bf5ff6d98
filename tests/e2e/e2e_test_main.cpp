// The end-to-end tests lay out a main window of their own (offscreen) to
// know where the program's buttons and sheet are: a widgets application.
#include "support/test_program.h"

#include <QApplication>

int main(int argc, char** argv)
{
    return RunTestProgram<QApplication>(argc, argv);
}
