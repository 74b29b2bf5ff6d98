#include "mono_pattern.h"
#include "core/grf_image.h"
#include "core/hex_image.h"

#include <gtest/gtest.h>

TEST(DplHexImage, RowsBottomUpWithByteCount)
{
    const QImage img = MonoPattern({
        "#........#",
        "..#.......",
    });
    EXPECT_EQ(DplHexImageRows(img), QByteArray("8002" "2000" "8002" "8040"));
}

TEST(DplHexImage, AnythingButPureWhiteIsSet)
{
    QImage rgb(9, 1, QImage::Format_RGB32);
    rgb.fill(Qt::white);
    rgb.setPixel(0, 0, 0xFFFEFEFE);
    rgb.setPixel(8, 0, 0xFF808080);
    EXPECT_EQ(DplHexImageRows(rgb), QByteArray("8002" "8080"));
}

TEST(GrfImage, RowsTopDownOnlyExactBlackSet)
{
    const QImage img = MonoPattern({
        "#..................#",
        "........#...........",
    });
    EXPECT_EQ(GrfDownloadCommand(img, "R:$BM$003.GRF"),
              QByteArray("~DGR:$BM$003.GRF,6,3," "800010" "008000"));

    QImage rgb(8, 1, QImage::Format_RGB32);
    rgb.fill(Qt::white);
    rgb.setPixel(0, 0, 0xFF000000);
    rgb.setPixel(1, 0, 0xFF010101);
    EXPECT_EQ(GrfImageData(rgb), QByteArray("80"));
}
