#include "core/ini_file.h"
#include "core/settings_cache.h"
#include "support/test_env.h"

#include <QFile>

namespace {

void WriteSettings(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

using JobSettings = HomeTest;

TEST_F(JobSettings, AnotherProgramsChangeIsReadAtOnceOutsideAPrint)
{
    WriteSettings(home.file("norvex.ini"), "[Settings]\r\nMaxLabelLength=100\r\n");
    EXPECT_EQ(JobSettingInteger("Settings", "MaxLabelLength", 0), 100);
    WriteSettings(home.file("norvex.ini"), "[Settings]\r\nMaxLabelLength=2000\r\n");
    EXPECT_EQ(JobSettingInteger("Settings", "MaxLabelLength", 0), 2000);
}

TEST_F(JobSettings, DuringAPrintOurOwnSaveIsReadAtOnce)
{
    TIniFile::Program().WriteString("Settings", "NumeratorLG", "A;B");
    const JobSettingsHold print;
    EXPECT_EQ(JobSettingString("Settings", "NumeratorLG", "x"), "A;B");
    TIniFile::Program().WriteString("Settings", "NumeratorLG", "C");
    EXPECT_EQ(JobSettingString("Settings", "NumeratorLG", "x"), "C");
    TIniFile::Program().WriteInteger("Settings", "MaxLabelLength", 7);
    EXPECT_EQ(JobSettingInteger("Settings", "MaxLabelLength", 0), 7);
}

TEST(JobSettingsAcrossPrints, APrintInAnotherProgramFolderReadsItsOwnSettings)
{
    // Two prints one right after the other, each with a program folder of
    // its own (as tests and scripts run them): the second must not be
    // given what the first read.
    for (const QByteArray length : {"100", "2000"}) {
        ScopedProgramHome home;
        WriteSettings(home.file("norvex.ini"), "[Settings]\r\nMaxLabelLength=" + length + "\r\n");
        const JobSettingsHold print;
        EXPECT_EQ(JobSettingInteger("Settings", "MaxLabelLength", 0), length.toInt());
        EXPECT_EQ(JobSettingInteger("Settings", "MaxLabelLength", 0), length.toInt());
    }
}

}  // namespace
