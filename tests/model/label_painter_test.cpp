// The whole label painted by the one routine the editor, a preview and the
// PNG export share, checked pixel by pixel on an offscreen image.
#include "model/label.h"
#include "model/label_painter.h"
#include "model/line.h"
#include "model/rectangle.h"
#include "support/test_env.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class LabelPainter : public ::testing::Test {
protected:
    ScopedProgramHome home;
    TLabel label;

    void SetUp() override
    {
        label.WidthMM = 600;
        label.HeightMM = 400;
    }

    template <class T>
    T* Add(int left, int top, int width, int height, QColor color = Qt::black)
    {
        T* object = static_cast<T*>(label.Add(std::make_unique<T>(&label)));
        object->SetBoundsMM(left, top, width, height);
        object->Color = color;
        return object;
    }

    QImage Render(double zoom, TSide side = sFront, LabelPaintOptions options = {})
    {
        return RenderLabel(label, zoom, side, options);
    }
};

// The smallest rectangle holding every pixel that is not white.
QRect InkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST_F(LabelPainter, RectangleLandsOnTheRoundedPixelBox)
{
    // Box 33, 47, 101 x 62 tenths of a millimetre; pixels = round(8 × value / 10 × zoom).
    struct Case { double zoom; QSize sheet; QRect box; };
    const Case cases[] = {
        {0.25, {120, 80}, {7, 9, 20, 12}},        // 6.6, 9.4, 20.2, 12.4
        {1.0, {480, 320}, {26, 38, 81, 50}},      // 26.4, 37.6, 80.8, 49.6
        {4.0, {1920, 1280}, {106, 150, 323, 198}},  // 105.6, 150.4, 323.2, 198.4
    };
    Add<TRectangle>(33, 47, 101, 62)->SetOrgLineSize(2);
    for (const Case& c : cases) {
        const QImage image = Render(c.zoom);
        EXPECT_EQ(image.size(), c.sheet) << c.zoom;
        EXPECT_EQ(LabelPixelSize(label, c.zoom), c.sheet) << c.zoom;
        EXPECT_EQ(InkBounds(image), c.box) << c.zoom;
        // A frame, not a filled box.
        EXPECT_EQ(image.pixel(c.box.center()), qRgb(255, 255, 255)) << c.zoom;
    }
}

TEST_F(LabelPainter, SheetIsWhiteAndClipsWhatReachesPastIt)
{
    // Wider than the label: it sits at a negative left position and reaches
    // out past the sheet's left edge.
    Add<TLine>(0, 100, 800, 20);
    QImage canvas(440, 360, QImage::Format_RGB32);
    canvas.fill(qRgb(128, 128, 128));
    {
        QPainter p(&canvas);
        p.translate(100, 50);
        PaintLabel(p, label, 0.5, sFront);  // sheet 240 x 160 at (100, 50)
    }
    EXPECT_EQ(canvas.pixel(100, 50), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(339, 209), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(340, 100), qRgb(128, 128, 128));
    EXPECT_EQ(canvas.pixel(200, 210), qRgb(128, 128, 128));
    EXPECT_EQ(canvas.pixel(200, 49), qRgb(128, 128, 128));
    // The line covers the sheet's whole width and not a pixel beyond it.
    EXPECT_EQ(canvas.pixel(99, 92), qRgb(128, 128, 128));
    EXPECT_EQ(canvas.pixel(100, 92), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(339, 92), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(340, 92), qRgb(128, 128, 128));
}

TEST_F(LabelPainter, OnlyTheObjectsOfTheSideAsked)
{
    TLine* back = Add<TLine>(100, 100, 200, 100);
    back->Side = sBack;
    Add<TLine>(400, 100, 100, 100)->Side = sFront;
    const QImage front = Render(1.0, sFront);
    EXPECT_EQ(InkBounds(front), QRect(320, 80, 80, 80));
    const QImage other = Render(1.0, sBack);
    EXPECT_EQ(InkBounds(other), QRect(80, 80, 160, 80));
}

TEST_F(LabelPainter, LaterObjectsPaintOverEarlierOnes)
{
    TLine* red = Add<TLine>(100, 100, 200, 100, Qt::red);
    Add<TLine>(200, 100, 200, 100, Qt::blue);
    const QPoint overlap(200, 120);  // 25 mm, 15 mm at zoom 1
    EXPECT_EQ(Render(1.0).pixel(overlap), qRgb(0, 0, 255));
    // Brought to the front, red covers blue.
    label.Add(label.Remove(red));
    EXPECT_EQ(Render(1.0).pixel(overlap), qRgb(255, 0, 0));
}

TEST_F(LabelPainter, InvisibleObjectsShowInTheEditorButNotInThePrintedView)
{
    // Invisible only keeps an object off the printer: the editor still shows
    // it so the operator can find it and change it.
    Add<TLine>(100, 100, 200, 100)->Invisible = true;
    EXPECT_EQ(InkBounds(Render(1.0)), QRect(80, 80, 160, 80));
    LabelPaintOptions printed;
    printed.hideInvisible = true;
    EXPECT_TRUE(InkBounds(Render(1.0, sFront, printed)).isNull());
}

TEST_F(LabelPainter, NoPictureWithoutAUsableZoomOrArea)
{
    Add<TLine>(100, 100, 200, 100);
    for (double zoom : {0.0, -1.0, std::nan("")})
        EXPECT_TRUE(Render(zoom).isNull()) << zoom;
    label.WidthMM = 0;
    EXPECT_TRUE(Render(1.0).isNull());
}

}  // namespace
