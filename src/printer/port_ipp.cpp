#include "printer/port_ipp.h"

#include "core/ini_file.h"
#include "printer/port_timeouts.h"

#include <QUrl>
#include <cstring>
#include <cups/cups.h>

namespace {

// The same title as the jobs handed to the local spooler.
constexpr const char* kDocumentName = "Etykieta";
constexpr int kDefaultPort = 631;
constexpr int kDefaultConnectMs = 5000;

// Characters the scheduler never allows in a queue name.
bool IsQueueName(const QString& name)
{
    if (name.isEmpty() || name.size() > 127)
        return false;
    for (const QChar c : name)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\?'\"#").contains(c))
            return false;
    return true;
}

struct Limits {
    int connectMs;
    double waitSeconds;
};

Limits ReadLimits()
{
    const TIniFile ini = TIniFile::Program();
    const int connectMs = ini.ReadInteger(QStringLiteral("PortSettings"), QStringLiteral("SocketConnectTimeout"), kDefaultConnectMs);
    const int stallMs = ini.ReadInteger(QStringLiteral("PortSettings"), QStringLiteral("SocketWriteTimeout"), kWriteStallMs);
    return {connectMs > 0 ? connectMs : kDefaultConnectMs, (stallMs > 0 ? stallMs : kWriteStallMs) / 1000.0};
}

QString ServerText(const IppQueueAddress& a)
{
    const QString host = a.host.contains(QLatin1Char(':')) ? QLatin1Char('[') + a.host + QLatin1Char(']') : a.host;
    return QStringLiteral("%1:%2").arg(host).arg(a.port);
}

QString CupsErrorText()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// A server that does not answer within the wait is given up on, not
// waited for.
int GiveUp(http_t*, void*)
{
    return 0;
}

// A print must never stop to ask for a password on a terminal that may
// not be there: a server that wants one refuses the job instead.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*)
{
    return nullptr;
}

class NoPasswordPrompt {
public:
    NoPasswordPrompt() { cupsSetPasswordCB2(NoPassword, nullptr); }
    ~NoPasswordPrompt() { cupsSetPasswordCB2(nullptr, nullptr); }
    NoPasswordPrompt(const NoPasswordPrompt&) = delete;
    NoPasswordPrompt& operator=(const NoPasswordPrompt&) = delete;
};

// Why the connection failed, in the system's words; a server that simply
// hung up leaves no error number behind.
QString ConnectionErrorText(http_t* http)
{
    const int err = httpError(http);
    return err != 0 ? QString::fromLocal8Bit(std::strerror(err)) : QStringLiteral("connection closed");
}

http_t* Connect(const IppQueueAddress& a, const Limits& limits, QString* why)
{
    // Made without connecting, so that a failed connection leaves its
    // reason behind in the connection object.
    const QByteArray host = a.host.toUtf8();
    http_t* http = httpConnect2(host.constData(), a.port, nullptr, AF_UNSPEC,
                                a.encrypted ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED, 1, 0, nullptr);
    if (!http) {
        *why = QStringLiteral("print server %1 unknown (%2)").arg(a.host, CupsErrorText());
        return nullptr;
    }
    if (httpReconnect2(http, limits.connectMs, nullptr) != 0) {
        *why = QStringLiteral("print server %1 not reachable (%2)").arg(ServerText(a), ConnectionErrorText(http));
        httpClose(http);
        return nullptr;
    }
    httpSetTimeout(http, limits.waitSeconds, GiveUp, nullptr);
    return http;
}

// Where a request about the queue goes, and the queue's own address. The
// requests are built here instead of through the helpers that take a queue
// name, since those look the name up on the default scheduler and address
// the queue as one of "localhost".
struct QueueTarget {
    QByteArray resource;
    QByteArray uri;
};

QueueTarget TargetOf(const IppQueueAddress& a)
{
    QueueTarget t;
    t.resource = (a.isClass ? QByteArrayLiteral("/classes/") : QByteArrayLiteral("/printers/"))
        + QUrl::toPercentEncoding(a.queue);
    char uri[HTTP_MAX_URI];
    httpAssembleURI(HTTP_URI_CODING_NONE, uri, sizeof uri, a.encrypted ? "ipps" : "ipp", nullptr,
                    a.host.toUtf8().constData(), a.port, t.resource.constData());
    t.uri = uri;
    return t;
}

ipp_t* NewJobRequest(ipp_op_t operation, const QueueTarget& target, int job)
{
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, target.uri.constData());
    if (job > 0)
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

bool Accepted(ipp_status_t status)
{
    return status < IPP_STATUS_REDIRECTION_OTHER_SITE;
}

QString RefusalText(const IppQueueAddress& a)
{
    switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("no queue %1 on print server %2").arg(a.queue, ServerText(a));
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("queue %1 on print server %2 does not accept jobs").arg(a.queue, ServerText(a));
    default:
        return QStringLiteral("print server %1 refused the job (%2)").arg(ServerText(a), CupsErrorText());
    }
}

// The job's number, or 0 and why not.
int CreateJob(http_t* http, const IppQueueAddress& a, const QueueTarget& target, QString* why)
{
    ipp_t* request = NewJobRequest(IPP_OP_CREATE_JOB, target, 0);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, kDocumentName);
    ipp_t* response = cupsDoRequest(http, request, target.resource.constData());
    if (!response) {
        *why = QStringLiteral("print server %1 did not answer (%2)").arg(ServerText(a), ConnectionErrorText(http));
        return 0;
    }
    int job = 0;
    if (Accepted(cupsLastError()))
        if (ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
            job = ippGetInteger(id, 0);
    ippDelete(response);
    if (job <= 0)
        *why = RefusalText(a);
    return job;
}

// Starts the job's one raw document, its bytes to follow as request data;
// empty, or why the server would not take it.
QString StartDocument(http_t* http, const IppQueueAddress& a, const QueueTarget& target, int job)
{
    ipp_t* request = NewJobRequest(IPP_OP_SEND_DOCUMENT, target, job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, kDocumentName);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_RAW);
    ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
    const http_status_t status = cupsSendRequest(http, request, target.resource.constData(), CUPS_LENGTH_VARIABLE);
    ippDelete(request);
    if (status == HTTP_STATUS_CONTINUE)
        return QString();
    const QString reason = status == HTTP_STATUS_ERROR ? ConnectionErrorText(http) : CupsErrorText();
    return QStringLiteral("print server %1 did not take the document (%2)").arg(ServerText(a), reason);
}

// A job the server must not print: half a document, or one it refused at
// the end. Best effort on a connection of its own, since the job's own one
// is in the middle of a request.
void CancelJob(const IppQueueAddress& a, const Limits& limits, int job)
{
    QString ignored;
    http_t* http = Connect(a, limits, &ignored);
    if (!http)
        return;
    const QueueTarget target = TargetOf(a);
    ippDelete(cupsDoRequest(http, NewJobRequest(IPP_OP_CANCEL_JOB, target, job), target.resource.constData()));
    httpClose(http);
}

class IppQueueJob : public PortDevice {
public:
    IppQueueJob(http_t* http, IppQueueAddress address, QueueTarget target, Limits limits, int job)
        : m_http(http), m_address(std::move(address)), m_target(std::move(target)), m_limits(limits), m_job(job)
    {
    }
    ~IppQueueJob() override { close(); }

    qint64 write(const char* data, qint64 size) override
    {
        if (!m_http || m_broken)
            return -1;
        if (size == 0)
            return 0;
        const http_status_t status = cupsWriteRequestData(m_http, data, size_t(size));
        if (status != HTTP_STATUS_CONTINUE) {
            // The document cannot be resumed: what went out is lost with
            // the job, so every further write fails the same way.
            m_broken = true;
            const QString reason = status == HTTP_STATUS_ERROR ? ConnectionErrorText(m_http)
                                                               : QString::fromUtf8(httpStatus(status));
            m_error = QStringLiteral("the job broke off on print server %1 (%2)").arg(ServerText(m_address), reason);
            return -1;
        }
        m_sent += size;
        return size;
    }

    bool close() override
    {
        if (!m_http)
            return m_closedOk;
        const NoPasswordPrompt quiet;
        bool taken = false;
        if (!m_broken) {
            ipp_t* response = cupsGetResponse(m_http, m_target.resource.constData());
            taken = response && Accepted(cupsLastError());
            if (!response)
                m_error = QStringLiteral("print server %1 did not answer (%2)").arg(ServerText(m_address), ConnectionErrorText(m_http));
            else if (!taken)
                m_error = QStringLiteral("print server %1 did not accept the job (%2)").arg(ServerText(m_address), CupsErrorText());
            ippDelete(response);
        }
        httpClose(m_http);
        m_http = nullptr;
        if (!taken)
            CancelJob(m_address, m_limits, m_job);
        // The server refuses an empty document; with nothing to print,
        // nothing failed.
        m_closedOk = taken || (!m_broken && m_sent == 0);
        if (m_closedOk)
            m_error.clear();
        return m_closedOk;
    }

    QString errorText() const override { return m_error; }

private:
    http_t* m_http;
    IppQueueAddress m_address;
    QueueTarget m_target;
    Limits m_limits;
    int m_job;
    qint64 m_sent = 0;
    bool m_broken = false;
    bool m_closedOk = true;
    QString m_error;
};

}  // namespace

IppQueueAddress ParseIppQueueUri(const QString& uri)
{
    IppQueueAddress a;
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return a;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("ipp") && scheme != QLatin1String("ipps"))
        return a;
    const QString path = url.path(QUrl::FullyDecoded);
    static constexpr std::pair<const char*, bool> kFolders[] = {{"/printers/", false}, {"/classes/", true}};
    for (const auto& [folder, isClass] : kFolders) {
        if (!path.startsWith(QLatin1String(folder)))
            continue;
        a.queue = path.mid(int(qstrlen(folder)));
        a.isClass = isClass;
    }
    a.host = url.host();
    a.port = url.port(kDefaultPort);
    a.encrypted = scheme == QLatin1String("ipps");
    a.valid = IsQueueName(a.queue) && a.port > 0 && a.port < 65536;
    return a;
}

std::unique_ptr<PortDevice> OpenIppQueueJob(const QString& uri, QString* error)
{
    QString why;
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return nullptr;
    };
    const IppQueueAddress a = ParseIppQueueUri(uri);
    if (!a.valid)
        return fail(QStringLiteral("not an ipp://host[:port]/printers/NAME address"));
    const Limits limits = ReadLimits();
    http_t* http = Connect(a, limits, &why);
    if (!http)
        return fail(why);
    const NoPasswordPrompt quiet;
    const QueueTarget target = TargetOf(a);
    const int job = CreateJob(http, a, target, &why);
    if (job <= 0) {
        httpClose(http);
        return fail(why);
    }
    why = StartDocument(http, a, target, job);
    if (!why.isEmpty()) {
        httpClose(http);
        CancelJob(a, limits, job);
        return fail(why);
    }
    return std::make_unique<IppQueueJob>(http, a, target, limits, job);
}
