#include "model/label_counters.h"

#include "model/check_letters.h"
#include "model/counter_text.h"
#include "model/label.h"
#include "model/thermal_object.h"

namespace {

bool IsPrinterCountable(const TThermalObject& o)
{
    return o.Role() == ObjectRole::Counter || o.Role() == ObjectRole::Barcode;
}

QString SteppedText(const TThermalObject& o, const QString& text)
{
    const QString moved = AdvanceText(text, o.Step, o.HexCounter);
    return o.IsCheckLetterCounter() ? WithCheckLetters(moved) : moved;
}

void MoveCounter(TThermalObject& o)
{
    o.SetText(SteppedText(o, o.GetText()));
    o.SetModified(true);
}

} // namespace

bool IsCounterLike(const TThermalObject& object)
{
    if (!object.IsNumerator || object.IsAdvanced())
        return false;
    const ObjectRole role = object.Role();
    return role == ObjectRole::Counter || role == ObjectRole::Barcode || role == ObjectRole::TrueType;
}

bool HasCheckLetterCounter(const TLabel& label)
{
    for (const auto& o : label.Objects())
        if (o->IsCheckLetterCounter())
            return true;
    return false;
}

void RememberCounterStarts(TLabel& label)
{
    for (const auto& o : label.Objects())
        if (IsCounterLike(*o))
            o->StartValue = o->GetText();
}

void RestoreCounterStarts(TLabel& label)
{
    for (const auto& o : label.Objects())
        if (IsCounterLike(*o) && !o->SaveValue)
            o->SetText(o->StartValue);
}

void StepCounters(TLabel& label)
{
    for (const auto& o : label.Objects())
        if (IsCounterLike(*o))
            MoveCounter(*o);
    for (const auto& o : label.Objects())
        if (o->IsAdvanced())
            o->RecomputeFromSources();
}

QString CounterTextAfter(const TThermalObject& counter, int64_t labels)
{
    if (labels == 0)
        return counter.GetText();
    if (!counter.IsCheckLetterCounter())
        return AdvanceText(counter.GetText(), int64_t(counter.Step) * labels, counter.HexCounter);
    // Check letters are recomputed after every step, as the run does.
    QString text = counter.GetText();
    for (int64_t i = 0; i < labels; ++i)
        text = SteppedText(counter, text);
    return text;
}

void MoveCounters(TLabel& label, int64_t steps)
{
    if (steps == 0)
        return;
    for (const auto& o : label.Objects()) {
        if (IsCounterLike(*o)) {
            o->SetText(CounterTextAfter(*o, steps));
            if (o->SaveValue)
                o->SetModified(true);
        }
    }
    for (const auto& o : label.Objects())
        if (o->IsAdvanced())
            o->RecomputeFromSources();
}

void AdvanceCounters(TLabel& label, int64_t n)
{
    for (const auto& o : label.Objects()) {
        if (IsCounterLike(*o) && IsPrinterCountable(*o) && o->SaveValue) {
            // Only the digits move here; a check-letter label never reaches
            // this path (it is printed label by label).
            o->SetText(AdvanceText(o->GetText(), int64_t(o->Step) * n, o->HexCounter));
            o->SetModified(true);
        }
    }
    for (const auto& o : label.Objects())
        if (o->IsAdvanced() && IsPrinterCountable(*o))
            o->RecomputeFromSources();
}
