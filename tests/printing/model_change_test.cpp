// The printer model is held once, by the label. A label whose model changes
// after its driver was made prints exactly what a label made for the new
// model prints: the job framing and every object's commands follow the one
// model (a driver that kept the old model framed EPL boxes in DPL headers).
#include "model/label.h"
#include "model/line.h"
#include "model/numerator.h"
#include "model/rectangle.h"
#include "printer/port_device.h"
#include "printer/thermal_printer.h"
#include "printing/job_paths.h"
#include "printing/print_state.h"
#include "printing_fixture.h"

namespace {

struct ModelChange {
    int from, to;
    const char* fromMark;  // framing only the old model's language uses
    const char* toMark;    // framing only the new model's language uses
};

// DPL labels start "<STX>L", EPL jobs clear the image buffer with "N",
// ZPL formats start "^XA", TSC jobs "SIZE", Sato jobs "<ESC>A".
const ModelChange kChanges[] = {
    {5, 31, "\x02L", "\r\nN\r\n"},
    {31, 5, "\r\nN\r\n", "\x02L"},
    {5, 35, "\x02L", "^XA"},
    {24, 3, "SIZE", "\033A"},
};

class ModelChangeTest : public HomeTest, public ::testing::WithParamInterface<ModelChange> {
protected:
    void SetUp() override
    {
        GlobalPrintState() = PrintState();
        GlobalPrintState().PrintQuantity = 2;
        TThermalPrinter::SetControlCharacters(false);
    }

    static void Fill(TLabel& label)
    {
        label.WidthMM = 1000;
        label.HeightMM = 500;
        auto text = std::make_unique<TNumerator>(&label);
        text->ObjectName = "Tekst";
        text->SetBoundsMM(100, 50, 10, 10);
        text->SetText("ABC");
        label.Add(std::move(text));
        auto counter = std::make_unique<TNumerator>(&label);
        counter->ObjectName = "Licznik";
        counter->IsNumerator = true;
        counter->SetBoundsMM(100, 200, 10, 10);
        counter->SetText("0001");
        label.Add(std::move(counter));
        auto box = std::make_unique<TRectangle>(&label);
        box->SetBoundsMM(400, 100, 300, 200);
        label.Add(std::move(box));
        auto bar = std::make_unique<TLine>(&label);
        bar->SetBoundsMM(50, 400, 800, 10);
        label.Add(std::move(bar));
    }

    static QByteArray Job(TLabel& label)
    {
        QByteArray bytes;
        ThermalPrinter(label).AttachPort(std::make_unique<MemoryPort>(&bytes));
        RunComposer(JobFamily(label), label, GlobalPrintState(), nullptr);
        ThermalPrinter(label).ClosePort();
        return bytes;
    }
};

TEST_P(ModelChangeTest, JobAndObjectsFollowTheLabelsModel)
{
    const ModelChange& c = GetParam();
    TLabel changed;
    Fill(changed);
    changed.SetPrinterModel(c.from);
    const QByteArray before = Job(changed);  // the driver exists, on the old model
    ASSERT_TRUE(before.contains(c.fromMark)) << Visible(before);
    ASSERT_TRUE(changed.SetPrinterModel(c.to));
    const QByteArray after = Job(changed);

    TLabel made;
    Fill(made);
    made.SetPrinterModel(c.to);
    EXPECT_JOB(after, Job(made));
    EXPECT_TRUE(after.contains(c.toMark)) << Visible(after);
    EXPECT_FALSE(after.contains(c.fromMark)) << Visible(after);
}

INSTANTIATE_TEST_SUITE_P(Models, ModelChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) {
                             return "From" + std::to_string(info.param.from) + "To" + std::to_string(info.param.to);
                         });

}  // namespace
