// The scale reader on a real serial line: a socat pty pair stands in for
// the scale, whose end of the line the test writes frames to.
#include "core/ini_file.h"
#include "data/scale_reader.h"
#include "support/event_spin.h"
#include "support/pty_pair.h"
#include "support/test_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

void Spin(int ms)
{
    SpinUntil([] { return false; }, ms);
}

class ScaleReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pty = std::make_unique<PtyPair>(dir.path());
        if (!pty->ok())
            GTEST_SKIP() << "socat is not available";
        scale = OpenRawTerminal(pty->a());
        ASSERT_GE(scale, 0);
    }
    void TearDown() override
    {
        if (scale >= 0)
            ::close(scale);
    }
    std::unique_ptr<TWeightThread> Reader(bool weighing = true)
    {
        return std::make_unique<TWeightThread>(QStringLiteral("COM1"), pty->b(), weighing, &receiver,
                                               [this](const QString& w) {
                                                   EXPECT_EQ(QThread::currentThread(), receiver.thread());
                                                   weights << w;
                                               });
    }

    ScopedProgramHome home;
    QTemporaryDir dir;
    std::unique_ptr<PtyPair> pty;
    int scale = -1;
    QObject receiver;
    QStringList weights;
};

TEST_F(ScaleReaderTest, WeightsArriveOnTheReceiversThreadAndGarbageIsSkipped)
{
    auto reader = Reader();
    ASSERT_TRUE(reader->PortOpened());
    SendBytes(scale, "    12.35 g  ");
    ASSERT_TRUE(SpinUntil([&] { return weights.size() == 1; }));
    EXPECT_EQ(weights.front(), QStringLiteral("12.35"));

    // Noise, a frame without its unit and a piece too short to be a frame
    // give nothing; the reader goes on to the next whole frame.
    SendBytes(scale, QByteArray("\x00\xff\x13#!*\x7f", 7));
    Spin(1600);
    SendBytes(scale, " 99.10 lb ");
    Spin(1600);
    SendBytes(scale, "  4");
    Spin(1600);
    EXPECT_EQ(weights.size(), 1);
    SendBytes(scale, "   0.75 g   ");
    ASSERT_TRUE(SpinUntil([&] { return weights.size() == 2; }));
    EXPECT_EQ(weights.back(), QStringLiteral("0.75"));
}

TEST_F(ScaleReaderTest, PositionsFromTheSettingsAreReadForEveryFrame)
{
    auto reader = Reader();
    SendBytes(scale, "    12.35 g  ");
    ASSERT_TRUE(SpinUntil([&] { return weights.size() == 1; }));
    TIniFile::Program().WriteValues({{"Scales", "FirstChar", "9"}, {"Scales", "LastChar", "4"}});
    SendBytes(scale, "ABC123456g Z");
    ASSERT_TRUE(SpinUntil([&] { return weights.size() == 2; }));
    EXPECT_EQ(weights.back(), QStringLiteral("123456"));
}

TEST_F(ScaleReaderTest, NothingIsReadWhileWeighingIsOff)
{
    auto reader = Reader(false);
    SendBytes(scale, "    12.35 g  ");
    Spin(1000);
    EXPECT_TRUE(weights.isEmpty());
    reader->SetWeighing(true);
    ASSERT_TRUE(SpinUntil([&] { return weights.size() == 1; }));
    EXPECT_EQ(weights.front(), QStringLiteral("12.35"));
}

TEST_F(ScaleReaderTest, ABusyLineIsReportedAndTheReaderStillStops)
{
    auto first = Reader();
    ASSERT_TRUE(first->PortOpened());
    auto second = Reader();
    EXPECT_FALSE(second->PortOpened());
    EXPECT_TRUE(second->PortBusy());
    second->Stop();
    EXPECT_TRUE(second->isFinished());

    // A device that does not exist is not busy, only missing.
    TWeightThread missing(QStringLiteral("COM4"), dir.filePath(QStringLiteral("nothing")), true, &receiver,
                          [](const QString&) {});
    EXPECT_FALSE(missing.PortOpened());
    EXPECT_FALSE(missing.PortBusy());
}

TEST_F(ScaleReaderTest, AScaleThatGoesAwayIsTakenUpAgainWhenItComesBack)
{
    auto reader = Reader();
    SendBytes(scale, "    1.5 g    ");
    ASSERT_TRUE(SpinUntil([&] { return weights.size() == 1; }));
    ::close(scale);
    scale = -1;
    pty.reset();  // the line is gone
    Spin(1500);
    EXPECT_EQ(weights.size(), 1);

    // Plugged in again under the same name: the reader reads it again.
    pty = std::make_unique<PtyPair>(dir.path());
    ASSERT_TRUE(pty->ok());
    scale = OpenRawTerminal(pty->a());
    ASSERT_GE(scale, 0);
    Spin(500);
    SendBytes(scale, "    2.5 g    ");
    ASSERT_TRUE(SpinUntil([&] { return weights.size() == 2; }));
    EXPECT_EQ(weights.back(), QStringLiteral("2.5"));
    reader->Stop();
    EXPECT_TRUE(reader->isFinished());
}

TEST_F(ScaleReaderTest, OneShotWeighingAsksWithSI)
{
    QByteArray asked;
    std::thread scaleSide = AnswerOneRequest(scale, asked, "S S    250.4 g\r\n");
    QString reply;
    const std::optional<QString> weight = WeighOnce(pty->b(), &reply);
    scaleSide.join();
    EXPECT_EQ(asked, QByteArray("SI\r\n"));
    EXPECT_EQ(reply, QStringLiteral("S S    250.4 g\r\n"));
    ASSERT_TRUE(weight.has_value());
    EXPECT_EQ(*weight, QStringLiteral("250.4"));

    QString error;
    EXPECT_FALSE(WeighOnce(dir.filePath(QStringLiteral("nothing")), nullptr, &error).has_value());
    EXPECT_EQ(error, QStringLiteral("Otwarcie portu niemożliwe!"));
}

}  // namespace
