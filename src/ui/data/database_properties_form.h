#pragma once
// The spreadsheet properties asked when a workbook is opened: whether its
// first row holds the column names. The workbook version stays "8.0".
#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;

class TDatabasePropertiesForm : public QDialog {
    Q_OBJECT
public:
    explicit TDatabasePropertiesForm(QWidget* parent = nullptr);
    // The check box's state on OK (it starts checked); nothing on Cancel.
    std::optional<bool> Run();

private:
    QCheckBox* m_header = nullptr;
    QComboBox* m_version = nullptr;
};
