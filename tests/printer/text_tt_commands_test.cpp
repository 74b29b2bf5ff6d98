// TrueType texts in the printer languages: the rendering stored under a
// name per column, and its placement.
#include "graphics_fixture.h"
#include "model/rectangle.h"
#include "model/text_tt.h"
#include "printer/graphic_download.h"
#include "printer/object_commands.h"

namespace {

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

class TextTTCommandsTest : public GraphicsTest {
protected:
    PrintState print;

    TTextTT* AddText(const QString& text)
    {
        auto* t = Add<TTextTT>(100, 200, 250, 100);
        t->SetText(text);
        return t;
    }

    ObjectCall Call(int column = 1, int direction = 0)
    {
        ObjectCall call;
        call.labelWidth = label.WidthMM;
        call.labelHeight = label.HeightMM;
        call.column = column;
        call.direction = direction;
        call.state = &print;
        return call;
    }
};

}  // namespace

TEST_F(TextTTCommandsTest, GraphicNamesCarryTheColumn)
{
    Add<TRectangle>(0, 0, 50, 50);
    TTextTT* t = AddText(QStringLiteral("Cena"));  // second object of the label
    struct Case {
        int type;
        PrinterFamily family;
        QByteArray expected;
    } cases[] = {
        {35, PrinterFamily::Zpl, "^FO80,160\r\n^XGR:$BM$0012.GRF^FS\r\n"},
        {24, PrinterFamily::Tsc, "PUTPCX 80,160,\"$BM$0012.PCX\"\r\n"},
        {31, PrinterFamily::Epl, "GG80,160,\"$BM$0012\"\r\n"},
        {5, PrinterFamily::Dpl, "1Y1100000790039$BM$0012\r\n"},
    };
    for (const Case& c : cases) {
        UsePrinter(c.type);
        EXPECT_EQ(ObjectCommands(c.family, *t, Call(2)), c.expected);
    }
    EXPECT_TRUE(t->Sent);

    // A DPL job names its graphics after the label file.
    print.GraphicsNamePrefix = QStringLiteral("etykieta.tgl");
    UsePrinter(5);
    EXPECT_EQ(ObjectCommands(PrinterFamily::Dpl, *t, Call(1)), "1Y1100000790039etykieta.tgl0011\r\n");
    // Later records of a fast database job send no placement.
    print.FastDatabasePrinting = true;
    print.FirstFastRecord = false;
    EXPECT_TRUE(ObjectCommands(PrinterFamily::Dpl, *t, Call(1)).isEmpty());
}

TEST_F(TextTTCommandsTest, ZplDownloadIsTheGrfOfTheBox)
{
    UsePrinter(35);
    Add<TRectangle>(0, 0, 50, 50);
    TTextTT* t = AddText(QStringLiteral("Cena"));
    const QByteArray bytes = GraphicDownload(PrinterFamily::Zpl, *t, Call(2, 0));
    // 25.0 x 10.0 mm at 203 dpi: 203 x 81 dots, 26 bytes a row.
    const QByteArray header = "~DGR:$BM$0012.GRF,2106,26,";
    ASSERT_TRUE(bytes.startsWith(header)) << bytes.left(40).constData();
    EXPECT_EQ(bytes.size(), header.size() + 2106 * 2);
    EXPECT_EQ(t->GraphicName, "R:$BM$0012.GRF");
    EXPECT_NE(bytes.mid(header.size()).count('F'), 2106 * 2) << "some ink, not all";
}

TEST_F(TextTTCommandsTest, PcxDownloadAndTheDplMirrorFlag)
{
    UsePrinter(24);
    TTextTT* t = AddText(QStringLiteral("Cena"));
    EXPECT_TRUE(GraphicDownload(PrinterFamily::Tsc, *t, Call(1, 0)).startsWith("DOWNLOAD \"$BM$0001.PCX\","));

    UsePrinter(5);
    t->Mirror = true;
    const QByteArray dpl = GraphicDownload(PrinterFamily::Dpl, *t, Call(1, 0));
    EXPECT_NE(dpl.indexOf("p$BM$0001\r"), -1);
    // The DPL printer mirrors it; the rendering itself is not mirrored.
    t->Mirror = false;
    const QImage plain = t->RenderForPrinter(PrinterFamily::Dpl, 0);
    t->Mirror = true;
    EXPECT_TRUE(SamePixels(t->RenderForPrinter(PrinterFamily::Dpl, 0), plain));
}

TEST_F(TextTTCommandsTest, SatoPlacesTheTextInline)
{
    UsePrinter(3);
    TTextTT* t = AddText(QStringLiteral("Cena"));
    EXPECT_TRUE(ObjectCommands(PrinterFamily::Sato, *t, Call(1)).startsWith("\033%0\033V0160\033H0080\033GP"));
    EXPECT_TRUE(GraphicDownload(PrinterFamily::Sato, *t, Call(1, 0)).isEmpty());
}
