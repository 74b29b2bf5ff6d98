// The settings behind the parameter names window, and that what it writes
// is what the program reads at the next start.
#include "core/ini_file.h"
#include "printing/parameter_line.h"
#include "printing/parameter_names_settings.h"
#include "support/test_env.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

void WriteIni(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

TEST(ParameterNamesSettingsTest, DefaultsAndConfirmingUnchangedKeepsTheStartUpSyntax)
{
    ScopedProgramHome home;
    TIniFile ini = TIniFile::Program();
    const ParameterNamesSettings s = ReadParameterNamesSettings(ini);
    EXPECT_TRUE(s.individualNames);
    EXPECT_EQ(s.namePrefix, QStringLiteral("Par"));
    EXPECT_FALSE(s.beforePrint);
    EXPECT_EQ(s.dividing, QStringLiteral(";"));
    EXPECT_EQ(s.delimiting, QStringLiteral("\""));
    EXPECT_EQ(s.lineBreak, QStringLiteral(","));

    ASSERT_TRUE(WriteParameterNamesSettings(ini, s));
    const ParameterSyntax syntax = ReadParameterSyntax(ini);
    EXPECT_EQ(syntax.dividing, QChar(u';'));
    EXPECT_EQ(syntax.delimiting, QChar(u'"'));
    EXPECT_EQ(syntax.lineBreak, QChar(u','));
    EXPECT_TRUE(syntax.individualNames);
}

TEST(ParameterNamesSettingsTest, OlderSectionIsReadAndReplaced)
{
    ScopedProgramHome home;
    WriteIni(home.file(QStringLiteral("norvex.ini")),
             "[Parametry]\r\n1=Stara nazwa\r\nBeforePrint=1\r\nDelimitingChar=\r\n"
             "[Parameters]\r\n1=Nowa nazwa\r\nIndividualNames=0\r\nParNamePrefix=Pole\r\nDelimitingChar='\r\n");
    TIniFile ini = TIniFile::Program();
    ParameterNamesSettings s = ReadParameterNamesSettings(ini);
    EXPECT_EQ(s.names[0], QStringLiteral("Stara nazwa"));
    EXPECT_TRUE(s.beforePrint);
    EXPECT_TRUE(s.delimiting.isEmpty());  // stored empty: delimiting off
    EXPECT_FALSE(s.individualNames);      // always from "Parameters"
    EXPECT_EQ(s.namePrefix, QStringLiteral("Pole"));

    s.names[39] = QStringLiteral("Czterdziesty");
    s.individualNames = true;
    ASSERT_TRUE(WriteParameterNamesSettings(ini, s));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Parametry")));
    const ParameterSyntax syntax = ReadParameterSyntax(ini);
    EXPECT_EQ(syntax.names[0], QStringLiteral("Stara nazwa"));
    EXPECT_EQ(syntax.names[39], QStringLiteral("Czterdziesty"));
    EXPECT_TRUE(syntax.individualNames);
    EXPECT_TRUE(syntax.delimiting.isNull());
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Parameters"), QStringLiteral("BeforePrint"), false));
}

}  // namespace
