#pragma once
// The label document: every label-level property, the objects in label
// order (owned), the label's own printer driver and its data binding. The
// label window shows one TLabel; it does not own its data.
#include "model/thermal_object.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class Dataset;
class TThermalPrinter;

struct TLogElement {
    int32_t ID = 0;
    QString Format;
};

// Print-log settings of a label.
struct TPrintLogSettings {
    bool Active = false;
    bool UseGlobalFilename = false;
    QString Filename;
    bool AutoFilename = false;
    QString FilenameFormat;
    QString DividingChar = QStringLiteral(";");
    QString DelimitingChar;
    std::vector<TLogElement> Elements;
};

// Weighing settings of a label.
struct TWeighingSettings {
    bool Weighing = false;
    int32_t ScalesPort = 1;
    bool WeightToFile = false;
    bool FilenameAuto = true;
    QString WeightFilename;
    bool CheckThresholds = false;
    double UpperThreshold = 0.0;
    double LowerThreshold = 0.0;
    bool PrintAfterCheck = true;
    int32_t LabelsNumber = 1;    // labels per weighing, from the program settings
};

class TLabel {
public:
    TLabel();
    ~TLabel();
    TLabel(const TLabel&) = delete;
    TLabel& operator=(const TLabel&) = delete;

    // ---- label properties (names as in the label file) -----------------
    double Version = 1.32;
    uint8_t DPI = 0;             // resolution class of the printer model
    int32_t WidthMM = 600;       // tenths of a millimetre
    int32_t HeightMM = 400;
    double Zoom = 1.0;
    int32_t HeadHeat = 15;
    uint8_t PrintSpeed = 3;      // TPrintSpeed
    int32_t NoOfCopies = 1;
    uint8_t PaperKind = 0;       // 0 die-cut, 1 continuous, 2 black mark
    int32_t CutterOffset = 127;
    int32_t OffsetY = 263;
    uint8_t PaintMode = 0;       // 0 OR, 1 XOR
    int32_t Columns = 1;
    int32_t ColumnGap = 0;
    int32_t ColumnYShift = 0;
    uint8_t PrintDirection = 0;  // 0 top to bottom, 1 left to right, 2, 3
    QString FullDatabaseName;
    bool FoxPro = false;         // FullDatabaseName was stored as ".DFP"
    QString ADOConnectionString;
    QString AccessTableName;
    bool QuantityFromDatabase = false;
    QString QuantityField;
    bool ColumnNamesInFirstRow = true;
    uint8_t Printer = 5;         // printer type (catalogue index)
    int32_t PortNumber = 5;      // record format only: 1-4 COM, 5-7 LPT
    QString PortName = QStringLiteral("LPT1:");
    bool ReadOnly = false;
    TWeighingSettings Weighing;
    int32_t HPixelSize = 1, VPixelSize = 1;
    bool Native = false;
    TPrintLogSettings SaveToLog;
    // DPL attribute command kept for the job: "A1\r" for XOR, "A2\r" for OR.
    QByteArray AttributeCommand = "A2\r";

    // ---- print settings of the open label (set by the print dialog, not
    // stored in the label file) -------------------------------------------
    int32_t ColumnOffset = 0;    // tenths of a millimetre, shift of the whole print
    uint8_t Cutting = 0;         // 0 off, 1 after the job, 2 after every CutEvery labels
    int32_t CutEvery = 1;

    // ---- document state -------------------------------------------------
    QString FileName;            // full path; empty for a new label
    bool Modified = false;       // label-level change (objects keep their own flag)
    bool NeverSaved = true;      // new or imported: Save asks for a name
    TSide CurrentSide = sFront;

    // ---- objects --------------------------------------------------------
    const std::vector<std::unique_ptr<TThermalObject>>& Objects() const { return m_objects; }
    // Takes ownership, sets the object's label, returns the object.
    TThermalObject* Add(std::unique_ptr<TThermalObject> object);
    std::unique_ptr<TThermalObject> Remove(TThermalObject* object);
    void Clear();
    // First object with this exact name in label order, or null.
    TThermalObject* FindObject(const QString& name) const;
    // The smallest non-negative ID no object of the label uses.
    int32_t NewObjectId() const;
    // True when the label or any object is modified.
    bool IsModified() const;
    // Clears the label's and every object's modified flag.
    void ClearModified();
    // Gives every object whose ID repeats an earlier one (or is negative)
    // the smallest free number, as the editor does for new objects.
    void RepairObjectIds();

    // ---- printer ----------------------------------------------------------
    int PrinterType() const { return Printer; }
    int Dpi() const;  // of the label's printer model
    TThermalPrinter& ThermalPrinter();
    const TThermalPrinter* ThermalPrinterIfAny() const { return m_printer.get(); }
    void SetThermalPrinter(std::unique_ptr<TThermalPrinter> printer);

    // ---- data ------------------------------------------------------------
    Dataset* Data() const { return m_dataset.get(); }
    void SetData(std::unique_ptr<Dataset> dataset);
    std::unique_ptr<Dataset> TakeData();
    // The name the data engine knows a field by: a spreadsheet without a
    // header row names its columns F1, F2, ...; the operator sees letters.
    QString MapFieldName(const QString& field) const;

private:
    std::vector<std::unique_ptr<TThermalObject>> m_objects;
    std::unique_ptr<TThermalPrinter> m_printer;
    std::unique_ptr<Dataset> m_dataset;
};
