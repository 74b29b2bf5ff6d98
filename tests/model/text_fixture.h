#pragma once
// A label for the printer-font text, counter and clock tests.
#include "model/advanced_numerator.h"
#include "model/date_time_text.h"
#include "model/label.h"
#include "model/numerator.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <memory>

// Printer types of the catalogue used by the tests.
constexpr int kDpl200 = 5;    // Citizen CLP 2001, DPL, 203 dpi
constexpr int kDpl290 = 1;    // Citizen CLP 4121, DPL, 290 dpi
constexpr int kDatamax = 8;   // Datamax Titan 6200, DPL, not a newer Citizen
constexpr int kSato = 3;
constexpr int kTsc = 24;
constexpr int kEpl = 38;
constexpr int kZpl = 35;

class TextLabelTest : public HomeTest {
protected:
    void SetUp() override
    {
        label.WidthMM = 500;
        label.HeightMM = 300;
    }

    template <typename T = TNumerator>
    T* AddText(const QString& name, const QString& text)
    {
        auto* o = static_cast<T*>(label.Add(std::make_unique<T>(&label)));
        o->ObjectName = name;
        o->SetText(text);
        return o;
    }

    TLabel label;
};
