#include "printing/gathered_port.h"

#include "printer/port_file.h"
#include "printer/port_names.h"

#include <exception>

GatheredPort::GatheredPort(std::unique_ptr<PortDevice> inner, qint64 blockSize)
    : m_inner(std::move(inner)), m_blockSize(blockSize)
{
    m_block.reserve(blockSize);
}

GatheredPort::~GatheredPort()
{
    close();
}

bool GatheredPort::MayPass()
{
    if (!m_refused && m_guard && !m_guard())
        m_refused = true;
    return !m_refused;
}

bool GatheredPort::Flush()
{
    if (m_block.isEmpty())
        return true;
    if (!MayPass()) {
        m_block.clear();
        return true;
    }
    qint64 done = 0;
    while (done < m_block.size()) {
        const qint64 n = m_inner->write(m_block.constData() + done, std::min(m_block.size() - done, m_inner->chunkSize()));
        if (n <= 0) {
            m_block.remove(0, done);
            return false;
        }
        done += n;
    }
    m_block.clear();
    return true;
}

qint64 GatheredPort::write(const char* data, qint64 size)
{
    if (m_block.size() + size > m_blockSize && !Flush())
        return -1;
    if (size >= m_blockSize) {
        // Too big to gather: straight through, all or nothing counts.
        if (!MayPass())
            return size;
        qint64 done = 0;
        while (done < size) {
            const qint64 n = m_inner->write(data + done, std::min(size - done, m_inner->chunkSize()));
            if (n <= 0)
                return -1;
            done += n;
        }
        return size;
    }
    m_block.append(data, size);
    return size;
}

bool GatheredPort::close()
{
    if (m_closed)
        return true;
    m_closed = true;
    bool flushed = false;
    try {
        flushed = Flush();
    } catch (...) {
        m_inner->close();
        // Closed while a failure is already on its way up (a port being let
        // go of in a destructor): that failure is the one to report.
        if (std::uncaught_exceptions() > 0)
            return false;
        throw;
    }
    return m_inner->close() && flushed;
}

std::unique_ptr<GatheredPort> OpenGatheredPort(const QString& portName, QString* error)
{
    if (ClassifyPortName(portName) != PortKind::Path || IsTerminalPath(portName))
        return nullptr;
    std::unique_ptr<FdPort> file = OpenFilePort(portName, error);
    if (!file)
        return nullptr;
    return std::make_unique<GatheredPort>(std::move(file));
}
