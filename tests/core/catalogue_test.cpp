/*
 * Checks the printer catalogue: the 39 models and their lookup by name ignoring case, their speed
 * lists and heat limits, the command family each type is dispatched to, the speed code for each
 * speed and type, and the resolution factors derived from dpi. Every test only reads the tables,
 * so the tests do not depend on each other's order.
 */
#include "core/catalogue.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(Catalogue, ModelsByTypeAndName)
{
    ASSERT_EQ(PrinterModels().size(), 39u);
    for (const TThPrinterInfo& m : PrinterModels()) {
        // Each model's name must lead back to its own type.
        EXPECT_EQ(PrinterTypeByName(QString::fromLatin1(m.Name)), m.Type);
        EXPECT_GT(m.Dpi, 0) << m.Name;  // every resolution factor stays defined
    }
    // Name lookup ignores case; a name that is not in the catalogue gives -1.
    EXPECT_EQ(PrinterTypeByName("citizen clp 2001 (200 DPI)"), 5);
    EXPECT_EQ(PrinterTypeByName("Citizen CLP 9999"), -1);
    EXPECT_EQ(PrinterModel(5)->Dpi, 203);
    // A dot's size in tenths of a millimetre is 254 / dpi: at 203 dpi that is about 1.251.
    EXPECT_DOUBLE_EQ(FactorsForDpi(PrinterModel(5)->Dpi).DotSizeTenthMm, 254.0 / 203);
    // Type 38 is used below, while 39 and negative types find no model.
    EXPECT_EQ(PrinterModel(39), nullptr);
    EXPECT_EQ(PrinterModel(-1), nullptr);
}

TEST(Catalogue, SpeedListsAndHeat)
{
    auto labels = [](int type) {
        QStringList l;
        // Speeds are shown in mm/s with a decimal comma, as inches per second × 25.4: spd5_6in
        // gives 5.6 × 25.4 = 142.24, shown as "142,2".
        for (TPrintSpeed s : PrinterModel(type)->Speeds)
            l << SpeedLabel(s);
        return l.join(' ');
    };
    EXPECT_EQ(labels(24), "37,6 50,8 76,2");
    EXPECT_EQ(labels(25), "25,4 37,6 50,8");
    EXPECT_EQ(labels(38), "50,8 101,6 152,4");
    // These types have no speed list, and their heat limit is zero or less.
    for (int type : {18, 19, 20, 28, 29, 34, 36}) {
        EXPECT_TRUE(PrinterModel(type)->Speeds.empty()) << type;
        EXPECT_LE(PrinterModel(type)->MaxHeat, 0) << type;
    }
    EXPECT_EQ(PrinterModel(2)->MaxHeat, 32);
    EXPECT_EQ(SpeedLabel(spd5_6in), "142,2");
    EXPECT_EQ(SpeedLabel(spd6_8in), "172,7");
    EXPECT_EQ(SpeedLabel(spd0_5in), "12,7");
}

TEST(Catalogue, FamiliesInDispatchOrder)
{
    struct Case { int type; PrinterFamily family; };
    // Types not claimed by a more specific family fall through to Dpl, as 0, 8, 18, 34 and 36
    // show.
    const Case cases[] = {
        {2, PrinterFamily::AstroMed}, {3, PrinterFamily::Sato}, {23, PrinterFamily::Sato},
        {24, PrinterFamily::Tsc}, {25, PrinterFamily::Tsc}, {31, PrinterFamily::Epl},
        {38, PrinterFamily::Epl}, {35, PrinterFamily::Zpl}, {28, PrinterFamily::Driver},
        {29, PrinterFamily::Driver}, {0, PrinterFamily::Dpl}, {8, PrinterFamily::Dpl},
        {18, PrinterFamily::Dpl}, {34, PrinterFamily::Dpl}, {36, PrinterFamily::Dpl},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FamilyOf(c.type), c.family) << c.type;
    EXPECT_TRUE(IsOldCitizen(13));
    EXPECT_FALSE(IsNewCitizen(13));
    EXPECT_TRUE(IsFlashCitizen(33));
    EXPECT_FALSE(IsFlashCitizen(4));
    EXPECT_TRUE(IsDatamax(37));
    EXPECT_FALSE(IsCitizen(18));
    EXPECT_FALSE(IsDatamax(18));
    // Types outside the catalogue, such as 40 and -1, answer false to every model-group test.
    EXPECT_FALSE(IsCitizen(40));
    EXPECT_FALSE(IsSato(-1));
}

TEST(Catalogue, SpeedCodes)
{
    struct Case { TPrintSpeed speed; int type; const char* code; };
    // The code's form depends on the type: letters for some, "1.0"-style strings for 24 and 25,
    // and bare numbers for 5 and 35. The listed pairs with no code give "E", e.g. spd4in on 24 or
    // spd11in on 35.
    const Case cases[] = {
        {spd2in, 1, "C"}, {spd12in, 13, "W"}, {spd1in, 8, "E"}, {spd7in, 37, "M"},
        {spd1in, 24, "1.0"}, {spd1_5in, 25, "1.5"}, {spd3in, 24, "3.0"}, {spd4in, 24, "E"},
        {spd1in, 5, "1"}, {spd10in, 35, "10"}, {spd11in, 35, "E"}, {spd0in, 5, "E"}, {spd1_5in, 5, "E"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpeedCode(c.speed, c.type), QByteArray(c.code)) << int(c.speed) << " on " << c.type;
}

TEST(Catalogue, ResolutionFactors)
{
    struct Case { int dpi; uint8_t cls; };
    // 200 and 203 dpi share class 0, then 290 → 1, 300 → 2 and 400 → 3.
    for (Case c : {Case{200, 0}, Case{203, 0}, Case{290, 1}, Case{300, 2}, Case{400, 3}})
        EXPECT_EQ(FactorsForDpi(c.dpi).DpiClass, c.cls) << c.dpi;
    EXPECT_EQ(FactorsForDpi(250, 2).DpiClass, 2);  // no class: keep the previous
    const ResolutionFactors f = FactorsForDpi(300);
    // At 300 dpi: 300/105 ≈ 2.857 dots per 105, a ratio of 300/200 = 1.5 against the 200 dpi base,
    // and its inverse ≈ 0.667.
    EXPECT_DOUBLE_EQ(f.DotsPer105, 300.0 / 105);
    EXPECT_DOUBLE_EQ(f.DpiRatio, 1.5);
    EXPECT_DOUBLE_EQ(f.InverseDpiRatio, 200.0 / 300);
}
