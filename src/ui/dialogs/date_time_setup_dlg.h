#pragma once
// "Data i czas": the printer's own clock on a label, in the printer's
// date and time codes.
#include "ui/dialogs/dialog_fields.h"
#include "ui/dialogs/printer_font_fields.h"
#include "ui/dialogs/property_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TDateTimeTxt;

class TDateTimeSetupDlg : public PropertyDialog {
public:
    explicit TDateTimeSetupDlg(QWidget* parent);
    QLineEdit* TextEdit;
    QLabel* CodesLbl;  // the codes the label's printer understands
    PrinterFontFields Fonts;
    QCheckBox* SlashZeroChBox;
    OrientationGroup* OrientationRGrp;
    GeometryBlock* Geometry;
    QPushButton* SetPrinterTimeBtn;

    bool Edit(TDateTimeTxt& object);
    void Fill(const TDateTimeTxt& object);
    void TakeBack(TDateTimeTxt& object) const;

protected:
    bool Validate() override;

private:
    const TDateTimeTxt* m_object = nullptr;
};

// The list of clock codes shown to the operator for a printer model.
QString ClockCodesText(int printerType);
