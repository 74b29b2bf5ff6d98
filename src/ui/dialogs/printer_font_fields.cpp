#include "ui/dialogs/printer_font_fields.h"

#include "core/lenient_number.h"
#include "model/printer_font.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {

constexpr const char* kFontNames[] = {"System 0", "System 1", "System 2", "System 3", "System 4",
                                      "System 5", "System 6", "Sans Serif", "Serif", "True Type"};
constexpr int kScalableSizes[] = {6, 8, 10, 12, 14, 18, 24, 30, 36, 48};
constexpr int kDefaultSizeIndex = 3;  // 12 pt

}  // namespace

PrinterFontFields::PrinterFontFields(QWidget* parent)
    : FontCBox(new QComboBox(parent)), FontSizeCBox(new QComboBox(parent)), FontSizeEdit(new QLineEdit(parent))
{
    FontCBox->setObjectName(QStringLiteral("FontCBox"));
    FontSizeCBox->setObjectName(QStringLiteral("FontSizeCBox"));
    FontSizeEdit->setObjectName(QStringLiteral("FontSizeEdit"));
    FontSizeEdit->setMaximumWidth(60);
    for (const char* font : kFontNames)
        FontCBox->addItem(QString::fromLatin1(font));
    for (int size : kScalableSizes)
        FontSizeCBox->addItem(QString::number(size));
    QObject::connect(FontCBox, &QComboBox::currentIndexChanged, FontCBox, [this](int font) { ShowSizeFor(font, Size()); });
}

void PrinterFontFields::ShowSizeFor(int font, int size)
{
    const bool typed = font == pfSerif || font == pfTrueType;
    FontSizeCBox->setVisible(!typed);
    FontSizeCBox->setEnabled(font == pfSansSerif);
    FontSizeEdit->setVisible(typed);
    const int index = FontSizeCBox->findText(QString::number(size));
    FontSizeCBox->setCurrentIndex(index >= 0 ? index : kDefaultSizeIndex);
    FontSizeEdit->setText(QString::number(size));
}

void PrinterFontFields::Show(int font, int size)
{
    const QSignalBlocker quiet(FontCBox);
    FontCBox->setCurrentIndex(std::clamp(font, 0, int(pfTrueType)));
    ShowSizeFor(FontCBox->currentIndex(), size);
}

int PrinterFontFields::Font() const
{
    return FontCBox->currentIndex();
}

int PrinterFontFields::Size() const
{
    if (FontCBox->currentIndex() == pfSansSerif)
        return FontSizeCBox->currentText().toInt();
    return LenientInt(FontSizeEdit->text());
}

QHBoxLayout* PrinterFontFields::Row() const
{
    auto* row = new QHBoxLayout;
    row->addWidget(FontCBox);
    row->addWidget(FontSizeCBox);
    row->addWidget(FontSizeEdit);
    row->addWidget(new QLabel(QStringLiteral("pt")));
    return row;
}
