#pragma once
// A test-side model of how a printer numbers the labels of the jobs it is
// sent: it reads only the quantity, copy and counter commands of each
// language and gives the counter values the printer prints, label after
// label (row by row, the columns of a row left to right). It knows nothing
// of the program's own counting, so the print's bytes alone decide what
// comes out. A value the printer is never told prints as "?".
#include "core/catalogue.h"

#include <QByteArray>
#include <QStringList>

// Every printer-font text field of the jobs in `bytes` is taken for a
// counter; labels with one counter and no other text read cleanly.
QStringList PrintedNumbers(PrinterFamily family, const QByteArray& bytes);
