#pragma once
// Printing through the system's printer (models 28 and 29): the objects draw
// themselves on pages the size of the label. The pages of one print go into
// one document, submitted to the CUPS printer named in the settings, or
// written as a PDF file when that name ends in ".pdf".
#include <QString>
#include <memory>

class QPainter;
class QPdfWriter;
class QTemporaryFile;
class TLabel;

// Resolution of the pages the objects draw on.
constexpr int kDriverDpi = 300;

// The system printer a label of this model prints on: ini Settings/
// DefaultDriver (model 28) or DefaultDriver2; the first installed printer
// when that is empty or not installed; empty when there is none.
QString DriverPrinterName(int model);

// A port named for one run (the command line's --port) overrides the
// settings for every driver document of the run: a name ending in ".pdf" is
// the file the pages go to, any other name the CUPS queue that prints them
// (the queue by name or by device URI). Empty: the settings decide.
void SetDriverPortForRun(const QString& port);

class DriverSession {
public:
    // Throws TagoraError when there is no printer to print on.
    explicit DriverSession(const TLabel& label);
    ~DriverSession();
    DriverSession(const DriverSession&) = delete;
    DriverSession& operator=(const DriverSession&) = delete;

    // `copies` pages of the label's current values.
    void AddPages(TLabel& label, int copies);
    // Ends the document and hands it to the printer (or leaves the PDF).
    // Throws TagoraError when the printer refuses the job.
    void Finish();

    const QString& PrinterName() const { return m_printer; }
    int PageCount() const { return m_pages; }

private:
    QString m_printer;
    QString m_path;
    std::unique_ptr<QTemporaryFile> m_temp;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    int m_pages = 0;
    bool m_finished = false;
};
