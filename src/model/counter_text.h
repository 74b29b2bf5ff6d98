#pragma once
#include <QString>
#include <cstdint>

// The counter rule: the last run of up to nine digits (hexadecimal digits
// when `hex`) in `text` is advanced by `step`, keeping its width and
// wrapping at its capacity; text without digits is returned unchanged.
QString AdvanceText(const QString& text, int64_t step, bool hex);
