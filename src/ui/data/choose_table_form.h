#pragma once
// The table chooser: the tables (or worksheets) of a database, the first
// one selected.
#include <QDialog>

class QLabel;
class QListWidget;

class TChooseTableForm : public QDialog {
    Q_OBJECT
public:
    explicit TChooseTableForm(QWidget* parent = nullptr);
    // The chosen entry's index; -1 when cancelled or when there is nothing
    // to choose.
    int Choose(const QStringList& tables, const QString& caption = QString());

private:
    QListWidget* m_tables = nullptr;
};
