#include "model/object_factory.h"

#include "model/advanced_numerator.h"
#include "model/date_time_text.h"
#include "model/numerator.h"
#include "model/thermal_object.h"
#include "printer/barcode.h"

// One line per object kind: each kind's unit adds its own case.
std::unique_ptr<TThermalObject> CreateObject(int typeCode, TLabel* label)
{
    switch (typeCode) {
    case otNumerator: return std::make_unique<TNumerator>(label);
    case otBarCode: return std::make_unique<TBarCode>(label);
    case otDateTimeTxt: return std::make_unique<TDateTimeTxt>(label);
    case otAdvancedBarCode: return std::make_unique<TAdvancedBarCode>(label);
    case otAdvancedNumerator: return std::make_unique<TAdvancedNumerator>(label);
    default:
        return nullptr;
    }
}
