#pragma once
// A port on a POSIX file descriptor (serial line, printer device, file,
// TCP socket). Every write and read waits with poll() against the port's
// time-outs, so a printer that stops taking data never blocks the program
// for longer than they allow.
#include "printer/port_device.h"
#include "printer/port_timeouts.h"

class FdPort : public PortDevice {
public:
    enum class Kind { Serial, PrinterDevice, File, Socket };

    // Takes ownership of `fd`, which must be non-blocking.
    FdPort(int fd, Kind kind, qint64 chunkSize, const PortTimeouts& timeouts);
    ~FdPort() override;

    qint64 write(const char* data, qint64 size) override;
    QByteArray read(qint64 maxSize) override;
    bool close() override;
    qint64 chunkSize() const override { return m_chunk; }
    int closePauseMs() const override;
    QString errorText() const override { return m_error; }

    Kind kind() const { return m_kind; }
    int fd() const { return m_fd; }

private:
    int m_fd;
    Kind m_kind;
    qint64 m_chunk;
    PortTimeouts m_timeouts;
    QString m_error;
    // The last write gave up because the printer took nothing for too long.
    bool m_stalled = false;
    bool m_broken = false;  // the last write failed for good: nothing queued will leave
};

// Milliseconds on a monotonic clock.
long long MonotonicMs();
