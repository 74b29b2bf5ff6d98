#include "model/label_file.h"
#include "model/object_factory.h"
#include "model/text.h"
#include "text_commands_fixture.h"

namespace {

using TextCommands = TextCommandsTest;

// The box the positions are computed from, set after the text was measured.
void Place(TThermalObject& o, int l, int t, int w, int h)
{
    o.SetBoundsMM(l, t, w, h);
}

TEST_F(TextCommands, DplFontSevenSizeCodes)
{
    struct Case { int printer; int size; const char* record; };
    // Orientation 1, direction 0, box 100/200 60x30 on 500x300:
    // row = round((300 - 230) / 2.54) = 28, column = round(100 / 2.54) = 39.
    const Case cases[] = {
        {kDpl200, 11, "1911000" "00280039"},
        {kDpl200, 12, "1911004" "00280039"},
        {kDpl200, 6, "1911001" "00280039"},
        {kDpl200, 48, "1911010" "00280039"},
        {kDpl290, 12, "1911A12" "00280039"},
    };
    for (const auto& c : cases) {
        TNumerator* t = AddText(QStringLiteral("T%1").arg(c.size), QStringLiteral("X"));
        t->Size = c.size;
        Place(*t, 100, 200, 60, 30);
        EXPECT_EQ(Commands(*t, c.printer), QByteArray("\033P00\r\n") + c.record + "X\r\n") << c.size;
    }
}

TEST_F(TextCommands, DplRecordFromTheDocumentedExample)
{
    // Orientation 1 at row 39, column 39: T + H = 300 - 99 (39 hundredths of an inch ~ 99 tenths mm).
    TNumerator* t = AddText(QStringLiteral("A"), QStringLiteral("Towar"));
    t->Gap = 3;
    Place(*t, 100, 171, 80, 30);
    EXPECT_EQ(Commands(*t, kDpl200), QByteArray("\033P03\r\n1911004" "00390039" "Towar\r\n"));
}

TEST_F(TextCommands, DplFontsAndRotations)
{
    struct Case { int font; int orientation; int direction; const char* head; };
    // Box 100/200 60x30 on 500x300. Orientation 2 anchors at (L, T): row 39, column 39.
    const Case cases[] = {
        {0, 2, 0, "2011000" "00390039"},
        {6, 2, 1, "3611000" "01570039"},   // d=1: row = LW - L = 400 -> 157, column = LH - T = 100 -> 39
        {8, 2, 0, "2911C12" "00390039"},
        {12, 2, 0, "211000" "00390039"},
        {9, 2, 3, "2911S99" "00390079P012P012"},
    };
    for (const auto& c : cases) {
        TNumerator* t = AddText(QStringLiteral("F%1").arg(c.font), QStringLiteral("v"));
        t->Font = TPrinterFonts(c.font);
        t->Orientation = uint8_t(c.orientation);
        Place(*t, 100, 200, 60, 30);
        EXPECT_EQ(Commands(*t, kDpl200, c.direction), QByteArray("\033P00\r\n") + c.head + "v\r\n") << c.font;
    }
}

TEST_F(TextCommands, DplReplacesOnlyTheFirstB1Byte)
{
    // "±" is 0xB1 in Windows-1250.
    TNumerator* t = AddText(QStringLiteral("A"), QStringLiteral("z±b±"));
    t->Orientation = 2;
    Place(*t, 100, 200, 60, 30);
    EXPECT_EQ(Commands(*t, kDpl200), QByteArray("\033P00\r\n2911004" "00390039" "z\xF1" "b\xB1\r\n"));
}

TEST_F(TextCommands, DplFastDatabaseMode)
{
    print.FastDatabasePrinting = true;
    TNumerator* plain = AddText(QStringLiteral("A"), QStringLiteral("stały"));
    TNumerator* field = AddText(QStringLiteral("B"), QStringLiteral("abc"));
    field->Field = QStringLiteral("NAZWA");
    field->TextLength = 6;
    for (TNumerator* t : {plain, field}) {
        t->Orientation = 2;
        Place(*t, 100, 200, 60, 30);
    }
    print.FirstFastRecord = true;
    EXPECT_EQ(Commands(*field, kDpl200), QByteArray("\033P00\r\n2911004" "00390039" "   abc\r\n"));
    print.FirstFastRecord = false;
    EXPECT_EQ(Commands(*field, kDpl200), QByteArray("\002U02   abc\r\n"));
    EXPECT_EQ(Commands(*plain, kDpl200), QByteArray("\r\n"));
}

TEST_F(TextCommands, SatoPlainText)
{
    TNumerator* t = AddText(QStringLiteral("A"), QStringLiteral("Nr"));
    Place(*t, 100, 200, 60, 30);
    // 203 dpi: 100 -> 80 dots, 200 -> 160 dots; rotation 0.
    EXPECT_EQ(Commands(*t, kSato), QByteArray("\033%0\033V0160\033H0080\033RDB00,P12,P12,Nr"));
    t->Font = pf3;
    EXPECT_EQ(Commands(*t, kSato), QByteArray("\033%0\033V0160\033H0080\033PS\033L0202\033XMNr"));
}

TEST_F(TextCommands, EplRotationByOrientationAndDirection)
{
    // Box 100/200 60x30 on a 300-high label, 203 dpi: L 80, T 160, W 48,
    // H 24, LH 240 dots.
    struct Case { int orientation; int direction; const char* line; };
    const Case cases[] = {
        {1, 0, "A80,160,0,7,1,1,N,\"x\"\r\n"},
        {1, 1, "A80,80,1,7,1,1,N,\"x\"\r\n"},
        {4, 1, "A56,80,0,7,1,1,N,\"x\"\r\n"},
        {4, 0, "A80,184,3,7,1,1,N,\"x\"\r\n"},
        {2, 2, "A128,160,1,7,1,1,N,\"x\"\r\n"},
        {3, 3, "A56,128,3,7,1,1,N,\"x\"\r\n"},
    };
    for (const auto& c : cases) {
        TNumerator* t = AddText(QStringLiteral("E"), QStringLiteral("x"));
        t->Orientation = uint8_t(c.orientation);
        Place(*t, 100, 200, 60, 30);
        EXPECT_EQ(Commands(*t, kEpl, c.direction), QByteArray(c.line)) << c.orientation << "/" << c.direction;
    }
}

TEST_F(TextCommands, TscTextLine)
{
    TNumerator* t = AddText(QStringLiteral("A"), QStringLiteral("Ala"));
    t->Font = pf5;
    Place(*t, 100, 200, 60, 30);
    EXPECT_EQ(Commands(*t, kTsc), QByteArray("TEXT 80,160,\"5\",0,1,1,\"Ala\"\r\n"));
    // Across the label: x = LH - T = 240 - 160, y = L; fonts from 9 on have no name.
    t->Font = pf10;
    EXPECT_EQ(Commands(*t, kTsc, 1), QByteArray("TEXT 80,80,,90,1,1,\"Ala\"\r\n"));
}

TEST_F(TextCommands, ZplFontLine)
{
    TNumerator* t = AddText(QStringLiteral("A"), QStringLiteral("Ala"));
    Place(*t, 100, 200, 60, 30);
    EXPECT_EQ(Commands(*t, kZpl), QByteArray("^FO80,160\r\n^AHN,12\r\n^FDAla^FS\r\n"));
    t->Font = pfSerif;
    t->Orientation = 3;
    EXPECT_EQ(Commands(*t, kZpl), QByteArray("^FO80,160\r\n^API\r\n^FDAla^FS\r\n"));
    t->Font = pf0;
    t->Orientation = 4;
    EXPECT_TRUE(Commands(*t, kZpl, 1).contains("\r\n^A0N,12\r\n"));  // (4 + 1 - 1) mod 4 = 0
}

TEST_F(TextCommands, NothingForAstroMedOrTheDriver)
{
    TNumerator* t = AddText(QStringLiteral("A"), QStringLiteral("Ala"));
    EXPECT_TRUE(Commands(*t, 2).isEmpty());
    EXPECT_TRUE(Commands(*t, 28).isEmpty());
    EXPECT_FALSE(t->Sent);
    Commands(*t, kZpl);
    EXPECT_TRUE(t->Sent);
}

// A counter is no plain text: Astro-Med printers get its DPL record.
TEST_F(TextCommands, AstroMedCounterInItsDplRecord)
{
    TNumerator* t = AddText(QStringLiteral("A"), QStringLiteral("0007"));
    t->IsNumerator = true;
    t->Step = 1;
    const QByteArray astroMed = Commands(*t, 2, 0, QString(), 1);
    EXPECT_TRUE(astroMed.endsWith("0007\r\n+01\r\n")) << astroMed.toStdString();
    EXPECT_EQ(astroMed, Commands(*t, kDpl200, 0, QString(), 1));
}

// A label remembers the zoom it was last viewed at; what it prints must not
// depend on it. A text that takes a new value measures its box, and the DPL
// row counts from the box's bottom edge.
TEST_F(TextCommands, SavedViewZoomDoesNotMoveWhatPrints)
{
    label.Printer = kDpl200;
    TNumerator* t = AddText(QStringLiteral("A"), QStringLiteral("x"));
    t->SetBoundsMM(100, 100, t->WidthMM, t->HeightMM);
    QByteArray jobs[3];
    const double zooms[3] = {1.0, 0.5, 2.0};
    for (int i = 0; i < 3; ++i) {
        label.Zoom = zooms[i];
        TLabel read;
        ReadLabelRecord(read, WriteLabelRecord(label), home.file(QStringLiteral("z.tgl")), CreateObject, false);
        ASSERT_DOUBLE_EQ(read.Zoom, zooms[i]);
        TThermalObject* o = read.FindObject(QStringLiteral("A"));
        ASSERT_NE(o, nullptr);
        o->SetText(QStringLiteral("Partia 17"));  // a value from the command line
        ObjectCall call;
        call.labelWidth = read.WidthMM;
        call.labelHeight = read.HeightMM;
        call.text = o->GetText();
        call.state = &print;
        jobs[i] = ObjectCommands(PrinterFamily::Dpl, *o, call);
    }
    EXPECT_TRUE(jobs[0].contains("Partia 17"));
    EXPECT_EQ(jobs[1], jobs[0]);
    EXPECT_EQ(jobs[2], jobs[0]);
}

} // namespace
