#include "ui/data/database_properties_form.h"

#include "settings/lang_resource.h"
#include "ui/dialog_buttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

TDatabasePropertiesForm::TDatabasePropertiesForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DatabasePropertiesForm"));
    setWindowTitle(GetLangText(QStringLiteral("strDatabaseProperties")));
    auto* layout = new QVBoxLayout(this);
    m_header = new QCheckBox(GetLangText(QStringLiteral("strColumnNamesInFirstRow")), this);
    m_header->setObjectName(QStringLiteral("ColumnNamesChBox"));
    layout->addWidget(m_header);
    // Only one workbook version is read; the box stays for the stored
    // connection strings' sake and is never shown.
    m_version = new QComboBox(this);
    m_version->setObjectName(QStringLiteral("ExcelVersionCBox"));
    m_version->addItem(QStringLiteral("8.0"));
    m_version->hide();
    auto* buttons = OkCancelButtons(this);
    layout->addWidget(buttons);
}

std::optional<bool> TDatabasePropertiesForm::Run()
{
    m_header->setChecked(true);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return m_header->isChecked();
}
