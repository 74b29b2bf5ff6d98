#include "printer/port_names.h"

#include "core/ini_file.h"

#include <QFileInfo>

namespace {

// "ipp://" or "ipps://" with a path into the server's printers or classes,
// well-formed or not: a slip in such a name deserves its own message, not
// a search for a local queue. Other ipp URIs (a printer's own) stay device
// URIs of local queues.
bool NamesServerQueue(const QString& name)
{
    const int schemeEnd = name.indexOf(QLatin1String("://"));
    if (schemeEnd < 0)
        return false;
    const QStringView scheme = QStringView(name).left(schemeEnd);
    if (scheme.compare(QLatin1String("ipp"), Qt::CaseInsensitive) != 0
        && scheme.compare(QLatin1String("ipps"), Qt::CaseInsensitive) != 0)
        return false;
    const int pathStart = name.indexOf(QLatin1Char('/'), schemeEnd + 3);
    if (pathStart < 0)
        return false;
    const QStringView path = QStringView(name).mid(pathStart);
    return path.startsWith(QLatin1String("/printers"), Qt::CaseInsensitive)
        || path.startsWith(QLatin1String("/classes"), Qt::CaseInsensitive);
}

}  // namespace

PortKind ClassifyPortName(const QString& name)
{
    if (name.isEmpty())
        return PortKind::None;
    if (name.startsWith(QLatin1String("socket://"), Qt::CaseInsensitive))
        return PortKind::Socket;
    if (NamesServerQueue(name))
        return PortKind::Ipp;
    // Other URIs name a CUPS device ("usb://...", "lpd://..."): spooler.
    if (name.contains(QLatin1String("://")))
        return PortKind::Spooler;
    const QString upper = name.toUpper();
    if (upper.contains(QLatin1String("LPT")) && name.contains(QLatin1Char(':')))
        return PortKind::Parallel;
    if (upper.contains(QLatin1String("COM")) && name.contains(QLatin1Char(':')))
        return PortKind::Serial;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String(":\\")))
        return PortKind::Path;
    return PortKind::Spooler;
}

int PortNumberIn(const QString& name, const char* prefix)
{
    const QString upper = name.toUpper();
    const int at = upper.indexOf(QLatin1String(prefix));
    if (at < 0)
        return 0;
    int n = 0;
    int digits = 0;
    for (int i = at + int(qstrlen(prefix)); i < upper.size() && upper[i].isDigit() && digits < 6; ++i, ++digits)
        n = n * 10 + upper[i].digitValue();
    return n;
}

QString SerialDevicePath(int number)
{
    if (number < 1)
        return QString();
    const QString configured = TIniFile::Program().ReadString(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(number));
    if (!configured.isEmpty())
        return configured;
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

QString ParallelDevicePath(int number)
{
    if (number < 1)
        return QString();
    const QString configured = TIniFile::Program().ReadString(QStringLiteral("Ports"), QStringLiteral("LPT%1").arg(number));
    if (!configured.isEmpty())
        return configured;
    const QString usb = QStringLiteral("/dev/usb/lp%1").arg(number - 1);
    if (QFileInfo::exists(usb))
        return usb;
    return QStringLiteral("/dev/lp%1").arg(number - 1);
}
