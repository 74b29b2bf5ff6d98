#include "printer/port_serial.h"

#include "core/ini_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct BaudEntry {
    int rate;
    speed_t code;
};

constexpr BaudEntry kBaudRates[] = {
    {110, B110},       {300, B300},         {600, B600},         {1200, B1200},       {2400, B2400},
    {4800, B4800},     {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200}, {230400, B230400},   {460800, B460800},   {500000, B500000},   {576000, B576000},
    {921600, B921600}, {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000}, {2000000, B2000000},
};

constexpr tcflag_t kByteSizes[] = {CS5, CS6, CS7, CS8};

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString ErrnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

SerialSettings ReadSerialSettings()
{
    const TIniFile ini = TIniFile::Program();
    const QString s = QStringLiteral("PortSettings");
    SerialSettings out;
    out.portBufSize = ini.ReadInteger(s, QStringLiteral("PortBufSize"), 12000);
    if (out.portBufSize <= 0)
        out.portBufSize = 12000;
    PortTimeouts& t = out.timeouts;
    t.readInterval = ini.ReadInteger(s, QStringLiteral("ReadIntervalTimeout"), 200);
    t.readMultiplier = ini.ReadInteger(s, QStringLiteral("ReadTotalTimeoutMultiplier"), 50);
    t.readConstant = ini.ReadInteger(s, QStringLiteral("ReadTotalTimeoutConstant"), 500);
    t.writeMultiplier = ini.ReadInteger(s, QStringLiteral("WriteTotalTimeoutMultiplier"), 100);
    t.writeConstant = ini.ReadInteger(s, QStringLiteral("WriteTotalTimeoutConstant"), 8000);
    t.writeStall = kWriteStallMs;
    return out;
}

bool MakeSerialTermios(const SerialLine& line, termios& tio)
{
    speed_t speed = 0;
    for (const BaudEntry& b : kBaudRates)
        if (b.rate == line.baudRate)
            speed = b.code;
    if (speed == 0 || line.byteSize < 5 || line.byteSize > 8 || line.parity < 0 || line.parity > 4)
        return false;
    tio.c_iflag = 0;
    tio.c_oflag = 0;
    tio.c_lflag = 0;
    tio.c_cflag = CREAD | CLOCAL | CRTSCTS | kByteSizes[line.byteSize - 5];
    switch (line.parity) {
    case 1: tio.c_cflag |= PARENB | PARODD; break;
    case 2: tio.c_cflag |= PARENB; break;
    case 3: tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case 4: tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    return true;
}

bool ConfigureSerialLine(int fd, const SerialLine& line, QString* error)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        SetError(error, ErrnoText());
        return false;
    }
    if (!MakeSerialTermios(line, tio)) {
        SetError(error, QStringLiteral("unsupported line settings"));
        return false;
    }
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        SetError(error, ErrnoText());
        return false;
    }
    // Terminals without modem lines (a pty) refuse this; that is fine.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIC, &lines);
    return true;
}

std::unique_ptr<FdPort> OpenSerialPath(const QString& path, const SerialLine& line, QString* error, bool* busy)
{
    if (busy)
        *busy = false;
    if (path.isEmpty()) {
        SetError(error, QStringLiteral("no device"));
        return nullptr;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A line another program opened exclusively refuses with EBUSY.
        if (busy)
            *busy = errno == EBUSY;
        SetError(error, ErrnoText());
        return nullptr;
    }
    // Not shared: another holder of the line makes this open fail.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (busy)
            *busy = errno == EWOULDBLOCK;
        SetError(error, ErrnoText());
        ::close(fd);
        return nullptr;
    }
    if (!::isatty(fd) || ::ioctl(fd, TIOCEXCL) != 0) {
        SetError(error, ErrnoText());
        ::close(fd);
        return nullptr;
    }
    if (!ConfigureSerialLine(fd, line, error)) {
        ::close(fd);
        return nullptr;
    }
    const SerialSettings settings = ReadSerialSettings();
    return std::make_unique<FdPort>(fd, FdPort::Kind::Serial, settings.portBufSize, settings.timeouts);
}
