#include "model/advanced_text_tt.h"

#include "core/lenient_number.h"
#include "core/prompter.h"
#include "model/advanced_numerator.h"
#include "model/label.h"
#include "settings/lang_resource.h"

void TAdvancedTextTT::AssignFrom(const TThermalObject& other)
{
    TTextTT::AssignFrom(other);
    LinkToFirstSource();
}

std::unique_ptr<TThermalObject> TAdvancedTextTT::Clone() const
{
    auto copy = std::make_unique<TAdvancedTextTT>(m_label);
    FillClone(*copy);
    return copy;
}

void TAdvancedTextTT::RecomputeFromSources()
{
    const QString source = Sources.value(0);
    const QString sourceText = LookupTextByName(source);
    if (KindOfOperation == 1 || KindOfOperation == 3) {
        LoadMultiplierFromField();
        const double a = LenientDouble(sourceText);
        const double b = LenientDouble(Multiplier);
        const QString result = FormatArithmeticResult(KindOfOperation == 1 ? a * b : a - b, Digits);
        if (result.isEmpty()) {
            CurrentPrompter().message(ErrorCaption(), QStringLiteral("Niewłaściwa wartość liczbowa!"));
            SetText(sourceText);
        } else {
            SetText(result);
        }
        return;
    }
    const TThermalObject* feeder = m_label && !IsNoneWord(source) ? m_label->FindObject(source) : nullptr;
    if (feeder && feeder->Invisible && !feeder->PrevInvisible)
        Invisible = true;
    else
        SetText(sourceText);
}
