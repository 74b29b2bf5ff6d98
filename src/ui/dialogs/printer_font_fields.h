#pragma once
// The printer font and its size, as the text and date/time dialogs show
// them: the scalable printer font offers its list of sizes, the other sized
// fonts take a typed size, and the fixed system fonts have none.
#include <QObject>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QWidget;

class PrinterFontFields {
public:
    explicit PrinterFontFields(QWidget* parent);
    QComboBox* FontCBox;
    QComboBox* FontSizeCBox;
    QLineEdit* FontSizeEdit;

    void Show(int font, int size);
    int Font() const;
    int Size() const;
    QHBoxLayout* Row() const;  // font, size, "pt"

private:
    void ShowSizeFor(int font, int size);
};
