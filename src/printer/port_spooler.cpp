#include "printer/port_spooler.h"

#include <cups/cups.h>

namespace {

constexpr int kConnectMs = 5000;
constexpr double kIoTimeoutSeconds = 15.0;
constexpr const char* kDocumentName = "Etykieta";

// The connection gives up on a silent scheduler instead of waiting forever.
int GiveUp(http_t*, void*)
{
    return 0;
}

http_t* ConnectScheduler()
{
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr);
    if (http)
        httpSetTimeout(http, kIoTimeoutSeconds, GiveUp, nullptr);
    return http;
}

QString LastCupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

class SpoolerJob : public PortDevice {
public:
    SpoolerJob(http_t* http, QByteArray queue, int job) : m_http(http), m_queue(std::move(queue)), m_job(job) {}
    ~SpoolerJob() override { close(); }

    qint64 write(const char* data, qint64 size) override
    {
        if (!m_http)
            return -1;
        if (size == 0)
            return 0;
        if (cupsWriteRequestData(m_http, data, size_t(size)) != HTTP_STATUS_CONTINUE) {
            m_error = LastCupsError();
            return -1;
        }
        return size;
    }

    bool close() override
    {
        if (!m_http)
            return m_closedOk;
        m_closedOk = cupsFinishDocument(m_http, m_queue.constData()) == IPP_STATUS_OK;
        if (!m_closedOk)
            m_error = LastCupsError();
        httpClose(m_http);
        m_http = nullptr;
        return m_closedOk;
    }

    qint64 chunkSize() const override { return 32000; }
    QString errorText() const override { return m_error; }

private:
    http_t* m_http;
    QByteArray m_queue;
    int m_job;
    bool m_closedOk = true;
    QString m_error;
};

}  // namespace

QString FindSpoolerQueue(const QString& portName, QString* error)
{
    http_t* http = ConnectScheduler();
    if (!http) {
        if (error)
            *error = LastCupsError();
        return QString();
    }
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const kAttributes[] = {"printer-name", "device-uri"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kAttributes);
    ipp_t* response = cupsDoRequest(http, request, "/");
    httpClose(http);
    if (!response) {
        if (error)
            *error = LastCupsError();
        return QString();
    }
    const QByteArray wanted = portName.toUtf8();
    QString byUri;
    QString byName;
    QByteArray name;
    QByteArray uri;
    auto settle = [&] {
        if (!name.isEmpty()) {
            if (byUri.isEmpty() && uri == wanted)
                byUri = QString::fromUtf8(name);
            if (byName.isEmpty() && name == wanted)
                byName = QString::fromUtf8(name);
        }
        name.clear();
        uri.clear();
    };
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        const char* attrName = ippGetName(a);
        if (!attrName || ippGetGroupTag(a) != IPP_TAG_PRINTER) {
            settle();
            continue;
        }
        if (qstrcmp(attrName, "printer-name") == 0)
            name = ippGetString(a, 0, nullptr);
        else if (qstrcmp(attrName, "device-uri") == 0)
            uri = ippGetString(a, 0, nullptr);
    }
    settle();
    ippDelete(response);
    return byUri.isEmpty() ? byName : byUri;
}

QStringList ListSpoolerQueues(QString* error)
{
    http_t* http = ConnectScheduler();
    if (!http) {
        if (error)
            *error = LastCupsError();
        return {};
    }
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    ipp_t* response = cupsDoRequest(http, request, "/");
    httpClose(http);
    if (!response) {
        if (error)
            *error = LastCupsError();
        return {};
    }
    QStringList queues;
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response))
        if (ippGetGroupTag(a) == IPP_TAG_PRINTER && qstrcmp(ippGetName(a), "printer-name") == 0)
            queues << QString::fromUtf8(ippGetString(a, 0, nullptr));
    ippDelete(response);
    return queues;
}

std::unique_ptr<PortDevice> OpenSpoolerJob(const QString& queue, QString* error)
{
    http_t* http = ConnectScheduler();
    if (!http) {
        if (error)
            *error = LastCupsError();
        return nullptr;
    }
    const QByteArray q = queue.toUtf8();
    const int job = cupsCreateJob(http, q.constData(), kDocumentName, 0, nullptr);
    if (job <= 0
        || cupsStartDocument(http, q.constData(), job, kDocumentName, CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        if (error)
            *error = LastCupsError();
        if (job > 0)
            cupsCancelJob2(http, q.constData(), job, 0);
        httpClose(http);
        return nullptr;
    }
    return std::make_unique<SpoolerJob>(http, q, job);
}
