#include "ui/dialogs/pdf417_properties_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QComboBox* NumberList(QWidget* parent, const char* name, int first, int last)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (int i = first; i <= last; ++i)
        box->addItem(QString::number(i), i);
    return box;
}

void Select(QComboBox* box, int value)
{
    box->setCurrentIndex(box->findData(value));
}

int Selected(const QComboBox* box, int otherwise)
{
    return box->currentIndex() >= 0 ? box->currentData().toInt() : otherwise;
}

}  // namespace

TPDF417PropertiesForm::TPDF417PropertiesForm(QWidget* parent)
    : PropertyDialog(parent, QStringLiteral("Właściwości PDF417")),
      ValueEdit(new QLineEdit(this)),
      TruncatedChBox(new QCheckBox(QStringLiteral("skrócony"), this)),
      SecurityLevelCBox(NumberList(this, "SecurityLevelCBox", 0, 8)),
      HDimensionCBox(NumberList(this, "HDimensionCBox", 1, 9)),
      VDimensionCBox(NumberList(this, "VDimensionCBox", 1, 9)),
      ColumnsNumberCBox(NumberList(this, "ColumnsNumberCBox", 1, 30)),
      RowsNumberCBox(NumberList(this, "RowsNumberCBox", 3, 90))
{
    setObjectName(QStringLiteral("TPDF417PropertiesForm"));
    ValueEdit->setObjectName(QStringLiteral("ValueEdit"));
    TruncatedChBox->setObjectName(QStringLiteral("TruncatedChBox"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Wartość:"), ValueEdit);
    form->addRow(TruncatedChBox);
    form->addRow(QStringLiteral("Poziom bezpieczeństwa:"), SecurityLevelCBox);
    form->addRow(QStringLiteral("Wielkość punktu w poziomie:"), HDimensionCBox);
    form->addRow(QStringLiteral("Wielkość punktu w pionie:"), VDimensionCBox);
    form->addRow(QStringLiteral("Liczba kolumn:"), ColumnsNumberCBox);
    form->addRow(QStringLiteral("Liczba wierszy:"), RowsNumberCBox);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(ButtonRow());
}

void TPDF417PropertiesForm::Fill(const Pdf417Settings& s)
{
    m_filled = s;
    ValueEdit->setText(s.value);
    TruncatedChBox->setChecked(s.truncated);
    Select(SecurityLevelCBox, s.securityLevel);
    Select(HDimensionCBox, s.hDimension);
    Select(VDimensionCBox, s.vDimension);
    Select(ColumnsNumberCBox, s.columns);
    Select(RowsNumberCBox, s.rows);
}

Pdf417Settings TPDF417PropertiesForm::Result() const
{
    return {ValueEdit->text(),
            TruncatedChBox->isChecked(),
            Selected(SecurityLevelCBox, m_filled.securityLevel),
            Selected(HDimensionCBox, m_filled.hDimension),
            Selected(VDimensionCBox, m_filled.vDimension),
            Selected(ColumnsNumberCBox, m_filled.columns),
            Selected(RowsNumberCBox, m_filled.rows)};
}
