#include "printing/parameter_apply.h"

#include "core/errors.h"
#include "core/ini_file.h"
#include "model/label.h"
#include "model/thermal_object.h"
#include "model/bitmap_picture.h"
#include "printing/job_paths.h"
#include "printing/label_refresh.h"
#include "printing/print_state.h"

#include <vector>

namespace {

enum class ValueKind { None, Picture, Text };

// Texts in printer fonts and everything built on them (counters, dates),
// TrueType texts and barcodes take text values; rectangles and lines none.
ValueKind KindOf(const TThermalObject& object)
{
    switch (object.Type) {
    case otBitmapPicture:
        return ValueKind::Picture;
    case otNumerator:
    case otAdvancedNumerator:
    case otDateTimeTxt:
    case otTextTT:
    case otAdvancedTextTT:
    case otBarCode:
    case otAdvancedBarCode:
        return ValueKind::Text;
    default:
        return ValueKind::None;
    }
}

// TrueType texts are drawn from the characters themselves; the Windows-1251
// carrying is for the printer's own fonts, which take bytes.
bool TakesRealCharacters(const TThermalObject& object)
{
    return object.Type == otTextTT || object.Type == otAdvancedTextTT;
}

struct Assignment {
    TThermalObject* object;
    ValueKind kind;
    QString value;  // decoded; empty: hide
    bool hide;
};

}  // namespace

ParameterContext ReadParameterContext(const TIniFile& ini)
{
    ParameterContext c;
    c.syntax = ReadParameterSyntax(ini);
    c.unicode = ReadUnicodeValueSyntax(ini);
    c.replacementTables = ReadTextReplacementTables(ini);
    return c;
}

void ApplyTextReplacement(TLabel& label, const TThermalObject& object,
                          const std::array<TextReplacementTable, 2>& tables, TouchedObjects* touched)
{
    const TextReplacementTable* table = TextReplacementTableFor(
        object.ObjectName, tables, [&](const QString& name) { return label.FindObject(name) != nullptr; });
    if (!table)
        return;
    TThermalObject* source = label.FindObject(table->sourceObject);
    TThermalObject* target = label.FindObject(table->targetObject);
    const auto lookup = TakesRealCharacters(*target) ? LookupInSpreadsheetText : LookupInSpreadsheet;
    target->SetText(lookup(table->file, table->sourceColumn, table->targetColumn, source->GetText()));
    // The target may feed other objects just as an assigned object does.
    target->NotifyClients();
    if (touched)
        touched->insert(target);
}

void AssignParameterValues(TLabel& label, const ParameterLine& line, const ParameterContext& context,
                           TouchedObjects* touched)
{
    const int valueCount = line.ValueCount();
    // Decode everything first: a bad character code must not leave half the
    // values assigned.
    std::vector<Assignment> plan;
    for (const auto& owned : label.Objects()) {
        TThermalObject* object = owned.get();
        const ValueKind kind = KindOf(*object);
        if (kind == ValueKind::None)
            continue;
        const int k = context.syntax.ValueForObject(object->ObjectName, valueCount);
        if (k == 0)
            continue;
        QString value = kind == ValueKind::Picture ? line.ValueWithoutLineBreaks(k) : line.Value(k);
        const bool hide = ValueHidesObject(value);
        if (!hide && kind == ValueKind::Text)
            value = TakesRealCharacters(*object) ? DecodeParameterCharacters(value, context.unicode)
                                                 : DecodeParameterValue(value, context.unicode);
        plan.push_back({object, kind, value, hide});
    }
    for (const Assignment& a : plan) {
        if (touched)
            touched->insert(a.object);
        if (a.hide) {
            a.object->Invisible = true;
            continue;
        }
        if (a.kind == ValueKind::Picture) {
            if (auto* picture = dynamic_cast<TBitmapPicture*>(a.object))
                picture->LoadPictureFile(a.value);
            continue;
        }
        a.object->SetText(a.value);
        if (a.object->Type == otTextTT || a.object->Type == otAdvancedTextTT)
            ApplyTextReplacement(label, *a.object, context.replacementTables, touched);
        a.object->NotifyClients();
    }
}

LineOutcome ApplyParameterLine(TLabel& label, const ParameterLine& line, const ParameterContext& context,
                               PrintState& state, TouchedObjects* touched)
{
    if (!line.HasJob())
        return LineOutcome::NoJob;
    const bool print = line.AsksToPrint();
    // Checked before anything changes: a bad number prints nothing and
    // leaves the label as it was.
    const int quantity = print ? line.Quantity() : 0;
    for (const auto& object : label.Objects())
        object->PrevInvisible = object->Invisible;
    if (!print) {
        AssignParameterValues(label, line, context, touched);
        return LineOutcome::Assigned;
    }
    // The objects hidden by this line show again however the job ends.
    struct RestoreVisibility {
        TLabel& label;
        ~RestoreVisibility()
        {
            for (const auto& object : label.Objects()) {
                object->Invisible = object->PrevInvisible;
                object->PrevInvisible = false;
            }
        }
    } restore{label};
    // The job prints the current record, with the line's values over it;
    // objects bound to fields would otherwise send what the label stored.
    RefreshDatabaseValues(label);
    AssignParameterValues(label, line, context, touched);
    state.PrintQuantity = quantity;
    state.Mode = RecordMode::CurrentRecord;
    // A fast database job updates only the objects bound to fields; values
    // from a parameter line can go to any object, so every such job sends
    // its whole format.
    state.FirstFastRecord = true;
    switch (RunSingleJob(label, state)) {
    case PathResult::Stopped: return LineOutcome::Stopped;
    case PathResult::NotDelivered: return LineOutcome::NotDelivered;
    case PathResult::Done: break;
    }
    return LineOutcome::Printed;
}

LineOutcome ApplyBeforePrintLine(TLabel& label, const QString& firstLine, PrintState& state)
{
    if (firstLine.isEmpty())
        throw TagoraError(QStringLiteral("Plik parametrów %1 jest pusty").arg(ParameterFilePath(label.FileName)));
    const ParameterContext context = ReadParameterContext(TIniFile::Program());
    return ApplyParameterLine(label, ParameterLine(firstLine, ParameterLayout::ParameterFile, context.syntax), context,
                              state);
}
