/*
 * Holds the fixed printer catalogue and answers questions about it: lookups by type or name,
 * family membership, the text of speed arguments and labels, resolution factors, and the factory
 * distances written to the settings file. A type is a model's position in kModels. PrinterModel
 * indexes by position while PrinterTypeByName returns the stored Type, so each row's Type must
 * equal its position. Family sets are bit masks over types, and FamilyOf tests them in an order
 * that decides each type's command language.
 */
#include "core/catalogue.h"

#include "core/ini_file.h"

#include <QByteArray>
#include <array>

// Indexed by TPrintSpeed, so it must follow the enum order; each label is millimetres per second
// with a decimal comma, e.g. spd2in at index 2 is 2 x 25.4 = "50,8".
const char* const PrintSpeedLabels[kPrintSpeedCount] = {
    "0", "25,4", "50,8", "76,2", "101,6", "127,0", "152,4", "177,8", "203,2",
    "228,6", "254,0", "279,4", "304,8", "330,2", "355,6", "381,0", "406,4",
    "12,7", "37,6", "63,5",
    "37,6", "37,6", "37,6", "37,6", "37,6", "37,6", "37,6", "37,6", "37,6", "37,6", "37,6", "37,6", "37,6",
    "142,2", "172,7",
};

namespace {

// Only gives kNoSpeeds a pointer; that span has length 0, so this element is never exposed through
// it.
constexpr TPrintSpeed kNone[] = {spd0in};  // placeholder; spans below use size 0
constexpr TPrintSpeed k2to8[] = {spd2in, spd3in, spd4in, spd5in, spd6in, spd7in, spd8in};
constexpr TPrintSpeed k2to6[] = {spd2in, spd3in, spd4in, spd5in, spd6in};
constexpr TPrintSpeed k2to10[] = {spd2in, spd3in, spd4in, spd5in, spd6in, spd7in, spd8in, spd9in, spd10in};
constexpr TPrintSpeed k2to4[] = {spd2in, spd3in, spd4in};
constexpr TPrintSpeed k2to7[] = {spd2in, spd3in, spd4in, spd5in, spd6in, spd7in};
constexpr TPrintSpeed k1to4[] = {spd1in, spd2in, spd3in, spd4in};
constexpr TPrintSpeed k2to12[] = {spd2in, spd3in, spd4in, spd5in, spd6in, spd7in, spd8in,
                                  spd9in, spd10in, spd11in, spd12in};
constexpr TPrintSpeed kTtp243[] = {spd1_5in, spd2in, spd3in};
constexpr TPrintSpeed kTtp342[] = {spd1in, spd1_5in, spd2in};
constexpr TPrintSpeed k1to3[] = {spd1in, spd2in, spd3in};
constexpr TPrintSpeed k1to6[] = {spd1in, spd2in, spd3in, spd4in, spd5in, spd6in};
constexpr TPrintSpeed k246[] = {spd2in, spd4in, spd6in};
constexpr std::span<const TPrintSpeed> kNoSpeeds(kNone, 0);

// Rows 18-20, 34 and 36 are incomplete in the catalogue: they carry the
// resolution their name states and no heat or speed choice, so every
// division by the resolution stays defined.
constexpr std::array<TThPrinterInfo, kPrinterModelCount> kModels = {{
    {0, "Citizen CLP 4081 (200 dpi)", 203, 20, k2to8},
    {1, "Citizen CLP 4121 (290 dpi)", 290, 20, k2to6},
    {2, "Astromed Top Hand 2/Range Boss (300 dpi)", 300, 32, k2to10},
    {3, "Sato CX200 (200 dpi)", 203, 5, k2to6},
    {4, "Citizen CLP 1001 (200 dpi)", 203, 30, k2to4},
    {5, "Citizen CLP 2001 (200 dpi)", 203, 30, k2to4},
    {6, "Citizen CLP 6001 (200 dpi)", 203, 30, k2to7},
    {7, "Citizen CLP 6401 (400 dpi)", 400, 30, k1to4},
    {8, "Datamax Titan 6200 (200 dpi)", 203, 30, k2to6},
    {9, "Datamax Prodigy Plus (200 dpi)", 203, 20, k2to8},
    {10, "Citizen CLP 7001 (200 dpi)", 203, 30, k2to7},
    {11, "Citizen CLP 7002 (200 dpi)", 203, 30, k2to6},
    {12, "Citizen CLP 7401 (400 dpi)", 400, 30, k1to4},
    {13, "Citizen CLP 9001 (200 dpi)", 203, 20, k2to12},
    {14, "Citizen CLP 9301 (300 dpi)", 300, 30, k2to8},
    {15, "Citizen CLP 8301 (300 dpi)", 300, 30, k1to4},
    {16, "Sato CL408e (200 dpi)", 203, 5, k2to6},
    {17, "Sato CL412e (300 dpi)", 300, 5, k2to6},
    {18, "Sato M-8400RVe (200 dpi)", 203, 0, kNoSpeeds},
    {19, "Sato CL608e (200 dpi)", 203, 0, kNoSpeeds},
    {20, "Sato CL612e (300 dpi)", 300, 0, kNoSpeeds},
    {21, "Sato CT400 (200 dpi)", 203, 5, k2to6},
    {22, "Sato CT410 (300 dpi)", 300, 5, k2to6},
    {23, "Sato M-5900RV (200 dpi)", 203, 5, k2to6},
    {24, "TSC TTP-243 (200 dpi)", 203, 15, kTtp243},
    {25, "TSC TTP-342 (300 dpi)", 300, 15, kTtp342},
    {26, "Citizen CLP 7201e (200 dpi)", 203, 30, k2to7},
    {27, "Citizen CLP 7202e (200 dpi)", 203, 30, k2to7},
    {28, "sterownik", 300, 0, kNoSpeeds},
    {29, "sterownik2", 300, 0, kNoSpeeds},
    {30, "Citizen CLP 521 (200 dpi)", 203, 30, k2to4},
    {31, "Avery AP 2.4 (200 dpi)", 203, 15, k1to3},
    {32, "Avery AP 3.4 (200 dpi)", 203, 15, k1to6},
    {33, "Citizen CLP 621 (200 dpi)", 203, 30, k2to4},
    {34, "Zebra 105SL (200 dpi)", 203, 0, kNoSpeeds},
    {35, "Zebra Z4M Plus (200 dpi)", 203, 30, k2to10},
    {36, "Zebra 140XiIII Plus (200 dpi)", 203, 0, kNoSpeeds},
    {37, "Datamax Prodigy Max (300 dpi)", 300, 30, k2to8},
    {38, "Zebra 2746e (200 dpi)", 203, 15, k246},
}};

// A fixed 40-bit set over printer types.
constexpr uint64_t Set(std::initializer_list<int> types)
{
    // Bit t stands for type t; Set({8, 9, 37}) is 0x300 | (1 << 37).
    uint64_t bits = 0;
    for (int t : types)
        bits |= uint64_t(1) << t;
    return bits;
}
// kCitizen is exactly kOldCitizen plus kNewCitizen, and kFlashCitizen is kNewCitizen without types
// 4, 5 and 6; editing one set means checking the others.
constexpr uint64_t kCitizen = Set({0, 1, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 26, 27, 30, 33});
constexpr uint64_t kOldCitizen = Set({0, 1, 13});
constexpr uint64_t kNewCitizen = Set({4, 5, 6, 7, 10, 11, 12, 14, 15, 26, 27, 30, 33});
constexpr uint64_t kFlashCitizen = Set({7, 10, 11, 12, 14, 15, 26, 27, 30, 33});
constexpr uint64_t kDatamax = Set({8, 9, 37});
constexpr uint64_t kSato = Set({3, 16, 17, 21, 22, 23});
constexpr uint64_t kTsc = Set({24, 25});
constexpr uint64_t kEpl = Set({31, 32, 38});

constexpr bool In(uint64_t set, int type)
{
    // The range check keeps the shift defined, so a negative or large type is simply in no set.
    return type >= 0 && type < 40 && ((set >> type) & 1) != 0;
}

struct FactorySection {
    const char* model;
    int printing, cutting, peeling, tearing;
};
// WriteFactoryModelSections turns each row into a settings section named by the model text,
// holding Installed and the four offsets.
constexpr FactorySection kFactorySections[] = {
    {"Citizen CLP 4081 (200 dpi)", 263, 560, 350, 400},
    {"Citizen CLP 4121 (290 dpi)", 263, 560, 350, 400},
    {"Citizen CLP 1001 (200 dpi)", 559, 864, 686, 737},
    {"Citizen CLP 2001 (200 dpi)", 545, 864, 686, 737},
    {"Citizen CLP 521 (200 dpi)", 559, 864, 686, 737},
    {"Citizen CLP 621 (200 dpi)", 559, 864, 686, 737},
    {"Citizen CLP 6001 (200 dpi)", 559, 864, 686, 737},
    {"Citizen CLP 6401 (400 dpi)", 559, 864, 686, 737},
    {"Citizen CLP 7001 (200 dpi)", 559, 864, 686, 737},
    {"Citizen CLP 7002 (200 dpi)", 559, 864, 686, 737},
    {"Citizen CLP 7201e (200 dpi)", 559, 864, 686, 737},
    {"Citizen CLP 7202e (200 dpi)", 559, 864, 686, 737},
    {"Citizen CLP 7401 (400 dpi)", 559, 864, 686, 737},
    {"Citizen CLP 9001 (200 dpi)", 263, 560, 350, 400},
    {"Citizen CLP 8301 (300 dpi)", 559, 864, 686, 737},
    {"Datamax Titan 6200 (200 dpi)", 279, 560, 350, 400},
    {"Datamax Prodigy Plus (200 dpi)", 279, 560, 350, 400},
    {"Datamax Prodigy Max (300 dpi)", 279, 560, 350, 400},
    {"Astromed Top Hand 2/Range Boss (300 dpi)", 0, 0, 0, 0},
};

}  // namespace

std::span<const TThPrinterInfo> PrinterModels()
{
    return kModels;
}

const TThPrinterInfo* PrinterModel(int type)
{
    // A negative or too-large type yields nullptr instead of reading outside kModels.
    return type >= 0 && type < kPrinterModelCount ? &kModels[size_t(type)] : nullptr;
}

QString PrinterModelName(int type)
{
    const TThPrinterInfo* m = PrinterModel(type);
    return m ? QString::fromLatin1(m->Name) : QString();
}

int PrinterTypeByName(const QString& name)
{
    // The first case-insensitive match in catalogue order wins, and its stored Type is returned.
    for (const TThPrinterInfo& m : kModels)
        if (name.compare(QLatin1String(m.Name), Qt::CaseInsensitive) == 0)
            return m.Type;
    return -1;
}

bool IsCitizen(int type) { return In(kCitizen, type); }
bool IsOldCitizen(int type) { return In(kOldCitizen, type); }
bool IsNewCitizen(int type) { return In(kNewCitizen, type); }
bool IsFlashCitizen(int type) { return In(kFlashCitizen, type); }
bool IsDatamax(int type) { return In(kDatamax, type); }
bool IsSato(int type) { return In(kSato, type); }
bool IsTsc(int type) { return In(kTsc, type); }
bool IsEpl(int type) { return In(kEpl, type); }

PrinterFamily FamilyOf(int type)
{
    // AstroMed (type 2) is tested first; any type that passes none of the tests falls through to
    // Dpl, including Citizen and Datamax models and types outside the catalogue.
    if (IsAstroMed(type))
        return PrinterFamily::AstroMed;
    if (IsSato(type))
        return PrinterFamily::Sato;
    if (IsTsc(type))
        return PrinterFamily::Tsc;
    if (IsEpl(type))
        return PrinterFamily::Epl;
    if (IsZpl(type))
        return PrinterFamily::Zpl;
    if (IsDriverModel(type))
        return PrinterFamily::Driver;
    return PrinterFamily::Dpl;
}

const char* FamilyName(PrinterFamily family)
{
    switch (family) {
    case PrinterFamily::Dpl: return "DPL";
    case PrinterFamily::AstroMed: return "Astro-Med";
    case PrinterFamily::Sato: return "Sato";
    case PrinterFamily::Tsc: return "TSC";
    case PrinterFamily::Epl: return "EPL";
    case PrinterFamily::Zpl: return "ZPL";
    case PrinterFamily::Driver: return "driver";
    }
    // Reached only for a value outside the enumerators.
    return "DPL";
}

QByteArray SpeedCode(TPrintSpeed speed, int type)
{
    // These five types take one letter, kLetters[speed - spd2in]: spd2in gives 'C' and spd4in
    // gives 'G'; speeds outside 2..12 give "E".
    if (type == 1 || type == 8 || type == 9 || type == 13 || type == 37) {
        static constexpr char kLetters[] = "CEGIKMOQSUW";  // speeds 2..12
        if (speed >= spd2in && speed <= spd12in)
            return QByteArray(1, kLetters[speed - spd2in]);
        return "E";
    }
    // spd1_5in is enum value 18, so it needs its own case.
    if (type == 24 || type == 25) {
        switch (speed) {
        case spd1in: return "1.0";
        case spd2in: return "2.0";
        case spd3in: return "3.0";
        case spd1_5in: return "1.5";
        default: return "E";
        }
    }
    // The enum value equals inches per second for spd1in..spd10in, so spd6in writes "6".
    if (speed >= spd1in && speed <= spd10in)
        return QByteArray::number(int(speed));
    return "E";
}

QString SpeedLabel(TPrintSpeed speed)
{
    // TPrintSpeed is unsigned, so only the upper bound is checked; a value beyond it gives an
    // empty string.
    return int(speed) < kPrintSpeedCount ? QString::fromLatin1(PrintSpeedLabels[speed]) : QString();
}

ResolutionFactors FactorsForDpi(int dpi, uint8_t previousClass)
{
    ResolutionFactors f;
    // 200 and 203 share class 0; any other value, 0 included, keeps previousClass, because the 203
    // fallback below comes after this switch.
    switch (dpi) {
    case 200:
    case 203: f.DpiClass = 0; break;
    case 290: f.DpiClass = 1; break;
    case 300: f.DpiClass = 2; break;
    case 400: f.DpiClass = 3; break;
    default: f.DpiClass = previousClass; break;
    }
    // Keeps the divisions defined. For 300 dpi: DotsPer105 2.857, DpiRatio 1.5, InverseDpiRatio
    // 0.667, DotSizeTenthMm 0.847.
    if (dpi <= 0)
        dpi = 203;
    f.DotsPer105 = dpi / 105.0;
    f.DpiRatio = dpi / 200.0;
    f.InverseDpiRatio = 200.0 / dpi;
    f.DotSizeTenthMm = 254.0 / dpi;
    return f;
}

bool WriteFactoryModelSections(QString* error)
{
    TIniFile ini = TIniFile::Program();
    // The loop below writes this key as 0, so after one successful write every later start returns
    // here, whatever the key's value.
    if (ini.ValueExists(QStringLiteral("Citizen CLP 4081 (200 dpi)"), QStringLiteral("Installed")))
        return true;
    QList<IniValue> values;
    // All keys are gathered first and saved in one WriteValues call: one load and one write for
    // the whole table.
    for (const FactorySection& s : kFactorySections) {
        const QString section = QString::fromLatin1(s.model);
        auto put = [&](const char* key, int value) {
            values.append({section, QString::fromLatin1(key), QString::number(value)});
        };
        put("Installed", 0);
        put("PrintingOffset", s.printing);
        put("CuttingOffset", s.cutting);
        put("PeelingOffset", s.peeling);
        put("TearingOffset", s.tearing);
    }
    if (ini.WriteValues(values))
        return true;
    // The message joins the settings file name and the error the failed write left in ini.
    if (error)
        *error = QStringLiteral("%1: %2").arg(ini.FileName(), ini.ErrorString());
    return false;
}
