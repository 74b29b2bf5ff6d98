#include "model/label_load.h"

#include "core/errors.h"
#include "core/ini_file.h"
#include "core/prompter.h"
#include "model/binary_stream.h"
#include "model/label.h"
#include "model/label_database.h"
#include "core/catalogue.h"
#include "settings/lang_resource.h"

#include <QFileInfo>
#include <cmath>

namespace {

struct SpeedChar {
    char character;
    uint8_t speed;
};

// Speed characters of the first printer models; "Q" to "W" came with the
// record format version 1.
constexpr SpeedChar kOldSpeeds[] = {
    {'1', 1}, {'2', 2}, {'3', 3}, {'4', 4}, {'5', 5}, {'6', 6}, {'7', 7}, {'8', 8}, {'9', 9}, {':', 10},
    {'A', 1}, {'C', 2}, {'E', 3}, {'G', 4}, {'I', 5}, {'K', 6}, {'M', 7}, {'O', 8},
};
constexpr SpeedChar kVersion1Speeds[] = {{'Q', 9}, {'S', 10}, {'U', 11}, {'W', 12}};
// The two TSC models numbered their speeds their own way.
constexpr SpeedChar kTtp243Speeds[] = {{'1', spd1_5in}, {'2', spd2in}, {'3', spd3in}};
constexpr SpeedChar kTtp342Speeds[] = {{'1', spd1in}, {'2', spd1_5in}, {'3', spd2in}};

template <size_t N>
bool Lookup(const SpeedChar (&table)[N], int character, uint8_t* speed)
{
    for (const SpeedChar& s : table)
        if (s.character == character) {
            *speed = s.speed;
            return true;
        }
    return false;
}

QString PortNameFromNumber(int n)
{
    if (n >= 1 && n <= 4)
        return QStringLiteral("COM%1:").arg(n);
    if (n >= 5 && n <= 7)
        return QStringLiteral("LPT%1:").arg(n - 4);
    return QString();
}

}  // namespace

bool OldSpeedCharacter(int character, bool version1, int printerType, uint8_t* speed)
{
    if (version1 && printerType == 24 && Lookup(kTtp243Speeds, character, speed))
        return true;
    if (version1 && printerType == 25 && Lookup(kTtp342Speeds, character, speed))
        return true;
    if (Lookup(kOldSpeeds, character, speed))
        return true;
    return version1 && Lookup(kVersion1Speeds, character, speed);
}

void ApplyLoadedHeader(TLabel& label, const LabelLoadContext& context)
{
    const TIniFile ini = TIniFile::Program();
    const QString settings = QStringLiteral("Settings");
    const bool v0 = context.source == LabelSource::RecordV0;
    // The objects are placed on this label next; damaged sizes must not
    // reach their arithmetic.
    for (int32_t* g : {&label.WidthMM, &label.HeightMM, &label.ColumnGap, &label.ColumnYShift})
        *g = TThermalObject::ClampGeometry(*g);
    // Dot size multipliers are single digits of the DPL "D" command.
    for (int32_t* d : {&label.HPixelSize, &label.VPixelSize})
        if (*d < 1 || *d > 9)
            *d = 1;

    // The database may sit beside the label file (WhereDatabase 3).
    label.FileName = context.path;
    if (context.openDatabase)
        OpenLabelDatabase(label, context.path);

    int model = label.Printer;
    if (ini.ReadBool(settings, QStringLiteral("UseGlobalPrinter"), false)) {
        const int global = PrinterTypeByName(
            ini.ReadString(settings, QStringLiteral("GlobalPrinter"), QStringLiteral("Citizen CLP 2001 (200 dpi)")));
        if (global >= 0)
            model = global;
    }

    const int defaultPort = v0 ? 1 : 5;
    QString portName;
    int portNumber = defaultPort;
    if (ini.ReadBool(settings, QStringLiteral("PortWithLabel"), false)) {
        portName = label.Port.Name;
        if (context.hasPortNumber)
            portNumber = context.portNumber;
    } else {
        portName = ini.ReadString(settings, QStringLiteral("PortName"), QString());
        portNumber = ini.ReadInteger(settings, QStringLiteral("Port"), defaultPort);
    }
    if (portName.isEmpty())
        portName = PortNameFromNumber(portNumber);
    if (portName.isEmpty())
        portName = v0 ? QStringLiteral("COM1:") : QStringLiteral("LPT1:");

    // The label's driver takes both from here.
    label.Printer = uint8_t(model);
    label.Port.Name = portName;
    label.Port.Number = portNumber;
    // EPL printers know no dot size multiplier.
    if (IsEpl(model)) {
        label.HPixelSize = 1;
        label.VPixelSize = 1;
    }

    label.Weighing.LabelsNumber = ini.ReadInteger(QStringLiteral("Scales"), QStringLiteral("LabelsNumber"), 1);
}

void FinishLoadedLabel(TLabel& label)
{
    if (const TThPrinterInfo* model = PrinterModel(label.Printer))
        label.DPI = FactorsForDpi(model->Dpi, label.DPI).DpiClass;
    label.AttributeCommand = label.PaintMode == 1 ? QByteArray("A1\r") : QByteArray("A2\r");
    // A damaged file must not hand the editor or the composers values no
    // dialog could have produced.
    if (!std::isfinite(label.Zoom) || label.Zoom <= 0.0 || label.Zoom > 16.0)
        label.Zoom = 1.0;
    if (label.PrintDirection > 3)
        label.PrintDirection = 0;
    if (label.PrintSpeed >= kPrintSpeedCount)
        label.PrintSpeed = 3;
    label.RepairObjectIds();
    // Every label opened here is carried on as the current version.
    label.Version = 1.32;
    label.NeverSaved = false;
    label.ClearModified();
}

namespace {

bool g_strictReading = false;

}  // namespace

void SetStrictLabelReading(bool strict)
{
    g_strictReading = strict;
}

bool StrictLabelReading()
{
    return g_strictReading;
}

void ReportUnknownObjectType(int typeCode, const QString& path)
{
    if (g_strictReading)
        throw TagoraError(QStringLiteral("Plik jest uszkodzony: nieznany typ obiektu %1.").arg(typeCode));
    CurrentPrompter().message(
        WarningCaption(),
        QStringLiteral("Nieznany typ obiektu %1 w pliku %2. Ten obiekt nie został wczytany.").arg(typeCode).arg(path));
}

void CheckRoomForObject(const TLabel& label)
{
    if (label.Objects().size() >= size_t(kMaxLabelObjects))
        throw TagoraError(
            QStringLiteral("Plik zawiera ponad %1 obiektów; to nie jest plik etykiety.").arg(kMaxLabelObjects));
}

void ReadRecordObjects(TLabel& label, BinaryReader& in, const QString& path, const ObjectCreator& create,
                       const std::function<void(TThermalObject&, BinaryReader&)>& read)
{
    while (!in.atEnd()) {
        CheckRoomForObject(label);
        const int type = in.byte();
        std::unique_ptr<TThermalObject> made = create(type, &label);
        if (!made) {
            if (g_strictReading)
                throw TagoraError(QStringLiteral("Plik jest uszkodzony: nieznany typ obiektu %1 (obiekt nr %2).")
                                      .arg(type)
                                      .arg(label.Objects().size() + 1));
            // Nothing tells how long the record of an unknown kind is.
            CurrentPrompter().message(WarningCaption(),
                                      QStringLiteral("Nieznany typ obiektu %1 w pliku %2. Dalsza część pliku "
                                                     "została pominięta.")
                                          .arg(type)
                                          .arg(path));
            return;
        }
        TThermalObject* object = label.Add(std::move(made));
        try {
            read(*object, in);
        } catch (const TagoraError&) {
            if (g_strictReading)
                throw TagoraError(QStringLiteral("Plik jest uszkodzony lub niekompletny: obiekt nr %1 urywa się.")
                                      .arg(label.Objects().size()));
            object->ShowOnCurrentSide();
            CurrentPrompter().message(WarningCaption(),
                                      QStringLiteral("Plik %1 jest uszkodzony lub niekompletny. Wczytano go do "
                                                     "miejsca uszkodzenia.")
                                          .arg(path));
            return;
        }
        object->ShowOnCurrentSide();
    }
}
