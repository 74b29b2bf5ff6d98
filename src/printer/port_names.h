#pragma once
// What a port name means. Names keep their Windows forms ("COM1:",
// "LPT1:", a path, the port of an installed printer) and gain the Linux
// ones (a device path, "socket://host:port", a queue on another CUPS
// server, a CUPS device URI or queue).
#include <QString>

enum class PortKind {
    None,      // empty name: nothing is opened
    Serial,    // "COMn:" (upper-cased name contains "COM" and the name a ':')
    Parallel,  // "LPTn:"
    Socket,    // "socket://host[:port]": raw TCP to a network printer
    Ipp,       // "ipp[s]://host[:port]/printers/NAME" or /classes/NAME: a queue on another server
    Path,      // a file or device path: terminals are serial lines, the rest files
    Spooler,   // anything else: a CUPS queue found by device URI or name
};

PortKind ClassifyPortName(const QString& name);

// The number after "COM" or "LPT" up to the colon ("COM10:" -> 10); 0 when
// there is none.
int PortNumberIn(const QString& name, const char* prefix);

// Device of serial port n: [Ports] COMn in the settings file, else /dev/ttyS(n-1).
QString SerialDevicePath(int number);
// Device of printer port n: [Ports] LPTn, else /dev/usb/lp(n-1) when present,
// else /dev/lp(n-1).
QString ParallelDevicePath(int number);
