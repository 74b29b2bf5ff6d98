#pragma once
// Where a label's jobs go, as the label file carries it. The label owns it;
// the label's printer driver reads it from there, so the two never differ.
#include <QString>
#include <cstdint>

struct TPrinterPort {
    QString Name = QStringLiteral("LPT1:");
    // The printer-setup dialog's legacy choice (1-4 COM, 5-7 LPT). Only the
    // record format stores it; nothing is printed by it.
    int32_t Number = 5;

    bool operator==(const TPrinterPort&) const = default;
};
