#pragma once
// Raw TCP to a network printer: "socket://host[:port]", port 9100 when
// none is given. [PortSettings] SocketConnectTimeout (default 5000 ms)
// bounds the connection; a write gives up when the printer takes nothing
// for SocketWriteTimeout (default 10000 ms).
#include "printer/port_fd.h"

#include <memory>

struct SocketAddress {
    QString host;
    int port = 9100;
    bool valid = false;
};
SocketAddress ParseSocketUri(const QString& uri);

// nullptr (and `error`) when the address is malformed, unknown, refuses or
// does not answer within the connect time-out.
std::unique_ptr<FdPort> OpenSocketPort(const QString& uri, QString* error = nullptr);
