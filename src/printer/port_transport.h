#pragma once
// The one port the process has open. Every printer driver object writes
// through it; opening another port closes the previous one first, so two
// jobs can never interleave on the wire.
#include "printer/port_device.h"
#include "printer/port_serial.h"

#include <QByteArray>
#include <QString>
#include <memory>

PortDevice* CurrentPort();
// The driver object that opened the current port (nullptr when none).
const void* CurrentPortOwner();
// Closes whatever is open, then makes `port` the open port.
void InstallPort(std::unique_ptr<PortDevice> port, const void* owner = nullptr);
// Records which driver object the open port belongs to.
void ClaimCurrentPort(const void* owner);
// Bytes per write chunk of the open port; 0 when none is open.
qint64 PortBufSize();

// Serial port n ("COMn:"), device from [Ports]; n on success, 0 on failure
// (busy, missing or not a terminal; `busy` tells the first case). Whatever
// was open is closed first.
int OpenSerial(int number, int baudRate, int byteSize, int parity, QString* error = nullptr, bool* busy = nullptr);
// Printer port n ("LPTn:"); n on success, 0 on failure.
int OpenParallel(int number, QString* error = nullptr);
// Closes whatever is open; serial and printer devices then pause 200 ms so
// that an immediate reopen of the same device succeeds. False (and `error`)
// when the port reported that the last bytes did not get through.
bool ClosePortHandle(QString* error = nullptr);
// One read of at most 30 bytes within the port's read time-outs.
QByteArray ReadPort();

// Appends the bytes of `text` to a file, creating it when missing. One
// level of single, then of double quotes around the path is removed first.
// False when the file could not be written; callers report nothing.
bool AppendToFile(const QString& path, const QByteArray& text);
