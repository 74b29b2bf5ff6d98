#include "printing/weighing.h"

#include "core/errors.h"
#include "core/ini_file.h"
#include "core/lenient_number.h"
#include "core/program_folder.h"
#include "core/prompter.h"
#include "core/stored_path.h"
#include "model/label.h"
#include "printing/job_paths.h"
#include "printing/print_state.h"
#include "settings/lang_resource.h"

#include <QFile>
#include <QLocale>

namespace {

const QString kScales = QStringLiteral("Scales");

bool Debug()
{
    return TIniFile::Program().ReadBool(kScales, QStringLiteral("Debug"), false);
}

void Step(const QString& text)
{
    if (Debug())
        CurrentPrompter().message(QStringLiteral("Waga"), text);
}

bool Named(const TThermalObject& object, const char* name)
{
    return object.ObjectName.toUpper() == QLatin1String(name);
}

void FillNamed(TLabel& label, const char* name, const QString& text)
{
    for (const auto& object : label.Objects())
        if (Named(*object, name))
            object->SetText(text);
}

double SumNamed(const TLabel& label, const char* name)
{
    double sum = 0.0;
    for (const auto& object : label.Objects())
        if (Named(*object, name))
            sum += LenientDouble(object->GetText());
    return sum;
}

// `quantity` labels of the current values through the label's own
// composer and port. A ZPL or driver label must not get DPL bytes.
bool PrintCurrent(TLabel& label, PrintState& state, int quantity)
{
    state.PrintQuantity = quantity;
    state.Mode = RecordMode::CurrentRecord;
    state.RecordsLeft = -1;
    state.RecordsTaken = 0;
    try {
        const PrinterFamily family = JobFamily(label);
        Step(QStringLiteral("Otwieram port drukarki: ") + label.Port.Name);
        JobOutput output(label, family);
        Step(QStringLiteral("Wysyłam dane do drukarki"));
        PrintLabels(label, state, family, output);
        Step(QStringLiteral("Zamykam port drukarki"));
        return output.Finish();
    } catch (const TagoraError& e) {
        CurrentPrompter().message(ErrorCaption(), e.text());
        return false;
    }
}

}  // namespace

QString FixedNumber(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

QString WeightFilePath(const TWeighingSettings& settings, const QDate& day)
{
    if (settings.FilenameAuto)
        return ProgramFile(day.toString(QStringLiteral("ddMMyy")) + QStringLiteral(".dat"));
    return settings.WeightFilename;
}

bool AppendWeight(const QString& path, double weight)
{
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::WriteOnly))
        return false;
    const QByteArray line = (FixedNumber(weight, 1) + QStringLiteral("\r\n")).toUtf8();
    return file.write(line) == line.size() && file.flush();
}

WeightOutcome WeightReceived(TLabel& label, const QString& weight, PrintState& state, WeighingTotals& totals,
                             const QDate& today)
{
    const TWeighingSettings config = label.Weighing;
    const double w = LenientDouble(weight);
    if (config.WeightToFile) {
        const QString path = WeightFilePath(config, today);
        // A weight that is not in the file must not pass unnoticed.
        if (!AppendWeight(path, w))
            CurrentPrompter().message(ErrorCaption(), QStringLiteral("Nie można zapisać pliku %1").arg(path));
    }
    Step(QStringLiteral("Wypełniam obiekt WAGA na etykiecie"));
    FillNamed(label, "WAGA", weight);

    const double low = config.LowerThreshold, high = config.UpperThreshold;
    const QString tooLow = QStringLiteral("Waga za niska: ") + FixedNumber(w, 1) + QStringLiteral(" g");
    const QString tooLowCaption = QStringLiteral("Dolny próg (") + FixedNumber(low, 1) + QStringLiteral(" g) przekroczony");
    const QString tooHigh = QStringLiteral("Waga za wysoka: ") + FixedNumber(w, 1) + QStringLiteral(" g");
    const QString tooHighCaption = QStringLiteral("Górny próg (") + FixedNumber(high, 1) + QStringLiteral(" g) przekroczony");

    if (!config.PrintAfterCheck) {
        if (!config.CheckThresholds)
            return WeightOutcome::Filled;
        if (w < low) {
            CurrentPrompter().message(tooLowCaption, tooLow);
            return WeightOutcome::TooLow;
        }
        if (w > high) {
            CurrentPrompter().message(tooHighCaption, tooHigh);
            return WeightOutcome::TooHigh;
        }
        CurrentPrompter().message(QStringLiteral("Dolny próg: ") + FixedNumber(low, 1) + QStringLiteral(" g, górny próg: ") +
                                      FixedNumber(high, 1) + QStringLiteral(" g"),
                                  QStringLiteral("Waga mieści się w granicach: ") + FixedNumber(w, 1) + QStringLiteral(" g"));
        return WeightOutcome::Inside;
    }
    if (config.CheckThresholds && !(low < w && w < high)) {
        if (w < low) {
            CurrentPrompter().message(tooLowCaption, tooLow);
            return WeightOutcome::TooLow;
        }
        if (w > high) {
            CurrentPrompter().message(tooHighCaption, tooHigh);
            return WeightOutcome::TooHigh;
        }
        return WeightOutcome::OnThreshold;
    }
    if (!PrintCurrent(label, state, config.LabelsNumber))
        return WeightOutcome::PrintFailed;
    totals.weight += SumNamed(label, "WAGA");
    totals.price += SumNamed(label, "CENA");
    return WeightOutcome::Printed;
}

QString SummaryLabelPath()
{
    const TIniFile ini = TIniFile::Program();
    const QString name = ini.ReadString(kScales, QStringLiteral("SummaryLabel"), QStringLiteral("zbiorcza.tgl"));
    QString folder = ProgramFolder();
    if (ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("WhereLabels"), 0) == 2)
        folder = ini.ReadString(QStringLiteral("Settings"), QStringLiteral("LabelsPath"), ProgramFolder());
    return WithSeparator(folder) + name;
}

bool PrintSummaryLabel(TLabel& label, PrintState& state, WeighingTotals& totals)
{
    FillNamed(label, "WAGA", FixedNumber(totals.weight, 3));
    FillNamed(label, "CENA", FixedNumber(totals.price, 2));
    state.SendBitmaps = true;
    if (!PrintCurrent(label, state, 1))
        return false;
    totals = {};
    return true;
}
