#include "printer/port_list.h"

#include "printer/port_spooler.h"

#include <QDir>

QStringList AvailablePortNames(const QString& devRoot)
{
    QStringList ports;
    for (int n = 1; n <= 4; ++n)
        ports << QStringLiteral("COM%1:").arg(n);
    for (int n = 1; n <= 3; ++n)
        ports << QStringLiteral("LPT%1:").arg(n);
    // Adapters come and go; only what is plugged in now is offered. The
    // fixed ttyS lines are already reachable as COM1: … COM4:.
    const std::pair<const char*, QStringList> devices[] = {
        {"", {QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")}},
        {"usb", {QStringLiteral("lp*")}},
    };
    for (const auto& [folder, patterns] : devices) {
        const QDir dir(QDir(devRoot).filePath(QLatin1String(folder)));
        for (const QString& name : dir.entryList(patterns, QDir::System | QDir::Files, QDir::Name))
            ports << dir.filePath(name);
    }
    ports << ListSpoolerQueues();
    return ports;
}
