#include "core/errors.h"
#include "core/ini_file.h"
#include "graphics_fixture.h"
#include "model/binary_stream.h"
#include "model/bitmap_picture.h"
#include "core/bitmap_routines.h"
#include "model/picture_folder.h"
#include "printer/object_commands.h"

#include <QDir>
#include <QPainter>
#include <pugixml.hpp>

namespace {

// A 1-bit picture whose left `blackColumns` columns are black.
QImage LeftBlack(int w, int h, int blackColumns)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < blackColumns && x < w; ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
    return MakeMonochrome(img);
}

bool SamePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

// Width and height from the header of the PCX file that follows `prefix`.
QSize PcxSizeAfter(const QByteArray& bytes, const QByteArray& prefix)
{
    const qsizetype at = bytes.indexOf(prefix);
    if (at < 0)
        return {};
    const QByteArray pcx = bytes.mid(at + prefix.size());
    const auto word = [&](int i) { return int(uchar(pcx[i])) | (int(uchar(pcx[i + 1])) << 8); };
    return QSize(word(8) + 1, word(10) + 1);
}

class PictureTest : public GraphicsTest {
protected:
    ScopedRecordingPrompter prompter;

    // The placement call of the first column.
    ObjectCall Call() const
    {
        ObjectCall call;
        call.labelWidth = label.WidthMM;
        call.labelHeight = label.HeightMM;
        return call;
    }

    // The pre-pass download for a column, in the family of the label's printer.
    QByteArray Download(TBitmapPicture& p, int direction, int column = 1) const
    {
        ObjectCall call;
        call.column = column;
        call.direction = direction;
        return GraphicDownload(FamilyOf(label.Printer), p, call);
    }

    TBitmapPicture* AddPicture(int left, int top, int width, int height, const QImage& image)
    {
        auto* p = Add<TBitmapPicture>(left, top, width, height);
        p->SetPicture(image);
        return p;
    }

    void SavePicture(const QString& path, const QImage& image, const char* format)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(image.save(path, format));
    }
};

}  // namespace

TEST_F(PictureTest, ZplPictureDownloadsAsGrfRows)
{
    UsePrinter(35);
    // 2.5 mm at 203 dpi: 25 x 8 / 10 x 203 / 200 = 20.3 -> 20 dots.
    auto* p = AddPicture(100, 200, 25, 25, LeftBlack(20, 20, 10));
    QByteArray expected = "~DGR:$BM$000.GRF,60,3,";
    for (int row = 0; row < 20; ++row)
        expected += "FFC000";
    EXPECT_EQ(Download(*p, 0), expected);
    EXPECT_TRUE(Download(*p, 0, 2).isEmpty()) << "pictures download with the first column only";

    EXPECT_EQ(ObjectCommands(PrinterFamily::Zpl, *p, Call()), "^FO80,160\r\n^XGR:$BM$000.GRF^FS\r\n");
}

TEST_F(PictureTest, ZplSidewaysLabelTurnsThePicture)
{
    UsePrinter(35);
    auto* p = AddPicture(0, 0, 25, 50, LeftBlack(20, 40, 10));  // 20 x 41 dots box
    const QByteArray bytes = Download(*p, 1);
    // Turned: 41 wide (6 bytes a row), 20 rows.
    EXPECT_TRUE(bytes.startsWith("~DGR:$BM$000.GRF,120,6,")) << bytes.left(40).constData();
}

TEST_F(PictureTest, PlacementNamesPerFamily)
{
    label.Add(std::make_unique<TBitmapPicture>(&label));
    label.Add(std::make_unique<TBitmapPicture>(&label));
    auto* p = AddPicture(100, 200, 500, 200, LeftBlack(8, 8, 4));  // third object
    struct Case {
        int type;
        PrinterFamily family;
        QByteArray expected;
    } cases[] = {
        {5, PrinterFamily::Dpl, "1Y1100000390039$BM$002\r\n"},
        {2, PrinterFamily::AstroMed, "1Y1100000390039$BM$002\r\n"},  // where its download stored it
        {31, PrinterFamily::Epl, "GG80,160,\"$BM$002\"\r\n"},
        {24, PrinterFamily::Tsc, "PUTPCX 80,160,\"$BM$002.PCX\"\r\n"},
        {35, PrinterFamily::Zpl, "^FO80,160\r\n^XGR:$BM$002.GRF^FS\r\n"},
    };
    for (const Case& c : cases) {
        UsePrinter(c.type);
        EXPECT_EQ(ObjectCommands(c.family, *p, Call()), c.expected);
    }
}

TEST_F(PictureTest, PictureWithinTwoDotsOfItsBoxIsSentUnscaled)
{
    UsePrinter(24);  // 203 dpi: 50.0 mm = 399.6 dots, 20.0 mm = 159.8 dots
    auto* p = AddPicture(0, 0, 500, 200, LeftBlack(398, 160, 7));
    const QByteArray unscaled = Download(*p, 0);
    EXPECT_TRUE(unscaled.startsWith("DOWNLOAD \"$BM$000.PCX\","));
    const QByteArray head = unscaled.left(unscaled.indexOf(',', 23) + 1);
    EXPECT_EQ(PcxSizeAfter(unscaled, head), QSize(398, 160));

    // 300 pixels for 399.6 dots: scale 1.332 kept as 1.33 -> 399 pixels.
    p->SetPicture(LeftBlack(300, 160, 7));
    const QByteArray scaled = Download(*p, 0);
    EXPECT_EQ(PcxSizeAfter(scaled, scaled.left(scaled.indexOf(',', 23) + 1)), QSize(399, 160));

    // A sideways label turns the picture on TSC.
    p->SetPicture(LeftBlack(398, 160, 7));
    const QByteArray turned = Download(*p, 1);
    EXPECT_EQ(PcxSizeAfter(turned, turned.left(turned.indexOf(',', 23) + 1)), QSize(160, 398));
}

TEST_F(PictureTest, DplDownloadCarriesTheMirrorFlagAndDatamaxUsesHex)
{
    UsePrinter(5);
    auto* p = AddPicture(0, 0, 100, 100, LeftBlack(80, 80, 3));
    p->Mirror = true;
    const QByteArray dpl = Download(*p, 0);
    ASSERT_TRUE(dpl.startsWith(QByteArray(1, '\x02') + "I"));
    EXPECT_NE(dpl.indexOf("p$BM$000\r"), -1);

    UsePrinter(8);  // Datamax: the 7-bit hexadecimal image, mirrored by the program
    const QByteArray hex = Download(*p, 0);
    EXPECT_TRUE(hex.startsWith(QByteArray(1, '\x02') + "ICF$BM$000\r\n"));
    EXPECT_TRUE(hex.endsWith("FFFF\r"));
    // Bottom row first: 80 pixels in 10 bytes, the 3 black columns now on the right.
    EXPECT_TRUE(hex.mid(13).startsWith("800A00000000000000000007")) << hex.mid(13, 30).constData();
}

TEST_F(PictureTest, SatoPictureGoesInlineAtItsPlace)
{
    UsePrinter(3);
    auto* p = AddPicture(100, 200, 100, 50, LeftBlack(80, 40, 3));
    const QByteArray bytes = ObjectCommands(PrinterFamily::Sato, *p, Call());
    const QByteArray position = "\033%0\033V0160\033H0080";
    ASSERT_TRUE(bytes.startsWith(position + "\033GP"));
    // 10.0 x 5.0 mm -> 81 x 41 dots.
    EXPECT_EQ(PcxSizeAfter(bytes, position + bytes.mid(position.size(), 9)), QSize(81, 41));
}

TEST_F(PictureTest, ReversedPictureDownloadsItsInverse)
{
    UsePrinter(35);
    auto* p = AddPicture(0, 0, 25, 25, LeftBlack(20, 20, 10));
    p->Reversed = true;
    QByteArray expected = "~DGR:$BM$000.GRF,60,3,";
    for (int row = 0; row < 20; ++row)
        expected += "003FF0";
    EXPECT_EQ(Download(*p, 0), expected);
}

TEST_F(PictureTest, RecordAndXmlKeepThePixels)
{
    QImage img = LeftBlack(13, 5, 3);
    img.setPixel(12, 4, 0);
    auto* p = AddPicture(10, 20, 130, 50, img);
    p->InternalStore = true;
    p->PreserveScale = true;

    BinaryWriter out;
    p->WriteBinary(out, 132);
    TBitmapPicture back(&label);
    BinaryReader in(out.data());
    back.ReadBinary(in, 132);
    EXPECT_TRUE(in.atEnd());
    EXPECT_TRUE(back.InternalStore);
    EXPECT_TRUE(back.PreserveScale);
    EXPECT_TRUE(SamePixels(back.Picture(), img));
    EXPECT_TRUE(SamePixels(back.ReversedPicture(), [&] { QImage r = img; r.invertPixels(); return r; }()));

    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("Component");
    p->WriteXml(e);
    TBitmapPicture fromXml(&label);
    fromXml.ReadXml(e);
    EXPECT_TRUE(fromXml.InternalStore);
    EXPECT_TRUE(SamePixels(fromXml.Picture(), img));
    EXPECT_EQ(fromXml.WidthMM, 130);
}

TEST_F(PictureTest, OldRecordsStorePixelsWithBlackAsOne)
{
    // Version 1.00: no flags, the box in screen pixels, pixels always inside.
    BinaryWriter out;
    for (int v : {8, 16, 80, 40})
        out.int32(v);
    out.byte(0);
    out.string(QStringLiteral("Obraz"));
    out.byte(1);
    out.byte(1);
    out.int32(1);
    out.byte(0);
    out.int32(0);   // colour; the lists and later fields came after 1.00
    out.int32(10);  // width
    out.int32(2);           // height
    out.bytes(QByteArray("\x80\x40\x00\xC0", 4));
    TBitmapPicture p(&label);
    BinaryReader in(out.data());
    p.ReadBinary(in, 100);
    EXPECT_TRUE(in.atEnd());
    ASSERT_EQ(p.Picture().size(), QSize(10, 2));
    EXPECT_EQ(p.Picture().pixel(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(p.Picture().pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(p.Picture().pixel(9, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(p.Picture().pixel(8, 1) & 0xFFFFFF, 0u);
    EXPECT_EQ(p.Picture().pixel(0, 1) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(PictureTest, ImpossiblePictureSizeIsACorruptFileNotAnAllocation)
{
    BinaryWriter out;
    out.int16(10);
    out.int16(10);
    out.int16(10);
    out.int16(10);
    out.byte(0);
    out.byte(0);  // empty name
    for (int i = 0; i < 4; ++i)
        out.byte(1);
    out.int16(30000);
    out.int16(30000);
    TBitmapPicture p(&label);
    BinaryReader in(out.data());
    EXPECT_THROW(p.ReadOldBinary(in), TagoraError);
}

TEST_F(PictureTest, FolderRuleAndTheEmptyPicture)
{
    const QString own = home.file(QStringLiteral("own/logo.png"));
    SavePicture(own, LeftBlack(16, 8, 4), "PNG");
    const QString labelFolder = home.file(QStringLiteral("labels/logo.png"));
    SavePicture(labelFolder, LeftBlack(24, 8, 4), "PNG");
    const QString fixed = home.file(QStringLiteral("fixed/logo.bmp"));
    SavePicture(fixed, LeftBlack(32, 8, 4), "BMP");
    label.FileName = home.file(QStringLiteral("labels/etykieta.tgl"));

    TIniFile ini = TIniFile::Program();
    auto* p = Add<TBitmapPicture>(0, 0, 100, 100);
    p->PreserveSize = false;

    p->LoadPictureFile(own);
    EXPECT_EQ(p->Picture().width(), 16);
    EXPECT_EQ(p->BitmapFilename, own);
    EXPECT_FALSE(p->InternalStore);
    EXPECT_EQ(p->WidthMM, 20);  // 16 dots at 203 dpi = 2.0 mm

    ini.WriteInteger(QStringLiteral("Settings"), QStringLiteral("WhereGraphics"), 1);
    p->LoadPictureFile(own);
    EXPECT_EQ(p->Picture().width(), 24);
    EXPECT_EQ(p->BitmapFilename, labelFolder);

    // The fixed folder holds only logo.bmp: the name is tried with ".bmp".
    ini.WriteInteger(QStringLiteral("Settings"), QStringLiteral("WhereGraphics"), 2);
    ini.WriteString(QStringLiteral("Settings"), QStringLiteral("GraphicsPath"), QFileInfo(fixed).absolutePath());
    p->LoadPictureFile(own);
    EXPECT_EQ(p->Picture().width(), 32);
    EXPECT_EQ(p->BitmapFilename, fixed);
    EXPECT_TRUE(prompter->prompts.empty());

    // Missing: the empty picture, the operator told, the name kept.
    p->LoadPictureFile(QStringLiteral("brak.bmp"));
    const QString missing = QDir(QFileInfo(fixed).absolutePath()).absoluteFilePath(QStringLiteral("brak.bmp"));
    EXPECT_EQ(p->BitmapFilename, missing);
    ASSERT_EQ(prompter->prompts.size(), 1u);
    EXPECT_EQ(prompter->prompts[0].caption, QStringLiteral("Uwaga"));
    EXPECT_TRUE(prompter->prompts[0].text.contains(QStringLiteral("brak.bmp")));
    const QImage empty = p->Picture();
    ASSERT_FALSE(empty.isNull());
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            ASSERT_EQ(empty.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(PictureTest, LoadedPictureTurnsWithTheObject)
{
    const QString file = home.file(QStringLiteral("tall.png"));
    SavePicture(file, LeftBlack(16, 40, 4), "PNG");
    auto* p = Add<TBitmapPicture>(0, 0, 100, 100);
    p->Orientation = 2;
    p->LoadPictureFile(file);
    ASSERT_EQ(p->Picture().size(), QSize(40, 16));
    // Turned clockwise: the black left edge becomes the top edge.
    EXPECT_EQ(p->Picture().pixel(20, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(p->Picture().pixel(20, 15) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(p->WidthMM, 100) << "PreserveSize keeps the frame";

    // Turning the label by 90 degrees turns the picture counter-clockwise.
    p->Rotate(90, label.WidthMM, label.HeightMM);
    EXPECT_EQ(p->Orientation, 1);
    ASSERT_EQ(p->Picture().size(), QSize(16, 40));
    EXPECT_EQ(p->Picture().pixel(0, 20) & 0xFFFFFF, 0u);
}

TEST_F(PictureTest, DriverCanvasDrawsOnlyTheInk)
{
    auto* p = AddPicture(0, 0, 40, 20, LeftBlack(4, 2, 2));
    QImage canvas(8, 4, QImage::Format_RGB32);
    canvas.fill(qRgb(0, 0, 255));
    {
        QPainter painter(&canvas);
        p->DrawOnPrinterCanvas(painter, 5.0);  // box 8 x 4 device pixels
    }
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(3, 3), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(4, 0), qRgb(0, 0, 255)) << "white pixels leave the canvas as it was";
    EXPECT_EQ(canvas.pixel(7, 3), qRgb(0, 0, 255));
}

TEST_F(PictureTest, CloneIsAnIndependentCopy)
{
    auto* p = AddPicture(10, 20, 130, 50, LeftBlack(13, 5, 3));
    p->ObjectName = QStringLiteral("Logo");
    p->SetModified(false);
    auto copy = p->Clone();
    auto* picture = dynamic_cast<TBitmapPicture*>(copy.get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->ObjectName, QStringLiteral("Logo"));
    EXPECT_FALSE(picture->Modified());
    EXPECT_TRUE(SamePixels(picture->Picture(), p->Picture()));
    p->SetPicture(LeftBlack(13, 5, 0));
    EXPECT_FALSE(SamePixels(picture->Picture(), p->Picture()));
}

TEST_F(PictureTest, ClipboardPictureIsKeptInsideAtItsNaturalSize)
{
    QImage colour(80, 40, QImage::Format_ARGB32);
    colour.fill(Qt::transparent);
    colour.setPixel(0, 0, qRgb(200, 10, 10));
    auto p = TBitmapPicture::CreateFromImage(&label, colour);
    EXPECT_TRUE(p->InternalStore);
    EXPECT_EQ(p->WidthMM, 100);  // 80 dots at 203 dpi
    EXPECT_EQ(p->HeightMM, 50);
    ASSERT_EQ(p->Picture().format(), QImage::Format_Mono);
    EXPECT_EQ(p->Picture().pixel(0, 0) & 0xFFFFFF, 0u) << "a coloured pixel prints black";
    EXPECT_EQ(p->Picture().pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu) << "transparency is the paper";

    QImage screen(p->WidthPixels(2.0), p->HeightPixels(2.0), QImage::Format_RGB32);
    screen.fill(qRgb(0, 0, 255));
    {
        QPainter painter(&screen);
        p->paint(painter, 2.0);  // 160 x 80 pixels: one picture pixel is 2 x 2
    }
    EXPECT_EQ(screen.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(screen.pixel(2, 0), qRgb(255, 255, 255));
}
