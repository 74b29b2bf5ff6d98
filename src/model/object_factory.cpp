#include "model/object_factory.h"

#include "model/thermal_object.h"
#include "printer/barcode.h"

// One line per object kind: each kind's unit adds its own case.
std::unique_ptr<TThermalObject> CreateObject(int typeCode, TLabel* label)
{
    switch (typeCode) {
    case otBarCode: return std::make_unique<TBarCode>(label);
    case otAdvancedBarCode: return std::make_unique<TAdvancedBarCode>(label);
    default:
        return nullptr;
    }
}
