#include "ui/data/scales_options.h"

#include "core/ini_file.h"
#include "core/lenient_number.h"
#include "core/program_folder.h"
#include "model/label.h"

namespace {
const QString kScales = QStringLiteral("Scales");

QString ThresholdText(double value)
{
    return QString::number(value, 'g', 15);
}
}  // namespace

ScalesOptions ReadScalesOptions(const TIniFile& ini)
{
    ScalesOptions o;
    o.port = std::clamp(ini.ReadInteger(kScales, QStringLiteral("Port"), 1), 1, 4);
    o.on = ini.ReadBool(kScales, QStringLiteral("On"), false);
    o.toFile = ini.ReadBool(kScales, QStringLiteral("ToFile"), false);
    o.filenameAuto = ini.ReadBool(kScales, QStringLiteral("FilenameAuto"), true);
    o.filename = ini.ReadString(kScales, QStringLiteral("Filename"), ProgramFile(QStringLiteral("wagi.dat")));
    o.thresholds = ini.ReadBool(kScales, QStringLiteral("Thresholds"), false);
    o.upperThreshold = ini.ReadString(kScales, QStringLiteral("UpperThreshold"), QStringLiteral("0"));
    o.lowerThreshold = ini.ReadString(kScales, QStringLiteral("LowerThreshold"), QStringLiteral("0"));
    o.afterCheck = ini.ReadInteger(kScales, QStringLiteral("AfterCheck"), 0) == 0 ? 0 : 1;
    o.labelsNumber = QString::number(ini.ReadInteger(kScales, QStringLiteral("LabelsNumber"), 1));
    return o;
}

ScalesOptions LabelScalesOptions(const TLabel& label, const TIniFile& ini)
{
    const TWeighingSettings& w = label.Weighing;
    ScalesOptions o;
    o.port = std::clamp<int>(w.ScalesPort, 1, 4);
    o.on = w.Weighing;
    o.toFile = w.WeightToFile;
    o.filenameAuto = w.FilenameAuto;
    o.filename = w.WeightFilename;
    o.thresholds = w.CheckThresholds;
    o.upperThreshold = ThresholdText(w.UpperThreshold);
    o.lowerThreshold = ThresholdText(w.LowerThreshold);
    o.afterCheck = w.PrintAfterCheck ? 0 : 1;
    o.labelsNumber = QString::number(ini.ReadInteger(kScales, QStringLiteral("LabelsNumber"), 1));
    return o;
}

ScalesOptions ShownScalesOptions(const TLabel* label, const TIniFile& ini)
{
    if (!label || label->NeverSaved)
        return ReadScalesOptions(ini);
    return LabelScalesOptions(*label, ini);
}

bool WriteScalesOptions(TIniFile& ini, const ScalesOptions& o)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    return ini.WriteValues({
        {kScales, QStringLiteral("Port"), QString::number(o.port)},
        {kScales, QStringLiteral("On"), flag(o.on)},
        {kScales, QStringLiteral("ToFile"), flag(o.toFile)},
        {kScales, QStringLiteral("Filename"), o.filename},
        {kScales, QStringLiteral("FilenameAuto"), flag(o.filenameAuto)},
        {kScales, QStringLiteral("FilenameFixed"), flag(!o.filenameAuto)},
        {kScales, QStringLiteral("Thresholds"), flag(o.thresholds)},
        {kScales, QStringLiteral("UpperThreshold"), o.upperThreshold},
        {kScales, QStringLiteral("LowerThreshold"), o.lowerThreshold},
        {kScales, QStringLiteral("AfterCheck"), QString::number(o.afterCheck)},
        {kScales, QStringLiteral("LabelsNumber"), QString::number(o.labelsNumber.trimmed().toInt())},
    });
}

TWeighingSettings WeighingSettingsOf(const ScalesOptions& o)
{
    TWeighingSettings w;
    w.Weighing = o.on;
    w.ScalesPort = o.port;
    w.WeightToFile = o.toFile;
    w.FilenameAuto = o.filenameAuto;
    w.WeightFilename = o.filename;
    w.CheckThresholds = o.thresholds;
    w.UpperThreshold = LenientDouble(o.upperThreshold);
    w.LowerThreshold = LenientDouble(o.lowerThreshold);
    w.PrintAfterCheck = o.afterCheck == 0;
    w.LabelsNumber = o.labelsNumber.trimmed().toInt();
    return w;
}

void ApplyScalesDefaults(TLabel& label, const TIniFile& ini)
{
    label.Weighing = WeighingSettingsOf(ReadScalesOptions(ini));
}

QString ScalesPortName(int port)
{
    return QStringLiteral("COM") + QString::number(port);
}
