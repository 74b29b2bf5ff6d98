#include "model/object_factory.h"

#include "model/thermal_object.h"

// One line per object kind: each kind's unit adds its own case.
std::unique_ptr<TThermalObject> CreateObject(int typeCode, TLabel* label)
{
    switch (typeCode) {
    default:
        return nullptr;
    }
}
