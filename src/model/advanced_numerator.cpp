#include "model/advanced_numerator.h"

#include "core/lenient_number.h"
#include "core/prompter.h"
#include "core/rounding.h"
#include "model/binary_stream.h"
#include "model/check_letters.h"
#include "model/label.h"
#include "settings/lang_resource.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxDecimals = 18;
constexpr int kSignificantDigits = 15;
constexpr uint8_t kMultiply = 1;
constexpr uint8_t kSubtract = 3;

} // namespace

QString FormatArithmeticResult(double value, int digits)
{
    if (!std::isfinite(value))
        return QString();
    digits = std::clamp(digits, 0, kMaxDecimals);
    return QString::fromStdString(RoundDecimal(value, kSignificantDigits, digits)).replace(u'.', u',');
}

TAdvancedNumerator::TAdvancedNumerator(TLabel* label) : TNumerator(label, otAdvancedNumerator) {}

QString TAdvancedNumerator::FirstSource() const
{
    return Sources.isEmpty() ? NoneWord() : Sources.first();
}

void TAdvancedNumerator::AssignFrom(const TThermalObject& other)
{
    TNumerator::AssignFrom(other);
    LinkToFirstSource();
}

std::unique_ptr<TThermalObject> TAdvancedNumerator::Clone() const
{
    auto copy = std::make_unique<TAdvancedNumerator>(m_label);
    CopyInto(*copy);
    return copy;
}

void TAdvancedNumerator::ReadOldBinary(BinaryReader& in)
{
    ReadNumeratorPartOld(in);
    ReadOldSourceList(in);
    SetText(Text);
    SetModified(false);
}

void TAdvancedNumerator::ApplyArithmetic(const QString& source)
{
    LoadMultiplierFromField();
    const double a = LenientDouble(source);
    const double b = LenientDouble(Multiplier);
    const QString result = FormatArithmeticResult(KindOfOperation == kMultiply ? a * b : a - b, Digits);
    if (result.isEmpty()) {
        CurrentPrompter().message(ErrorCaption(), QStringLiteral("Niewłaściwa wartość liczbowa!"));
        SetText(source);
        return;
    }
    SetText(result);
}

void TAdvancedNumerator::RecomputeFromSources()
{
    const QString source = LookupTextByName(FirstSource());
    if (KindOfOperation == kMultiply || KindOfOperation == kSubtract) {
        ApplyArithmetic(source);
    } else if (IsCheckLetterCounter()) {
        SetText(WithCheckLetters(source));
    } else {
        const TThermalObject* s = (m_label && !IsNoneWord(FirstSource())) ? m_label->FindObject(FirstSource()) : nullptr;
        if (s && s != this && s->Invisible && !s->PrevInvisible)
            Invisible = true;
        else
            SetText(source);
    }
    if (ObjectName.toUpper().contains(QLatin1String("SUMAKONTROLNA")))
        SetText(CheckDigit(GetText()));
}

void TAdvancedNumerator::RelinkFirstSource(const QString& previousSource)
{
    if (m_label && !IsNoneWord(previousSource)) {
        if (TThermalObject* old = m_label->FindObject(previousSource))
            old->Clients.removeOne(ObjectName);
    }
    LinkToFirstSource();
    RecomputeFromSources();
}
