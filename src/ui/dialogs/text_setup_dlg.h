#pragma once
// "Tekst": printer-font texts and counters, plain and composed.
#include "ui/dialogs/date_time_form.h"
#include "ui/dialogs/dialog_fields.h"
#include "ui/dialogs/multiplier_form.h"
#include "ui/dialogs/printer_font_fields.h"
#include "ui/dialogs/property_dialog.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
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
    QLabel* Source1Lbl;
    QComboBox* Source1CBox;
    QPushButton* FieldBtn;
    QPushButton* DateTimeBtn;
    QPushButton* MultiplierBtn;
    QPushButton* AdvancedBtn;

    bool Edit(TNumerator& object);
    void Fill(const TNumerator& object);
    void TakeBack(TNumerator& object) const;

protected:
    bool Validate() override;

private:
    void ShowCounterFields();
    void OpenComponents();

    // The working copy of what the small dialogs change.
    const TNumerator* m_object = nullptr;
    bool m_advanced = false;
    bool m_checkLetters = false;
    QString m_field;
    DateSettings m_date;
    CalculationSettings m_calculation;
    QStringList m_sources;
    QStringList m_separators;
};
