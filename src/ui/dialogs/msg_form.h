#pragma once
// A yes/no box with a centred, wrapped text; with its buttons hidden it is
// the "Czekaj..." notice of keyboard printing.
#include <QDialog>

class QLabel;
class QPushButton;

class TMsgForm : public QDialog {
public:
    TMsgForm(QWidget* parent, const QString& text);
    QLabel* MsgLbl;
    QPushButton* OKBtn;      // "Tak"
    QPushButton* CancelBtn;  // "Nie"
};
