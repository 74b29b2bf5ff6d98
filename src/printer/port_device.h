#pragma once
// A port the printer driver writes to: a serial or printer device, a file,
// a network socket, a spooler job or (in tests and benchmarks) memory.
#include <QByteArray>
#include <QString>

class PortDevice {
public:
    virtual ~PortDevice() = default;
    // Writes up to `size` bytes and returns how many were written, or -1.
    virtual qint64 write(const char* data, qint64 size) = 0;
    // Reads at most `maxSize` bytes (one read); empty when nothing came.
    virtual QByteArray read(qint64 maxSize) { return {}; }
    // Flushes and closes; false when the last bytes could not be delivered.
    virtual bool close() { return true; }
    // Size of one write chunk for this kind of port.
    virtual qint64 chunkSize() const { return 32000; }
    // Devices that are slow to let go of their handle want a pause after
    // closing, so that the next open of the same device succeeds.
    virtual int closePauseMs() const { return 0; }
    // Why the last write or close failed, for the operator; may be empty.
    virtual QString errorText() const { return {}; }
};

// Collects everything written; the bytes outlive the port in `sink`.
class MemoryPort : public PortDevice {
public:
    explicit MemoryPort(QByteArray* sink) : m_sink(sink) {}
    qint64 write(const char* data, qint64 size) override
    {
        m_sink->append(data, size);
        return size;
    }

private:
    QByteArray* m_sink;
};
