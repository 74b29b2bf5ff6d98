#pragma once
// Accessory and distances of a printer model, kept in the model's own
// section of the settings file, and the serial speeds a model is offered.
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class TIniFile;

// Printing, cutting, peeling and tearing distance, tenths of a millimetre.
using TDistances = std::array<int32_t, 4>;
inline constexpr std::array<const char*, 4> kDistanceKeys = {"PrintingOffset", "CuttingOffset", "PeelingOffset",
                                                             "TearingOffset"};

struct TModelDistances {
    int Installed = 0;  // 0 none, 1 cutter, 2 peeler, 3 tear-off
    TDistances Offsets = {0, 0, 0, 0};
};

// The factory distances of a printer type; nothing for the types whose
// distances the restore button leaves alone. `native` is the label's flag.
std::optional<TDistances> DefaultDistances(int type, bool native);

// The section of `type`: a missing distance, or -1, is the type's default
// (0 for a type without defaults).
TModelDistances ReadModelDistances(const TIniFile& ini, int type, bool native);

// Serial speeds the transmission dialog offers for a printer type.
QList<int> OfferedBaudRates(int type);
// The speed shown for a stored one the list does not offer.
int OfferedBaudRate(int type, int stored);
