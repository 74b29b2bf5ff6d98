#include "printer/object_commands.h"

#include "model/bitmap_picture.h"
#include "model/label.h"
#include "model/text_tt.h"
#include "printer/language_commands.h"

#include <array>
#include <cstddef>

namespace {

// By PrinterFamily; the driver models draw instead.
constexpr std::array<const LanguageCommands*, 7> kLanguages = {
    &kDplCommands, &kAstroMedCommands, &kSatoCommands, &kTscCommands, &kEplCommands, &kZplCommands, nullptr,
};
static_assert(kLanguages[size_t(PrinterFamily::Dpl)] == &kDplCommands
              && kLanguages[size_t(PrinterFamily::AstroMed)] == &kAstroMedCommands
              && kLanguages[size_t(PrinterFamily::Sato)] == &kSatoCommands
              && kLanguages[size_t(PrinterFamily::Tsc)] == &kTscCommands
              && kLanguages[size_t(PrinterFamily::Epl)] == &kEplCommands
              && kLanguages[size_t(PrinterFamily::Zpl)] == &kZplCommands
              && size_t(PrinterFamily::Driver) == kLanguages.size() - 1);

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
static_assert(kEntries[otRectangle] == &LanguageCommands::rectangle && kEntries[otLine] == &LanguageCommands::line
              && kEntries[otTextTT] == &LanguageCommands::trueType && kEntries[otNumerator] == &LanguageCommands::text
              && kEntries[otBitmapPicture] == &LanguageCommands::picture
              && kEntries[otBarCode] == &LanguageCommands::barcode && kEntries[otDateTimeTxt] == &LanguageCommands::clock
              && kEntries[otAdvancedBarCode] == &LanguageCommands::barcode
              && kEntries[otAdvancedNumerator] == &LanguageCommands::text
              && kEntries[otAdvancedTextTT] == &LanguageCommands::trueType
              && otAdvancedTextTT == kEntries.size() - 1);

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

QByteArray TrueTypeRecallName(TThermalObject& object, PrinterFamily family, const ObjectCall& call)
{
    TTextTT& text = As<TTextTT>(object);
    if (!text.Label())
        return {};
    text.Sent = true;
    return text.MakeGraphicName(family, call.column, call.GraphicsNamePrefix());
}

QByteArray PictureRecallName(TThermalObject& object, PrinterFamily family)
{
    TBitmapPicture& picture = As<TBitmapPicture>(object);
    picture.PictureName = picture.MakePictureName(family);
    picture.Sent = true;
    return picture.PictureName;
}
