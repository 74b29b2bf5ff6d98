#pragma once
// A label on a chosen printer model whose driver writes into memory.
#include "model/label.h"
#include "printer/port_device.h"
#include "printer/thermal_printer.h"
#include "support/test_env.h"

#include <memory>

class GraphicsTest : public HomeTest {
protected:
    TLabel label;
    QByteArray sink;

    void SetUp() override
    {
        label.WidthMM = 1000;
        label.HeightMM = 500;
        UsePrinter(5);
    }
    void TearDown() override { ThermalPrinter(label).ClosePort(); }

    void UsePrinter(int type)
    {
        label.Printer = uint8_t(type);
        label.Port.Name = QStringLiteral("memory");
        ThermalPrinter(label).AttachPort(std::make_unique<MemoryPort>(&sink));
    }

    template <class T>
    T* Add(int left, int top, int width, int height)
    {
        T* object = static_cast<T*>(label.Add(std::make_unique<T>(&label)));
        object->SetBoundsMM(left, top, width, height);
        return object;
    }

    QByteArray Take()
    {
        QByteArray bytes = sink;
        sink.clear();
        return bytes;
    }
};
