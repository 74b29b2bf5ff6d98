#pragma once
// What the label options dialog edits, the rules that follow the printer
// model, and how the label window takes the result: through the label's
// edit calls, so that one OK is one undo step.
#include <QString>
#include <cstdint>
#include <optional>

class TIniFile;
class TLabel;

struct TLabelOptions {
    int32_t WidthMM = 600;   // tenths of a millimetre
    int32_t HeightMM = 400;
    uint8_t PaperKind = 0;   // 0 die-cut, 1 continuous, 2 black mark
    int Printer = 33;
    bool DoubleDots = false; // dot size 2 × 2 instead of 1 × 1
    uint8_t PaintMode = 0;   // 0 OR, 1 XOR
    bool ReadOnly = false;
};

// Which of the resolution and overlap choices a model offers.
struct LabelOptionGroups {
    bool resolution = true;
    bool overlap = true;
};
LabelOptionGroups GroupsForModel(int type);

// The print offset a label gets when it is new or changes to `type`, in
// tenths of a millimetre; nothing for the models that keep theirs.
std::optional<int32_t> DefaultPrintOffset(int type);

// Millimetres as typed ("12,3", "12.3", " 12 ,3") in tenths, within 0 and
// the largest size a label may have; text that is no number reads as 0.
int32_t TenthMmFromText(const QString& text);

// The dialog's own writes on OK: the dot size, and for a new label the
// size and media that the next new label proposes.
bool WriteLabelOptionDefaults(TIniFile& ini, const TLabelOptions& options, bool newLabel);

// The label window's part of OK. The port follows the program's port
// (unless labels keep their own, PortWithLabel), a new label or a new
// model takes the model's print offset, and the attribute command follows
// the overlap mode. Returns true when the dot size changed.
bool ApplyLabelOptions(TLabel& label, const TLabelOptions& options, bool newLabel, const TIniFile& ini);
