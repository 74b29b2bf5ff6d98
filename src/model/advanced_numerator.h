#pragma once
// A printer-font text or counter whose value comes from another object of
// the label: copied, multiplied or reduced by a number, given check letters
// or reduced to its check digit.
#include "model/numerator.h"

class TAdvancedNumerator : public TNumerator {
public:
    explicit TAdvancedNumerator(TLabel* label);

    void AssignFrom(const TThermalObject& other) override;
    void ReadOldBinary(BinaryReader& in) override;
    void RecomputeFromSources() override;
    bool IsAdvanced() const override { return true; }
    std::unique_ptr<TThermalObject> Clone() const override;

    // After the operator changed the first source: leave the clients of
    // `previousSource` and join those of the new first source, then
    // recompute.
    void RelinkFirstSource(const QString& previousSource);

private:
    QString FirstSource() const;
    void ApplyArithmetic(const QString& source);
};

// The result of an advanced numerator's arithmetic in the program's
// fixed-point form (decimal comma, `digits` decimals, 15 significant
// digits); empty when the result is not a finite number.
QString FormatArithmeticResult(double value, int digits);
