#include "ui/data/database_dlg.h"

#include "data/dataset.h"
#include "model/database_binding.h"
#include "model/label.h"
#include "settings/lang_resource.h"
#include "ui/dialog_buttons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDatabaseDlg::TDatabaseDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DatabaseDlg"));
    setWindowTitle(GetLangText(QStringLiteral("strDatabase")));
    auto* layout = new QVBoxLayout(this);
    m_table = new QLineEdit(this);
    m_table->setObjectName(QStringLiteral("TableNameEdit"));
    m_table->setReadOnly(true);
    layout->addWidget(m_table);
    m_fields = new QComboBox(this);
    m_fields->setObjectName(QStringLiteral("FieldsCBox"));
    layout->addWidget(m_fields);
    auto* buttons = OkCancelButtons(this);
    layout->addWidget(buttons);
}

std::optional<QString> TDatabaseDlg::Run(const TLabel& label, const QString& current)
{
    m_table->setText(label.Data() ? label.Data()->tableName() : label.AccessTableName);
    m_fields->clear();
    m_fields->addItems(FieldChooserItems(label));
    m_fields->setCurrentIndex(m_fields->findText(current, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return m_fields->currentIndex() >= 0 ? m_fields->currentText() : QString();
}
