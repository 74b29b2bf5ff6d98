#include "ui/dialogs/counter_form.h"

#include "core/lenient_number.h"
#include "ui/dialogs/dialog_fields.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TCounterForm::TCounterForm(QWidget* parent)
    : PropertyDialog(parent, Lang("strCounter")),
      NumeratorChBox(new QCheckBox(Lang("strCounter"), this)),
      StepEdit(new QLineEdit(this)),
      FillingZeroEdit(new QLineEdit(this)),
      SaveValueChBox(new QCheckBox(Lang("strSaveValue"), this)),
      HexCounter(new QCheckBox(Lang("strHexadecimal"), this)),
      VerticalText(new QCheckBox(Lang("strVerticalText"), this))
{
    setObjectName(QStringLiteral("TCounterForm"));
    NumeratorChBox->setObjectName(QStringLiteral("NumeratorChBox"));
    StepEdit->setObjectName(QStringLiteral("StepEdit"));
    FillingZeroEdit->setObjectName(QStringLiteral("FillingZeroEdit"));
    FillingZeroEdit->setMaxLength(1);
    SaveValueChBox->setObjectName(QStringLiteral("SaveValueChBox"));
    HexCounter->setObjectName(QStringLiteral("HexCounter"));
    VerticalText->setObjectName(QStringLiteral("VerticalText"));
    auto* form = new QFormLayout;
    form->addRow(LangColon("strStep"), StepEdit);
    form->addRow(LangColon("strLeadingZero"), FillingZeroEdit);
    auto* column = new QVBoxLayout(this);
    column->addWidget(NumeratorChBox);
    column->addLayout(form);
    column->addWidget(SaveValueChBox);
    column->addWidget(HexCounter);
    column->addWidget(VerticalText);
    column->addLayout(ButtonRow());
}

void TCounterForm::Fill(const CounterSettings& s)
{
    NumeratorChBox->setChecked(s.isNumerator);
    StepEdit->setText(QString::number(s.step));
    FillingZeroEdit->setText(s.fillingZero);
    SaveValueChBox->setChecked(s.saveValue);
    HexCounter->setChecked(s.hex);
    VerticalText->setChecked(s.vertical);
}

CounterSettings TCounterForm::Result() const
{
    return {NumeratorChBox->isChecked(), LenientInt(StepEdit->text()), FillingZeroEdit->text(),
            SaveValueChBox->isChecked(), HexCounter->isChecked(), VerticalText->isChecked()};
}
