#include "printer/loopback_listener.h"
#include "printer/private_cupsd.h"
#include "rows_label.h"
#include "support/test_env.h"
#include "tagora_process.h"

#include <QFile>
#include <gtest/gtest.h>

// A run whose port is a queue on another print server: the printer behind
// that queue gets the job the same run writes to a file, and an unknown
// queue fails the run with the reason.
TEST_F(HomeTest, PrintRunThroughAQueueOnAnotherServer)
{
    PrivateCupsd cupsd(true);
    if (!cupsd.ok())
        GTEST_SKIP() << "no private CUPS scheduler: " << cupsd.why().toStdString();
    LoopbackListener printer;
    ASSERT_TRUE(printer.ok());
    ASSERT_TRUE(cupsd.addRawQueue(QStringLiteral("Etyk1"), QStringLiteral("socket://127.0.0.1:%1").arg(printer.port())));
    const QString label = home.file(QStringLiteral("rows.tgl"));
    WriteTable(home.file(QStringLiteral("rows.dat")), 5);
    WriteRowsLabel(label, 35, false);

    const QString file = home.file(QStringLiteral("out.prn"));
    const TagoraRun byFile = RunTagora({QStringLiteral("--print"), label, QStringLiteral("--port"), file}, home.path());
    ASSERT_EQ(byFile.exitCode, 0) << byFile.err.toStdString();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray expected = written.readAll();
    ASSERT_FALSE(expected.isEmpty());

    const QString server = QStringLiteral("ipp://127.0.0.1:%1").arg(cupsd.tcpPort());
    const TagoraRun run =
        RunTagora({QStringLiteral("--print"), label, QStringLiteral("--port"), server + "/printers/Etyk1"}, home.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto got = printer.waitForConnections(1, 60000);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], expected);

    const TagoraRun missing =
        RunTagora({QStringLiteral("--print"), label, QStringLiteral("--port"), server + "/printers/Brak"}, home.path());
    ASSERT_TRUE(missing.finished);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(missing.err).contains(
        QStringLiteral("no queue Brak on print server 127.0.0.1:%1").arg(cupsd.tcpPort())))
        << missing.err.toStdString();
    EXPECT_EQ(printer.waitForConnections(2, 1000).size(), 1u);
}
