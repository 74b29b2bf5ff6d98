#include "ui/setup/printer_distances.h"

#include "core/catalogue.h"
#include "core/ini_file.h"

#include <algorithm>

namespace {

constexpr int kBaseRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200};
constexpr int kFastRateTypes[] = {30, 33, 15, 13, 14};
constexpr int kZeroDistanceTypes[] = {2, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 31, 32};
constexpr int kUnchangedTypes[] = {3, 28, 29, 34, 35, 36, 38};

template <size_t N>
bool In(const int (&types)[N], int type)
{
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

}  // namespace

std::optional<TDistances> DefaultDistances(int type, bool native)
{
    if (type == 0 || type == 1)
        return TDistances{263, 560, 350, 400};
    if (type == 8 || type == 9 || type == 37)
        return TDistances{279, 560, 350, 400};
    if (In(kZeroDistanceTypes, type))
        return TDistances{0, 0, 0, 0};
    if (In(kUnchangedTypes, type) || !PrinterModel(type))
        return std::nullopt;
    return native ? TDistances{559, 864, 686, 737} : TDistances{279, 584, 371, 422};
}

TModelDistances ReadModelDistances(const TIniFile& ini, int type, bool native)
{
    const QString section = PrinterModelName(type);
    const TDistances defaults = DefaultDistances(type, native).value_or(TDistances{0, 0, 0, 0});
    TModelDistances d;
    d.Installed = ini.ReadInteger(section, QStringLiteral("Installed"), 0);
    for (size_t i = 0; i < kDistanceKeys.size(); ++i) {
        const int stored = ini.ReadInteger(section, QLatin1String(kDistanceKeys[i]), -1);
        d.Offsets[i] = stored == -1 ? defaults[i] : stored;
    }
    return d;
}

QList<int> OfferedBaudRates(int type)
{
    QList<int> rates(std::begin(kBaseRates), std::end(kBaseRates));
    if (IsNewCitizen(type))
        rates << 38400;
    if (In(kFastRateTypes, type))
        rates << 57600 << 115200;
    return rates;
}

int OfferedBaudRate(int type, int stored)
{
    const QList<int> rates = OfferedBaudRates(type);
    if (rates.contains(stored))
        return stored;
    return rates.contains(38400) ? 38400 : 19200;
}
