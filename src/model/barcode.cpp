#include "model/barcode.h"

#include "core/lenient_number.h"
#include "core/prompter.h"
#include "core/rounding.h"
#include "core/strformat.h"
#include "data/dataset.h"
#include "model/date_format.h"
#include "model/label.h"
#include "model/barcode_modules.h"
#include "model/barcode_symbol.h"
#include "settings/lang_resource.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

bool Turned(int orientation) { return orientation == 2 || orientation == 4; }

// Multipliers offered for the retail kinds; every other kind takes 1-15.
constexpr std::array<int, 6> kRetailMultipliers = {1, 2, 3, 4, 6, 8};

bool UsesRetailMultipliers(int kind)
{
    return (kind >= bcEAN13 && kind <= bcEAN2) || kind == bc93 || kind == bcEAN13Var;
}

// The multiplier whose width is nearest the request (the smaller one on a
// tie), which is the first one within half a module width of it.
int NearestMultiplier(double request, double moduleWidth, const int* first, const int* last)
{
    int best = *first;
    double bestDistance = std::abs(request - best * moduleWidth);
    for (const int* n = first + 1; n != last; ++n) {
        const double d = std::abs(request - *n * moduleWidth);
        if (d < bestDistance) {
            best = *n;
            bestDistance = d;
        }
    }
    return best;
}

// A record sets a barcode's text twice (the value it holds, then the
// record's), and counting the modules walks the whole encoding: the last
// few counts are kept.
int CachedModuleCount(TBarcodes kind, const QString& text, TSubset128 subset, int pdfColumns)
{
    struct Count {
        int kind = -1;
        int subset = -1;
        int pdfColumns = -1;
        QString text;
        int modules = 0;
    };
    thread_local std::array<Count, 4> counts;
    thread_local size_t next = 0;
    for (const Count& c : counts)
        if (c.kind == kind && c.subset == subset && c.pdfColumns == pdfColumns && c.text == text)
            return c.modules;
    Count& c = counts[next];
    next = (next + 1) % counts.size();
    int modules = 0;
    if (IsCode128Kind(kind))
        modules = Code128ModuleCount(text, subset);
    else if ((kind == bcEAN128 || kind == bcCodabar) && !text.isEmpty())
        // The table's counts for these two are no width at all (GS1-128) or
        // narrower than the symbol (Codabar's wide elements): the box takes
        // the symbol's own width, so every module gets whole dots.
        modules = EncodeSymbol({kind, text, subset}).columns;
    else
        modules = ModuleCount(kind, text, pdfColumns);
    c = {kind, subset, pdfColumns, text, modules};
    return c.modules;
}

}  // namespace

TBarCode::TBarCode(TLabel* label, uint8_t type) : TThermalObject(label, type)
{
    Step = 0;
}

int TBarCode::LabelDpi() const
{
    const int dpi = m_label ? m_label->Dpi() : 0;
    return dpi > 0 ? dpi : 203;
}

int TBarCode::LabelResolutionClass() const
{
    return m_label ? m_label->DPI : 0;
}

int TBarCode::LabelPrinterType() const
{
    return m_label ? m_label->PrinterType() : 0;
}

int TBarCode::LabelHPixelSize() const
{
    return m_label ? std::max<int32_t>(m_label->HPixelSize, 1) : 1;
}

QString TBarCode::GetText() const
{
    switch (Kind) {
    case bcEAN128:
        return QString();
    default: {
        const int n = DataDigitsBeforeCheck(Kind);
        return (n < 0 || Kind == bc3Vudovev) ? Text : Text.left(n);
    }
    }
}

QString TBarCode::SymbolValue() const
{
    return Kind == bcEAN128 ? Text : GetText();
}

void TBarCode::SetText(const QString& value)
{
    QString v = value;
    if (IsDate) {
        const DateFormatResult r = FormatDateWithOffset(DateFormat, DateOffsetKind, DateOffset, DateClockNow());
        if (r.ok) {
            Date = r.date;
            v = r.text;
        } else {
            CurrentPrompter().message(ErrorCaption(), QStringLiteral("Błąd podczas formatowania daty!"));
            v = DateFormat;
        }
    }
    Text = WithCheckDigit(Kind, v);
    FitWidth(0);
    NotifyClients();
}

void TBarCode::SetKind(TBarcodes kind)
{
    Kind = kind;
    FitWidth(0);
}

double TBarCode::ModuleWidth() const
{
    const int modules = CachedModuleCount(Kind, Text, Subset128, Pdf417Columns);
    double width = modules * LabelHPixelSize() * DotSizeTenthMm();
    if (Kind == bcITF14)
        width += RoundHalfEven(width * 0.24);
    return width;
}

int TBarCode::FitWidth(int requestedWidth)
{
    const double moduleWidth = ModuleWidth();
    const int previousThin = ThinBar;
    const int previousThick = ThickBar;
    int result = 0;
    if (requestedWidth < 1 || moduleWidth <= 0) {
        result = RoundHalfEven(ThinBar * moduleWidth);
    } else {
        static constexpr std::array<int, 15> kAll = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        const int n = UsesRetailMultipliers(Kind)
                          ? NearestMultiplier(requestedWidth, moduleWidth, kRetailMultipliers.begin(),
                                              kRetailMultipliers.end())
                          : NearestMultiplier(requestedWidth, moduleWidth, kAll.begin(), kAll.end());
        ThinBar = n;
        result = RoundHalfEven(n * moduleWidth);
    }
    if (IsTwoWidthKind(Kind)) {
        int cap = 20;
        if (Kind == bc3of9)
            cap = LabelResolutionClass() >= 1 ? 8 : 6;
        else if (LabelPrinterType() == 0)
            cap = 6;
        if (ThinBar > cap) {
            ThinBar = cap;
            result = RoundHalfEven(ThinBar * moduleWidth);
        }
        // Keep the wide/narrow ratio the operator chose, when it is one a
        // printer can print (at least 2).
        const double ratio = previousThin > 0 ? double(previousThick) / previousThin : 0.0;
        ThickBar = ratio >= 2 ? RoundHalfEven(ratio * ThinBar) : 3 * ThinBar;
    }
    if (Kind == bcITF14 && ThinBar > 1 && ThinBar % 2 == 1) {
        --ThinBar;
        result = RoundHalfEven(ThinBar * moduleWidth);
    }
    ApplyWidth(result);
    return result;
}

void TBarCode::ApplyWidth(int width)
{
    if (Turned(Orientation))
        SetBoundsMM(LeftMM, TopMM, WidthMM, width);
    else
        SetBoundsMM(LeftMM, TopMM, width, HeightMM);
}

bool TBarCode::ApplyFrameBounds(int frameLeft, int frameTop, int frameWidth, int frameHeight, double zoom)
{
    const bool inside = TThermalObject::ApplyFrameBounds(frameLeft, frameTop, frameWidth, frameHeight, zoom);
    FitWidth(Turned(Orientation) ? HeightMM : WidthMM);
    return inside;
}

void TBarCode::Rotate(int angle, int labelWidth, int labelHeight)
{
    TThermalObject::Rotate(angle, labelWidth, labelHeight);
    FitWidth(0);
}

void TBarCode::RecomputeFromSources()
{
    if (Kind == bcEAN13Var)
        ComposeVariableMeasure();
    else
        ComposeFromSources();
}

void TBarCode::ComposeVariableMeasure()
{
    // Without a source object there is no measured value to compose: a
    // value typed in stays as it is.
    const QString name = Sources.value(0);
    const TThermalObject* source =
        (m_label && !name.isEmpty() && !IsNoneWord(name)) ? m_label->FindObject(name) : nullptr;
    if (!source || source == this)
        return;
    const QString lead = Separators.value(0);
    const QString measured = LookupTextByName(Sources.value(0));
    const QChar flag = lead.size() > 1 ? lead.at(1) : QChar();
    QString value = measured;
    int scale = 0;
    if (flag == u'2' || flag == u'4')
        scale = 100;  // a price in hundredths
    else if (flag == u'8' || flag == u'9')
        scale = 1000;  // a weight in grams
    if (scale != 0)
        value = QString::fromLatin1(Sprintf("%.5d", RoundHalfEven(LenientDouble(measured) * scale)));
    SetText(lead + PriceCheckDigit(QStringLiteral("0000000") + value) + value);
}

void TBarCode::ComposeFromSources()
{
    QString composed;
    bool counterMet = false;
    for (qsizetype i = Sources.size() - 1; i >= 0; --i) {
        composed.prepend(Separators.value(i + 1));
        const QString& name = Sources.at(i);
        TThermalObject* source = m_label ? m_label->FindObject(name) : nullptr;
        if (source == this)
            source = nullptr;
        if (source) {
            const QString text = LookupTextByName(name);
            const bool hidden = source->Invisible && !source->PrevInvisible;
            if (hidden || text.isEmpty() || text == QStringLiteral(" ")) {
                Invisible = true;
                break;
            }
            const ObjectRole role = source->Role();
            if (!counterMet && (role == ObjectRole::Counter || role == ObjectRole::Barcode) && source->IsNumerator) {
                // The source's digits sit to the left of everything composed
                // so far: scale its step so they advance by its own step.
                counterMet = true;
                IsNumerator = true;
                const int64_t scaled = int64_t(std::llround(std::pow(10.0, composed.size()))) * source->Step;
                Step = int32_t(std::clamp<int64_t>(scaled, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
            }
            composed.prepend(text);
        }
    }
    if (!Separators.isEmpty())
        composed.prepend(Separators.at(0));
    if (!composed.isEmpty())
        SetText(composed);
}

void TBarCode::RefreshFromDatabase()
{
    // Setting the old value first matters only to a date, which formats
    // itself afresh; any other value from the record replaces it.
    Dataset* data = m_label && !Field.isEmpty() ? m_label->Data() : nullptr;
    if (IsDate || !data) {
        SetText(Text);
        if (!data)
            return;
    }
    // GS1-128 values always come from a field, but one without a field
    // named has nothing to read.
    const int index = data->fieldIndex(m_label->MapFieldName(Field));
    if (index < 0) {
        if (!IsDate)
            SetText(Text);
        CurrentPrompter().message(WarningCaption(), QStringLiteral("Pole ") + Field +
                                                        QStringLiteral(" skojarzone z komponentem ") + ObjectName +
                                                        QStringLiteral(" nie istnieje w bazie!!!"));
        return;
    }
    SetText(FieldText(data->valueAt(index)));
}

void TBarCode::AssignFrom(const TThermalObject& other)
{
    AssignBase(other);
    const auto* o = dynamic_cast<const TBarCode*>(&other);
    if (!o)
        return;
    Kind = o->Kind;
    ThinBar = o->ThinBar;
    ThickBar = o->ThickBar;
    HumanReadable = o->HumanReadable;
    IsNumerator = o->IsNumerator;
    Step = o->Step;
    FillingZero = o->FillingZero;
    SaveValue = o->SaveValue;
    Subset128 = o->Subset128;
    Pdf417Rows = o->Pdf417Rows;
    Pdf417Columns = o->Pdf417Columns;
    Pdf417Truncated = o->Pdf417Truncated;
    Pdf417SecurityLevel = o->Pdf417SecurityLevel;
    SetText(o->Text);
}

void TBarCode::CopyInto(TBarCode& copy) const
{
    // A copy for undo or the clipboard must not add itself to its source's
    // clients a second time, so the plain copy is used for every class.
    copy.TBarCode::AssignFrom(*this);
    copy.HexCounter = HexCounter;
    CopyIdentityTo(copy);
}

std::unique_ptr<TThermalObject> TBarCode::Clone() const
{
    auto copy = std::make_unique<TBarCode>(m_label);
    CopyInto(*copy);
    return copy;
}

TAdvancedBarCode::TAdvancedBarCode(TLabel* label) : TBarCode(label, otAdvancedBarCode) {}

void TAdvancedBarCode::AssignFrom(const TThermalObject& other)
{
    TBarCode::AssignFrom(other);
    LinkToFirstSource();
}

std::unique_ptr<TThermalObject> TAdvancedBarCode::Clone() const
{
    auto copy = std::make_unique<TAdvancedBarCode>(m_label);
    CopyInto(*copy);
    return copy;
}

