#pragma once
// "Właściwości PDF417": the value and the symbol's parameters.
#include "ui/dialogs/property_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

struct Pdf417Settings {
    QString value;
    bool truncated = false;
    int securityLevel = 0;
    int hDimension = 2;  // the barcode's ThinBar
    int vDimension = 2;  // its ThickBar
    int columns = 0;     // 0: the symbol chooses
    int rows = 0;
};

class TPDF417PropertiesForm : public PropertyDialog {
public:
    explicit TPDF417PropertiesForm(QWidget* parent);
    QLineEdit* ValueEdit;
    QCheckBox* TruncatedChBox;
    QComboBox* SecurityLevelCBox;
    QComboBox* HDimensionCBox;
    QComboBox* VDimensionCBox;
    QComboBox* ColumnsNumberCBox;
    QComboBox* RowsNumberCBox;

    // The values are selected where the lists hold them.
    void Fill(const Pdf417Settings& settings);
    // A list without a selection (rows or columns of 0, "automatic") keeps
    // the value it was filled with.
    Pdf417Settings Result() const;

private:
    Pdf417Settings m_filled;
};
