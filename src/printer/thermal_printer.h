#pragma once
// The object through which every byte reaches a label printer: the model it
// drives, the port it writes to, picture downloads, memory services and the
// DPL command vocabulary.
#include "core/catalogue.h"
#include "model/label_driver.h"
#include "model/printer_port.h"
#include "printer/port_device.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

class TLabel;

// A driver either belongs to a label, and then follows the label's model,
// port and resolution class (changing them changes the label's), or stands
// alone with its own (the application printer, the printer-setup queries).
class TThermalPrinter : public TLabelDriver {
public:
    // A printer without a label: serial parameters from [PortSettings],
    // type 0, no port.
    explicit TThermalPrinter(int portNumber);
    // A printer without a label on a named port: the port, serial
    // parameters when it is a serial line, type 0 and the 200-dpi creation
    // preset.
    explicit TThermalPrinter(const QString& portName);
    // The label's own driver (ThermalPrinter(TLabel&) makes it). The label
    // outlives it: it owns it. Its port may change under it, so the serial
    // parameters are read whatever the port is now.
    explicit TThermalPrinter(TLabel& label);
    // Closes the port when this printer opened it.
    ~TThermalPrinter() override;

    // Program settings ([PortSettings]), not the label's.
    int32_t BaudRate = 38400;
    int32_t ByteSize = 8;
    int32_t Parity = 0;

    // The model and the port this driver follows: views of its label's
    // Printer and Port, or of its own when it has no label. Never copies.
    const uint8_t& Type;
    const QString& PortName;
    // The printer-setup dialog's legacy choice; not used for output.
    int PortNumber() const;
    // True when PortName is none of a serial or printer port, a path or a
    // socket:// address.
    bool SpoolerMode() const;
    // Resolution class and factors of the current model; a label's driver
    // keeps the label's class where the model's resolution has none.
    uint8_t DpiClass() const;
    ResolutionFactors Factors() const;

    // With a label these change the label's values: the model as one
    // label-property edit (TLabel::SetPrinterModel); the port, a choice
    // made for a print (the batch's --port), directly.
    void SetModel(int type);
    QString GetModelName() const;
    void SetPort(const QString& name);
    void SetPortNumber(int n);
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
    // The system's reason the last OpenPort failed; empty when it opened.
    const QString& OpenError() const { return m_openError; }
    // Writes the bytes through the chunked, retrying WriteBuffer. A write
    // the operator cancels closes the port and throws TagoraError with
    // strNoPrinterConnection.
    void Send(const QByteArray& bytes);
    // The same for a fixed command, without a copy of its own.
    void Send(const char* bytes);
    // Send(Sprintf(format, ...)), formatted straight into what a batch
    // gathers: a job sends a few such lines for every record.
    void SendPrintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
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

    TLabel* m_label = nullptr;
    // A driver without a label: its model and port, and the resolution of
    // its model (a named-port driver starts from the nominal 200-dpi preset).
    uint8_t m_ownType = 0;
    TPrinterPort m_ownPort;
    ResolutionFactors m_ownFactors;
    // SpoolerMode is asked for every write; the name is classified again
    // only when it changed.
    mutable QString m_classifiedPort;
    mutable bool m_spooler = false;
    // Why the last open failed, when no message said so at the time.
    QString m_openError;
    bool m_gathering = false;
    QByteArray m_gathered;
};

// The label's driver, made on first use: the way to a label's printer.
TThermalPrinter& ThermalPrinter(TLabel& label);
