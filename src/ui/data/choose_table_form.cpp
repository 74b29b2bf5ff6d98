#include "ui/data/choose_table_form.h"

#include "settings/lang_resource.h"
#include "ui/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TChooseTableForm::TChooseTableForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ChooseTableForm"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(GetLangText(QStringLiteral("strTables")) + QLatin1Char(':'), this);
    m_tables = new QListWidget(this);
    m_tables->setObjectName(QStringLiteral("TablesListBox"));
    label->setBuddy(m_tables);
    layout->addWidget(label);
    layout->addWidget(m_tables);
    auto* buttons = OkCancelButtons(this);
    connect(m_tables, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
}

int TChooseTableForm::Choose(const QStringList& tables, const QString& caption)
{
    setWindowTitle(caption.isEmpty() ? GetLangText(QStringLiteral("strTableName")) : caption);
    m_tables->clear();
    m_tables->addItems(tables);
    if (tables.isEmpty())
        return -1;
    m_tables->setCurrentRow(0);
    if (exec() != QDialog::Accepted)
        return -1;
    return m_tables->currentRow();
}
