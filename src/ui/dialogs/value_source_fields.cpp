#include "ui/dialogs/value_source_fields.h"

#include "model/thermal_object.h"
#include "settings/lang_resource.h"
#include "ui/dialogs/advanced_barcode_setup_dlg.h"
#include "ui/dialogs/dialog_fields.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

ValueSourceFields::ValueSourceFields(QWidget* dialog, Buttons buttons, std::function<const TThermalObject*()> shown,
                                     std::function<void(const QString&)> showValue)
    : Source1Lbl(new QLabel(LangColon("strBoundWith"), dialog)),
      Source1CBox(Named(new QComboBox(dialog), "Source1CBox")),
      FieldBtn(Named(new QPushButton(Lang("strDatabase"), dialog), "FieldBtn")),
      DateTimeBtn(Named(new QPushButton(Lang("strDateAndTime"), dialog), "DateTimeBtn")),
      MultiplierBtn(buttons == WithCalculation ? Named(new QPushButton(Lang("strCalculate"), dialog), "MultiplierBtn")
                                               : nullptr),
      AdvancedBtn(Named(new QPushButton(Lang("strAdvanced"), dialog), "AdvancedBtn")),
      m_dialog(dialog),
      m_shown(std::move(shown)),
      m_showValue(std::move(showValue))
{
    Source1CBox->setEditable(true);
    Source1CBox->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(DateTimeBtn, &QPushButton::clicked, dialog, [this] { AskForDateValue(); });
    if (MultiplierBtn)
        QObject::connect(MultiplierBtn, &QPushButton::clicked, dialog, [this] { AskForCalculation(); });
}

void ValueSourceFields::Read(const TThermalObject& object)
{
    m_advanced = object.IsAdvanced();
    m_field = object.Field;
    m_date = TDateTimeForm::Of(object);
    m_calculation = TMultiplierForm::Of(object);
    m_sources = AllSources(object);
    m_separators = AllSeparators(object);
}

void ValueSourceFields::ListSources(const TThermalObject& self,
                                    const std::function<bool(const TThermalObject&)>& accept)
{
    Source1CBox->clear();
    Source1CBox->addItems(SourceNames(self, accept));
    ShowSource(Source1CBox, m_sources.value(0));
}

void ValueSourceFields::ShowTextButtons(const TThermalObject& object)
{
    Source1Lbl->setVisible(m_advanced);
    Source1CBox->setVisible(m_advanced);
    MultiplierBtn->setVisible(m_advanced);
    AdvancedBtn->setVisible(m_advanced);
    FieldBtn->setVisible(!m_advanced);
    DateTimeBtn->setVisible(!m_advanced);
    FieldBtn->setEnabled(HasOpenTable(object));
}

QString ValueSourceFields::ChooseField()
{
    const TThermalObject* object = m_shown();
    if (!object)
        return QString();
    const QString field = ChooseDatabaseField(*object);
    if (!field.isEmpty())
        m_field = field;
    return field;
}

void ValueSourceFields::Compose(const std::function<void(QStringList& sources)>& takeFirst)
{
    const TThermalObject* object = m_shown();
    if (!object)
        return;
    QStringList sources = m_sources;
    takeFirst(sources);
    if (const auto composed = AskForComponents(m_dialog, *object, sources, m_separators)) {
        m_sources = composed->sources;
        m_separators = composed->separators;
        ShowSource(Source1CBox, m_sources.value(0));
        m_showValue(composed->preview);
    }
}

QStringList ValueSourceFields::ChosenSources() const
{
    QStringList sources = m_sources;
    sources[0] = Source1CBox->currentText().isEmpty() ? NoneText() : Source1CBox->currentText();
    return sources;
}

void ValueSourceFields::HandBackToText(TThermalObject& object) const
{
    if (m_advanced) {
        TMultiplierForm::Apply(m_calculation, object);
        object.Sources = ChosenSources();
        object.Separators = m_separators;
    } else {
        object.Field = m_field;
        TDateTimeForm::Apply(m_date, object);
    }
}

void ValueSourceFields::AskForDateValue()
{
    const TThermalObject* object = m_shown();
    if (!object)
        return;
    if (const auto text = AskForDate(m_dialog, *object, m_date))
        m_showValue(*text);
}

void ValueSourceFields::AskForCalculation()
{
    const TThermalObject* object = m_shown();
    if (!object)
        return;
    TMultiplierForm form(m_dialog);
    form.Fill(m_calculation, *object);
    if (form.exec() == QDialog::Accepted)
        m_calculation = form.Result();
}
