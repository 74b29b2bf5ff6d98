#include "printer/object_commands.h"

#include "model/label.h"
#include "printer/language_commands.h"

#include <array>
#include <cstddef>

namespace {

// By PrinterFamily; the driver models draw instead.
constexpr std::array<const LanguageCommands*, 7> kLanguages = {
    &kDplCommands, &kAstroMedCommands, &kSatoCommands, &kTscCommands, &kEplCommands, &kZplCommands, nullptr,
};
static_assert(size_t(PrinterFamily::Driver) == kLanguages.size() - 1);

using Entry = KindCommands LanguageCommands::*;

// By object type code; 8 is no kind.
constexpr std::array<Entry, 11> kEntries = {
    &LanguageCommands::rectangle,  // otRectangle
    &LanguageCommands::line,       // otLine
    &LanguageCommands::trueType,   // otTextTT
    &LanguageCommands::text,       // otNumerator
    &LanguageCommands::picture,    // otBitmapPicture
    &LanguageCommands::barcode,    // otBarCode
    &LanguageCommands::clock,      // otDateTimeTxt
    &LanguageCommands::barcode,    // otAdvancedBarCode
    nullptr,
    &LanguageCommands::text,       // otAdvancedNumerator
    &LanguageCommands::trueType,   // otAdvancedTextTT
};
static_assert(otAdvancedTextTT == kEntries.size() - 1);

}  // namespace

int PrinterTypeOf(const TThermalObject& object)
{
    return object.Label() ? object.Label()->PrinterType() : 0;
}

QByteArray ObjectCommands(PrinterFamily family, TThermalObject& object, const ObjectCall& call)
{
    const size_t language = size_t(family);
    const size_t type = object.Type;
    if (language >= kLanguages.size() || !kLanguages[language] || type >= kEntries.size() || !kEntries[type])
        return {};
    const KindCommands commands = kLanguages[language]->*kEntries[type];
    return commands ? commands(object, call) : QByteArray();
}
