#pragma once
// The printer's own clock on a label: the text is a clock format that the
// printer expands for every label it prints.
#include "model/text.h"

class TDateTimeTxt : public TText {
public:
    explicit TDateTimeTxt(TLabel* label);

    // DPL form on DPL, Astro-Med, EPL and Sato printers alike.
    void WriteCommands(int labelWidth, int labelHeight, int yOffset, int xOffset, int direction) override;
    void WriteZplCommands(int labelWidth, int labelHeight, int yOffset, int xOffset, int direction) override;
    std::unique_ptr<TThermalObject> Clone() const override;
};
