#pragma once
// Serial printer lines: "COMn:" devices and terminal device paths, set up
// from the driver's line parameters and [PortSettings] at every open.
#include "printer/port_fd.h"

#include <memory>
#include <termios.h>

struct SerialLine {
    int baudRate = 38400;
    int byteSize = 8;
    int parity = 0;  // 0 none, 1 odd, 2 even, 3 mark, 4 space
};

// [PortSettings] as it stands now: the write chunk size and the time-outs.
struct SerialSettings {
    int portBufSize = 12000;
    PortTimeouts timeouts;
};
SerialSettings ReadSerialSettings();

// Opens a terminal device for the printer: exclusive (another program or
// another open of ours holding it makes the open fail), raw, one stop bit,
// CTS output flow control, DTR/RTS lowered, no XON/XOFF. nullptr when the
// device is missing, busy, not a terminal or refuses the line settings;
// `error` then says why, and `busy` tells the first case from the others.
std::unique_ptr<FdPort> OpenSerialPath(const QString& path, const SerialLine& line, QString* error = nullptr,
                                       bool* busy = nullptr);

// The line settings for `line` on top of the terminal's current ones;
// false when the speed, data bits or parity are not ones a line can take.
bool MakeSerialTermios(const SerialLine& line, termios& tio);

// Configures an open, non-blocking terminal descriptor the same way.
bool ConfigureSerialLine(int fd, const SerialLine& line, QString* error = nullptr);
