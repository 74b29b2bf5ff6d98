// The printer-font text and counter commands of each printer family.
// A printer command is built from several pieces for every label of a
// print: joined in one step, it takes one allocation instead of one per piece.
#define QT_USE_QSTRINGBUILDER
#include "model/numerator.h"

#include "core/code_page.h"
#include "core/strformat.h"
#include "model/label.h"
#include "printer/thermal_printer.h"
#include "printing/print_state.h"

#include <cstdlib>

namespace {

// DPL texts carry their first 0xB1 byte as 0xF1, where the printer's
// resident fonts hold that character; later ones go unchanged.
constexpr char kDplMovedByte = char(0xB1);
constexpr char kDplMovedTo = char(0xF1);
// Beyond any printable field (a damaged file's length, say).
constexpr int32_t kMaxFieldWidth = 4096;

QByteArray Sign(int64_t inc) { return inc < 0 ? "-" : "+"; }
QByteArray Magnitude(int64_t inc) { return QByteArray::number(static_cast<unsigned long long>(std::llabs(inc))); }

} // namespace

bool TNumerator::CountsOnPrinter(const ObjectCall& call) const
{
    return IsNumerator && !HexCounter && call.increment != 0;
}


QString TNumerator::PrintedValue(const ObjectCall& call) const
{
    // The composer hands a counter the value for its column; every other
    // text prints what it holds.
    return IsNumerator ? call.text : Text;
}

void TNumerator::Emit(PrinterFamily family, const ObjectCall& call)
{
    switch (family) {
    case PrinterFamily::Dpl: WriteDplText(call); break;
    case PrinterFamily::Sato: WriteSatoText(call); break;
    case PrinterFamily::Epl: WriteEplText(call); break;
    case PrinterFamily::Tsc: WriteTscText(call); break;
    case PrinterFamily::Zpl: WriteZplText(call); break;
    // Printer-font text has no Astro-Med form and cannot be drawn by a
    // system printer driver.
    case PrinterFamily::AstroMed:
    case PrinterFamily::Driver:
        break;
    }
}

void TNumerator::WriteDplText(const ObjectCall& call)
{
    const PrintState& state = GlobalPrintState();
    const bool fast = state.FastDatabasePrinting;
    // After the first record of a fast job the printer keeps the format and
    // only takes the new field values.
    const bool update = fast && !state.FirstFastRecord;
    if (!update)
        SendToPrinter(Sprintf("\033P%.2d\r\n", Gap));

    QByteArray v = ToCp1250(call.text);
    const qsizetype at = v.indexOf(kDplMovedByte);
    if (at >= 0)
        v[at] = kDplMovedTo;
    if (fast && !Field.isEmpty()) {
        const qsizetype width = std::min(TextLength, kMaxFieldWidth);
        if (v.size() < width)
            v.prepend(QByteArray(width - v.size(), ' '));
    }

    QByteArray line;
    if (!update)
        line = DplRecordHeader(call) + v;
    else if (!Field.isEmpty())
        line = QByteArray(1, TThermalPrinter::Stx()) + Sprintf("U%.2d", IndexInLabel() + 1) + v;
    SendToPrinter(line + "\r\n");

    if (!update && CountsOnPrinter(call)) {
        if (FillingZero.isEmpty())
            FillingZero = QStringLiteral(" ");
        SendToPrinter(Sign(call.increment) + ToCp1250(FillingZero) + Magnitude(call.increment) + "\r\n");
    }
    Sent = true;
}

void TNumerator::WriteSatoText(const ObjectCall& call)
{
    QByteArray piece = SatoPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction);
    const QByteArray value = ToCp1250(PrintedValue(call));
    if (CountsOnPrinter(call)) {
        const int copies = m_label ? m_label->NoOfCopies : 1;
        piece += Sprintf("\033F%.4d%s%.4lld,%.2d", copies, Sign(call.increment).constData(),
                         static_cast<long long>(std::llabs(call.increment)), int(PrintedValue(call).size()));
    }
    piece += "\033" + SatoFontSelection() + value;
    SendToPrinter(piece);
    Sent = true;
}

void TNumerator::WriteEplText(const ObjectCall& call)
{
    const QByteArray head = "A" + EplPosition(call.labelWidth, call.labelHeight, call.yShift, call.xShift, call.direction)
                            + QByteArray::number(EplRotation(call.direction)) + "," + QByteArray::number(int(Font))
                            + ",1,1,N,";
    if (CountsOnPrinter(call)) {
        const QByteArray n = QByteArray::number(IndexInLabel());
        SendToPrinter("C" + n + "," + QByteArray::number(PrintedValue(call).size()) + ",N," + Sign(call.increment)
                      + Magnitude(call.increment) + ",\" \"\n");
        SendToPrinter(head + "C" + n + "\r\n");
    } else {
        SendToPrinter(head + "\"" + ToCp1250(PrintedValue(call)) + "\"\r\n");
    }
    Sent = true;
}

void TNumerator::WriteTscText(const ObjectCall& call)
{
    SetText(GetText());  // a date is formatted afresh for every label
    if (CountsOnPrinter(call)) {
        const QByteArray n = QByteArray::number(IndexInLabel());
        SendToPrinter("SET COUNTER @" + n + " " + QByteArray::number(static_cast<long long>(call.increment)) + "\r\n");
        SendToPrinter("@" + n + "=\"" + ToCp1250(PrintedValue(call)) + "\"\r\n");
        SendToPrinter(TscTextField(call) + "@" + n + "\r\n");
    } else {
        SendToPrinter(TscTextField(call) + "\"" + ToCp1250(PrintedValue(call)) + "\"\r\n");
    }
    Sent = true;
}

void TNumerator::WriteZplText(const ObjectCall& call)
{
    SetText(GetText());
    QByteArray piece = ZplFieldHead(call);
    if (CountsOnPrinter(call)) {
        piece += "^SN" + ToCp1250(PrintedValue(call)) + "," + QByteArray::number(static_cast<long long>(call.increment))
                 + (FillingZero.isEmpty() ? ",N^FS" : ",Y^FS") + "\r\n";
    } else {
        piece += "^FD" + ToCp1250(PrintedValue(call)) + "^FS\r\n";
    }
    SendToPrinter(piece);
    Sent = true;
}
