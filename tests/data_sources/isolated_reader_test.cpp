// Workbooks and Access files are read by a child process: a file that makes
// the library crash, read out of bounds or run away ends in one message
// naming the file, and the program goes on.
#include "core/errors.h"
#include "data/dataset_factory.h"
#include "data/isolated_reader.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Hostile(const char* name)
{
    return QStringLiteral(TAGORA_SOURCE_DIR "/tests/data/hostile/") + QLatin1String(name);
}

QString OpenError(const QString& path)
{
    try {
        auto ds = OpenDataset(path);
        return QStringLiteral("opened with %1 records").arg(ds->recordCount());
    } catch (const TagoraError& e) {
        return e.text();
    }
}

TEST(IsolatedReader, HostileFilesEndInAMessage)
{
    // The Access file drives the library past any memory; the child's
    const QString mdb = Hostile("access-runaway.mdb");
    // limit stops it (which of memory and time comes first depends on the
    // machine).
    const QString error = OpenError(mdb);
    EXPECT_TRUE(error.startsWith(QStringLiteral("The file %1 could not be read: reading it ").arg(mdb)))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("needed more than 288 MB")) ||
                error.contains(QLatin1String("took longer than 4 seconds")))
        << error.toStdString();
    // The workbook reads a stack buffer out of bounds while it is opened;
    // whatever the library then says is all the program sees.
    const QString xls = Hostile("workbook-underflow.xls");
    EXPECT_TRUE(OpenError(xls).contains(xls)) << OpenError(xls).toStdString();
    EXPECT_FALSE(OpenError(xls).startsWith(QLatin1String("opened")));
}

// A reader that fails in any way is reported as such: the program never
// takes a half-written or missing reply for a table.
TEST(IsolatedReader, AFailedReaderIsAMessage)
{
    QTemporaryDir dir;
    const QString xls = dir.filePath(QStringLiteral("t.xls"));
    QFile f(xls);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    struct Case {
        const char* program;
        const char* reason;
    };
    const Case cases[] = {
        {"/bin/true", "the reader's reply is incomplete"},
        {"/bin/false", "the reader failed on damaged data (exit code 1)"},
        {"/nonexistent/reader", "its reader /nonexistent/reader could not be started"},
    };
    for (const Case& c : cases) {
        qputenv("TAGORA_TABLE_READER", c.program);
        EXPECT_EQ(OpenError(xls), QStringLiteral("The file %1 could not be read: %2").arg(xls, QLatin1String(c.reason)))
            << c.program;
    }
    qunsetenv("TAGORA_TABLE_READER");
}

}  // namespace
