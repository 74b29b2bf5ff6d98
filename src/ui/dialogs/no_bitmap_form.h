#pragma once
// The question for a picture whose file cannot be opened: give a new path
// or remove the picture.
#include "ui/dialogs/property_dialog.h"

class QLabel;

enum class MissingPictureChoice { NewPath, Erase, Cancel };

class TNoBitmapForm : public QDialog {
public:
    TNoBitmapForm(QWidget* parent, const QString& path);
    QLabel* MsgLbl;
    QPushButton* NewPathBtn;
    QPushButton* EraseBitmapBtn;
    MissingPictureChoice Choice() const { return m_choice; }

private:
    MissingPictureChoice m_choice = MissingPictureChoice::Cancel;
};
