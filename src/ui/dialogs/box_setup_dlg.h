#pragma once
// The rectangle and line dialogs: a box, its visibility and, for the
// rectangle, the thickness of its frame.
#include "ui/dialogs/property_dialog.h"

class GeometryBlock;
class QCheckBox;
class QLineEdit;
class SpinButton;
class TRectangle;

class TLineSetupDlg : public PropertyDialog {
public:
    explicit TLineSetupDlg(QWidget* parent);
    GeometryBlock* Geometry;
    QCheckBox* InvisibleCBox;

    // Filled from the object, shown, and on OK copied back into it.
    bool Edit(TRectangle& object);
    void Fill(const TRectangle& object);
    void TakeBack(TRectangle& object) const;

protected:
    TLineSetupDlg(QWidget* parent, const QString& caption, bool withLineSize);
    bool Validate() override;
    const TRectangle* m_object = nullptr;
    QLineEdit* LineSizeEdit = nullptr;
    SpinButton* LineSizeBtn = nullptr;
};

class TRectangleSetupDlg : public TLineSetupDlg {
public:
    explicit TRectangleSetupDlg(QWidget* parent);
    using TLineSetupDlg::LineSizeBtn;
    using TLineSetupDlg::LineSizeEdit;
};
