#include "printing/job_steps.h"

#include "core/rounding.h"
#include "data/dataset.h"
#include "model/barcode.h"
#include "model/counter_text.h"
#include "model/label_counters.h"
#include "model/label.h"
#include "model/thermal_object.h"
#include "printer/barcode_commands.h"
#include "printer/object_commands.h"
#include "printer/thermal_printer.h"
#include "printing/print_state.h"

#include <algorithm>

int NormalizeColumns(TLabel& label)
{
    if (label.Columns < 1)
        label.Columns = 1;
    return label.Columns;
}

int LabelLength(const TLabel& label)
{
    return (label.PrintDirection == 1 || label.PrintDirection == 3) ? label.WidthMM : label.HeightMM;
}

int LabelWidthAcross(const TLabel& label)
{
    return (label.PrintDirection == 1 || label.PrintDirection == 3) ? label.HeightMM : label.WidthMM;
}

int LabelDots(const TLabel& label, int tenthMm)
{
    return TenthMmToDots(tenthMm, label.Dpi());
}

int64_t CeilDiv(int64_t a, int64_t b)
{
    return a / b + (a % b > 0 ? 1 : 0);
}

TThermalPrinter& JobPrinter(TLabel& label)
{
    return ThermalPrinter(label);
}

ObjectCall MakeObjectCall(const TLabel& label, const PrintState& state, const TThermalObject& object, int column,
                          int xShift, int yShift, const ColumnRules& rules)
{
    ObjectCall call;
    call.state = &state;
    call.labelWidth = label.WidthMM;
    call.labelHeight = label.HeightMM;
    call.yShift = yShift;
    call.xShift = xShift;
    call.direction = label.PrintDirection;
    call.column = column;
    const ObjectRole role = object.Role();
    const bool countable = role == ObjectRole::Counter || role == ObjectRole::Barcode;
    const bool fixedHex = rules.hexCountersFixed && role == ObjectRole::Counter && object.HexCounter;
    if (countable && object.IsNumerator && !fixedHex) {
        // Check-letter counters get their letters for the column's value.
        call.text = CounterTextAfter(object, column - 1);
        call.increment = rules.printerCounts ? int64_t(object.Step) * label.Columns : 0;
    } else {
        call.text = object.GetText();
        call.increment = 0;
    }
    return call;
}

namespace {

ObjectByteBuilders g_builders{ObjectCommands, GraphicDownload};

// Objects whose graphic shows the value of each column's record: TrueType
// texts, and barcodes the printer gets as graphics.
bool GraphicPerRecord(PrinterFamily family, const TThermalObject& object)
{
    const ObjectRole role = object.Role();
    return role == ObjectRole::TrueType
           || (role == ObjectRole::Barcode
               && !barcode_cmd::PrintsNatively(family, static_cast<const TBarCode&>(object)));
}

// Moves to the next record after a column when the print walks the table.
// Returns false when no further column can be filled.
bool NextColumnRecord(Dataset* data, RecordMode mode, int64_t& recordsLeft, int64_t* taken)
{
    if (!data || !WalksRecords(mode) || data->eof())
        return true;
    data->next();
    if (taken)
        ++*taken;
    if (recordsLeft > 0)
        --recordsLeft;
    return !data->eof() && recordsLeft != 0;
}

}  // namespace

ObjectByteBuilders SetObjectByteBuilders(const ObjectByteBuilders& builders)
{
    const ObjectByteBuilders previous = g_builders;
    g_builders = builders;
    return previous;
}

void RunColumns(TLabel& label, PrintState& state, const ColumnRules& rules)
{
    const int columns = NormalizeColumns(label);
    Dataset* data = rules.fromRecord ? label.Data() : nullptr;
    TThermalPrinter& printer = JobPrinter(label);
    // The record loop has just filled the objects from this very record.
    const bool valuesFresh = data && !data->eof() && state.ValuesOfRecord == data->bookmark();
    for (int column = 1; column <= columns; ++column) {
        if (column == 2)
            state.ValuesOfRecord = -1;  // the objects now take further records
        const int yShift = (column - 1) * label.ColumnYShift;
        const int xShift = (column - 1) * (label.ColumnGap + rules.pitch);
        for (const auto& object : label.Objects()) {
            // Invisible objects still take their record's value: other
            // objects may be fed from them.
            // A counter keeps its column-1 value: the print has set it from
            // the record already, and the label-by-label loop steps it from
            // there between passes.
            const bool fromRecord =
                column > 1 || (rules.firstColumnFromRecord && !object->IsNumerator && !valuesFresh);
            if (fromRecord && data && !data->eof())
                object->RefreshFromDatabase();
            if (object->Invisible)
                continue;
            const QByteArray bytes = g_builders.commands(
                rules.family, *object,
                MakeObjectCall(label, state, *object, column, xShift, yShift, rules));
            if (!bytes.isEmpty())
                printer.Send(bytes);
        }
        state.LastJob.filled = column;
        if (!NextColumnRecord(data, state.Mode, state.RecordsLeft, &state.RecordsTaken))
            break;
    }
}

void RunGraphicsPrePass(TLabel& label, PrintState& state, PrinterFamily family)
{
    const int columns = NormalizeColumns(label);
    Dataset* data = label.Data();
    const bool haveRecord = data && !data->eof();
    const int64_t start = haveRecord ? data->bookmark() : 0;
    int64_t recordsLeft = state.RecordsLeft;
    bool moved = false;
    TThermalPrinter& printer = JobPrinter(label);
    ObjectCall call;
    call.direction = label.PrintDirection;
    call.state = &state;
    for (int column = 1; column <= columns; ++column) {
        call.column = column;
        for (const auto& object : label.Objects()) {
            if (object->Invisible)
                continue;
            if (column > 1 && data && !data->eof() && GraphicPerRecord(family, *object))
                object->RefreshFromDatabase();
            const QByteArray bytes = g_builders.graphic(family, *object, call);
            if (!bytes.isEmpty())
                printer.Send(bytes);
        }
        if (column == columns)
            break;
        const bool more = NextColumnRecord(data, state.Mode, recordsLeft, nullptr);
        moved = moved || (data && WalksRecords(state.Mode));
        if (!more)
            break;
    }
    if (haveRecord && moved) {
        data->gotoBookmark(start);
        // The TrueType texts (and graphic barcodes) hold the last column's
        // values now; the job's first column (and the log) need the current
        // record's.
        for (const auto& object : label.Objects())
            if (GraphicPerRecord(family, *object))
                object->RefreshFromDatabase();
    }
}
