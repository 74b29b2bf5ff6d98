// Which kinds print in which printer language: the dispatch by family and
// type code. The bytes themselves are checked kind by kind elsewhere.
#include "model/label.h"
#include "model/object_factory.h"
#include "printer/object_commands.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

// A type code no kind uses.
class UnknownKind : public TThermalObject {
public:
    explicit UnknownKind(TLabel* label) : TThermalObject(label, 8) {}
    std::unique_ptr<TThermalObject> Clone() const override { return std::make_unique<UnknownKind>(m_label); }
};

using ObjectCommandsTest = HomeTest;

}  // namespace

TEST_F(ObjectCommandsTest, EachLanguageHasItsKinds)
{
    // One character per type code 0 … 10: rectangle, line, TrueType text,
    // printer-font text, picture, barcode, clock, composed barcode, (none),
    // composed text, composed TrueType text. '1' prints, '0' prints nothing.
    const struct {
        const char* what;
        int model;
        PrinterFamily family;
        const char* prints;
    } rows[] = {
        {"DPL", 5, PrinterFamily::Dpl, "11111111011"},
        {"Astro-Med: no plain text", 2, PrinterFamily::AstroMed, "11101111001"},
        {"Sato", 3, PrinterFamily::Sato, "11111111011"},
        {"EPL", 31, PrinterFamily::Epl, "11111111011"},
        {"TSC: no clock", 24, PrinterFamily::Tsc, "11111101011"},
        {"ZPL", 35, PrinterFamily::Zpl, "11111111011"},
        {"driver models draw", 28, PrinterFamily::Driver, "00000000000"},
    };
    for (const auto& r : rows) {
        TLabel label;
        label.Printer = uint8_t(r.model);
        ObjectCall call;
        call.labelWidth = label.WidthMM;
        call.labelHeight = label.HeightMM;
        for (int type = 0; type <= otAdvancedTextTT; ++type) {
            TThermalObject* object = type == 8 ? label.Add(std::make_unique<UnknownKind>(&label))
                                               : label.Add(CreateObject(type, &label));
            object->SetBoundsMM(100, 100, 200, 100);
            call.text = object->GetText();
            const bool prints = !ObjectCommands(r.family, *object, call).isEmpty();
            EXPECT_EQ(prints, r.prints[type] == '1') << r.what << ", type " << type;
            EXPECT_EQ(object->Sent, prints) << r.what << ", type " << type;
        }
    }
}
