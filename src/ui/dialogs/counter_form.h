#pragma once
// "Numerator": the counter settings of a TrueType text, and whether its
// characters stand upright in a vertical line.
#include "ui/dialogs/property_dialog.h"

class QCheckBox;
class QLineEdit;

struct CounterSettings {
    bool isNumerator = false;
    int step = 1;
    QString fillingZero = QStringLiteral("0");
    bool saveValue = false;
    bool hex = false;
    bool vertical = false;
};

class TCounterForm : public PropertyDialog {
public:
    explicit TCounterForm(QWidget* parent);
    QCheckBox* NumeratorChBox;
    QLineEdit* StepEdit;
    QLineEdit* FillingZeroEdit;
    QCheckBox* SaveValueChBox;
    QCheckBox* HexCounter;
    QCheckBox* VerticalText;

    void Fill(const CounterSettings& settings);
    CounterSettings Result() const;
};
