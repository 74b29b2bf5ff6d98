#pragma once
// The field chooser: the label's table and its fields (column letters for a
// workbook without a header row), the current field selected.
#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class TLabel;

class TDatabaseDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDatabaseDlg(QWidget* parent = nullptr);
    // The chosen field on OK (empty when none was chosen); nothing on Cancel.
    std::optional<QString> Run(const TLabel& label, const QString& current);

private:
    QLineEdit* m_table = nullptr;
    QComboBox* m_fields = nullptr;
};
