#include "printing/print_state.h"

#include "core/ini_file.h"
#include "model/label.h"

#include <algorithm>
#include <iterator>

PrintState& GlobalPrintState()
{
    static PrintState state;
    return state;
}

namespace {

// The settings file names the choice, as the main window writes it.
constexpr const char* kCuttingNames[] = {"Off", "After job", "After labels"};
// The DPL cut count has four digits.
constexpr int kMaxCutEvery = 9999;

uint8_t CuttingSetting(const TIniFile& ini)
{
    const QString name = ini.ReadString(QStringLiteral("Label"), QStringLiteral("Cutting"), QStringLiteral("Off"));
    for (uint8_t i = 0; i < std::size(kCuttingNames); ++i)
        if (name == QLatin1String(kCuttingNames[i]) || name == QString::number(i))  // numbers: older files
            return i;
    return 0;
}

int CutNumberSetting(const TIniFile& ini)
{
    return std::clamp(ini.ReadInteger(QStringLiteral("Label"), QStringLiteral("CutNumber"), 1), 1, kMaxCutEvery);
}

}  // namespace

void ReadStartupPrintSettings(PrintState& state)
{
    const TIniFile ini = TIniFile::Program();
    state.FastDatabasePrinting = ini.ReadBool(QStringLiteral("Settings"), QStringLiteral("FastDatabasePrinting"), false);
    state.Cutting = CuttingSetting(ini);
    state.CutEvery = CutNumberSetting(ini);
}

void ApplyCuttingSettings(const TIniFile& ini, TLabel& label)
{
    const uint8_t cutting = CuttingSetting(ini);
    if (cutting == 0)
        return;
    label.Cutting = cutting;
    label.CutEvery = cutting == 2 ? CutNumberSetting(ini) : kMaxCutEvery;
}
