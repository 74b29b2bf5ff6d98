#pragma once
// The scale's serial line: opened for reading and writing, exclusively (a
// line the printer or another program holds is busy), 8 data bits, no
// parity, one stop bit, no flow control. The line settings it found are put
// back when it closes.
#include <QByteArray>
#include <QString>
#include <functional>
#include <termios.h>

class ScalePort {
public:
    ScalePort() = default;
    ~ScalePort() { Close(); }
    ScalePort(const ScalePort&) = delete;
    ScalePort& operator=(const ScalePort&) = delete;

    // False when the device is missing, busy or not a terminal; `busy` tells
    // the second case from the others.
    bool Open(const QString& device, int baudRate, bool* busy = nullptr);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // One read in the manner of the scale's time-outs: waits up to
    // `firstMs` for the first byte, then takes bytes until `maxBytes`, a
    // pause of `intervalMs` or `totalMs` in all. An empty result and `lost`
    // set mean the device went away (unplugged, hung up). `cancelled` is
    // asked every few tens of milliseconds and ends the wait at once.
    QByteArray Read(int maxBytes, int firstMs, int intervalMs, int totalMs, bool* lost = nullptr,
                    const std::function<bool()>& cancelled = {});
    // Drops what is waiting in both directions.
    void Flush();
    // Writes all of `data` within `timeoutMs`; false when it did not.
    bool Write(const QByteArray& data, int timeoutMs);

private:
    int m_fd = -1;
    termios m_saved{};
    bool m_restore = false;
};

// [Scales] BaudRate (default 4800).
int ScaleBaudRate();
