#include "ui/dialogs/multiplier_form.h"

#include "core/lenient_number.h"
#include "model/thermal_object.h"
#include "ui/dialogs/dialog_fields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TMultiplierForm::TMultiplierForm(QWidget* parent)
    : PropertyDialog(parent, Lang("strCalculate")),
      ActiveBox(new QCheckBox(Lang("strCalculationActive"), this)),
      KindOfOperationRGrp(new QButtonGroup(this)),
      MultiplierLbl(new QLabel(this)),
      MultiplierEdit(new QLineEdit(this)),
      DigitsEdit(new QLineEdit(this)),
      FieldBtn(new QPushButton(Lang("strDatabase"), this))
{
    setObjectName(QStringLiteral("TMultiplierForm"));
    ActiveBox->setObjectName(QStringLiteral("ActiveBox"));
    MultiplierEdit->setObjectName(QStringLiteral("MultiplierEdit"));
    DigitsEdit->setObjectName(QStringLiteral("DigitsEdit"));
    FieldBtn->setObjectName(QStringLiteral("FieldBtn"));
    auto* kinds = new QGroupBox(Lang("strKindOfOperation"), this);
    kinds->setObjectName(QStringLiteral("KindOfOperationRGrp"));
    auto* kindColumn = new QVBoxLayout(kinds);
    const char* kKinds[] = {"strMultiplication", "strSubtracting"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QRadioButton(Lang(kKinds[i]), kinds);
        KindOfOperationRGrp->addButton(button, i);
        kindColumn->addWidget(button);
    }
    KindOfOperationRGrp->button(0)->setChecked(true);
    connect(KindOfOperationRGrp, &QButtonGroup::idToggled, this, [this] { ShowOperandCaption(); });
    connect(FieldBtn, &QPushButton::clicked, this, [this] {
        if (!m_object)
            return;
        const QString field = ChooseDatabaseField(*m_object);
        if (!field.isEmpty())
            m_field = field;
    });
    auto* form = new QFormLayout;
    form->addRow(MultiplierLbl, MultiplierEdit);
    form->addRow(LangColon("strDigitsAfterDecimalPoint"), DigitsEdit);
    auto* column = new QVBoxLayout(this);
    column->addWidget(ActiveBox);
    column->addWidget(kinds);
    column->addLayout(form);
    column->addWidget(FieldBtn);
    column->addLayout(ButtonRow());
    ShowOperandCaption();
}

void TMultiplierForm::ShowOperandCaption()
{
    MultiplierLbl->setText(KindOfOperationRGrp->checkedId() == 1 ? LangColon("strSubtractValue") : LangColon("strMultiplyBy"));
}

void TMultiplierForm::Fill(const CalculationSettings& settings, const TThermalObject& object)
{
    m_object = &object;
    m_field = settings.field;
    ActiveBox->setChecked(settings.operation == 1 || settings.operation == 3);
    KindOfOperationRGrp->button(settings.operation >= 2 ? 1 : 0)->setChecked(true);
    MultiplierEdit->setText(settings.operand);
    DigitsEdit->setText(QString::number(settings.digits));
    FieldBtn->setEnabled(HasOpenTable(object));
    ShowOperandCaption();
}

CalculationSettings TMultiplierForm::Result() const
{
    CalculationSettings s;
    s.operation = (KindOfOperationRGrp->checkedId() == 1 ? 2 : 0) + (ActiveBox->isChecked() ? 1 : 0);
    s.operand = MultiplierEdit->text();
    s.digits = LenientInt(DigitsEdit->text());
    s.field = m_field;
    return s;
}

CalculationSettings TMultiplierForm::Of(const TThermalObject& object)
{
    return {object.KindOfOperation, object.Multiplier, object.Digits, object.MultiplierField};
}

void TMultiplierForm::Apply(const CalculationSettings& settings, TThermalObject& object)
{
    object.KindOfOperation = uint8_t(settings.operation);
    object.IsMultiplied = settings.operation == 1 || settings.operation == 3;
    object.Multiplier = settings.operand;
    object.Digits = settings.digits;
    object.MultiplierField = settings.field;
}
