#include "printer/port_transport.h"

#include "printer/port_names.h"
#include "printer/port_parallel.h"

#include <QFile>
#include <QThread>

namespace {

struct Transport {
    std::unique_ptr<PortDevice> port;
    const void* owner = nullptr;
};

Transport& State()
{
    static Transport t;
    return t;
}

QString StripQuotes(QString path, QChar quote)
{
    if (path.size() >= 2 && path.startsWith(quote) && path.endsWith(quote))
        path = path.mid(1, path.size() - 2);
    return path;
}

}  // namespace

PortDevice* CurrentPort()
{
    return State().port.get();
}

const void* CurrentPortOwner()
{
    return State().port ? State().owner : nullptr;
}

void InstallPort(std::unique_ptr<PortDevice> port, const void* owner)
{
    ClosePortHandle();
    State().port = std::move(port);
    State().owner = State().port ? owner : nullptr;
}

void ClaimCurrentPort(const void* owner)
{
    if (State().port)
        State().owner = owner;
}

qint64 PortBufSize()
{
    return State().port ? State().port->chunkSize() : 0;
}

int OpenSerial(int number, int baudRate, int byteSize, int parity, QString* error, bool* busy)
{
    ClosePortHandle();
    auto port = OpenSerialPath(SerialDevicePath(number), SerialLine{baudRate, byteSize, parity}, error, busy);
    if (!port)
        return 0;
    State().port = std::move(port);
    return number;
}

int OpenParallel(int number, QString* error)
{
    ClosePortHandle();
    auto port = OpenParallelPath(ParallelDevicePath(number), error);
    if (!port)
        return 0;
    State().port = std::move(port);
    return number;
}

bool ClosePortHandle(QString* error)
{
    Transport& t = State();
    if (!t.port)
        return true;
    const bool ok = t.port->close();
    if (!ok && error)
        *error = t.port->errorText();
    const int pause = t.port->closePauseMs();
    t.port.reset();
    t.owner = nullptr;
    if (pause > 0)
        QThread::msleep(ulong(pause));
    return ok;
}

QByteArray ReadPort()
{
    return State().port ? State().port->read(30) : QByteArray();
}

bool AppendToFile(const QString& path, const QByteArray& text)
{
    QFile f(StripQuotes(StripQuotes(path, QLatin1Char('\'')), QLatin1Char('"')));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const bool ok = f.write(text) == text.size();
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}
