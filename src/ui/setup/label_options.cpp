#include "ui/setup/label_options.h"

#include "core/catalogue.h"
#include "core/ini_file.h"
#include "core/lenient_number.h"
#include "core/rounding.h"
#include "model/barcode.h"
#include "model/label.h"
#include "settings/lang_resource.h"

#include <QUndoStack>
#include <algorithm>
#include <array>

namespace {

constexpr std::array<const char*, 3> kPaperNames = {"Label", "Continuous", "Reflective"};
constexpr std::array<int, 12> kOffset559Models = {4, 5, 6, 7, 10, 11, 12, 13, 26, 27, 30, 33};

QString PortNameFromNumber(int n)
{
    if (n >= 1 && n <= 4)
        return QStringLiteral("COM%1:").arg(n);
    if (n >= 5 && n <= 7)
        return QStringLiteral("LPT%1:").arg(n - 4);
    return QStringLiteral("LPT1:");
}

}  // namespace

LabelOptionGroups GroupsForModel(int type)
{
    // The ZPL model and the EPL 2746e overlay in the printer; they are
    // asked before their families, which offer neither choice.
    if (type == 35 || type == 38)
        return {false, true};
    if (type == 2 || IsSato(type) || IsTsc(type) || IsEpl(type) || IsDriverModel(type))
        return {false, false};
    return {};
}

std::optional<int32_t> DefaultPrintOffset(int type)
{
    if (type == 0 || type == 1)
        return 263;
    if (type == 2)
        return 0;
    if (std::find(kOffset559Models.begin(), kOffset559Models.end(), type) != kOffset559Models.end())
        return 559;
    return std::nullopt;
}

int32_t TenthMmFromText(const QString& text)
{
    const double tenths = std::clamp(LenientDouble(text) * 10.0, 0.0, double(TThermalObject::kMaxGeometry));
    return RoundHalfEven(tenths);
}

bool WriteLabelOptionDefaults(TIniFile& ini, const TLabelOptions& o, bool newLabel)
{
    const QString pixel = QString::number(o.DoubleDots ? 2 : 1);
    QList<IniValue> values = {
        {QStringLiteral("Settings"), QStringLiteral("HPixelSize"), pixel},
        {QStringLiteral("Settings"), QStringLiteral("VPixelSize"), pixel},
    };
    if (newLabel) {
        values.append({QStringLiteral("Label"), QStringLiteral("Width"), QString::number(o.WidthMM)});
        values.append({QStringLiteral("Label"), QStringLiteral("Height"), QString::number(o.HeightMM)});
        values.append({QStringLiteral("Label"), QStringLiteral("Paper"),
                       QLatin1String(kPaperNames[std::min<size_t>(o.PaperKind, kPaperNames.size() - 1)])});
    }
    return ini.WriteValues(values);
}

namespace {

// Counters and barcodes take their box from the printer's dots: after a
// change of resolution or dot size each edited copy measures itself again
// and replaces the object, within the same undo step.
void RefitSizedObjects(TLabel& label)
{
    for (int i = 0; i < int(label.Objects().size()); ++i) {
        const TThermalObject& object = *label.Objects()[size_t(i)];
        if (object.Role() != ObjectRole::Counter && object.Role() != ObjectRole::Barcode)
            continue;
        std::unique_ptr<TThermalObject> copy = object.Clone();
        copy->SetLabel(&label);
        if (auto* barcode = dynamic_cast<TBarCode*>(copy.get()))
            barcode->FitWidth(0);
        else
            copy->SetText(object.GetText());
        if (copy->LeftMM != object.LeftMM || copy->TopMM != object.TopMM || copy->WidthMM != object.WidthMM ||
            copy->HeightMM != object.HeightMM)
            label.ReplaceObject(i, std::move(copy));
    }
}

}  // namespace

bool ApplyLabelOptions(TLabel& label, const TLabelOptions& o, bool newLabel, const TIniFile& ini)
{
    const bool modelChanged = PrinterModel(o.Printer) && o.Printer != label.Printer;
    const int32_t pixel = o.DoubleDots ? 2 : 1;
    const bool dotSizeChanged = label.HPixelSize != pixel || label.VPixelSize != pixel;
    const int oldDpi = label.Dpi();

    auto wanted = [&](TLabelProperties p) {
        p.WidthMM = o.WidthMM;
        p.HeightMM = o.HeightMM;
        p.PaperKind = o.PaperKind;
        p.PaintMode = o.PaintMode;
        p.ReadOnly = o.ReadOnly;
        p.HPixelSize = p.VPixelSize = pixel;
        p.AttributeCommand = o.PaintMode == 1 ? QByteArray("A1\r") : QByteArray("A2\r");
        const QString settings = QStringLiteral("Settings");
        if (!ini.ReadBool(settings, QStringLiteral("PortWithLabel"), false)) {
            p.Port.Number = ini.ReadInteger(settings, QStringLiteral("Port"), 1);
            p.Port.Name = ini.ReadString(settings, QStringLiteral("PortName"));
            if (p.Port.Name.isEmpty())
                p.Port.Name = PortNameFromNumber(p.Port.Number);
        }
        if (newLabel || modelChanged) {
            if (const std::optional<int32_t> offset = DefaultPrintOffset(p.Printer)) {
                p.OffsetY = *offset;
                if (p.Printer == 2)
                    p.CutterOffset = 0;
            }
        }
        return p;
    };
    // Nothing to record: no empty step on the undo stack.
    if (!modelChanged && wanted(label.Properties()) == label.Properties())
        return false;

    QUndoStack& undo = label.UndoStack();
    undo.beginMacro(GetLangText(QStringLiteral("strLabelProperties")));
    if (modelChanged)
        label.SetPrinterModel(o.Printer);
    label.SetProperties(wanted(label.Properties()));
    if (dotSizeChanged || label.Dpi() != oldDpi)
        RefitSizedObjects(label);
    undo.endMacro();
    return dotSizeChanged;
}
