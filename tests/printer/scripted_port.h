#pragma once
// A memory port that records every write call and can be told to accept
// only part of given calls, so the driver's chunking and retry loop show.
#include "printer/port_device.h"

#include <QByteArray>
#include <map>
#include <vector>

struct ScriptedPortLog {
    std::vector<QByteArray> writes;  // what each write call was given
    QByteArray accepted;             // what the port took, in order
    QByteArray toRead;               // answered by the next read
    bool closed = false;
};

class ScriptedPort : public PortDevice {
public:
    ScriptedPort(ScriptedPortLog* log, qint64 chunk) : m_log(log), m_chunk(chunk) {}
    // Call number (0-based) -> bytes that call accepts.
    std::map<size_t, qint64> shortWrites;

    qint64 write(const char* data, qint64 size) override
    {
        const size_t call = m_log->writes.size();
        m_log->writes.emplace_back(data, size);
        qint64 n = size;
        if (auto it = shortWrites.find(call); it != shortWrites.end())
            n = it->second;
        if (n > 0)
            m_log->accepted.append(data, n);
        return n;
    }
    QByteArray read(qint64 maxSize) override
    {
        QByteArray r = m_log->toRead.left(maxSize);
        m_log->toRead.remove(0, r.size());
        return r;
    }
    bool close() override
    {
        m_log->closed = true;
        return true;
    }
    qint64 chunkSize() const override { return m_chunk; }

private:
    ScriptedPortLog* m_log;
    qint64 m_chunk;
};
