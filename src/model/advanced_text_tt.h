#pragma once
// A TrueType text whose value comes from another object of the label,
// copied, multiplied or reduced by a number.
#include "model/text_tt.h"

class TAdvancedTextTT : public TTextTT {
public:
    explicit TAdvancedTextTT(TLabel* label) : TTextTT(label, otAdvancedTextTT) {}

    void AssignFrom(const TThermalObject& other) override;
    void RecomputeFromSources() override;
    bool IsAdvanced() const override { return true; }
    std::unique_ptr<TThermalObject> Clone() const override;
};
