#pragma once
// A queue on another CUPS server: "ipp://host[:port]/printers/NAME" or
// ".../classes/NAME", "ipps://" for an encrypted connection, port 631 when
// none is given. The job is created on that queue when the port opens and
// goes to it raw, as one document streamed while it is written; the server
// takes it when the port closes. [PortSettings] SocketConnectTimeout
// (default 5000 ms) bounds the connection and SocketWriteTimeout (default
// 10000 ms) any wait for the server, as for raw TCP.
#include "printer/port_device.h"

#include <memory>

struct IppQueueAddress {
    QString host;
    int port = 631;
    bool encrypted = false;  // ipps
    QString queue;           // NAME
    bool isClass = false;    // /classes/NAME
    bool valid = false;
};
IppQueueAddress ParseIppQueueUri(const QString& uri);

// nullptr (and `error`, which names the server) when the address is
// malformed, the server cannot be reached, or the queue is unknown or
// does not accept jobs.
std::unique_ptr<PortDevice> OpenIppQueueJob(const QString& uri, QString* error = nullptr);
