#include "printer/thermal_printer.h"

#include "core/code_page.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "core/prompter.h"
#include "core/rounding.h"
#include "core/strformat.h"
#include "printer/dpl_vocabulary.h"
#include "model/label.h"
#include "printer/port_file.h"
#include "printer/port_ipp.h"
#include "printer/port_names.h"
#include "printer/port_serial.h"
#include "printer/port_socket.h"
#include "printer/port_spooler.h"
#include "printer/port_transport.h"
#include "settings/lang_resource.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace {

// What a batch gathers goes to the port whenever it reaches this.
constexpr qsizetype kGatherLimit = 64 * 1024;

// A job is gathered from many small pieces: copying each into the block's
// spare room costs less than the general insertion path of QByteArray.
void AppendPiece(QByteArray& block, const QByteArray& piece)
{
    const qsizetype used = block.size();
    const qsizetype needed = used + piece.size();
    if (needed > block.capacity())
        block.reserve(std::max(needed, 2 * block.capacity()));
    block.resize(needed);
    std::memcpy(block.data() + used, piece.constData(), size_t(piece.size()));
}

qint64 g_imageBytesSent = 0;

QString LangOr(const char* key, const char* fallback)
{
    const QString text = GetLangText(QLatin1String(key));
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

QString NoConnectionText()
{
    return LangOr("strNoPrinterConnection", "Brak połączenia z drukarką");
}

void ReadSerialParameters(TThermalPrinter& p)
{
    const TIniFile ini = TIniFile::Program();
    const QString s = QStringLiteral("PortSettings");
    p.BaudRate = ini.ReadInteger(s, QStringLiteral("BaudRate"), 38400);
    p.ByteSize = ini.ReadInteger(s, QStringLiteral("ByteSize"), 8);
    p.Parity = ini.ReadInteger(s, QStringLiteral("Parity"), 0);
}

}  // namespace

TThermalPrinter::TThermalPrinter(int portNumber) : Type(m_ownType), PortName(m_ownPort.Name)
{
    m_ownPort.Name.clear();
    m_ownPort.Number = portNumber;
    ReadSerialParameters(*this);
}

TThermalPrinter::TThermalPrinter(const QString& portName) : Type(m_ownType), PortName(m_ownPort.Name)
{
    SetPort(portName);
    const PortKind kind = ClassifyPortName(portName);
    if (kind == PortKind::Serial || kind == PortKind::Path)
        ReadSerialParameters(*this);
    SetModel(0);
    // The preset of a printer made on a named port: nominal 200 dpi.
    m_ownFactors.DpiClass = 0;
    m_ownFactors.DotsPer105 = 200.0 / 105;
    m_ownFactors.DpiRatio = 1;
    m_ownFactors.InverseDpiRatio = 1;
    m_ownFactors.DotSizeTenthMm = 1.27;
    dpl::ApplyCreationPreset();
}

TThermalPrinter::TThermalPrinter(TLabel& label)
    : Type(label.Printer), PortName(label.Port.Name), m_label(&label)
{
    ReadSerialParameters(*this);
    dpl::ApplyCreationPreset();
}

TThermalPrinter::~TThermalPrinter()
{
    if (CurrentPortOwner() == this)
        ClosePortHandle();
}

TThermalPrinter& ThermalPrinter(TLabel& label)
{
    if (auto* printer = dynamic_cast<TThermalPrinter*>(label.Driver()))
        return *printer;
    auto made = std::make_unique<TThermalPrinter>(label);
    TThermalPrinter& printer = *made;
    label.SetDriver(std::move(made));
    return printer;
}

int TThermalPrinter::PortNumber() const
{
    return m_label ? m_label->Port.Number : m_ownPort.Number;
}

bool TThermalPrinter::SpoolerMode() const
{
    if (PortName != m_classifiedPort) {
        m_classifiedPort = PortName;
        m_spooler = ClassifyPortName(PortName) == PortKind::Spooler;
    }
    return m_spooler;
}

uint8_t TThermalPrinter::DpiClass() const
{
    return Factors().DpiClass;
}

ResolutionFactors TThermalPrinter::Factors() const
{
    if (!m_label)
        return m_ownFactors;
    const TThPrinterInfo* m = PrinterModel(Type);
    return FactorsForDpi(m ? m->Dpi : 203, m_label->DPI);
}

void TThermalPrinter::SetModel(int type)
{
    if (m_label) {
        m_label->SetPrinterModel(type);
        return;
    }
    m_ownType = uint8_t(type);
    const TThPrinterInfo* m = PrinterModel(type);
    m_ownFactors = FactorsForDpi(m ? m->Dpi : 203, m_ownFactors.DpiClass);
}

QString TThermalPrinter::GetModelName() const
{
    return PrinterModelName(Type);
}

void TThermalPrinter::SetPort(const QString& name)
{
    (m_label ? m_label->Port : m_ownPort).Name = name;
}

void TThermalPrinter::SetPortNumber(int n)
{
    (m_label ? m_label->Port : m_ownPort).Number = n;
}

void TThermalPrinter::OpenPort()
{
    OpenDevice(false);
}

void TThermalPrinter::OpenDevice(bool quiet)
{
    const SerialLine line{BaudRate, ByteSize, Parity};
    QString error;
    bool held = false;
    m_openError.clear();
    // A serial line says at once why it did not open: held by another
    // program, or not there at all (the system's words after ours).
    auto serialFailed = [&] {
        ClosePortHandle();
        if (quiet) {
            m_openError = error;
            return;
        }
        const QString text = held ? LangOr("strChosenPortIsBusy", "Wybrany port jest zajęty") + QStringLiteral(": ")
                                        + PortName + QLatin1Char('.')
                                  : LangOr("strPortNotOpened", "Port nie otwarty") + QStringLiteral(": ") + PortName
                                        + QStringLiteral(" (") + error + QStringLiteral(").");
        CurrentPrompter().message(WarningCaption(), text);
    };
    // The other kinds say nothing at open; the first write's question
    // carries the reason.
    auto install = [&](std::unique_ptr<PortDevice> port) {
        if (!port)
            m_openError = error;
        InstallPort(std::move(port), this);
    };
    switch (ClassifyPortName(PortName)) {
    case PortKind::None:
        return;
    case PortKind::Parallel:
        if (OpenParallel(PortNumberIn(PortName, "LPT"), &error))
            ClaimCurrentPort(this);
        else
            m_openError = error;
        return;
    case PortKind::Serial:
        if (OpenSerial(PortNumberIn(PortName, "COM"), BaudRate, ByteSize, Parity, &error, &held))
            ClaimCurrentPort(this);
        else
            serialFailed();
        return;
    case PortKind::Path:
        if (IsTerminalPath(PortName) || LooksLikeSerialDevice(PortName)) {
            ClosePortHandle();
            if (auto port = OpenSerialPath(PortName, line, &error, &held))
                InstallPort(std::move(port), this);
            else
                serialFailed();
        } else {
            install(OpenFilePort(PortName, &error));
        }
        return;
    case PortKind::Socket:
        install(OpenSocketPort(PortName, &error));
        return;
    case PortKind::Ipp:
        install(OpenIppQueueJob(PortName, &error));
        return;
    case PortKind::Spooler: {
        ClosePortHandle();
        const QString queue = FindSpoolerQueue(PortName, &error);
        std::unique_ptr<PortDevice> job;
        if (!queue.isEmpty())
            job = OpenSpoolerJob(queue, &error);
        else if (error.isEmpty())
            error = QStringLiteral("no printer queue uses this port");
        if (job)
            InstallPort(std::move(job), this);
        else if (!quiet)
            CurrentPrompter().message(ErrorCaption(), QStringLiteral("Error ") + PortName + QStringLiteral(": ") + error);
        else
            m_openError = error;
        return;
    }
    }
}

void TThermalPrinter::AttachPort(std::unique_ptr<PortDevice> device)
{
    InstallPort(std::move(device), this);
}

bool TThermalPrinter::ClosePort()
{
    QString error;
    if (ClosePortHandle(&error))
        return true;
    QString text = NoConnectionText();
    if (!error.isEmpty())
        text += QStringLiteral(" (") + error + QLatin1Char(')');
    CurrentPrompter().message(ErrorCaption(), text);
    return false;
}

bool TThermalPrinter::IsOpen() const
{
    return CurrentPort() != nullptr;
}

void TThermalPrinter::Send(const QByteArray& bytes)
{
    if (m_gathering) {
        AppendPiece(m_gathered, bytes);
        if (m_gathered.size() >= kGatherLimit)
            FlushGather();
        return;
    }
    WriteBuffer(bytes.constData(), bytes.size());
}

void TThermalPrinter::Send(const char* bytes)
{
    Send(bytes ? QByteArray::fromRawData(bytes, qsizetype(std::strlen(bytes))) : QByteArray());
}

void TThermalPrinter::SendPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    if (!m_gathering) {
        QByteArray bytes;
        AppendVSprintf(bytes, format, args);
        va_end(args);
        WriteBuffer(bytes.constData(), bytes.size());
        return;
    }
    constexpr qsizetype kRoomForALine = 256;
    if (m_gathered.capacity() - m_gathered.size() < kRoomForALine)
        m_gathered.reserve(std::max(m_gathered.size() + kRoomForALine, 2 * m_gathered.capacity()));
    AppendVSprintf(m_gathered, format, args);
    va_end(args);
    if (m_gathered.size() >= kGatherLimit)
        FlushGather();
}

void TThermalPrinter::SendBuffer(const char* data, qint64 length)
{
    if (!IsOpen())
        throw TagoraError(LangOr("strPortNotOpened", "Port nie otwarty"));
    if (m_gathering) {
        Send(QByteArray(data, length));
        return;
    }
    WriteBuffer(data, length);
}

void TThermalPrinter::AskRetryOrThrow()
{
    // Why the port did not open (when nothing said so at open) or why the
    // write failed, after the program's own text.
    const PortDevice* port = CurrentPort();
    const QString reason = port ? port->errorText() : m_openError;
    QString text = NoConnectionText();
    if (!reason.isEmpty())
        text += QStringLiteral(" (") + reason + QLatin1Char(')');
    if (CurrentPrompter().retryCancel(ErrorCaption(), text) == Answer::Retry) {
        // A port that never opened (printer switched off, queue missing)
        // gets another chance before the bytes go out again.
        if (!CurrentPort())
            OpenDevice(true);
        return;
    }
    ClosePortHandle();
    throw TagoraError(text);
}

void TThermalPrinter::WriteBuffer(const char* data, qint64 length)
{
    if (length <= 0)
        return;
    if (SpoolerMode()) {
        // The spooler takes the whole buffer at once, or nothing.
        for (;;) {
            PortDevice* port = CurrentPort();
            if (port && port->write(data, length) == length)
                return;
            AskRetryOrThrow();
        }
    }
    qint64 offset = 0;
    while (offset < length) {
        PortDevice* port = CurrentPort();
        const qint64 end = offset + std::min(length - offset, port ? port->chunkSize() : qint64(32000));
        // What the port took of a chunk has reached the printer; a retry
        // sends only the rest, or the printer would get those bytes twice.
        while (offset < end) {
            const qint64 written = port ? port->write(data + offset, end - offset) : -1;
            if (written > 0)
                offset += std::min(written, end - offset);
            if (offset < end) {
                AskRetryOrThrow();
                port = CurrentPort();
            }
        }
    }
}

void TThermalPrinter::BeginGather()
{
    m_gathering = true;
}

void TThermalPrinter::FlushGather()
{
    if (m_gathered.isEmpty())
        return;
    // Taken out first: a write the operator cancels must not leave the
    // bytes behind for the next job.
    QByteArray bytes;
    bytes.swap(m_gathered);
    WriteBuffer(bytes.constData(), bytes.size());
    // The next job gathers into the same memory instead of growing a new
    // block from nothing.
    bytes.resize(0);
    if (m_gathered.isEmpty())
        m_gathered.swap(bytes);
}

void TThermalPrinter::EndGather()
{
    FlushGather();
    m_gathering = false;
}

void TThermalPrinter::DropGather()
{
    m_gathered.resize(0);  // keeps the memory for the next job
    m_gathering = false;
}

QByteArray TThermalPrinter::ReadResponse()
{
    return ReadPort();
}

QString TThermalPrinter::FindSpoolerPrinter() const
{
    return FindSpoolerQueue(PortName);
}

bool TThermalPrinter::TestConnection()
{
    // Always STX, whatever the control-character option says.
    Send(QByteArray("\x02k"));
    const QByteArray answer = ReadResponse();
    return answer.startsWith('Y');
}

bool TThermalPrinter::QueryMemory()
{
    if (!IsReady())
        throw TagoraError(NoConnectionText());
    Send(dpl::MemoryQuery());
    ReadResponse();
    return true;
}

void TThermalPrinter::ClearMemory()
{
    QByteArray bytes;
    if (Type == 2)
        bytes = dpl::Soh('E') + "X\r\n";
    else if (Type == 35)
        bytes = "^XA\r\n^IDR:*.*^FS\r\n^XZ\r\n";
    else if (Type == 0)
        bytes = dpl::Stx("qB") + dpl::Stx("qC");
    else if (Type == 9)
        bytes = dpl::Stx("qA") + dpl::Stx("qB");
    else
        bytes = dpl::Stx("Q");
    Send(bytes);
}

qint64 TThermalPrinter::ImageBytesSent()
{
    return g_imageBytesSent;
}

void TThermalPrinter::SetImageBytesSent(qint64 bytes)
{
    g_imageBytesSent = bytes;
}

void TThermalPrinter::SetControlCharacters(bool useAlternate)
{
    dpl::SetControlCharacters(useAlternate);
}

char TThermalPrinter::Soh() { return dpl::SohChar(); }
char TThermalPrinter::Stx() { return dpl::StxChar(); }
