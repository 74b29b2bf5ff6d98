#include "printing/print_state.h"

#include "core/ini_file.h"

PrintState& GlobalPrintState()
{
    static PrintState state;
    return state;
}

void ReadStartupPrintSettings(PrintState& state)
{
    const TIniFile ini = TIniFile::Program();
    state.FastDatabasePrinting = ini.ReadBool(QStringLiteral("Settings"), QStringLiteral("FastDatabasePrinting"), false);
    state.Cutting = uint8_t(ini.ReadInteger(QStringLiteral("Label"), QStringLiteral("Cutting"), 0));
    state.CutEvery = ini.ReadInteger(QStringLiteral("Label"), QStringLiteral("CutNumber"), 1);
}
