#include "graphics_fixture.h"
#include "model/advanced_text_tt.h"
#include "model/binary_stream.h"
#include "model/object_factory.h"
#include "model/bitmap_picture.h"
#include "model/line.h"
#include "model/rectangle.h"
#include "printer/object_commands.h"

#include <QImage>
#include <QPainter>
#include <pugixml.hpp>

namespace {

struct CommandCase {
    const char* what;
    int printerType;
    PrinterFamily family;
    int direction;
    int left, top, width, height;
    QColor color;
    QByteArray expected;
};

// Label 100.0 x 50.0 mm; 203 dpi models: 100 tenths = 80 dots, 200 = 160,
// 500 = 400, 10 = 8, 6 = 5. DPL: hundredths of an inch.
const CommandCase kRectangles[] = {
    {"DPL", 5, PrinterFamily::Dpl, 0, 100, 200, 500, 200, Qt::black, "1X1100000390039b0197007900020002\r\n"},
    {"DPL sideways", 5, PrinterFamily::Dpl, 1, 100, 200, 500, 200, Qt::black, "1X1100001570039b0079019700020002\r\n"},
    {"DPL coloured", 5, PrinterFamily::Dpl, 0, 100, 200, 500, 200, Qt::red, ""},
    {"Datamax", 8, PrinterFamily::Dpl, 0, 100, 200, 500, 200, Qt::black, "1X1100000390039b0197007900020002\r\n"},
    {"Astro-Med takes the DPL box", 2, PrinterFamily::AstroMed, 0, 100, 200, 500, 200, Qt::black, "1X1100000390039b0197007900020002\r\n"},
    {"Astro-Med coloured", 2, PrinterFamily::AstroMed, 0, 100, 200, 500, 200, Qt::red, ""},
    {"incomplete model has no DPL box", 18, PrinterFamily::Dpl, 0, 100, 200, 500, 200, Qt::black, ""},
    {"Sato", 3, PrinterFamily::Sato, 0, 100, 200, 500, 200, Qt::black, "\033%0\033V0160\033H0080\033FW0505V0160H0400"},
    {"Sato sideways", 3, PrinterFamily::Sato, 1, 100, 200, 500, 200, Qt::black, "\033%0\033V0080\033H0080\033FW0505V0400H0160"},
    {"Sato coloured", 3, PrinterFamily::Sato, 0, 100, 200, 500, 200, Qt::blue, ""},
    {"EPL", 31, PrinterFamily::Epl, 0, 100, 200, 500, 200, Qt::black, "X80,160,5,480,320\r\n"},
    {"EPL sideways", 31, PrinterFamily::Epl, 1, 100, 200, 500, 200, Qt::black, "X80,80,5,240,480\r\n"},
    {"EPL coloured", 31, PrinterFamily::Epl, 0, 100, 200, 500, 200, Qt::red, ""},
    {"TSC", 24, PrinterFamily::Tsc, 0, 100, 200, 500, 200, Qt::black, "BOX 80,160,480,320,5\r\n"},
    {"TSC coloured", 24, PrinterFamily::Tsc, 0, 100, 200, 500, 200, Qt::red, ""},
    {"ZPL", 35, PrinterFamily::Zpl, 0, 100, 200, 500, 200, Qt::black, "^FO80,160\r\n^GB400,160,5,B,0^FS\r\n"},
    {"ZPL sideways", 35, PrinterFamily::Zpl, 1, 100, 200, 500, 200, Qt::black, "^FO80,80\r\n^GB160,400,5,B,0^FS\r\n"},
    {"ZPL coloured", 35, PrinterFamily::Zpl, 0, 100, 200, 500, 200, Qt::red, "^FO80,160\r\n^GB400,160,5,B,0^FS\r\n"},
};

const CommandCase kLines[] = {
    {"DPL", 5, PrinterFamily::Dpl, 0, 100, 200, 500, 5, Qt::black, "1X1100001160039l01970002\r\n"},
    {"DPL sideways", 5, PrinterFamily::Dpl, 1, 100, 200, 500, 5, Qt::black, "1X1100001570116l00020197\r\n"},
    {"DPL coloured", 5, PrinterFamily::Dpl, 0, 100, 200, 500, 5, Qt::red, ""},
    {"Astro-Med takes the DPL line", 2, PrinterFamily::AstroMed, 0, 100, 200, 500, 5, Qt::black, "1X1100001160039l01970002\r\n"},
    {"incomplete model has no DPL line", 34, PrinterFamily::Dpl, 0, 100, 200, 500, 5, Qt::black, ""},
    {"Sato long horizontal", 3, PrinterFamily::Sato, 0, 100, 200, 500, 10, Qt::black, "\033%0\033V0160\033H0080\033FW08H400"},
    {"Sato long vertical", 3, PrinterFamily::Sato, 0, 100, 200, 10, 250, Qt::black, "\033%0\033V0160\033H0080\033FW08V200"},
    {"Sato thick bar", 3, PrinterFamily::Sato, 0, 100, 200, 500, 200, Qt::black, "\033%0\033V0160\033H0080\033FW99H400"},
    {"Sato short horizontal", 3, PrinterFamily::Sato, 0, 100, 200, 50, 10, Qt::black, "\033%0\033V0160\033H0080\033FW08H40"},
    {"Sato short vertical", 3, PrinterFamily::Sato, 0, 100, 200, 10, 50, Qt::black, "\033%0\033V0160\033H0080\033FW40H08"},
    {"Sato sideways", 3, PrinterFamily::Sato, 1, 100, 200, 500, 10, Qt::black, "\033%0\033V0080\033H0232\033FW08V400"},
    {"EPL", 31, PrinterFamily::Epl, 0, 100, 200, 500, 10, Qt::black, "LO80,160,400,8\r\n"},
    {"EPL sideways", 31, PrinterFamily::Epl, 1, 100, 200, 500, 10, Qt::black, "LO232,80,8,400\r\n"},
    {"TSC", 24, PrinterFamily::Tsc, 0, 100, 200, 500, 10, Qt::black, "BAR 80,160,400,8\r\n"},
    {"TSC coloured", 24, PrinterFamily::Tsc, 0, 100, 200, 500, 10, Qt::red, "BAR 80,160,400,8\r\n"},
    {"ZPL horizontal", 35, PrinterFamily::Zpl, 0, 100, 200, 500, 10, Qt::black, "^FO80,160\r\n^GB400,0,8,B,0^FS\r\n"},
    {"ZPL vertical", 35, PrinterFamily::Zpl, 0, 100, 200, 10, 250, Qt::black, "^FO80,160\r\n^GB0,200,8,B,0^FS\r\n"},
    {"ZPL sideways", 35, PrinterFamily::Zpl, 1, 100, 200, 500, 10, Qt::black, "^FO232,80\r\n^GB0,400,8,B,0^FS\r\n"},
};

}  // namespace

TEST_F(GraphicsTest, RectangleCommandsForEveryFamily)
{
    for (const CommandCase& c : kRectangles) {
        SCOPED_TRACE(c.what);
        UsePrinter(c.printerType);
        label.Clear();
        auto* r = Add<TRectangle>(c.left, c.top, c.width, c.height);
        r->Color = c.color;
        ObjectCall call;
        call.labelWidth = label.WidthMM;
        call.labelHeight = label.HeightMM;
        call.direction = c.direction;
        EXPECT_EQ(ObjectCommands(c.family, *r, call), c.expected);
        EXPECT_EQ(r->Sent, !c.expected.isEmpty());
    }
}

TEST_F(GraphicsTest, LineCommandsForEveryFamily)
{
    for (const CommandCase& c : kLines) {
        SCOPED_TRACE(c.what);
        UsePrinter(c.printerType);
        label.Clear();
        auto* l = Add<TLine>(c.left, c.top, c.width, c.height);
        l->Color = c.color;
        ObjectCall call;
        call.labelWidth = label.WidthMM;
        call.labelHeight = label.HeightMM;
        call.direction = c.direction;
        EXPECT_EQ(ObjectCommands(c.family, *l, call), c.expected);
    }
}

TEST_F(GraphicsTest, SecondColumnShiftsTheBox)
{
    UsePrinter(24);
    auto* r = Add<TRectangle>(100, 200, 500, 200);
    ObjectCall call;
    call.labelWidth = label.WidthMM;
    call.labelHeight = label.HeightMM;
    call.xShift = 1030;  // gap 3.0 mm + pitch 100.0 mm -> 823 dots
    call.yShift = 50;    // 40 dots
    EXPECT_EQ(ObjectCommands(PrinterFamily::Tsc, *r, call), "BOX 903,200,1303,360,5\r\n");
}

TEST_F(GraphicsTest, ThicknessNeverBelowOneTenth)
{
    TRectangle r(&label);
    r.SetOrgLineSize(0);
    EXPECT_EQ(r.OrgLineSize, 1);
    r.SetOrgLineSize(-5);
    EXPECT_EQ(r.OrgLineSize, 1);
    r.SetOrgLineSize(12);
    EXPECT_EQ(r.LineSize(2.0), 19);  // 2 x 12 / 1.25 = 19.2
    r.SetOrgLineSize(1);
    EXPECT_EQ(r.LineSize(0.25), 1);
}

TEST_F(GraphicsTest, DriverCanvasFramesNestedRectangles)
{
    // 1 pixel = 0.5 mm: thickness 1.0 mm draws two nested one-pixel frames.
    auto* r = Add<TRectangle>(20, 20, 100, 60);
    r->SetOrgLineSize(10);
    QImage canvas(40, 30, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        r->DrawOnPrinterCanvas(p, 5.0);
    }
    // Box (4, 4) .. (24, 16) exclusive: frames at 4..23 x 4..15 and 5..22 x 5..14.
    const auto black = [&](int x, int y) { return canvas.pixel(x, y) == qRgb(0, 0, 0); };
    EXPECT_TRUE(black(4, 4));
    EXPECT_TRUE(black(23, 15));
    EXPECT_TRUE(black(5, 5));
    EXPECT_TRUE(black(22, 14));
    EXPECT_FALSE(black(24, 16));
    EXPECT_FALSE(black(6, 6));
    EXPECT_FALSE(black(3, 3));
    EXPECT_FALSE(black(14, 10));

    auto* l = Add<TLine>(100, 100, 50, 10);
    l->Color = Qt::red;
    {
        QPainter p(&canvas);
        l->DrawOnPrinterCanvas(p, 5.0);
    }
    EXPECT_EQ(canvas.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(29, 21), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(30, 20), qRgb(255, 255, 255));
}

TEST_F(GraphicsTest, ScreenPaintingAtZoom)
{
    auto* r = Add<TRectangle>(0, 0, 100, 50);  // 8 x 4 pixels at zoom 1
    r->SetOrgLineSize(3);                       // 2.4 -> 2 pixels
    QImage img(16, 8, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        r->paint(p, 2.0);  // 16 x 8, frame 5 pixels: completely filled
    }
    EXPECT_EQ(img.pixel(7, 3), qRgb(0, 0, 0));
    img.fill(Qt::white);
    {
        QPainter p(&img);
        r->paint(p, 1.0);
    }
    EXPECT_EQ(img.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(8, 2), qRgb(255, 255, 255));
}

TEST_F(GraphicsTest, ThicknessTravelsInEveryFileFormat)
{
    auto* r = Add<TRectangle>(100, 200, 500, 200);
    r->SetOrgLineSize(17);
    BinaryWriter out;
    r->WriteBinary(out, 132);
    TRectangle back(&label);
    BinaryReader in(out.data());
    back.ReadBinary(in, 132);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(back.OrgLineSize, 17);
    EXPECT_EQ(back.WidthMM, 500);

    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("Component");
    r->WriteXml(e);
    EXPECT_STREQ(e.child("OrgLineSize").text().get(), "17");
    TLine line(&label);
    line.ReadXml(e);
    EXPECT_EQ(line.OrgLineSize, 17);

    // Version 0: the box in 2-byte screen pixels, the thickness in 2 bytes.
    BinaryWriter old;
    for (int v : {8, 16, 80, 40})
        old.int16(int16_t(v));
    old.byte(0);
    old.byte(0);
    for (int i = 0; i < 4; ++i)
        old.byte(i < 3 ? 1 : 0);
    old.int16(0);  // a thickness of 0 is read as the thinnest line
    TRectangle fromOld(&label);
    BinaryReader oldIn(old.data());
    fromOld.ReadOldBinary(oldIn);
    EXPECT_TRUE(oldIn.atEnd());
    EXPECT_EQ(fromOld.OrgLineSize, 1);
    EXPECT_EQ(fromOld.LeftMM, 10);
    EXPECT_EQ(fromOld.WidthMM, 100);
}

TEST_F(GraphicsTest, FactoryMakesTheGraphicKinds)
{
    EXPECT_NE(dynamic_cast<TRectangle*>(CreateObject(otRectangle, &label).get()), nullptr);
    auto line = CreateObject(otLine, &label);
    EXPECT_NE(dynamic_cast<TLine*>(line.get()), nullptr);
    EXPECT_EQ(line->Type, otLine);
    EXPECT_EQ(line->Group(), AnchorGroup::Box);
    EXPECT_NE(dynamic_cast<TBitmapPicture*>(CreateObject(otBitmapPicture, &label).get()), nullptr);
    auto text = CreateObject(otTextTT, &label);
    EXPECT_EQ(text->Role(), ObjectRole::TrueType);
    EXPECT_FALSE(text->IsAdvanced());
    auto advanced = CreateObject(otAdvancedTextTT, &label);
    EXPECT_NE(dynamic_cast<TAdvancedTextTT*>(advanced.get()), nullptr);
    EXPECT_EQ(advanced->Type, otAdvancedTextTT);
}
