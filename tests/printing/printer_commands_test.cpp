#include "printing/printer_commands.h"
#include "printing_fixture.h"

namespace {

class PrinterCommandsTest : public PrintingTest {};

TEST_F(PrinterCommandsTest, RepeatLastLabelOnlyOnCitizenModels)
{
    Capture();
    RepeatLastLabel(label);
    EXPECT_JOB(bytes, STX "E0001" STX "G");
    EXPECT_FALSE(ThermalPrinter(label).IsOpen());
    for (int model : {3, 8, 24, 35}) {
        UseModel(model);
        Capture();
        RepeatLastLabel(label);
        EXPECT_TRUE(bytes.isEmpty()) << model;
    }
}

struct TestLabelCase {
    int model, paperKind, direction;
    const char* expected;
};

TEST_F(PrinterCommandsTest, TestLabelSetsTheSensorFirst)
{
    const TestLabelCase cases[] = {
        {5, 0, 0, STX "e" STX "c0000\r\n" STX "Z"},
        {5, 1, 0, STX "c0197\r\n" STX "Z"},   // 50 mm along the feed
        {5, 1, 1, STX "c0394\r\n" STX "Z"},   // turned: 100 mm along the feed
        {30, 2, 0, STX "r\r" STX "T" STX "Z"},
        {3, 0, 0, ""},
    };
    for (const TestLabelCase& c : cases) {
        UseModel(c.model);
        label.PaperKind = uint8_t(c.paperKind);
        label.PrintDirection = uint8_t(c.direction);
        Capture();
        PrintPrinterTestLabel(label);
        EXPECT_JOB(bytes, c.expected);
    }
}

}  // namespace
