/*
 * Checks the settings file reader and writer in a program folder of each test's own. It covers
 * lookup that ignores case, quote and blank trimming, defaults for missing or unusable values, and
 * writes seen at once by another object on the same file. It also covers Windows-1250 input with
 * UTF-8 output, failed writes that leave the file unchanged, moving the old file name, and the
 * factory model sections.
 */
#include "core/ini_file.h"
#include "core/catalogue.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The write's result is not checked; tests that need the exact bytes read them back.
    f.write(bytes);
}
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

using IniFile = HomeTest;

// Section and key names match ignoring case. A value in matching double or single quotes loses
// them, while an unmatched quote stays ("\"open"). Blanks around keys and values are trimmed, and
// lines beginning with ';' are comments.
TEST_F(IniFile, ReadsWithProfileSemantics)
{
    WriteBytes(home.file("norvex.ini"),
               "[Settings]\r\n"
               "PortName=\"COM2:\"\r\n"
               "Title='Etykiety'\r\n"
               "Half=\"open\r\n"
               "  Spaced Key  =  value with blanks  \r\n"
               "Flag=0\r\n"
               "Other=2\r\n"
               "Empty=\r\n"
               "Number=12abc\r\n"
               "; comment=1\r\n"
               "[Citizen CLP 4081 (200 dpi)]\r\n"
               "Installed=1\r\n");
    TIniFile ini = TIniFile::Program();
    EXPECT_EQ(ini.ReadString("settings", "PORTNAME", "x"), "COM2:");
    EXPECT_EQ(ini.ReadString("Settings", "Title", "x"), "Etykiety");
    EXPECT_EQ(ini.ReadString("Settings", "Half", "x"), "\"open");
    EXPECT_EQ(ini.ReadString("Settings", "spaced key", "x"), "value with blanks");
    EXPECT_EQ(ini.ReadString("Settings", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("NoSection", "PortName", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("Settings", "comment", "none"), "none");
    // Flag=0 reads false, Other=2 reads true, and an empty value falls back to the default, so
    // Empty gives true here.
    EXPECT_FALSE(ini.ReadBool("Settings", "Flag", true));
    EXPECT_TRUE(ini.ReadBool("Settings", "Other", false));
    EXPECT_TRUE(ini.ReadBool("Settings", "Empty", true));
    EXPECT_FALSE(ini.ReadBool("Settings", "Absent", false));
    EXPECT_EQ(ini.ReadInteger("Settings", "Other", 5), 2);
    // "12abc" is not a whole number, so the default 5 comes back rather than 12.
    EXPECT_EQ(ini.ReadInteger("Settings", "Number", 5), 5);
    EXPECT_EQ(ini.ReadInteger("citizen clp 4081 (200 DPI)", "installed", 0), 1);
    EXPECT_TRUE(ini.SectionExists("CITIZEN CLP 4081 (200 dpi)"));
    // Eight keys: PortName, Title, Half, Spaced Key, Flag, Other, Empty and Number. The comment
    // line is not counted.
    EXPECT_EQ(ini.ReadSection("Settings").size(), 8);
}

// Two objects on the same file: each read goes to the file, so b sees a's writes at once, and a
// sees b's.
TEST_F(IniFile, WritesKeyByKeyAndIsNeverCached)
{
    TIniFile a = TIniFile::Program();
    TIniFile b = TIniFile::Program();
    EXPECT_TRUE(a.WriteString("Settings", "LastPrinter", "Citizen CLP 2001 (200 dpi)"));
    EXPECT_TRUE(a.WriteBool("Settings", "FlashMemory", true));
    EXPECT_TRUE(a.WriteInteger("Label", "Cutting", 2));
    EXPECT_EQ(b.ReadString("Settings", "LastPrinter"), "Citizen CLP 2001 (200 dpi)");
    // Writing under a different case replaces the existing key in place, keeping its first
    // spelling "LastPrinter", as the bytes below show.
    EXPECT_TRUE(b.WriteString("settings", "lastprinter", "Sato CX200 (200 dpi)"));
    EXPECT_EQ(a.ReadString("Settings", "LastPrinter"), "Sato CX200 (200 dpi)");
    // Lines end in CRLF, a blank line separates sections, and a true bool is written as 1.
    EXPECT_EQ(ReadBytes(home.file("norvex.ini")),
              QByteArray("[Settings]\r\nLastPrinter=Sato CX200 (200 dpi)\r\nFlashMemory=1\r\n\r\n"
                         "[Label]\r\nCutting=2\r\n"));
    EXPECT_TRUE(a.DeleteKey("Settings", "FlashMemory"));
    EXPECT_FALSE(a.ValueExists("Settings", "FlashMemory"));
    EXPECT_TRUE(a.EraseSection("Label"));
    EXPECT_FALSE(a.SectionExists("Label"));
}

TEST_F(IniFile, ReadsWindows1250AndWritesUtf8)
{
    // The file is not valid UTF-8, so it is read as Windows-1250. After the UTF-8 write the old
    // value still reads the same.
    WriteBytes(home.file("norvex.ini"), "[Parameters]\r\nName1=Wa\xBFna data\r\n");
    TIniFile ini = TIniFile::Program();
    EXPECT_EQ(ini.ReadString("Parameters", "Name1"), QStringLiteral("Ważna data"));
    ASSERT_TRUE(ini.WriteString("Parameters", "Name2", QStringLiteral("Łódź")));
    EXPECT_EQ(ini.ReadString("Parameters", "Name1"), QStringLiteral("Ważna data"));
    EXPECT_TRUE(ReadBytes(home.file("norvex.ini")).contains("Name2=\xC5\x81\xC3\xB3\x64\xC5\xBA"));
}

TEST_F(IniFile, FailedWriteLeavesTheFileAsItWas)
{
    const QByteArray before("[Settings]\r\nPort=3\r\n");
    WriteBytes(home.file("norvex.ini"), before);
    // The folder loses its write permission, so no replacement file can be created in it.
    // Permissions come back before any check so the folder can still be removed.
    QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    TIniFile ini = TIniFile::Program();
    const bool written = ini.WriteInteger("Settings", "Port", 4);
    QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Only checked when the write did fail, since folder permissions do not stop root.
    if (!written) {
        EXPECT_EQ(ReadBytes(home.file("norvex.ini")), before);
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"norvex.ini"});
    }
    // As root folder permissions do not stop a write: a file in /proc does.
    const QByteArray version = ReadBytes("/proc/version");
    TIniFile proc("/proc/version");
    // Writing over /proc/version must fail and leave its contents as they were.
    EXPECT_FALSE(proc.WriteString("Settings", "Port", "4"));
    EXPECT_EQ(ReadBytes("/proc/version"), version);
}

TEST_F(IniFile, OldSettingsFileIsMigratedOnlyWhenTheNewNameIsFree)
{
    // The old file name is moved to the new one when no new file exists yet.
    WriteBytes(home.file("nvxmark.ini"), "[Settings]\r\nPort=2\r\n");
    MigrateOldSettingsFile();
    EXPECT_FALSE(QFileInfo::exists(home.file("nvxmark.ini")));
    EXPECT_EQ(TIniFile::Program().ReadInteger("Settings", "Port", 5), 2);

    WriteBytes(home.file("nvxmark.ini"), "[Settings]\r\nPort=3\r\n");
    MigrateOldSettingsFile();  // both present: nothing moves
    EXPECT_TRUE(QFileInfo::exists(home.file("nvxmark.ini")));
    // Still 2, so the new file kept its value and the old file was left alone.
    EXPECT_EQ(TIniFile::Program().ReadInteger("Settings", "Port", 5), 2);
}

TEST_F(IniFile, FactoryModelSectionsAreWrittenOnce)
{
    // Writes 19 sections with fixed offsets; the 9301 model is not among them.
    WriteFactoryModelSections();
    TIniFile ini = TIniFile::Program();
    EXPECT_EQ(ini.ReadSections().size(), 19);
    EXPECT_EQ(ini.ReadInteger("Citizen CLP 2001 (200 dpi)", "PrintingOffset", -1), 545);
    EXPECT_EQ(ini.ReadInteger("Datamax Prodigy Max (300 dpi)", "PrintingOffset", -1), 279);
    EXPECT_EQ(ini.ReadInteger("Astromed Top Hand 2/Range Boss (300 dpi)", "TearingOffset", -1), 0);
    EXPECT_EQ(ini.ReadInteger("Citizen CLP 9001 (200 dpi)", "CuttingOffset", -1), 560);
    EXPECT_FALSE(ini.SectionExists("Citizen CLP 9301 (300 dpi)"));

    ini.WriteInteger("Citizen CLP 2001 (200 dpi)", "PrintingOffset", 600);
    WriteFactoryModelSections();  // the 4081 section has Installed: keep what is there
    // A second call must not overwrite an offset that was changed after the first call.
    EXPECT_EQ(ini.ReadInteger("Citizen CLP 2001 (200 dpi)", "PrintingOffset", -1), 600);
}

// A key written twice in a section, and a section written twice: the first
// one counts, also when the file is read again unchanged.
TEST(IniFileLookup, FirstSectionAndFirstKeyWinOnEveryRead)
{
    ScopedProgramHome home;
    QFile f(home.file(QStringLiteral("first.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two spellings of the same section, and two spellings of Port in the first one; OnlyLater
    // appears only in the second section.
    f.write("[Settings]\r\nPort=1\r\nport=2\r\n[settings]\r\nPort=3\r\nOnlyLater=4\r\n");
    f.close();
    const TIniFile ini(home.file(QStringLiteral("first.ini")));
    // Three reads, 60 ms apart: each must give the first section's first Port, while OnlyLater
    // stays at its default.
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(ini.ReadString(QStringLiteral("SETTINGS"), QStringLiteral("port")), QStringLiteral("1"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("Settings"), QStringLiteral("OnlyLater"), QStringLiteral("-")),
                  QStringLiteral("-"));
        QThread::msleep(60);  // past the clock tick in which the file was written
    }
}
