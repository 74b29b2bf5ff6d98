#pragma once
// Output to a path that is not a terminal: a file (created or truncated),
// or a device such as a USB printer node named by its path.
#include "printer/port_fd.h"

#include <memory>

// nullptr (and `error`) when the path cannot be opened for writing.
std::unique_ptr<FdPort> OpenFilePort(const QString& path, QString* error = nullptr);

// True when the path is an existing terminal device (a serial line).
bool IsTerminalPath(const QString& path);
