#pragma once
// A port that gathers the many small writes of a long batch into large
// ones: a record loop sends a few dozen bytes per command, and a file or
// printer device is far faster fed in big blocks.
#include "printer/port_device.h"

#include <QByteArray>
#include <functional>
#include <memory>

class GatheredPort : public PortDevice {
public:
    explicit GatheredPort(std::unique_ptr<PortDevice> inner, qint64 blockSize = 256 * 1024);
    ~GatheredPort() override;

    // Accepts everything while the block has room; passes a full block on
    // and reports -1 when the port behind refuses it.
    qint64 write(const char* data, qint64 size) override;
    bool close() override;

    // Asked before any bytes are passed on to the port behind. It may throw
    // TagoraError to end the job; once it returns false the bytes are held
    // back for good and dropped (whoever refused them has said why).
    void SetPassGuard(std::function<bool()> guard) { m_guard = std::move(guard); }
    qint64 chunkSize() const override { return m_blockSize; }
    int closePauseMs() const override { return m_inner->closePauseMs(); }
    QString errorText() const override { return m_inner->errorText(); }

private:
    bool Flush();
    bool MayPass();

    std::unique_ptr<PortDevice> m_inner;
    qint64 m_blockSize;
    QByteArray m_block;
    bool m_closed = false;
    std::function<bool()> m_guard;
    bool m_refused = false;
};

// The port to write a batch to for `portName`: a file or device path gets a
// gathered port; nullptr for every other kind (the printer driver opens
// those itself). `error` tells why a path could not be opened.
std::unique_ptr<GatheredPort> OpenGatheredPort(const QString& portName, QString* error);
