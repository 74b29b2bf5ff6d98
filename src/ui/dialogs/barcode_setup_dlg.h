#pragma once
// "Kod kreskowy": plain and composed barcodes. The dialog keeps a working
// copy of what its small dialogs change (PDF417 parameters, date settings,
// components) and hands everything to the barcode on OK.
#include "model/barcode_kinds.h"
#include "ui/dialogs/dialog_fields.h"
#include "ui/dialogs/pdf417_properties_form.h"
#include "ui/dialogs/property_dialog.h"
#include "ui/dialogs/value_source_fields.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TBarCode;

class TBarCodeSetupDlg : public PropertyDialog {
public:
    explicit TBarCodeSetupDlg(QWidget* parent);
    QLineEdit* NameEdit;
    QComboBox* KindCBox;
    QLineEdit* ValueEdit;
    QComboBox* LineSizeCBox;
    QLabel* ThickBarLbl;
    QComboBox* ThickBarCBox;  // filled per kind, never shown
    QCheckBox* HumanReadableChBox;
    QGroupBox* SubsetGBox;
    QRadioButton* SubsetARBtn;
    QRadioButton* SubsetBRBtn;
    QRadioButton* SubsetCRBtn;
    QCheckBox* NumeratorChBox;
    QLabel* StepLbl;
    QLineEdit* StepEdit;
    QLabel* FillingZeroLbl;
    QLineEdit* FillingZeroEdit;
    QCheckBox* SaveValueChBox;
    QGroupBox* AlignmentGBox;
    QCheckBox* HCenterCBox;
    QCheckBox* VCenterCBox;
    LengthCheck Length;
    ValueSourceFields ValueSource;
    QComboBox* const Source1CBox = ValueSource.Source1CBox;
    QPushButton* const AdvancedBtn = ValueSource.AdvancedBtn;
    QPushButton* EAN13VarBtn;
    QPushButton* EAN128Btn;
    GeometryBlock* Geometry;
    OrientationGroup* OrientationRGrp;
    QCheckBox* AskChBox;
    QCheckBox* InvisibleCBox;

    bool Edit(TBarCode& object);
    void Fill(const TBarCode& object);
    void TakeBack(TBarCode& object) const;

    // The kind the dialog works with: the one chosen in the list, or the
    // barcode's own when its kind is not in the list.
    TBarcodes Kind() const { return m_kind; }
    int ThinBar() const { return m_thin; }
    int ThickBar() const { return m_thick; }

protected:
    bool Validate() override;

private:
    void KindChanged();
    void RebuildWidthLists();
    void NarrowChosen();
    void ShowSymbolLength();
    void ShowSizeEdits();
    void OrientationChosen();
    void ShowCounterFields();
    void OpenPdf417();
    void OpenVariableMeasure();
    void OpenComponents();
    void TakeFieldValue();
    void ShowSourceText();
    // The edit along the reading direction of the symbol, and the other one.
    QLineEdit* LengthEdit() const;
    QLineEdit* BarHeightEdit() const;
    TSubset128 ChosenSubset() const;

    const TBarCode* m_object = nullptr;
    bool m_showing = false;
    bool m_turned = false;  // the size edits hold a turned symbol's sizes
    TBarcodes m_kind = bcEAN13;
    int m_thin = 2;
    int m_thick = 2;
    int m_printerType = 0;
    Pdf417Settings m_pdf;
};
