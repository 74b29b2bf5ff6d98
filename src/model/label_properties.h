#pragma once
// The label-level properties as one copyable value: what the label file
// stores about the label itself, without its objects. A label dialog edits
// a copy and an undo record keeps the values before and after.
#include "model/printer_port.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct TLogElement {
    int32_t ID = 0;
    QString Format;

    bool operator==(const TLogElement&) const = default;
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

    bool operator==(const TPrintLogSettings&) const = default;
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

    bool operator==(const TWeighingSettings&) const = default;
};

// Names as in the label file.
struct TLabelProperties {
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
    // The printer model (catalogue index): the one the label's driver, its
    // job composer and every object's commands follow.
    uint8_t Printer = 5;
    TPrinterPort Port;
    bool ReadOnly = false;
    TWeighingSettings Weighing;
    int32_t HPixelSize = 1, VPixelSize = 1;
    bool Native = false;
    TPrintLogSettings SaveToLog;
    // DPL attribute command kept for the job: "A1\r" for XOR, "A2\r" for OR.
    QByteArray AttributeCommand = "A2\r";

    bool operator==(const TLabelProperties&) const = default;
};
