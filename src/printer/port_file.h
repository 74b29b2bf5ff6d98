#pragma once
// Output to a path that is not a terminal: a file (created or truncated),
// or a device such as a USB printer node named by its path.
#include "printer/port_fd.h"

#include <memory>

// nullptr (and `error`) when the path cannot be opened for writing. Paths
// under /dev are devices: they are never created, so an unplugged printer
// does not leave a plain file in its place.
std::unique_ptr<FdPort> OpenFilePort(const QString& path, QString* error = nullptr);

// A device path that names a serial line ("/dev/ttyUSB0", "/dev/serial/...").
bool LooksLikeSerialDevice(const QString& path);

// True when the path is an existing terminal device (a serial line).
bool IsTerminalPath(const QString& path);
