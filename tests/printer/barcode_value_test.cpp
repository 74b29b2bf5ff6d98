// Barcode values: check digits, the text rules of the retail kinds, the
// variable-measure and composed values, sizing and copying. Expected check
// digits were worked out by hand from the published weightings.
#include "core/errors.h"
#include "core/rounding.h"
#include "data/memory_dataset.h"
#include "model/date_format.h"
#include "model/label.h"
#include "model/object_factory.h"
#include "model/barcode.h"
#include "model/barcode_kinds.h"
#include "model/barcode_modules.h"
#include "model/barcode_symbol.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

TEST(BarcodeCheckDigits, EanUpcModulo10)
{
    struct Case {
        const char* digits;
        const char* check;
    } cases[] = {
        {"590123412345", "7"},  // EAN-13
        {"400638133393", "1"},
        {"9638507", "4"},       // EAN-8
        {"03600029145", "2"},   // UPC-A
        {"12345A789012", ""},   // a letter: no check digit
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EanCheckDigit(c.digits), c.check) << c.digits;
}

TEST(BarcodeCheckDigits, Modulo11OfTheFifteenDigitCode)
{
    struct Case {
        const char* digits;
        const char* check;
    } cases[] = {
        {"123456789012345", "7"},  // sum 224, r 4
        {"000000000000000", "0"},  // r 0
        {"000000000000006", "0"},  // r 1 also gives 0
        {"000000000000005", "1"},  // r 10
        {"00000000000000X", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mod11CheckDigit(c.digits), c.check) << c.digits;
}

TEST(BarcodeCheckDigits, PriceCheckDigitTables)
{
    struct Case {
        const char* price;
        const char* check;
    } cases[] = {
        {"01234", "1"},  // 0 + 2 + 9 + 6 + 8 = 25, c 5, 5-(1) = 5
        {"99999", "6"},  // 9 + 7 + 1 + 9 + 7 = 33, c 7, 5-(6) = 7
        {"00000", "0"},
        {"12A45", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PriceCheckDigit(QStringLiteral("0000000") + c.price), c.check) << c.price;
}

class BarcodeTest : public HomeTest {
protected:
    TLabel label;
    TBarCode* Add(TBarcodes kind, const QString& name = QString())
    {
        auto* b = static_cast<TBarCode*>(label.Add(std::make_unique<TBarCode>(&label)));
        b->ObjectName = name;
        b->SetKind(kind);
        return b;
    }
};

TEST_F(BarcodeTest, RetailValuesKeepTheirCheckDigitAndHideIt)
{
    struct Case {
        TBarcodes kind;
        const char* entered;
        const char* stored;
        const char* shown;
    } cases[] = {
        {bcEAN13, "590123412345", "5901234123457", "590123412345"},
        {bcEAN13, "5901234123450", "5901234123457", "590123412345"},  // wrong check replaced
        {bcEAN13Var, "590123412345", "5901234123457", "590123412345"},
        {bcEAN8, "9638507", "96385074", "9638507"},
        {bcUPCA, "036000291459", "036000291452", "03600029145"},
        {bc3Vudovev, "123456789012345", "1234567890123457", "1234567890123457"},
        {bcEAN13, "59012341234X", "59012341234X", "59012341234X"},  // no digit for letters
        {bc128, "ABC", "ABC", "ABC"},
        {bcEAN128, "(01)05901234123457", "(01)05901234123457", ""},
    };
    for (const Case& c : cases) {
        TBarCode* b = Add(c.kind);
        b->SetText(c.entered);
        EXPECT_EQ(b->StoredText(), c.stored) << c.entered;
        EXPECT_EQ(b->GetText(), c.shown) << c.entered;
    }
}

TEST_F(BarcodeTest, VariableMeasureValueTakesPriceOrWeightFromItsSource)
{
    TBarCode* source = Add(bc128, "Waga");
    TBarCode* var = Add(bcEAN13Var, "Cena");
    var->Sources[0] = "Waga";
    var->Separators[0] = "221234";  // second digit "2": a price

    source->SetText("12,34");
    var->RecomputeFromSources();
    // 221234 + price check 1 + 01234, EAN check 7 (sum 53).
    EXPECT_EQ(var->StoredText(), "2212341012347");

    var->Separators[0] = "281234";  // "8": a weight in grams
    source->SetText("0.5");
    var->RecomputeFromSources();
    EXPECT_EQ(var->GetText(), "281234" + PriceCheckDigit("000000000500") + "00500");
}

TEST_F(BarcodeTest, ComposedValueJoinsSourcesAndScalesTheCounterStep)
{
    TBarCode* a = Add(bc128, "A");
    TBarCode* counter = Add(bc128, "B");
    TBarCode* composed = Add(bc128, "Z");
    a->SetText("AB");
    counter->SetText("77");
    counter->IsNumerator = true;
    counter->Step = 2;
    composed->Sources = {"A", "B", TThermalObject::NoneWord(), TThermalObject::NoneWord(), TThermalObject::NoneWord()};
    composed->Separators = {"P", "-", "", "", "", "S"};

    composed->RecomputeFromSources();
    EXPECT_EQ(composed->StoredText(), "PAB-77S");
    EXPECT_TRUE(composed->IsNumerator);
    EXPECT_EQ(composed->Step, 20);  // one character ("S") right of the counter
    EXPECT_FALSE(composed->Invisible);

    // An empty source hides the composed barcode; the walk stops there and
    // what was composed up to it (with the prefix) is kept.
    a->SetText("");
    composed->RecomputeFromSources();
    EXPECT_TRUE(composed->Invisible);
    EXPECT_EQ(composed->StoredText(), "P-77S");
    // Composition never shows it again by itself.
    a->SetText("AB");
    composed->RecomputeFromSources();
    EXPECT_TRUE(composed->Invisible);
    EXPECT_EQ(composed->StoredText(), "PAB-77S");
}

TEST_F(BarcodeTest, PlainBarcodeKeepsItsValueWhenRecomputed)
{
    TBarCode* b = Add(bc128, "Plain");
    b->SetText("XYZ");
    b->RecomputeFromSources();
    EXPECT_EQ(b->StoredText(), "XYZ");
    EXPECT_FALSE(b->Invisible);

    // A variable-measure barcode whose value was typed in has no measured
    // value to compose: it keeps the value (it used to print empty).
    struct Case {
        const char* name;
        QStringList sources;
        QStringList separators;
    } cases[] = {
        {"nothing to compose from", {}, {}},
        {"no sources", {}, {"221234"}},
        {"the none word", {TThermalObject::NoneWord()}, {"221234"}},
        {"a source that is gone", {"Scale"}, {"221234"}},
        {"itself", {"Typed"}, {"221234"}},
    };
    for (const Case& c : cases) {
        TBarCode* typed = Add(bcEAN13Var, "Typed");
        typed->Sources = c.sources;
        typed->Separators = c.separators;
        typed->SetText("221234101234");
        typed->RecomputeFromSources();
        EXPECT_EQ(typed->StoredText(), "2212341012347") << c.name;
        label.Remove(typed);
    }
}

TEST_F(BarcodeTest, Code128SizingCountsSymbolCharactersNotLetters)
{
    // Start B, "1", "2", code C, 34, 56: five data characters.
    const Code128Encoding e = EncodeCode128("12&D3456", ssB);
    EXPECT_EQ(e.codewords, (std::vector<int>{104, 17, 18, 99, 34, 56, (104 + 17 + 36 + 297 + 136 + 280) % 103, 106}));
    EXPECT_EQ(e.readable, "123456");
    EXPECT_EQ(Code128ModuleCount("12&D3456", ssB), 90);
    EXPECT_EQ(EncodeCode128("&G01&E9", ssC).codewords[1], 102);
    // The count walks the value without encoding it; it must come to what
    // the encoding holds: escapes, subset C falling back to B, characters
    // a subset has no value for (dropped), and a lone "&".
    struct Case { const char* text; TSubset128 subset; };
    const Case cases[] = {
        {"K1", ssB}, {"&G01&E9", ssC}, {"123", ssC}, {"12A34", ssC}, {"&F\x01x", ssC},
        {"a\x01b", ssB}, {"a\x01b", ssA}, {"\u0105z", ssB}, {"&&D12&", ssB}, {"&G", ssC},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const int encoded = int(EncodeCode128(text, c.subset).codewords.size()) - 3;
        EXPECT_EQ(Code128ModuleCount(text, c.subset), 11 * (encoded + 1) + 24) << c.text << " subset " << int(c.subset);
    }
}

TEST_F(BarcodeTest, Gs1AndCodabarSizeThemselvesFromTheirSymbol)
{
    // GS1-128 used to count no modules (a box of nothing) and Codabar fewer
    // than its wide elements take: both now measure their symbol, as Code
    // 128 does.
    label.Printer = 35;  // 203 dpi: a dot is 254/203 tenths
    struct Case {
        TBarcodes kind;
        const char* value;
        int modules;
    } cases[] = {
        // Start C, FNC1, 8 digit pairs, check: 11 each, stop 13.
        {bcEAN128, "(01)05901234123457", 11 * 11 + 13},
        {bcEAN128, "&G0105901234123457", 11 * 11 + 13},
        {bcCodabar, "A123456B", EncodeSymbol({bcCodabar, "A123456B"}).columns},
    };
    for (const Case& c : cases) {
        TBarCode* b = Add(c.kind);
        b->SetText(c.value);
        EXPECT_DOUBLE_EQ(b->ModuleWidth(), c.modules * 254.0 / 203) << c.value;
        EXPECT_EQ(b->WidthMM, RoundHalfEven(b->ThinBar * c.modules * 254.0 / 203)) << c.value;
    }
    EXPECT_GT(EncodeSymbol({bcCodabar, "A123456B"}).columns, 7 * 8 + 14);
}

TEST_F(BarcodeTest, FitWidthChoosesTheNearestMultiplier)
{
    const double dot = 254.0 / 203;  // model 5: 203 dpi, class 0
    TBarCode* ean = Add(bcEAN13);
    ean->SetText("590123412345");
    const double mw = 105 * dot;
    EXPECT_EQ(ean->WidthMM, 263);  // ThinBar 2
    EXPECT_EQ(ean->FitWidth(400), 394);
    EXPECT_EQ(ean->ThinBar, 3);
    EXPECT_EQ(ean->FitWidth(int(5.5 * mw)), 788);  // past 5 modules: 6
    EXPECT_EQ(ean->ThinBar, 6);
    EXPECT_EQ(ean->FitWidth(int(7.2 * mw)), 1051);  // 8
    EXPECT_EQ(ean->ThinBar, 8);
    EXPECT_EQ(ean->WidthMM, 1051);

    // Code 39 on a 200-dpi label: at most 6, wide bars keep the ratio.
    TBarCode* c39 = Add(bc3of9);
    c39->SetText("AB");
    EXPECT_EQ(c39->ThickBar, 6);  // ratio 1 was no ratio: 3 × ThinBar
    const double mw39 = 63 * dot;
    EXPECT_EQ(c39->FitWidth(int(15 * mw39)), 473);
    EXPECT_EQ(c39->ThinBar, 6);
    EXPECT_EQ(c39->ThickBar, 18);

    // ITF-14 prints even module widths only.
    TBarCode* itf = Add(bcITF14);
    itf->SetText("1234567890123");
    const double mwItf = 121 * dot + 36;  // + round(24 %)
    EXPECT_EQ(itf->FitWidth(int(3 * mwItf)), int(std::lround(2 * mwItf)));
    EXPECT_EQ(itf->ThinBar, 2);
}

TEST_F(BarcodeTest, TurnedBarcodeSizesItsHeight)
{
    TBarCode* b = Add(bcEAN8);
    b->SetBoundsMM(0, 0, 300, 150);
    b->Orientation = 2;
    b->SetText("9638507");
    EXPECT_EQ(b->HeightMM, 168);  // 2 × 67 × 254/203
    EXPECT_EQ(b->WidthMM, 300);
}

TEST_F(BarcodeTest, AssignFromCopiesPdf417Parameters)
{
    TBarCode* pdf = Add(bcPDF417, "P");
    pdf->Pdf417Rows = 10;
    pdf->Pdf417Columns = 5;
    pdf->Pdf417Truncated = true;
    pdf->Pdf417SecurityLevel = 3;
    pdf->Subset128 = ssC;
    pdf->FillingZero = " ";
    pdf->SetText("ABC");
    TBarCode copy(&label);
    copy.AssignFrom(*pdf);
    EXPECT_EQ(copy.Kind, bcPDF417);
    EXPECT_EQ(copy.StoredText(), "ABC");
    EXPECT_EQ(copy.Pdf417Rows, 10);
    EXPECT_EQ(copy.Pdf417Columns, 5);
    EXPECT_TRUE(copy.Pdf417Truncated);
    EXPECT_EQ(copy.Pdf417SecurityLevel, 3);
    EXPECT_EQ(copy.Subset128, ssC);
    EXPECT_EQ(copy.FillingZero, " ");
    EXPECT_TRUE(copy.Modified());
}

TEST_F(BarcodeTest, RefreshFromDatabaseTakesTheFieldOrReportsItMissing)
{
    label.SetData(std::make_unique<MemoryDataset>("TOWARY", QStringList{"EAN"}, std::vector<QVariant>{"590123412345"}));
    label.Data()->first();
    TBarCode* b = Add(bcEAN13, "Kod");
    b->Field = "EAN";
    b->RefreshFromDatabase();
    EXPECT_EQ(b->StoredText(), "5901234123457");

    ScopedRecordingPrompter prompts;
    b->Field = "BRAK";
    b->RefreshFromDatabase();
    EXPECT_EQ(b->StoredText(), "5901234123457");
    ASSERT_EQ(prompts->prompts.size(), 1u);
    EXPECT_EQ(prompts->prompts[0].caption, "Uwaga");
    EXPECT_EQ(prompts->prompts[0].text, "Pole BRAK skojarzone z komponentem Kod nie istnieje w bazie!!!");
}

TEST_F(BarcodeTest, AdvancedCloneIsFedByItsOriginal)
{
    TBarCode* original = Add(bc128, "Src");
    original->SetText("123");
    auto made = CreateObject(otAdvancedBarCode, &label);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Type, otAdvancedBarCode);
    EXPECT_TRUE(made->IsAdvanced());
    EXPECT_EQ(made->Role(), ObjectRole::Barcode);
    auto* clone = static_cast<TBarCode*>(label.Add(std::move(made)));
    clone->ObjectName = "Kopia";
    clone->CloneFrom(*original);
    EXPECT_EQ(clone->Sources, QStringList{"Src"});
    EXPECT_TRUE(original->Clients.contains("Kopia"));

    original->SetText("456");  // tells its clients
    EXPECT_EQ(clone->StoredText(), "456");

    // An undo copy keeps class and name and links nothing new.
    const qsizetype clients = original->Clients.size();
    auto copy = clone->Clone();
    EXPECT_EQ(copy->Type, otAdvancedBarCode);
    EXPECT_EQ(copy->ObjectName, "Kopia");
    EXPECT_EQ(original->Clients.size(), clients);
    EXPECT_EQ(CreateObject(otBarCode, &label)->Type, otBarCode);
}

QDateTime FixedNow() { return QDateTime(QDate(2026, 2, 3), QTime(9, 15)); }

TEST_F(BarcodeTest, DateBarcodeFormatsTheDateBeforeItsCheckDigit)
{
    SetDateClockForTesting(&FixedNow);
    TBarCode* b = Add(bcEAN13, "Data");
    b->IsDate = true;
    b->DateFormat = "yyyymmdd\"0000\"";
    b->DateOffset = 1;
    b->SetText("ignored");
    SetDateClockForTesting(nullptr);
    // 202602040000: weighted sum 40 from the right, check digit 0
    EXPECT_EQ(b->StoredText(), "2026020400000");
}

}  // namespace
