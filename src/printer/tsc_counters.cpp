#include "printer/tsc_counters.h"

#include "model/label.h"
#include "model/thermal_object.h"

namespace {

int ObjectCount(const TThermalObject& object)
{
    return object.Label() ? int(object.Label()->Objects().size()) : 1;
}

}  // namespace

int TscCounterSlot(const TThermalObject& object, int column)
{
    return object.IndexInLabel() + (column - 1) * ObjectCount(object);
}

bool TscCountersFit(const TLabel& label)
{
    const int columns = label.Columns < 1 ? 1 : label.Columns;
    for (const auto& o : label.Objects()) {
        const ObjectRole role = o->Role();
        if (o->IsNumerator && (role == ObjectRole::Counter || role == ObjectRole::Barcode)
            && TscCounterSlot(*o, columns) >= kTscCounterSlots)
            return false;
    }
    return true;
}
