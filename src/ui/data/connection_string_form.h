#pragma once
// A table behind a database server: the ODBC data sources and drivers the
// driver manager knows are listed, a click starts the connection string
// with the chosen one, and the operator completes it (user, password,
// database, options).
#include <QDialog>
#include <optional>

class QLineEdit;
class QListWidget;

class TConnectionStringForm : public QDialog {
    Q_OBJECT
public:
    explicit TConnectionStringForm(QWidget* parent = nullptr);
    // The connection string on OK; nothing on Cancel or when it was left
    // empty.
    std::optional<QString> Run(const QString& initial = QString());

private:
    void Refill();

    QListWidget* m_sources = nullptr;
    QListWidget* m_drivers = nullptr;
    QLineEdit* m_connection = nullptr;
};
