#pragma once
// A label on a chosen printer model.
#include "model/label.h"
#include "support/test_env.h"

#include <memory>

class GraphicsTest : public HomeTest {
protected:
    TLabel label;

    void SetUp() override
    {
        label.WidthMM = 1000;
        label.HeightMM = 500;
        UsePrinter(5);
    }

    void UsePrinter(int type) { label.Printer = uint8_t(type); }

    template <class T>
    T* Add(int left, int top, int width, int height)
    {
        T* object = static_cast<T*>(label.Add(std::make_unique<T>(&label)));
        object->SetBoundsMM(left, top, width, height);
        return object;
    }
};
