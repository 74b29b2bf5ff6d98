#include "model/date_time_text.h"

#include "core/code_page.h"
#include "model/label.h"
#include "printer/thermal_printer.h"
#include "printing/print_state.h"

namespace {

ObjectCall CallFor(int labelWidth, int labelHeight, int yOffset, int xOffset, int direction)
{
    ObjectCall call;
    call.labelWidth = labelWidth;
    call.labelHeight = labelHeight;
    call.yShift = yOffset;
    call.xShift = xOffset;
    call.direction = direction;
    return call;
}

} // namespace

TDateTimeTxt::TDateTimeTxt(TLabel* label) : TText(label, otDateTimeTxt) {}

void TDateTimeTxt::WriteCommands(int labelWidth, int labelHeight, int yOffset, int xOffset, int direction)
{
    const PrintState& state = GlobalPrintState();
    // A fast job keeps the format in the printer: the clock field goes with
    // the first record only.
    if (state.FastDatabasePrinting && !state.FirstFastRecord)
        return;
    const ObjectCall call = CallFor(labelWidth, labelHeight, yOffset, xOffset, direction);
    SendToPrinter(DplRecordHeader(call) + TThermalPrinter::Stx() + "T" + ToCp1250(Text) + "\r\n");
    Sent = true;
}

void TDateTimeTxt::WriteZplCommands(int labelWidth, int labelHeight, int yOffset, int xOffset, int direction)
{
    const ObjectCall call = CallFor(labelWidth, labelHeight, yOffset, xOffset, direction);
    // "{", "%" and "#" become the printer's clock indicator characters.
    SendToPrinter(ZplFieldHead(call) + "^FC{,%,#\r\n^FD" + ToCp1250(Text) + "^FS\r\n");
    Sent = true;
}

std::unique_ptr<TThermalObject> TDateTimeTxt::Clone() const
{
    auto copy = std::make_unique<TDateTimeTxt>(m_label);
    copy->AssignTextPart(*this);
    CopyIdentityInto(*copy);
    return copy;
}
