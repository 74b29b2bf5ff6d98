#pragma once
// "EAN 13": the parts of a variable-measure EAN-13 (prefix, product code,
// quantity or price); the price's own check digit is computed.
#include "ui/dialogs/property_dialog.h"

class QLineEdit;

class TEAN13VarForm : public PropertyDialog {
public:
    explicit TEAN13VarForm(QWidget* parent);
    QLineEdit* PrefixEdit;     // 2 digits
    QLineEdit* StuffCodeEdit;  // 4 digits
    QLineEdit* PriceEdit;      // 5 digits

    // Characters 1-2, 3-6 and 8-12 of the value (7 is the old price check
    // digit).
    void Fill(const QString& value);
    // Prefix + product code + price check digit + price: 12 characters; the
    // barcode adds the EAN-13 check digit.
    QString Value() const;
};
