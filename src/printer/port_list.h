#pragma once
// The ports a printer can be set to: the serial and printer port names,
// the serial and printer devices present on this machine, and the
// installed CUPS queues.
#include <QStringList>

// "COM1:" … "COM4:", "LPT1:" … "LPT3:", then /dev/ttyUSB*, /dev/ttyACM*
// and /dev/usb/lp* as present, then the queue names. `devRoot` replaces
// "/dev" (tests).
QStringList AvailablePortNames(const QString& devRoot = QStringLiteral("/dev"));
