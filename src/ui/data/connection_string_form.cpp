#include "ui/data/connection_string_form.h"

#include "data/odbc_catalog.h"
#include "settings/lang_resource.h"
#include "ui/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QListWidget* EntryList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    return list;
}

}  // namespace

TConnectionStringForm::TConnectionStringForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConnectionStringForm"));
    setWindowTitle(GetLangText(QStringLiteral("mnuOpenODBCDatabase")).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    auto* layout = new QVBoxLayout(this);
    m_sources = EntryList(this, "DataSourcesListBox");
    m_drivers = EntryList(this, "DriversListBox");
    layout->addWidget(new QLabel(QStringLiteral("Źródła danych ODBC:"), this));
    layout->addWidget(m_sources);
    layout->addWidget(new QLabel(QStringLiteral("Sterowniki ODBC:"), this));
    layout->addWidget(m_drivers);
    auto* form = new QFormLayout;
    m_connection = new QLineEdit(this);
    m_connection->setObjectName(QStringLiteral("ConnectionStringEdit"));
    form->addRow(QStringLiteral("Parametry połączenia:"), m_connection);
    layout->addLayout(form);
    auto* buttons = OkCancelButtons(this);
    layout->addWidget(buttons);
    connect(m_sources, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_connection->setText(DataSourceConnectionString(item->data(Qt::UserRole).toString()));
        m_connection->setFocus();
    });
    connect(m_drivers, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_connection->setText(DriverConnectionString(item->data(Qt::UserRole).toString()));
        m_connection->setFocus();
    });
}

void TConnectionStringForm::Refill()
{
    // Asked afresh every time: data sources come and go while the program runs.
    const auto fill = [](QListWidget* list, const std::vector<OdbcEntry>& entries) {
        list->clear();
        for (const OdbcEntry& e : entries) {
            auto* item = new QListWidgetItem(e.description.isEmpty() ? e.name : e.name + QStringLiteral(" (") + e.description + QLatin1Char(')'), list);
            item->setData(Qt::UserRole, e.name);
        }
    };
    fill(m_sources, OdbcDataSources());
    fill(m_drivers, OdbcDrivers());
}

std::optional<QString> TConnectionStringForm::Run(const QString& initial)
{
    Refill();
    m_connection->setText(initial);
    if (exec() != QDialog::Accepted || m_connection->text().trimmed().isEmpty())
        return std::nullopt;
    return m_connection->text().trimmed();
}
