#pragma once
// The printer-font text, counter and clock tests of the printer languages:
// the objects' commands for a print of the test's own state.
#include "model/text_fixture.h"
#include "printer/object_commands.h"

class TextCommandsTest : public TextLabelTest {
protected:
    PrintState print;

    // The commands with label 500 x 300, first column, direction `d`.
    QByteArray Commands(TThermalObject& o, int printerType, int d = 0, const QString& text = QString(),
                        int64_t inc = 0)
    {
        label.Printer = uint8_t(printerType);
        ObjectCall call;
        call.labelWidth = label.WidthMM;
        call.labelHeight = label.HeightMM;
        call.direction = d;
        call.text = text.isNull() ? o.GetText() : text;
        call.increment = inc;
        call.state = &print;
        return ObjectCommands(FamilyOf(printerType), o, call);
    }
};
