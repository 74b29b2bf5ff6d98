// A table file that makes its library fail ends a print with a message and
// a failed status, promptly and within bounded memory; the program itself
// never crashes on it.
#include "tagora_process.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(HostileTables, PrintEndsInAMessage)
{
    QTemporaryDir home;
    const QString label = home.filePath(QStringLiteral("label.tgl"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAGORA_SOURCE_DIR "/resources/examples/zpl.tgl"), label));
    const QString port = home.filePath(QStringLiteral("out.prn"));
    for (const char* name : {"access-runaway.mdb", "workbook-underflow.xls"}) {
        const QString data = QStringLiteral(TAGORA_SOURCE_DIR "/tests/data/hostile/") + QLatin1String(name);
        const TagoraRun run =
            RunTagora({QStringLiteral("--print"), label, QStringLiteral("--data"), data, QStringLiteral("--port"), port},
                      home.path(), 30000);
        ASSERT_TRUE(run.finished) << name;
        EXPECT_EQ(run.exitCode, 1) << name << run.err.toStdString();
        // One line: the table, then the reader's reason.
        const QStringList lines = ErrLines(run);
        ASSERT_EQ(lines.size(), 1) << name << run.err.toStdString();
        const QString opening = QStringLiteral("tagora: the table of %1 could not be opened: ").arg(data);
        EXPECT_TRUE(lines[0].startsWith(opening)) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].mid(opening.size()).contains(data)) << lines[0].toStdString();
        EXPECT_FALSE(QFile::exists(port)) << name;
    }
}

}  // namespace
