// One reference label (a text, a counter, a frame and a bar) printed in
// every printer language, in one column and in three. The expected jobs are
// built here from the documented command templates: positions from the
// object's box by the rules of each language, sizes in dots or hundredths
// of an inch.
#include "core/rounding.h"
#include "core/strformat.h"
#include "model/numerator.h"
#include "model/line.h"
#include "model/rectangle.h"
#include "printing/composers.h"
#include "printing_fixture.h"

namespace {

class ReferenceLabelTest : public PrintingTest {
protected:
    TNumerator* text = nullptr;
    TNumerator* counter = nullptr;
    std::vector<int> shifts;  // horizontal shift of each column, 0.1 mm

    // 100 × 50 mm; "ABC" in font 2 at (10, 5) mm; a counter "0001" in font
    // 3 at (10, 20) mm; a 30 × 20 mm frame 0.6 mm thick at (40, 10) mm; an
    // 80 × 1 mm bar at (5, 40) mm.
    void Build(int model, int columns)
    {
        UseModel(model);
        label.Columns = columns;
        label.ColumnGap = 30;
        if (columns == 3) {
            label.NoOfCopies = 2;
            state.PrintQuantity = 7;
        } else {
            state.PrintQuantity = 5;
        }
        for (int i = 0; i < columns; ++i)
            shifts.push_back(i * (30 + 1000));

        auto t = std::make_unique<TNumerator>(&label);
        t->ObjectName = "Tekst";
        t->Font = TPrinterFonts(2);
        t->SetBoundsMM(100, 50, 10, 10);
        t->SetText("ABC");
        text = static_cast<TNumerator*>(label.Add(std::move(t)));

        auto n = std::make_unique<TNumerator>(&label);
        n->ObjectName = "Licznik";
        n->Font = TPrinterFonts(3);
        n->IsNumerator = true;
        n->Step = 1;
        n->SetBoundsMM(100, 200, 10, 10);
        n->SetText("0001");
        counter = static_cast<TNumerator*>(label.Add(std::move(n)));

        auto box = std::make_unique<TRectangle>(&label);
        box->SetBoundsMM(400, 100, 300, 200);
        label.Add(std::move(box));

        auto bar = std::make_unique<TLine>(&label);
        bar->SetBoundsMM(50, 400, 800, 10);
        label.Add(std::move(bar));
    }

    int Dots(int tenthMm) const { return int(RoundDiv(int64_t(tenthMm) * label.Dpi(), 254)); }
    static QByteArray Inch(int tenthMm) { return Sprintf("%.4d", int(RoundDiv(int64_t(tenthMm) * 100, 254))); }
    QString CounterAt(int column) const { return QStringLiteral("%1").arg(column + 1, 4, 10, QLatin1Char('0')); }
    int Increment() const { return int(shifts.size()); }

    // ---- the objects' commands, column by column ---------------------------
    // Astro-Med printers take the same records but the plain text's.
    QByteArray DplObjects(bool withText = true) const
    {
        QByteArray out;
        for (size_t c = 0; c < shifts.size(); ++c) {
            const int X = shifts[c];
            // texts are anchored at their bottom-left corner: row from the label's bottom
            if (withText)
                out += "\033P00\r\n1211000" + Inch(500 - (50 + text->HeightMM)) + Inch(100 + X) + "ABC\r\n";
            out += "\033P00\r\n1311000" + Inch(500 - (200 + counter->HeightMM)) + Inch(100 + X)
                   + CounterAt(int(c)).toLatin1() + "\r\n" + Sprintf("+0%d\r\n", Increment());
            out += "1X11000" + Inch(500 - 100 - 200) + Inch(400 + X) + "b" + Inch(301) + Inch(201) + Inch(6) + Inch(6) + "\r\n";
            out += "1X11000" + Inch(500 - 400 - 10) + Inch(50 + X) + "l" + Inch(801) + Inch(11) + "\r\n";
        }
        return out;
    }

    QByteArray ZplObjects() const
    {
        QByteArray out;
        for (size_t c = 0; c < shifts.size(); ++c) {
            const int X = Dots(shifts[c]);
            out += Sprintf("^FO%d,%d\r\n^ABN,12\r\n^FDABC^FS\r\n", Dots(100) + X, Dots(50));
            out += Sprintf("^FO%d,%d\r\n^ADN,12\r\n^SN%s,%d,Y^FS\r\n", Dots(100) + X, Dots(200),
                           CounterAt(int(c)).toLatin1().constData(), Increment());
            out += Sprintf("^FO%d,%d\r\n^GB%d,%d,%d,B,0^FS\r\n", Dots(400) + X, Dots(100), Dots(300), Dots(200), Dots(6));
            out += Sprintf("^FO%d,%d\r\n^GB%d,0,%d,B,0^FS\r\n", Dots(50) + X, Dots(400), Dots(800), Dots(10));
        }
        return out;
    }

    QByteArray EplObjects() const
    {
        QByteArray out;
        for (size_t c = 0; c < shifts.size(); ++c) {
            const int X = Dots(shifts[c]);
            out += Sprintf("A%d,%d,0,2,1,1,N,\"ABC\"\r\n", Dots(100) + X, Dots(50));
            // The program counts: each column's value as text.
            out += Sprintf("A%d,%d,0,3,1,1,N,\"%s\"\r\n", Dots(100) + X, Dots(200), CounterAt(int(c)).toLatin1().constData());
            out += Sprintf("X%d,%d,%d,%d,%d\r\n", Dots(400) + X, Dots(100), Dots(6), Dots(400) + Dots(300) + X,
                           Dots(100) + Dots(200));
            out += Sprintf("LO%d,%d,%d,%d\r\n", Dots(50) + X, Dots(400), Dots(800), Dots(10));
        }
        return out;
    }

    QByteArray TscObjects() const
    {
        QByteArray out;
        for (size_t c = 0; c < shifts.size(); ++c) {
            const int X = Dots(shifts[c]);
            out += Sprintf("TEXT %d,%d,\"2\",0,1,1,\"ABC\"\r\n", Dots(100) + X, Dots(50));
            // Each column's counter in a slot of its own: the label's 4
            // objects take slots 0-3 in the first column, 4-7 in the second.
            const int slot = 1 + 4 * int(c);
            out += Sprintf("SET COUNTER @%d %d\r\n@%d=\"%s\"\r\n", slot, Increment(), slot,
                           CounterAt(int(c)).toLatin1().constData());
            out += Sprintf("TEXT %d,%d,\"3\",0,1,1,@%d\r\n", Dots(100) + X, Dots(200), slot);
            out += Sprintf("BOX %d,%d,%d,%d,%d\r\n", Dots(400) + X, Dots(100), Dots(400) + Dots(300) + X,
                           Dots(100) + Dots(200), Dots(6));
            out += Sprintf("BAR %d,%d,%d,%d\r\n", Dots(50) + X, Dots(400), Dots(800), Dots(10));
        }
        return out;
    }

    QByteArray SatoObjects() const
    {
        QByteArray out;
        for (size_t c = 0; c < shifts.size(); ++c) {
            const int X = Dots(shifts[c]);
            out += Sprintf("\033%%0\033V%.4d\033H%.4d\033PS\033L0101\033XMABC", Dots(50), Dots(100) + X);
            out += Sprintf("\033%%0\033V%.4d\033H%.4d\033F%.4d+%.4d,04\033PS\033L0202\033XM%s", Dots(200),
                           Dots(100) + X, label.NoOfCopies, Increment(), CounterAt(int(c)).toLatin1().constData());
            out += Sprintf("\033%%0\033V%.4d\033H%.4d\033FW%.2d%.2dV%.4dH%.4d", Dots(100), Dots(400) + X, Dots(6),
                           Dots(6), Dots(200), Dots(300));
            out += Sprintf("\033%%0\033V%.4d\033H%.4d\033FW%.2dH%.2d", Dots(400), Dots(50) + X, Dots(10), Dots(800));
        }
        return out;
    }

    // Rows of labels: the quantity over the columns.
    int Quantity() const { return int(CeilDiv(state.PrintQuantity, int(shifts.size()))); }
    // EPL "P" and TSC "PRINT": sets of copies, then the copies left over.
    QByteArray Sets(const char* command) const
    {
        const int copies = label.NoOfCopies;
        QByteArray out;
        if (Quantity() >= copies)
            out += Sprintf("%s%d,%d\r\n", command, Quantity() / copies, copies);
        if (Quantity() % copies)
            out += Sprintf("%s1,%d\r\n", command, Quantity() % copies);
        return out;
    }
    static int CeilDiv(int a, int b) { return a / b + (a % b ? 1 : 0); }
};

class ReferenceLabelColumns : public ReferenceLabelTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReferenceLabelColumns, Dpl)
{
    Build(5, GetParam());
    QByteArray expected = STX "n\r\n" STX "O0104\r\n" STX "f050\r\n" STX "c0000\r\n" STX "e\r\n" STX "M0648\r\n"
                          STX "S3\r\n" STX "L\r" "D11\r\n" "A2\r\n";
    expected += DplObjects();
    expected += "C0000\r\n:0001\r\nH15\r\nP3\r\nS3\r\np3\r\n" + Sprintf("Q%.4d\r\n", Quantity());
    if (label.NoOfCopies > 1)
        expected += Sprintf("^%.2d\r\n", label.NoOfCopies);
    expected += "E\r\n";
    EXPECT_JOB(Compose(ComposeDplJob), expected);
}

TEST_P(ReferenceLabelColumns, Zpl)
{
    Build(35, GetParam());
    const QByteArray expected = "~SD15^XA^LRN\r\n^PON^LH0,0^FS\r\n^MNY" + ZplObjects() + "^PR3,3"
                                + Sprintf("^PQ%d,,%d,^XZ", Quantity(), label.NoOfCopies);
    EXPECT_JOB(Compose(ComposeZplJob), expected);
}

TEST_P(ReferenceLabelColumns, Epl)
{
    Build(31, GetParam());
    const QByteArray expected = "\r\n\r\nQ400,019\r\nq799\r\nR0,0\r\nWN\r\nS3\r\nD15\r\nZB\nO\r\nJB\r\nN\r\n"
                                + EplObjects() + Sets("P");
    EXPECT_JOB(Compose(ComposeEplJob), expected);
}

TEST_P(ReferenceLabelColumns, Tsc)
{
    Build(24, GetParam());
    const int columns = GetParam();
    const QByteArray expected = "SPEED 3.0\r\nDENSITY 15\r\nSET PEEL OFF\r\nDIRECTION 1\r\nGAP 2 mm,0\r\n"
                                "REFERENCE 0,0\r\nSET CUTTER OFF\r\n"
                                + Sprintf("SIZE %d mm,50 mm\r\nCLS\r\n", int(RoundDiv((columns - 1) * 30 + columns * 1000, 10)))
                                + TscObjects() + Sets("PRINT ") + "KILL \"*\"\r\n";
    EXPECT_JOB(Compose(ComposeTscJob), expected);
}

TEST_P(ReferenceLabelColumns, Sato)
{
    Build(3, GetParam());
    const int columns = GetParam();
    const int start = Dots(1070 - 30 - columns * 1000);
    const QByteArray expected = ESC "A" ESC "*X" ESC "Z" ESC "A" + Sprintf("\033A3H%.4dV0001", start) + ESC "CS3" ESC "#E15"
                                + SatoObjects() + Sprintf("\033Q%d", Quantity()) + ESC "Z";
    EXPECT_JOB(Compose(ComposeSatoJob), expected);
}

// Astro-Med printers receive no plain printer-font text; the counter, the
// frame and the bar go in their DPL records.
TEST_P(ReferenceLabelColumns, AstroMed)
{
    Build(2, GetParam());
    const QByteArray expected = SOH "KW0\r\n" STX "PS3\r\n" STX "PI15\r\n" STX "PO311\r\n" STX "PC150\r\n" STX "LB\r\n"
                                + Sprintf("\x02PB%d,%d,0,N\r\n", Quantity(), label.NoOfCopies) + STX "LL591\r\n"
                                + DplObjects(false) + STX "LE\r\n";
    EXPECT_JOB(Compose(ComposeAstroMedJob), expected);
}

INSTANTIATE_TEST_SUITE_P(Columns, ReferenceLabelColumns, ::testing::Values(1, 3),
                         [](const auto& info) { return std::to_string(info.param) + "Columns"; });

}  // namespace
