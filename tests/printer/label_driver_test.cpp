// A label's driver holds no model or port of its own: it follows its label,
// and what is changed through it lands in the label.
#include "core/ini_file.h"
#include "model/label.h"
#include "printer/thermal_printer.h"
#include "support/test_env.h"

#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

class LabelDriverTest : public HomeTest {};

TEST_F(LabelDriverTest, FollowsItsLabelsModelAndPort)
{
    TLabel label;
    label.Printer = 7;
    label.Port.Name = "COM2:";
    TThermalPrinter& printer = ThermalPrinter(label);
    EXPECT_EQ(printer.PortName, "COM2:");
    EXPECT_EQ(printer.Type, 7);
    EXPECT_EQ(printer.DpiClass(), 3);
    EXPECT_EQ(printer.GetModelName(), QStringLiteral("Citizen CLP 6401 (400 dpi)"));
    EXPECT_EQ(&ThermalPrinter(label), &printer);  // made once

    label.Port = TPrinterPort{"LPT2:", 6};
    EXPECT_EQ(printer.PortName, "LPT2:");
    EXPECT_EQ(printer.PortNumber(), 6);
    EXPECT_FALSE(printer.SpoolerMode());
    label.Port.Name = "USB001";
    EXPECT_TRUE(printer.SpoolerMode());

    label.Printer = 31;
    EXPECT_EQ(printer.Type, 31);
    ASSERT_TRUE(label.SetPrinterModel(14));
    EXPECT_EQ(printer.Type, 14);
    EXPECT_EQ(printer.DpiClass(), 2);
    label.UndoStack().undo();
    EXPECT_EQ(printer.Type, 31);
}

TEST_F(LabelDriverTest, ChangesThroughTheDriverLandInTheLabel)
{
    TLabel label;
    TThermalPrinter& printer = ThermalPrinter(label);
    printer.SetModel(14);
    EXPECT_EQ(label.Printer, 14);
    EXPECT_EQ(label.DPI, 2);
    EXPECT_EQ(label.UndoStack().count(), 1);  // a model change is an edit of the label
    printer.SetModel(99);                     // no such model: nothing changes
    EXPECT_EQ(label.Printer, 14);

    // The port set for one print (the batch's --port) is not an edit.
    printer.SetPort("/tmp/job.prn");
    printer.SetPortNumber(2);
    EXPECT_EQ(label.Port.Name, "/tmp/job.prn");
    EXPECT_EQ(label.Port.Number, 2);
    EXPECT_EQ(label.UndoStack().count(), 1);
}

// The label's port can become a serial line after its driver was made, so
// the driver has the line settings whatever the port was then.
TEST_F(LabelDriverTest, ReadsTheSerialLineSettingsWhateverThePort)
{
    TIniFile ini = TIniFile::Program();
    ini.WriteInteger("PortSettings", "BaudRate", 9600);
    ini.WriteInteger("PortSettings", "ByteSize", 7);
    ini.WriteInteger("PortSettings", "Parity", 2);
    TLabel label;
    label.Port.Name = "LPT1:";
    const TThermalPrinter& printer = ThermalPrinter(label);
    EXPECT_EQ(printer.BaudRate, 9600);
    EXPECT_EQ(printer.ByteSize, 7);
    EXPECT_EQ(printer.Parity, 2);
}

TEST_F(LabelDriverTest, ADriverWithoutALabelKeepsItsOwn)
{
    TLabel label;
    label.Printer = 7;
    TThermalPrinter alone(QStringLiteral("COM3:"));
    alone.SetModel(24);
    alone.SetPort("LPT3:");
    EXPECT_EQ(alone.Type, 24);
    EXPECT_EQ(alone.PortName, "LPT3:");
    EXPECT_EQ(label.Printer, 7);
    EXPECT_EQ(label.Port.Name, "LPT1:");
    EXPECT_EQ(ThermalPrinter(label).Type, 7);
}

}  // namespace
