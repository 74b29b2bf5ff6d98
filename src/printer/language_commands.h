#pragma once
// The shape every printer language file fills in: its commands for each kind
// of object. ObjectCommands picks the language by the job's printer family
// and the entry by the object's type code.
#include "model/thermal_object.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdint>

// The commands of one kind for one label copy.
using KindCommands = QByteArray (*)(TThermalObject& object, const ObjectCall& call);

// A printer language; a null entry prints nothing.
struct LanguageCommands {
    KindCommands text = nullptr;       // printer-font texts and counters
    KindCommands clock = nullptr;      // the printer's own date and time
    KindCommands trueType = nullptr;   // placing a stored TrueType rendering
    KindCommands barcode = nullptr;
    KindCommands rectangle = nullptr;
    KindCommands line = nullptr;
    KindCommands picture = nullptr;
};

extern const LanguageCommands kDplCommands;
extern const LanguageCommands kAstroMedCommands;
extern const LanguageCommands kSatoCommands;
extern const LanguageCommands kEplCommands;
extern const LanguageCommands kTscCommands;
extern const LanguageCommands kZplCommands;

// The DPL clock record. EPL and Sato printers are sent it as well.
QByteArray DplClockCommands(TThermalObject& object, const ObjectCall& call);

// The kind an entry was chosen for by the object's type code.
template <class Kind>
Kind& As(TThermalObject& object)
{
    Q_ASSERT(dynamic_cast<Kind*>(&object));
    return static_cast<Kind&>(object);
}

// Languages that place a stored graphic by name: the name a TrueType text's
// rendering is stored under for this copy (empty outside a label, where it
// prints nothing), and a picture's name in printer memory, kept on the
// picture. Both mark the object printed.
QByteArray TrueTypeRecallName(TThermalObject& object, PrinterFamily family, const ObjectCall& call);
QByteArray PictureRecallName(TThermalObject& object, PrinterFamily family);

// The printer model of the object's label, 0 outside a label.
int PrinterTypeOf(const TThermalObject& object);

// Directions 1 and 3 print the label on its side.
inline bool Sideways(int direction) { return direction == 1 || direction == 3; }

// The sign of a printer-side counter step.
inline const char* CounterSign(int64_t increment) { return increment < 0 ? "-" : "+"; }
