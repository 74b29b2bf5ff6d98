#pragma once
// "Strona kodowa": how text pasted into a TrueType text is to be read.
#include "ui/dialogs/property_dialog.h"

class QButtonGroup;
class QLineEdit;

enum class PasteCodePage { AsInFont = 0, Automatic = 1, Fixed = 2 };

class TAskCodePageForm : public PropertyDialog {
public:
    explicit TAskCodePageForm(QWidget* parent);
    QButtonGroup* CodePageGroup;
    QLineEdit* CodePageEdit;  // enabled only for the fixed choice

    PasteCodePage Choice() const;
    int CodePageNumber() const;
};

// Text pasted with a code page: the clipboard's characters taken as the
// bytes of that page (text that fits no single-byte page stays as it is).
// 1250, 1251 and 852 are known; other numbers leave the text unchanged.
QString ConvertPastedText(const QString& text, int codePage);
// The Windows code page a font charset stands for (238 → 1250, 204 → 1251);
// 0 for charsets whose text needs no conversion.
int CodePageOfCharset(int charset);
