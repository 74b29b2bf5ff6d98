#include "mono_pattern.h"
#include "core/pcx_encoder.h"

#include <gtest/gtest.h>

namespace {

int Word(const QByteArray& b, int at)
{
    return uchar(b[at]) | (uchar(b[at + 1]) << 8);
}

QImage Solid(int width, int height, bool white)
{
    QImage img(width, height, QImage::Format_Mono);
    img.setColorTable(MakeMonochromePalette());
    img.fill(white ? 1 : 0);
    return img;
}

}  // namespace

TEST(PcxEncoder, BytesPerLineAddsOneAndOneMoreForFullBytes)
{
    const struct { int width, bytes; } cases[] = {{1, 2}, {7, 2}, {8, 3}, {9, 3}, {10, 3}, {16, 4}, {17, 4}, {560, 72}};
    for (const auto& c : cases) {
        EXPECT_EQ(PcxBytesPerLine(c.width), c.bytes) << c.width;
        EXPECT_EQ(Word(EncodePcx(Solid(c.width, 1, true)), 66), c.bytes) << c.width;
    }
}

TEST(PcxEncoder, HeaderFields)
{
    const QByteArray pcx = EncodePcx(Solid(10, 3, false));
    ASSERT_GE(pcx.size(), 128);
    EXPECT_EQ(pcx.left(4), Bytes({10, 5, 1, 1}));
    EXPECT_EQ(Word(pcx, 4), 0);
    EXPECT_EQ(Word(pcx, 6), 0);
    EXPECT_EQ(Word(pcx, 8), 9);
    EXPECT_EQ(Word(pcx, 10), 2);
    EXPECT_EQ(Word(pcx, 12), 10);
    EXPECT_EQ(Word(pcx, 14), 3);
    EXPECT_EQ(pcx.mid(16, 3), Bytes({0, 0, 0}));
    EXPECT_EQ(pcx.mid(19, 45), QByteArray(45, char(0xFF)));
    EXPECT_EQ(pcx[64], 0);
    EXPECT_EQ(pcx[65], 1);
    EXPECT_EQ(Word(pcx, 66), 3);
    EXPECT_EQ(Word(pcx, 68), 1);
    EXPECT_EQ(pcx.mid(70, 58), QByteArray(58, '\0'));
    // Three black rows of three zero bytes: one run each, runs never cross rows.
    EXPECT_EQ(pcx.mid(128), Bytes({195, 0, 195, 0, 195, 0}));
}

TEST(PcxEncoder, RowEncoding)
{
    const struct {
        const char* what;
        QImage image;
        QByteArray rows;
    } cases[] = {
        // 70 white bytes and two spare bytes: a run longer than 63 splits.
        {"long run", Solid(560, 1, true), Bytes({255, 0xFF, 199, 0xFF, 194, 0})},
        // 200 = white white black black white black black black.
        {"single high byte", MonoPattern({"..##.###"}), Bytes({193, 200, 194, 0})},
        {"single low byte", MonoPattern({".#######"}), Bytes({0x80, 194, 0})},
        // Pixels past the width count as black.
        {"partial byte", Solid(10, 1, true), Bytes({193, 0xFF, 193, 0xC0, 0})},
        {"mixed", MonoPattern({"#.#.#.#.########........"}),
         Bytes({0x55, 0x00, 193, 0xFF, 194, 0})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodePcx(c.image).mid(128), c.rows) << c.what;
}

TEST(PcxEncoder, WhiteIsDecidedByColourNotPaletteIndex)
{
    QImage inverted = MonoPattern({"..##.###"});
    inverted.setColorTable({0xFFFFFFFF, 0xFF000000});
    inverted.invertPixels();
    EXPECT_EQ(EncodePcx(inverted), EncodePcx(MonoPattern({"..##.###"})));

    QImage rgb(8, 1, QImage::Format_RGB32);
    rgb.fill(Qt::white);
    rgb.setPixel(2, 0, 0xFF000000);
    rgb.setPixel(3, 0, 0xFFFEFEFE);  // nearly white is not white
    EXPECT_EQ(EncodePcx(rgb).mid(128), Bytes({193, 0xCF, 194, 0}));
}
