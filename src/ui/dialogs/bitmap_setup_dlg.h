#pragma once
// "Grafika": a picture, its scale, file and look.
#include "ui/dialogs/dialog_fields.h"
#include "ui/dialogs/property_dialog.h"

#include <QSize>

class QCheckBox;
class QLineEdit;
class TBitmapPicture;

class TBitmapSetupDlg : public PropertyDialog {
public:
    explicit TBitmapSetupDlg(QWidget* parent);
    QLineEdit* NameEdit;
    QLineEdit* BitmapFilenameEdit;
    QPushButton* NewBtn;
    QLineEdit* ScaleEdit;  // %
    SpinButton* ScaleBtn;
    QPushButton* OrgDimsBtn;
    QCheckBox* InternalStoreChBox;
    QCheckBox* PreserveSizeChBox;
    QCheckBox* ReversedChBox;
    QCheckBox* MirrorChBox;
    OrientationGroup* OrientationRGrp;
    GeometryBlock* Geometry;
    QCheckBox* AskChBox;
    QCheckBox* InvisibleCBox;
    QPushButton* FieldBtn;

    bool Edit(TBitmapPicture& object);
    void Fill(const TBitmapPicture& object);
    void TakeBack(TBitmapPicture& object) const;

    // What NewBtn does once a file is chosen: the picture is read, the scale
    // question asked and the fields follow. False when the file cannot be
    // opened (reported).
    bool LoadNewPicture(const QString& path);

    static constexpr int kSmallestScale = 5;
    static constexpr int kLargestScale = 400;

private:
    void ShowScale(int scale);
    int Scale() const;
    // The picture's pixels as the chosen orientation turns them.
    QSize TurnedPixels() const;
    // Tenths of a millimetre of `pixels` printed at `scale` per cent.
    int ScaledTenthMm(int pixels, int scale) const;
    void ShowScaledBox(int scale);

    const TBitmapPicture* m_object = nullptr;
    int m_dpi = 203;
    QSize m_pixels;            // as the pixels stand in m_pixelsOrientation
    int m_pixelsOrientation = 1;
    QString m_newFile;         // chosen with NewBtn, loaded on OK
    QString m_shownScale;      // the scale text as last shown by the dialog
    QString m_field;
};
