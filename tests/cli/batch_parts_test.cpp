// The pieces of the batch print that stand on their own: the gathered port
// and the progress line.
#include "data/memory_dataset.h"
#include "printing/batch_progress.h"
#include "printing/gathered_port.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Records every write it is handed, and can refuse from a given write on.
class CountingPort : public PortDevice {
public:
    QByteArray bytes;
    int writes = 0;
    int refuseFrom = -1;
    bool closed = false;
    qint64 write(const char* data, qint64 size) override
    {
        if (refuseFrom >= 0 && writes >= refuseFrom)
            return -1;
        ++writes;
        bytes.append(data, size);
        return size;
    }
    bool close() override
    {
        closed = true;
        return true;
    }
};

TEST(GatheredPort, GathersSmallWritesAndDeliversEverythingOnClose)
{
    auto inner = std::make_unique<CountingPort>();
    CountingPort* seen = inner.get();
    GatheredPort port(std::move(inner), 100);
    QByteArray expected;
    for (int i = 0; i < 50; ++i) {
        const QByteArray piece = QByteArray::number(i) + "\r";
        ASSERT_EQ(port.write(piece.constData(), piece.size()), piece.size());
        expected += piece;
    }
    EXPECT_LT(seen->writes, 5);
    EXPECT_TRUE(port.close());
    EXPECT_TRUE(seen->closed);
    EXPECT_EQ(seen->bytes, expected);
}

TEST(GatheredPort, RefusedBlockIsReportedNotLost)
{
    auto inner = std::make_unique<CountingPort>();
    CountingPort* seen = inner.get();
    seen->refuseFrom = 0;
    GatheredPort port(std::move(inner), 10);
    EXPECT_EQ(port.write("12345678", 8), 8);
    // The block is full: passing it on fails, and so does this write.
    EXPECT_EQ(port.write("abcd", 4), -1);
    seen->refuseFrom = -1;
    EXPECT_EQ(port.write("abcd", 4), 4);
    EXPECT_TRUE(port.close());
    EXPECT_EQ(seen->bytes, QByteArray("12345678abcd"));
}

TEST(GatheredPort, OnlyPathsAreGathered)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_EQ(OpenGatheredPort(QStringLiteral("COM1:"), &error), nullptr);
    EXPECT_EQ(OpenGatheredPort(QStringLiteral("socket://127.0.0.1:9100"), &error), nullptr);
    EXPECT_EQ(OpenGatheredPort(dir.filePath(QStringLiteral("missing/out.prn")), &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    auto port = OpenGatheredPort(dir.filePath(QStringLiteral("out.prn")), &error);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->write("^XA^XZ", 6), 6);
    EXPECT_TRUE(port->close());
    QFile file(dir.filePath(QStringLiteral("out.prn")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("^XA^XZ"));
}

TEST(BatchProgress, LineShowsRecordsLabelsTimeAndRate)
{
    BatchProgress progress(200, 3, stderr, false);
    EXPECT_EQ(progress.Line(50, 2000), QStringLiteral("records 50/200, labels 150, 2.0 s, 25 records/s"));
    BatchProgress fromField(200, 0, stderr, false);
    EXPECT_EQ(fromField.Line(10, 500), QStringLiteral("records 10/200, 0.5 s, 20 records/s"));
}

}  // namespace

namespace {

TEST(ProgressDataset, CountsRecordsPassedFromTheFirstOneTaken)
{
    std::vector<QVariant> cells;
    for (int i = 1; i <= 10; ++i)
        cells.push_back(i);
    BatchProgress progress(8, 1, stderr, false);
    ProgressDataset table(std::make_unique<MemoryDataset>(QStringLiteral("t"), QStringList{QStringLiteral("n")}, cells),
                          progress, 3);
    table.first();
    table.moveBy(2);  // on record 3, nothing printed yet
    EXPECT_EQ(table.Done(), 0);
    table.next();
    table.next();
    EXPECT_EQ(table.Done(), 2);
    EXPECT_EQ(table.value(QStringLiteral("n")).toInt(), 5);
    while (!table.eof())
        table.next();
    EXPECT_EQ(table.Done(), 8);
    EXPECT_EQ(table.Release()->recordCount(), 10);
}

}  // namespace
