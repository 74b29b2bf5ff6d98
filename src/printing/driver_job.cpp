#include "printing/driver_job.h"

#include "core/errors.h"
#include "core/ini_file.h"
#include "model/label.h"
#include "printer/port_spooler.h"
#include "printing/composers.h"
#include "printing/job_count.h"
#include "printing/print_state.h"
#include "printing/wait_cursor.h"
#include "settings/lang_resource.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <cups/cups.h>

namespace {

bool IsPdfName(const QString& name)
{
    return name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

QStringList InstalledPrinters()
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < count; ++i)
        if (!dests[i].instance)
            names << QString::fromUtf8(dests[i].name);
    cupsFreeDests(count, dests);
    return names;
}

[[noreturn]] void NoPrinter()
{
    throw TagoraError(GetLangText(QStringLiteral("strNoPrinterConnection")));
}

QString& PortForRun()
{
    static QString port;
    return port;
}

// The printer of the port named for the run; a queue that is not there is
// an error, not a reason to print somewhere else.
QString RunPrinterName(const QString& port)
{
    if (IsPdfName(port))
        return port;
    QString error;
    const QString queue = FindSpoolerQueue(port, &error);
    if (queue.isEmpty())
        throw TagoraError(GetLangText(QStringLiteral("strNoPrinterConnection")) + QStringLiteral(": ") + port
                          + (error.isEmpty() ? QString() : QStringLiteral(" (") + error + QLatin1Char(')')));
    return queue;
}

}  // namespace

void SetDriverPortForRun(const QString& port)
{
    PortForRun() = port;
}

QString DriverPrinterName(int model)
{
    const QString key = model == 28 ? QStringLiteral("DefaultDriver") : QStringLiteral("DefaultDriver2");
    const QString configured = TIniFile::Program().ReadString(QStringLiteral("Settings"), key);
    if (IsPdfName(configured))
        return configured;
    const QStringList installed = InstalledPrinters();
    if (!configured.isEmpty() && installed.contains(configured))
        return configured;
    return installed.isEmpty() ? QString() : installed.first();
}

DriverSession::DriverSession(const TLabel& label)
    : m_printer(PortForRun().isEmpty() ? DriverPrinterName(label.Printer) : RunPrinterName(PortForRun()))
{
    if (m_printer.isEmpty())
        NoPrinter();
    if (IsPdfName(m_printer)) {
        m_path = m_printer;
    } else {
        m_temp = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/tagora-XXXXXX.pdf"));
        if (!m_temp->open())
            NoPrinter();
        m_path = m_temp->fileName();
        m_temp->close();
    }
    m_writer = std::make_unique<QPdfWriter>(m_path);
    m_writer->setResolution(kDriverDpi);
    m_writer->setCreator(QStringLiteral("Tagora"));
    m_writer->setTitle(QStringLiteral("Etykieta"));
    const QPageSize size(QSizeF(label.WidthMM / 10.0, label.HeightMM / 10.0), QPageSize::Millimeter,
                         QString(), QPageSize::ExactMatch);
    m_writer->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
}

DriverSession::~DriverSession()
{
    if (!m_finished) {
        // A job that failed half way ends its document without printing it.
        if (m_painter && m_painter->isActive())
            m_painter->end();
    }
}

void DriverSession::AddPages(TLabel& label, int copies)
{
    const double dotSize = 254.0 / kDriverDpi;
    for (int copy = 0; copy < copies; ++copy) {
        if (!m_painter) {
            m_painter = std::make_unique<QPainter>();
            if (!m_painter->begin(m_writer.get()))
                NoPrinter();
        } else {
            m_writer->newPage();
        }
        for (const auto& object : label.Objects()) {
            if (object->Invisible)
                continue;
            m_painter->save();
            object->DrawOnPrinterCanvas(*m_painter, dotSize);
            m_painter->restore();
        }
        ++m_pages;
    }
}

void DriverSession::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_painter)
        m_painter->end();
    m_writer.reset();
    if (m_pages == 0 || IsPdfName(m_printer))
        return;
    const QByteArray printer = m_printer.toUtf8();
    const QByteArray file = m_path.toLocal8Bit();
    if (cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.constData(), file.constData(), "Etykieta", 0, nullptr) == 0)
        throw TagoraError(GetLangText(QStringLiteral("strNoPrinterConnection")) + QStringLiteral(": ")
                          + QString::fromUtf8(cupsLastErrorString()));
}

void PrintThroughDriver(TLabel& label, PrintState& state, DriverSession* session)
{
    WaitCursor wait;
    // Every page is the same label: one value of each counter.
    state.LastJob = PlanJobCount(PrinterFamily::Driver, state.PrintQuantity, label.NoOfCopies, 1);
    state.LastJob.copies = int(std::max<int64_t>(1, state.LastJob.rows));
    if (session) {
        session->AddPages(label, state.PrintQuantity);
        return;
    }
    DriverSession own(label);
    own.AddPages(label, state.PrintQuantity);
    own.Finish();
}
