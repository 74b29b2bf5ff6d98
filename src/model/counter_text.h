#pragma once
#include <QString>
#include <cstdint>

// The counter rule: up to nine digits (hexadecimal digits when `hex`) are
// collected from the end of `text`, skipping any other character, and the
// number they form is advanced by `step`. The digits keep their count and
// positions; the value wraps at the capacity (10^k or 16^k for k digits),
// for any step. Text without digits is returned unchanged.
QString AdvanceText(const QString& text, int64_t step, bool hex);
