#pragma once
// Cutting the weight out of what a scale sends. The scale's frame format is
// its own; the settings say where the weight sits (counted from the end of
// the frame) or, without that, the weight is the number before the "g".
#include <QString>
#include <optional>

// [Scales] FirstChar, LastChar and ResultMustContain.
struct ScaleFrameRules {
    int firstChar = 0;
    int lastChar = 0;
    QString mustContain = QStringLiteral("g");
    // Read again for every frame, so a change in the settings file takes
    // effect while the scale is being read.
    static ScaleFrameRules Read();
};

// The weight text of one frame; nothing for a frame without the required
// text, and nothing when the frame holds no weight where the rules look
// (no "g", no digit before it, a position outside the frame).
std::optional<QString> ParseScaleFrame(const QString& frame, const ScaleFrameRules& rules);

// The "g" rule alone: from the first "g" left to the nearest digit, then
// the run of digits and "." that ends there.
std::optional<QString> WeightBeforeGram(const QString& frame);
