#pragma once
// The database window: a grid over a table with a navigator and a search
// row. It serves three uses: browsing the label's table (OK fills the label
// from the chosen record), choosing the records of a print, and the start
// database, whose rows each print a label.
#include "printing/start_database.h"

#include <QDialog>
#include <functional>
#include <vector>

class DatasetTableModel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TLabel;

class TViewDatabaseForm : public QDialog {
    Q_OBJECT
public:
    explicit TViewDatabaseForm(QWidget* parent = nullptr);
    ~TViewDatabaseForm() override;

    // Browses the label's table, read again first (at the same record). On
    // OK the label's objects take the chosen record's values; false when
    // cancelled or when the label has no table.
    bool View(TLabel& label);
    // Before a print: the operator picks the rows. `caption` empty gives the
    // window's own.
    bool ChooseRecords(TLabel& label, const QString& caption = QString());
    // Bookmarks of the rows selected when the window closed, in the grid's
    // selection order.
    std::vector<int64_t> SelectedRecords() const;
    // The start database: the table of the settings file (or, without one,
    // the one the operator opens); OK prints the current row.
    void RunStartDatabase(StartDatabaseHost& host);

    // What the open button asks for; a file dialog unless replaced (tests).
    std::function<QString(QWidget* parent, const QString& folder)> chooseFile;

    QTableView* Grid() const { return m_grid; }
    StartDatabase& Start() { return m_start; }

protected:
    void done(int result) override;

private:
    void ShowTable(Dataset* dataset);
    void SelectRow(int64_t row);
    void Search();
    void OkClicked();
    // The open button; `onBehalf` when the window opens it itself because
    // the settings name no start table. False when the operator cancelled.
    bool OpenStartDatabase(bool onBehalf);
    void OtherUse(TLabel& label, const QString& caption, const QString& okCaption);

    QTableView* m_grid = nullptr;
    DatasetTableModel* m_model = nullptr;
    QComboBox* m_fieldList = nullptr;
    QLineEdit* m_value = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_openDatabase = nullptr;

    std::vector<int64_t> m_selected;
    bool m_startUse = false;
    bool m_busy = false;
    StartDatabase m_start;
    StartDatabaseHost* m_host = nullptr;
};
