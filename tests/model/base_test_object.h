#pragma once
// A bare object kind for exercising the common base: it adds nothing but a
// record of what the base asked of it.
#include "model/label.h"
#include "model/thermal_object.h"

#include <memory>

class TestObject : public TThermalObject {
public:
    explicit TestObject(TLabel* label, uint8_t type = otNumerator) : TThermalObject(label, type) {}

    std::unique_ptr<TThermalObject> Clone() const override
    {
        auto copy = std::make_unique<TestObject>(m_label, Type);
        copy->AssignFrom(*this);
        return copy;
    }
    void RecomputeFromSources() override { ++recomputes; }

    int recomputes = 0;
};

// Adds a TestObject with a name and a box to the label.
inline TestObject* AddObject(TLabel& label, const QString& name, uint8_t type = otNumerator)
{
    auto* o = static_cast<TestObject*>(label.Add(std::make_unique<TestObject>(&label, type)));
    o->ObjectName = name;
    return o;
}
