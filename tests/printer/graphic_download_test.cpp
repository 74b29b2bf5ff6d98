// The picture downloads of every family, byte for byte.
#include "core/pcx_encoder.h"
#include "mono_pattern.h"
#include "printer/graphic_download.h"
#include "printer/thermal_printer.h"

#include <gtest/gtest.h>

namespace {

// 400 x 115 whose packed bytes all lie below 192 and never repeat their
// neighbour, so each is written as itself; the two spare zero bytes of a
// row make one run: 128 + 115 x 52 bytes.
QImage StripedPicture()
{
    QImage img(400, 115, QImage::Format_Mono);
    img.setColorTable(MakeMonochromePalette());
    for (int y = 0; y < img.height(); ++y)
        for (int j = 0; j < 50; ++j)
            img.scanLine(y)[j] = uchar(1 + (j * 7 + y * 3) % 189);
    return img;
}
constexpr int kStripedPcxSize = 128 + 115 * 52;

class GraphicDownloadTest : public ::testing::Test {
protected:
    void SetUp() override { TThermalPrinter::SetControlCharacters(false); }
    void TearDown() override { TThermalPrinter::SetImageBytesSent(0); }
};

}  // namespace

TEST_F(GraphicDownloadTest, PcxDownloadHeadersPerFamily)
{
    const QImage picture = StripedPicture();
    const QByteArray pcx = EncodePcx(picture);
    ASSERT_EQ(pcx.size(), kStripedPcxSize);
    const QByteArray size = QByteArray::number(kStripedPcxSize);
    const struct {
        int type;
        bool mirrored;
        QByteArray bytes;
    } cases[] = {
        {0, false, "\x02" "IBP$BM$001\r" + pcx},
        {8, true, "\x02" "ICp$BM$001\r" + pcx},   // Datamax: module C, mirrored
        {10, false, "\x02" "ICP$BM$001\r" + pcx},  // new Citizen
        {13, false, "\x02" "IP$BM$001\r" + pcx},   // no module letter
        {2, false, "\x01" "DP" + size + ",$BM$001\r\n" + pcx},
        {3, false, "\033GP0" + size + "," + pcx},
        {24, false, "DOWNLOAD \"$BM$001\"," + size + "," + pcx + "\r\n"},
        {31, false, "GK\"$BM$001\"\r\nGM\"$BM$001\"" + size + "\r\n" + pcx + "\r\n"},
        {35, false, ""},
    };
    for (const auto& c : cases) {
        TThermalPrinter::SetImageBytesSent(100);
        EXPECT_EQ(PcxDownload(c.type, picture, "$BM$001", c.mirrored, 1.0, 1.0), c.bytes) << c.type;
        EXPECT_EQ(TThermalPrinter::ImageBytesSent(), 100 + kStripedPcxSize) << c.type;
    }
}

TEST_F(GraphicDownloadTest, Type1ModuleLetterDependsOnPictureBytesAlreadySent)
{
    const struct {
        qint64 sent;
        char module;
    } cases[] = {{50000, 'B'}, {1000, 'A'}, {55000 - 2 * kStripedPcxSize - 1, 'A'}, {55000 - 2 * kStripedPcxSize, 'B'}};
    for (const auto& c : cases) {
        TThermalPrinter::SetImageBytesSent(c.sent);
        const QByteArray bytes = PcxDownload(1, StripedPicture(), "P", false, 1.0, 1.0);
        EXPECT_EQ(bytes.left(5), QByteArray("\x02I") + c.module + "PP") << c.sent;
    }
}

TEST_F(GraphicDownloadTest, PcxDownloadScalesToPrinterDots)
{
    const QByteArray bytes = PcxDownload(0, MonoPattern({"#.#..", "....."}), "X", false, 1.5, 2.0);
    const QByteArray pcx = bytes.mid(int(qstrlen("\x02IBPX\r")));
    // 5 x 2 pixels at 2.0 x 1.5 -> 10 x 3 dots (round half to even).
    EXPECT_EQ(pcx, EncodePcx(MonoPattern({"##..##....", "##..##....", ".........."})));
}

TEST_F(GraphicDownloadTest, HexImageDownload)
{
    EXPECT_EQ(HexDownload(13, MonoPattern({"#....", "....#"}), "$BM$002", 1.0, 2.0),
              QByteArray("\x02IF$BM$002\r\n" "8002" "00C0" "8002" "C000" "FFFF\r"));
    EXPECT_EQ(HexDownload(37, MonoPattern({"#"}), "A", 1.0, 1.0), QByteArray("\x02ICFA\r\n" "8001" "80" "FFFF\r"));
}
