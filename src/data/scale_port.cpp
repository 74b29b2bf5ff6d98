#include "data/scale_port.h"

#include "core/ini_file.h"

#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

struct BaudEntry {
    int rate;
    speed_t code;
};
constexpr BaudEntry kBaudRates[] = {
    {110, B110},     {300, B300},     {600, B600},     {1200, B1200},     {2400, B2400},   {4800, B4800},
    {9600, B9600},   {19200, B19200}, {38400, B38400}, {57600, B57600},   {115200, B115200},
};

speed_t SpeedCode(int rate)
{
    for (const BaudEntry& b : kBaudRates)
        if (b.rate == rate)
            return b.code;
    return B4800;
}

}  // namespace

int ScaleBaudRate()
{
    return TIniFile::Program().ReadInteger(QStringLiteral("Scales"), QStringLiteral("BaudRate"), 4800);
}

bool ScalePort::Open(const QString& device, int baudRate, bool* busy)
{
    Close();
    if (busy)
        *busy = false;
    if (device.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (busy)
            *busy = errno == EBUSY;
        return false;
    }
    // The same lock the printer's serial lines take: one holder at a time.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (busy)
            *busy = errno == EWOULDBLOCK;
        ::close(fd);
        return false;
    }
    termios tio{};
    if (!::isatty(fd) || ::tcgetattr(fd, &tio) != 0) {
        ::close(fd);
        return false;
    }
    m_saved = tio;
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, SpeedCode(baudRate));
    ::cfsetospeed(&tio, SpeedCode(baudRate));
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        ::close(fd);
        return false;
    }
    m_restore = true;
    m_fd = fd;
    return true;
}

void ScalePort::Close()
{
    if (m_fd < 0)
        return;
    if (m_restore)
        ::tcsetattr(m_fd, TCSANOW, &m_saved);
    ::close(m_fd);
    m_fd = -1;
    m_restore = false;
}

QByteArray ScalePort::Read(int maxBytes, int firstMs, int intervalMs, int totalMs, bool* lost,
                           const std::function<bool()>& cancelled)
{
    // Waits are cut into slices so that a reader asked to stop does not
    // keep the window waiting for the scale's time-outs.
    constexpr int kSliceMs = 50;
    if (lost)
        *lost = false;
    QByteArray got;
    if (m_fd < 0)
        return got;
    QElapsedTimer clock, sinceByte;
    clock.start();
    while (got.size() < maxBytes) {
        if (cancelled && cancelled())
            break;
        int wait = int((got.isEmpty() ? firstMs : totalMs) - clock.elapsed());
        if (!got.isEmpty())
            wait = std::min(wait, int(intervalMs - sinceByte.elapsed()));
        if (wait <= 0)
            break;  // the time-out, or the pause that ends a frame
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, std::min(wait, kSliceMs));
        if (ready == 0 || (ready < 0 && errno == EINTR))
            continue;
        if (ready < 0)
            break;
        char buf[256];
        const ssize_t n = ::read(m_fd, buf, std::min<qsizetype>(sizeof buf, maxBytes - got.size()));
        if (n > 0) {
            got.append(buf, n);
            sinceByte.start();
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // End of file or an error with data announced: the line is gone.
        if (lost && got.isEmpty())
            *lost = true;
        break;
    }
    return got;
}

void ScalePort::Flush()
{
    if (m_fd >= 0)
        ::tcflush(m_fd, TCIOFLUSH);
}

bool ScalePort::Write(const QByteArray& data, int timeoutMs)
{
    if (m_fd < 0)
        return false;
    QElapsedTimer clock;
    clock.start();
    qsizetype done = 0;
    while (done < data.size()) {
        const int left = int(timeoutMs - clock.elapsed());
        if (left <= 0)
            return false;
        pollfd p{m_fd, POLLOUT, 0};
        if (::poll(&p, 1, left) <= 0)
            continue;
        const ssize_t n = ::write(m_fd, data.constData() + done, data.size() - done);
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
    }
    return true;
}
