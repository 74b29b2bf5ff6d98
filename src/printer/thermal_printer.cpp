#include "printer/thermal_printer.h"

#include "core/errors.h"

namespace {
// One port open at a time in the whole process.
std::unique_ptr<PortDevice>& OpenDevice()
{
    static std::unique_ptr<PortDevice> device;
    return device;
}
char g_soh = 1;
char g_stx = 2;
}  // namespace

TThermalPrinter::TThermalPrinter(int portNumber) : PortNumber(uint8_t(portNumber)) {}

TThermalPrinter::TThermalPrinter(const QString& portName)
{
    SetPort(portName);
    SetModel(0);
}

TThermalPrinter::~TThermalPrinter() = default;

void TThermalPrinter::SetModel(int type)
{
    Type = uint8_t(type);
    const TThPrinterInfo* m = PrinterModel(type);
    Factors = FactorsForDpi(m ? m->Dpi : 203, DpiClass);
    DpiClass = Factors.DpiClass;
}

QString TThermalPrinter::GetModelName() const
{
    return PrinterModelName(Type);
}

void TThermalPrinter::SetPort(const QString& name)
{
    PortName = name;
}

void TThermalPrinter::OpenPort()
{
    // Real ports come with the port layer; until then nothing is opened.
}

void TThermalPrinter::AttachPort(std::unique_ptr<PortDevice> device)
{
    OpenDevice() = std::move(device);
}

void TThermalPrinter::ClosePort()
{
    if (OpenDevice()) {
        OpenDevice()->close();
        OpenDevice().reset();
    }
}

bool TThermalPrinter::IsOpen() const
{
    return OpenDevice() != nullptr;
}

void TThermalPrinter::Send(const QByteArray& bytes)
{
    WriteBuffer(bytes.constData(), bytes.size());
}

void TThermalPrinter::SendBuffer(const char* data, qint64 length)
{
    if (!IsOpen())
        throw TagoraError(QStringLiteral("Port nie otwarty"));
    WriteBuffer(data, length);
}

void TThermalPrinter::WriteBuffer(const char* data, qint64 length)
{
    if (!OpenDevice())
        throw TagoraError(QStringLiteral("Port nie otwarty"));
    OpenDevice()->write(data, length);
}

QByteArray TThermalPrinter::ReadResponse()
{
    return OpenDevice() ? OpenDevice()->read(30) : QByteArray();
}

void TThermalPrinter::SetControlCharacters(bool useAlternate)
{
    g_soh = useAlternate ? '^' : char(1);
    g_stx = useAlternate ? '~' : char(2);
}

char TThermalPrinter::Soh() { return g_soh; }
char TThermalPrinter::Stx() { return g_stx; }
