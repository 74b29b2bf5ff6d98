#pragma once
// Printer devices ("LPTn:", /dev/usb/lp*): written in 64000-byte chunks
// with the fixed printer-port time-outs.
#include "printer/port_fd.h"

#include <memory>

// The fixed time-outs of a printer port. A write also gives up when the
// printer takes nothing for the write constant, so an offline printer
// brings up the retry question instead of holding the program.
PortTimeouts ParallelTimeouts();

// Opens the device for reading and writing, not shared, existing only;
// nullptr (and `error`) on failure.
std::unique_ptr<FdPort> OpenParallelPath(const QString& path, QString* error = nullptr);
