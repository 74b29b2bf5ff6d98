#pragma once
#include <QString>
#include <cstdint>
#include <span>

// Print speeds: n inches per second (0..16), n + 0.5 (17..32), 5.6 and 6.8.
enum TPrintSpeed : uint8_t {
    spd0in, spd1in, spd2in, spd3in, spd4in, spd5in, spd6in, spd7in, spd8in,
    spd9in, spd10in, spd11in, spd12in, spd13in, spd14in, spd15in, spd16in,
    spd0_5in, spd1_5in, spd2_5in, spd3_5in, spd4_5in, spd5_5in, spd6_5in, spd7_5in,
    spd8_5in, spd9_5in, spd10_5in, spd11_5in, spd12_5in, spd13_5in, spd14_5in, spd15_5in,
    spd5_6in, spd6_8in,
};
constexpr int kPrintSpeedCount = 35;

// Speed in millimetres per second as the speed lists show it.
extern const char* const PrintSpeedLabels[kPrintSpeedCount];

struct TThPrinterInfo {
    uint8_t Type;
    const char* Name;
    int Dpi;
    int MaxHeat;  // 0: the model offers no heat choice
    std::span<const TPrintSpeed> Speeds;
};

constexpr int kPrinterModelCount = 39;

// The closed catalogue; the position of a model is its printer type.
std::span<const TThPrinterInfo> PrinterModels();
// nullptr for a type outside the catalogue.
const TThPrinterInfo* PrinterModel(int type);
QString PrinterModelName(int type);
// Exact, case-insensitive; -1 when the name is not in the catalogue.
int PrinterTypeByName(const QString& name);

// Family sets (membership by printer type; a type of 40 or more is in none).
bool IsCitizen(int type);
bool IsOldCitizen(int type);
bool IsNewCitizen(int type);
bool IsFlashCitizen(int type);
bool IsDatamax(int type);
bool IsSato(int type);
bool IsTsc(int type);
bool IsEpl(int type);
// The DPL box, line and picture records exist on Citizen and Datamax models
// only; the other types that fall to the DPL family get none of them.
inline bool HasDplGraphics(int type) { return IsCitizen(type) || IsDatamax(type); }
inline bool IsAstroMed(int type) { return type == 2; }
inline bool IsZpl(int type) { return type == 35; }
inline bool IsDriverModel(int type) { return type == 28 || type == 29; }

// One command language per family, in the dispatch order the engine uses.
enum class PrinterFamily { Dpl, AstroMed, Sato, Tsc, Epl, Zpl, Driver };
PrinterFamily FamilyOf(int type);
const char* FamilyName(PrinterFamily family);

// Text of the speed argument written by the job header.
QByteArray SpeedCode(TPrintSpeed speed, int type);
// Text shown for a speed ("50,8").
QString SpeedLabel(TPrintSpeed speed);

// Resolution class: 0 = 200/203 dpi, 1 = 290, 2 = 300, 3 = 400.
struct ResolutionFactors {
    uint8_t DpiClass = 0;
    double DotsPer105 = 203.0 / 105;
    double DpiRatio = 203.0 / 200;
    double InverseDpiRatio = 200.0 / 203;
    double DotSizeTenthMm = 254.0 / 203;
};
// Factors of a model; `previousClass` is kept when the resolution has no class.
ResolutionFactors FactorsForDpi(int dpi, uint8_t previousClass = 0);

// At start: when "Citizen CLP 4081 (200 dpi)" has no Installed key, every
// per-model section of the settings file gets its factory distances.
// False, with the reason in `error`, when the settings file could not be
// written (it is then left as it was).
bool WriteFactoryModelSections(QString* error = nullptr);
