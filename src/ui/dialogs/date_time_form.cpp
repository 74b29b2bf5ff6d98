#include "ui/dialogs/date_time_form.h"

#include "core/lenient_number.h"
#include "model/date_format.h"
#include "model/thermal_object.h"
#include "settings/lang_resource.h"
#include "ui/dialogs/dialog_boxes.h"
#include "ui/dialogs/dialog_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char kOffsetKinds[] = {'d', 'm', 'r'};
constexpr const char* kPresets[] = {"rr-mm-dd", "rrrr-mm-dd", "dd.mm.rrrr", "d mmmm rrrr"};

}  // namespace

TDateTimeForm::TDateTimeForm(QWidget* parent)
    : PropertyDialog(parent, Lang("strDateAndTime")),
      ActiveBox(new QCheckBox(Lang("strUseDateTime"), this)),
      FormatCombo(new QComboBox(this)),
      OffsetEdit(new QLineEdit(this)),
      OffsetTypeCombo(new QComboBox(this)),
      FieldBtn(new QPushButton(Lang("strDatabase"), this))
{
    setObjectName(QStringLiteral("TDateTimeForm"));
    ActiveBox->setObjectName(QStringLiteral("ActiveBox"));
    FormatCombo->setObjectName(QStringLiteral("FormatCombo"));
    OffsetEdit->setObjectName(QStringLiteral("OffsetEdit"));
    OffsetTypeCombo->setObjectName(QStringLiteral("OffsetTypeCombo"));
    FieldBtn->setObjectName(QStringLiteral("FieldBtn"));
    FormatCombo->setEditable(true);
    for (const char* preset : kPresets)
        FormatCombo->addItem(QString::fromLatin1(preset));
    OffsetTypeCombo->addItems({Lang("strDays"), Lang("strMonths"), Lang("strYears")});
    connect(FieldBtn, &QPushButton::clicked, this, [this] {
        if (!m_object)
            return;
        const QString field = ChooseDatabaseField(*m_object);
        if (!field.isEmpty())
            m_field = field;
    });
    auto* form = new QFormLayout;
    form->addRow(LangColon("strFormat"), FormatCombo);
    form->addRow(LangColon("strOffset"), OffsetEdit);
    form->addRow(QString(), OffsetTypeCombo);
    auto* column = new QVBoxLayout(this);
    column->addWidget(ActiveBox);
    column->addLayout(form);
    column->addWidget(FieldBtn);
    column->addLayout(ButtonRow());
}

void TDateTimeForm::Fill(const DateSettings& settings, const TThermalObject& object)
{
    m_object = &object;
    m_field = settings.field;
    ActiveBox->setChecked(settings.active);
    FormatCombo->setEditText(settings.format.isEmpty() ? QString::fromLatin1(kPresets[1]) : settings.format);
    OffsetEdit->setText(QString::number(settings.offset));
    int kind = 0;
    for (int i = 0; i < 3; ++i) {
        if (kOffsetKinds[i] == settings.kind)
            kind = i;
    }
    OffsetTypeCombo->setCurrentIndex(kind);
    FieldBtn->setEnabled(HasOpenTable(object));
}

DateSettings TDateTimeForm::Result() const
{
    DateSettings s;
    s.active = ActiveBox->isChecked();
    s.format = FormatCombo->currentText();
    s.offset = LenientInt(OffsetEdit->text());
    s.kind = kOffsetKinds[std::max(OffsetTypeCombo->currentIndex(), 0)];
    s.field = m_field;
    return s;
}

DateSettings TDateTimeForm::Of(const TThermalObject& object)
{
    return {object.IsDate, object.DateFormat, object.DateOffset, object.DateOffsetKind, object.DateOffsetField};
}

void TDateTimeForm::Apply(const DateSettings& settings, TThermalObject& object)
{
    object.IsDate = settings.active;
    object.DateFormat = settings.format;
    object.DateOffset = settings.offset;
    object.DateOffsetKind = settings.kind;
    object.DateOffsetField = settings.field;
}

std::optional<QString> AskForDate(QWidget* parent, const TThermalObject& object, DateSettings& settings)
{
    TDateTimeForm form(parent);
    form.Fill(settings, object);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    settings = form.Result();
    if (!settings.active)
        return std::nullopt;
    const DateFormatResult r = FormatDateWithOffset(settings.format, settings.kind, settings.offset, DateClockNow());
    if (r.ok)
        return r.text;
    ShowDialogBox(parent, {QMessageBox::Warning, ErrorCaption(), Lang("strDateFormatError"), QMessageBox::Ok});
    return settings.format;
}
