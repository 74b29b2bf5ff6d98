#include "ui/dialogs/ean13_var_form.h"

#include "model/barcode_kinds.h"
#include "ui/dialogs/dialog_fields.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TEAN13VarForm::TEAN13VarForm(QWidget* parent)
    : PropertyDialog(parent, QStringLiteral("EAN 13")),
      PrefixEdit(new QLineEdit(this)),
      StuffCodeEdit(new QLineEdit(this)),
      PriceEdit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("TEAN13VarForm"));
    PrefixEdit->setObjectName(QStringLiteral("PrefixEdit"));
    StuffCodeEdit->setObjectName(QStringLiteral("StuffCodeEdit"));
    PriceEdit->setObjectName(QStringLiteral("PriceEdit"));
    PrefixEdit->setInputMask(QStringLiteral("99"));
    StuffCodeEdit->setInputMask(QStringLiteral("9999"));
    PriceEdit->setInputMask(QStringLiteral("99999"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Prefiks"), PrefixEdit);
    form->addRow(QStringLiteral("Kod towaru"), StuffCodeEdit);
    form->addRow(QStringLiteral("Ilość lub cena"), PriceEdit);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(ButtonRow());
}

void TEAN13VarForm::Fill(const QString& value)
{
    PrefixEdit->setText(value.mid(0, 2));
    StuffCodeEdit->setText(value.mid(2, 4));
    PriceEdit->setText(value.mid(7, 5));
}

QString TEAN13VarForm::Value() const
{
    const QString price = PriceEdit->text();
    return PrefixEdit->text() + StuffCodeEdit->text() + PriceCheckDigit(QStringLiteral("0000000") + price) + price;
}
