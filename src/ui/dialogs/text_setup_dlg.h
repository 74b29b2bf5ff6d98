#pragma once
// "Tekst": printer-font texts and counters, plain and composed.
#include "ui/dialogs/dialog_fields.h"
#include "ui/dialogs/printer_font_fields.h"
#include "ui/dialogs/property_dialog.h"
#include "ui/dialogs/value_source_fields.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class TNumerator;

class TTextSetupDlg : public PropertyDialog {
public:
    explicit TTextSetupDlg(QWidget* parent);
    QLineEdit* NameEdit;
    QLineEdit* TextEdit;
    PrinterFontFields Fonts;
    QLineEdit* GapEdit;
    QCheckBox* SlashZeroChBox;
    QGroupBox* CounterGroup;
    QCheckBox* NumeratorChBox;
    QLineEdit* StepEdit;
    QLineEdit* FillingZeroEdit;
    QCheckBox* SaveValueChBox;
    QCheckBox* HexCounter;
    GeometryBlock* Geometry;
    OrientationGroup* OrientationRGrp;
    LengthCheck Length;
    QCheckBox* AskChBox;
    QCheckBox* InvisibleCBox;
    ValueSourceFields ValueSource;
    QComboBox* const Source1CBox = ValueSource.Source1CBox;
    QPushButton* const FieldBtn = ValueSource.FieldBtn;
    QPushButton* const DateTimeBtn = ValueSource.DateTimeBtn;
    QPushButton* const MultiplierBtn = ValueSource.MultiplierBtn;

    bool Edit(TNumerator& object);
    void Fill(const TNumerator& object);
    void TakeBack(TNumerator& object) const;

protected:
    bool Validate() override;

private:
    void ShowCounterFields();
    void OpenComponents();

    const TNumerator* m_object = nullptr;
    bool m_checkLetters = false;
};
