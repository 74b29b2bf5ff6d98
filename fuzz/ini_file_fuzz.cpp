// The settings file on arbitrary bytes: every section and key reads, and a
// write keeps the rest of the file readable.
#include "core/ini_file.h"
#include "printing/parameter_line.h"
#include "fuzz_inputs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSetup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TIniFile ini(FuzzFile(QStringLiteral("fuzz.ini"), data, size));
    const QStringList sections = ini.ReadSections();
    for (const QString& section : sections)
        for (const QString& key : ini.ReadSection(section)) {
            (void)ini.ReadString(section, key);
            (void)ini.ReadInteger(section, key, 0);
            (void)ini.ReadBool(section, key, false);
        }
    (void)ini.SectionExists(QStringLiteral("Parameters"));
    (void)ReadParameterSyntax(ini);
    ini.WriteString(QStringLiteral("Fuzz"), QStringLiteral("Key"), QStringLiteral("value"));
    (void)ini.ReadSections();
    return 0;
}
