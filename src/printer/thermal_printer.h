#pragma once
// The object through which every byte reaches a label printer: the model it
// drives, the port it writes to, picture downloads, memory services and the
// DPL command vocabulary.
#include "core/catalogue.h"
#include "printer/port_device.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

class TThermalPrinter {
public:
    // A printer for a new label: serial parameters from [PortSettings],
    // type 0, no port.
    explicit TThermalPrinter(int portNumber);
    // A printer on a named port (label loaded, application printer, print):
    // the port, serial parameters when it is a serial line, type 0 and the
    // 200-dpi creation preset.
    explicit TThermalPrinter(const QString& portName);
    // Closes the port when this printer opened it.
    ~TThermalPrinter();
    TThermalPrinter(const TThermalPrinter&) = delete;
    TThermalPrinter& operator=(const TThermalPrinter&) = delete;

    uint8_t PortNumber = 5;  // the printer-setup dialog's legacy choice; not used for output
    uint8_t DpiClass = 0;
    int32_t BaudRate = 38400;
    int32_t ByteSize = 8;
    int32_t Parity = 0;
    uint8_t Type = 0;
    QString PortName;
    bool SpoolerMode = false;
    ResolutionFactors Factors;

    void SetModel(int type);
    QString GetModelName() const;
    // Spooler mode unless the name is a serial or printer port, a path, or
    // a socket:// address.
    void SetPort(const QString& name);
    void SetPortNumber(int n) { PortNumber = uint8_t(n); }
    bool TestPort() const { return true; }

    // Transport. OpenPort opens the port named by PortName (closing any
    // port open in the process); AttachPort opens on a device the caller
    // made (memory ports in tests, a gathered file port in batch printing).
    // A serial line that cannot be opened is reported as busy; a spooler
    // queue that cannot be found or started is reported with the CUPS
    // error. Either way the first write then asks Retry/Cancel.
    void OpenPort();
    void AttachPort(std::unique_ptr<PortDevice> device);
    // Closes whatever port is open. False, after telling the operator, when
    // the port reports that the job did not get through (a spooler job the
    // scheduler refused).
    bool ClosePort();
    bool IsOpen() const;
    // Writes the bytes through the chunked, retrying WriteBuffer. A write
    // the operator cancels closes the port and throws TagoraError with
    // strNoPrinterConnection.
    void Send(const QByteArray& bytes);
    // The same for a fixed command, without a copy of its own.
    void Send(const char* bytes);
    // As Send, but throws TagoraError with strPortNotOpened when no port is open.
    void SendBuffer(const char* data, qint64 length);
    QByteArray ReadResponse();
    bool IsReady() const { return true; }

    // Gathering for batch printing: between BeginGather and EndGather the
    // writes of Send are kept and go to the port in a few large writes
    // (whenever 64 KB have gathered, at FlushGather and at EndGather), not
    // one per command. DropGather forgets what a failed job gathered.
    void BeginGather();
    void FlushGather();
    void EndGather();
    void DropGather();
    // The CUPS queue serving PortName (device URI first, then queue name).
    QString FindSpoolerPrinter() const;

    // Printer services.
    bool TestConnection();
    bool QueryMemory();
    void ClearMemory();

    // Picture bytes downloaded in the current job (the PCX downloads of
    // printer/graphic_download.h count them); composers reset it to 0
    // before a job's pictures.
    static qint64 ImageBytesSent();
    static void SetImageBytesSent(qint64 bytes);

    // DPL control characters: SOH/STX, or "^"/"~" with the AS400 set.
    static void SetControlCharacters(bool useAlternate);
    static char Soh();
    static char Stx();

private:
    void WriteBuffer(const char* data, qint64 length);
    // Opens PortName; `quiet` leaves out the busy and spooler messages (a
    // retry after a failed open).
    void OpenDevice(bool quiet);
    // Retry/Cancel after a failed write. On Cancel closes the port and throws.
    void AskRetryOrThrow();

    bool m_gathering = false;
    QByteArray m_gathered;
};
