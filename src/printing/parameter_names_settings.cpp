#include "printing/parameter_names_settings.h"

#include "core/ini_file.h"

namespace {

const QString kSection = QStringLiteral("Parameters");
const QString kOldSection = QStringLiteral("Parametry");

}  // namespace

ParameterNamesSettings ReadParameterNamesSettings(const TIniFile& ini)
{
    ParameterNamesSettings s;
    const QString section = ini.SectionExists(kOldSection) ? kOldSection : kSection;
    s.individualNames = ini.ReadBool(kSection, QStringLiteral("IndividualNames"), true);
    s.namePrefix = ini.ReadString(kSection, QStringLiteral("ParNamePrefix"), QStringLiteral("Par"));
    for (int k = 1; k <= kParameterNameCount; ++k)
        s.names[size_t(k - 1)] = ini.ReadString(section, QString::number(k));
    s.beforePrint = ini.ReadBool(section, QStringLiteral("BeforePrint"), false);
    s.dividing = ini.ReadString(section, QStringLiteral("DividingChar"), QStringLiteral(";"));
    s.delimiting = ini.ReadString(section, QStringLiteral("DelimitingChar"), QStringLiteral("\""));
    s.lineBreak = ini.ReadString(section, QStringLiteral("BreakLineChar"), QStringLiteral(","));
    return s;
}

bool WriteParameterNamesSettings(TIniFile& ini, const ParameterNamesSettings& s)
{
    bool ok = ini.EraseSection(kOldSection);
    for (int k = 1; k <= kParameterNameCount; ++k)
        ok = ini.WriteString(kSection, QString::number(k), s.names[size_t(k - 1)]) && ok;
    ok = ini.WriteBool(kSection, QStringLiteral("BeforePrint"), s.beforePrint) && ok;
    ok = ini.WriteBool(kSection, QStringLiteral("IndividualNames"), s.individualNames) && ok;
    ok = ini.WriteString(kSection, QStringLiteral("ParNamePrefix"), s.namePrefix) && ok;
    ok = ini.WriteString(kSection, QStringLiteral("DividingChar"), s.dividing) && ok;
    ok = ini.WriteString(kSection, QStringLiteral("DelimitingChar"), s.delimiting) && ok;
    ok = ini.WriteString(kSection, QStringLiteral("BreakLineChar"), s.lineBreak) && ok;
    return ok;
}
