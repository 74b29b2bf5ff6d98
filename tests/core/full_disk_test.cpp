// Replacing a file on a disk that is really full (a small tmpfs of the
// test's own): the old file keeps every byte and the reason is given.
#include "core/atomic_file.h"
#include "core/ini_file.h"
#include "support/scoped_tmpfs.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// An unreadable or missing file gives an empty array, which never equals the non-empty contents
// compared against it.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An ASSERT here returns only from the helper; the calling test carries on after a failed
    // write.
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList EverythingIn(const QString& folder)
{
    // Hidden and system entries are listed too, so a leftover temporary file cannot hide from the
    // check; sorting by name makes the list comparable.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TEST(FullDisk, AtomicWritesKeepTheOldFile)
{
    struct Case {
        const char* what;
        qint64 leaveFree;  // bytes left free after filling
        int newSize;       // bytes of the replacement
    };
    // One case leaves no free byte. The other leaves a page free and writes ten times that much,
    // so the failure can come after part of the data fitted.
    const Case cases[] = {
        {"no byte free, a small file", 0, 100},
        {"a page free, a larger file", 4096, 40000},
    };
    for (const Case& c : cases) {
        // Each case gets its own tmpfs, so the fill from one case does not carry over into the
        // next.
        ScopedTmpfs disk(64);
        if (!disk.ok())
            GTEST_SKIP() << disk.why().toStdString();
        const QString path = disk.file(QStringLiteral("label.tgl"));
        const QByteArray before(3000, 'o');
        WriteBytes(path, before);
        disk.Fill(c.leaveFree);
        QString error;
        EXPECT_FALSE(WriteFileAtomically(path, QByteArray(c.newSize, 'n'), &error)) << c.what;
        EXPECT_EQ(ReadBytes(path), before) << c.what;
        // The error must carry the system's own reason text.
        EXPECT_TRUE(error.contains(QLatin1String("No space left"))) << c.what << ": " << error.toStdString();
        // Only the fill file and the target may remain, so no temporary copy of the replacement is
        // left behind.
        EXPECT_EQ(EverythingIn(disk.path()), (QStringList{QStringLiteral("fill"), QStringLiteral("label.tgl")}))
            << c.what;
    }
}

TEST(FullDisk, SettingsFileKeepsItsBytes)
{
    ScopedTmpfs disk(64);
    if (!disk.ok())
        GTEST_SKIP() << disk.why().toStdString();
    const QString path = disk.file(QStringLiteral("norvex.ini"));
    const QByteArray before("[Settings]\r\nPortName=LPT1:\r\nPort=5\r\n");
    WriteBytes(path, before);
    disk.Fill();
    TIniFile ini(path);
    // The single-key write and the two-key write both fail, and afterwards the file still reads
    // back its old bytes and old value.
    EXPECT_FALSE(ini.WriteString(QStringLiteral("Settings"), QStringLiteral("PortName"), QStringLiteral("COM2:")));
    EXPECT_TRUE(ini.ErrorString().contains(QLatin1String("No space left"))) << ini.ErrorString().toStdString();
    EXPECT_FALSE(ini.WriteValues({{QStringLiteral("Label"), QStringLiteral("Cutting"), QStringLiteral("1")},
                                  {QStringLiteral("Label"), QStringLiteral("CutNumber"), QStringLiteral("2")}}));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Settings"), QStringLiteral("PortName")), QStringLiteral("LPT1:"));
}

// A device or FIFO in the place of the target is never replaced by a file.
TEST(AtomicWrite, NothingButARegularFileIsReplaced)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.ini"));
    // A named pipe takes the target's name, created with mode 0600.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString error;
    EXPECT_FALSE(WriteFileAtomically(fifo, "x", &error));
    EXPECT_FALSE(error.isEmpty());
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    // After the failed write the path is still a FIFO, and no other file has appeared next to it.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(EverythingIn(dir.path()), QStringList{QStringLiteral("pipe.ini")});
}

}  // namespace
