// A caller that prints with a print state of its own (a batch, a second
// label) gets the records of its own state, whatever the program's state
// says: a fast database job's later records are field updates inside no
// format, and a plain job sends full records inside its format.
#include "model/barcode.h"
#include "model/date_time_text.h"
#include "model/numerator.h"
#include "model/text_tt.h"
#include "printing/composers.h"
#include "printing_fixture.h"

namespace {

class OwnPrintStateTest : public PrintingTest {
protected:
    PrintState own;

    void SetUp() override
    {
        PrintingTest::SetUp();
        own.PrintQuantity = 1;
        auto* text = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
        text->SetBoundsMM(100, 100, 200, 50);
        text->SetText(QStringLiteral("abc"));
        text->Field = QStringLiteral("NAZWA");
        text->TextLength = 5;
        auto* clock = static_cast<TDateTimeTxt*>(label.Add(std::make_unique<TDateTimeTxt>(&label)));
        clock->SetBoundsMM(100, 200, 200, 50);
        clock->SetText(QStringLiteral("#H:#M"));
        auto* code = static_cast<TBarCode*>(label.Add(std::make_unique<TBarCode>(&label)));
        code->SetBoundsMM(300, 100, 300, 254);
        code->SetText(QStringLiteral("590123412345"));
        code->Field = QStringLiteral("EAN");
        code->TextLength = 13;
        auto* trueType = static_cast<TTextTT*>(label.Add(std::make_unique<TTextTT>(&label)));
        trueType->SetBoundsMM(100, 300, 250, 100);
        trueType->SetText(QStringLiteral("Cena"));
    }

    QByteArray ComposeWithOwnState()
    {
        return Compose([this](TLabel& l, PrintState&) { ComposeDplJob(l, own); });
    }
};

}  // namespace

TEST_F(OwnPrintStateTest, LaterFastRecordsUpdateTheFieldsWhateverTheProgramsState)
{
    state = PrintState();  // the program's state: a plain print
    own.FastDatabasePrinting = true;
    own.FirstFastRecord = false;
    EXPECT_JOB(ComposeWithOwnState(), STX "U01  abc\r\n" STX "U03 590123412345\r\n" STX "G\r\n");
}

TEST_F(OwnPrintStateTest, PlainJobSendsFullRecordsWhateverTheProgramsState)
{
    state = PrintState();
    const QByteArray plain = ComposeWithOwnState();
    ASSERT_TRUE(plain.contains("\033P00\r\n")) << Visible(plain);
    ASSERT_TRUE(plain.contains("1Y11000")) << Visible(plain);

    // The program's state is in the middle of a fast database job.
    state.FastDatabasePrinting = true;
    state.FirstFastRecord = false;
    state.GraphicsNamePrefix = QStringLiteral("inna");
    EXPECT_JOB(ComposeWithOwnState(), plain);
}
