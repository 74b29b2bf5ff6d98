#pragma once
// The printer's own clock on a label: the text is a clock format that the
// printer expands for every label it prints.
#include "model/text.h"

class TDateTimeTxt : public TText {
public:
    explicit TDateTimeTxt(TLabel* label);

    std::unique_ptr<TThermalObject> Clone() const override;
};
