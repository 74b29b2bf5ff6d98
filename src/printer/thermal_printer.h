#pragma once
// The object through which every byte reaches a label printer: the model it
// drives, the port it writes to, picture downloads, memory services and the
// DPL command vocabulary.
#include "printer/catalogue.h"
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
    // A printer on a named port (label loaded, application printer, print).
    explicit TThermalPrinter(const QString& portName);
    ~TThermalPrinter();

    uint8_t PortNumber = 5;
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
    void SetPort(const QString& name);
    void SetPortNumber(int n) { PortNumber = uint8_t(n); }
    bool TestPort() const { return true; }

    // Transport. OpenPort opens the port named by PortName; AttachPort
    // opens on a device the caller made (memory ports in tests, a gathered
    // file port in batch printing).
    void OpenPort();
    void AttachPort(std::unique_ptr<PortDevice> device);
    void ClosePort();
    bool IsOpen() const;
    // Writes the bytes through the chunked, retrying WriteBuffer. A write
    // the operator cancels closes the port and throws TagoraError with
    // strNoPrinterConnection.
    void Send(const QByteArray& bytes);
    void SendBuffer(const char* data, qint64 length);
    QByteArray ReadResponse();

    // Picture downloads into printer memory. `image` is scaled by the two
    // factors to printer dots; the three flags are the label's Native flag,
    // the object's Mirror flag and its reversed flag.
    void DownloadPcxImage(const QImage& image, const QByteArray& name, bool native, bool mirrored, bool reversed,
                          double scaleY, double scaleX);
    void DownloadHexImage(const QImage& image, const QByteArray& name, bool native, bool mirrored, bool reversed,
                          double scaleY, double scaleX);

    // DPL control characters: SOH/STX, or "^"/"~" with the AS400 set.
    static void SetControlCharacters(bool useAlternate);
    static char Soh();
    static char Stx();

private:
    void WriteBuffer(const char* data, qint64 length);
};
