#pragma once
// The spooler: a raw job to an installed CUPS queue.
#include "printer/port_device.h"

#include <QStringList>
#include <memory>

// The installed queue whose device URI equals `portName` exactly; failing
// that, the queue named `portName`; empty when there is none (or CUPS does
// not answer; `error` then carries its text).
QString FindSpoolerQueue(const QString& portName, QString* error = nullptr);

// Names of the installed queues, in the scheduler's order; empty when
// there are none or CUPS does not answer (`error` then carries its text).
QStringList ListSpoolerQueues(QString* error = nullptr);

// Starts a raw job of one document named "Etykieta" on `queue`. The job is
// handed to the queue when the port is closed. nullptr (and `error`, the
// CUPS error text) on failure.
std::unique_ptr<PortDevice> OpenSpoolerJob(const QString& queue, QString* error = nullptr);
