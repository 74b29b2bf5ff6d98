#pragma once
// "Oblicz": multiply the source's value by an operand, or subtract one.
#include "ui/dialogs/property_dialog.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class TThermalObject;

struct CalculationSettings {
    int operation = 0;  // 0 multiplication off, 1 on, 2 subtraction off, 3 on
    QString operand = QStringLiteral("1");
    int digits = 2;
    QString field;      // database field that gives the operand
};

class TMultiplierForm : public PropertyDialog {
public:
    explicit TMultiplierForm(QWidget* parent);
    QCheckBox* ActiveBox;
    QButtonGroup* KindOfOperationRGrp;  // 0 multiplication, 1 subtraction
    QLabel* MultiplierLbl;
    QLineEdit* MultiplierEdit;
    QLineEdit* DigitsEdit;
    QPushButton* FieldBtn;

    void Fill(const CalculationSettings& settings, const TThermalObject& object);
    CalculationSettings Result() const;
    // The settings an object holds, and how they go back into it.
    static CalculationSettings Of(const TThermalObject& object);
    static void Apply(const CalculationSettings& settings, TThermalObject& object);

private:
    void ShowOperandCaption();
    const TThermalObject* m_object = nullptr;
    QString m_field;
};
