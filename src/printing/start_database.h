#pragma once
// The start database: a table of jobs, each row naming a label file and a
// key. Printing a row opens (or finds) that label, looks the key up in the
// label's own table and prints the record. This is the window-free part;
// the browse window shows the table and calls in here.
#include "data/dataset.h"

#include <QString>
#include <memory>
#include <vector>

class TLabel;

// The keys of the settings file's "DatabaseSettings" section (read only).
struct StartDatabaseSettings {
    QString database;     // StartDatabase
    QString table;        // StartTable
    QString linkColumn;   // StartDatabaseLinkColumn
    QString labelColumn;  // StartDatabaseLabelColumn
    static StartDatabaseSettings Read();
};

// The connection string of a start database: ".MDB", ".XLS" (first row
// always the column names) and ".TXT" by their templates; empty for any
// other kind.
QString StartConnectionString(const QString& path);

// The labels folder for start-database labels, by WhereLabels: 0 the
// program folder, 1 the folder of the most recent label (`recentFile1`,
// the program folder when empty), 2 the setting LabelsPath. Ends with a
// separator.
QString StartLabelsFolder(const QString& recentFile1);

// What the start database needs of the main window and the print engine.
class StartDatabaseHost {
public:
    virtual ~StartDatabaseHost() = default;
    // The open labels in window order.
    virtual std::vector<TLabel*> OpenLabels() = 0;
    virtual void BringToFront(TLabel* label) = 0;
    // Closes every label window from the last to the first, each through
    // its close query.
    virtual void CloseAllLabels() = 0;
    virtual void OpenLabelFile(const QString& path) = 0;
    virtual TLabel* ActiveLabel() = 0;
    virtual QString RecentFile1() = 0;
    // Print engine steps for the label.
    virtual void RefreshDatabaseValues(TLabel& label) = 0;
    // Refreshes the dates and asks the questions before printing; false
    // when the operator refused.
    virtual bool PrepareQuestions(TLabel& label) = 0;
    // Recomputes derived values and prints `quantity` labels of the current
    // values, one copy each, pictures sent, with the label's own composer.
    virtual void PrintLabels(TLabel& label, int quantity) = 0;
};

class StartDatabase {
public:
    enum class OpenResult { Opened, NothingOpened, Cancelled };
    enum class PrintResult { NotConfigured, NoLabel, NotFound, Cancelled, Printed };

    // Reads the path and table from the settings file and opens the table.
    // NothingOpened when either setting is empty (the window then runs its
    // open button). Throws TagoraError when the table cannot be opened.
    OpenResult OpenFromSettings();
    // The open button after the operator chose `path`: a database other
    // than ".MDB", ".XLS" or ".TXT" opens nothing; otherwise the operator
    // chooses the table. Throws TagoraError with the engine's text.
    OpenResult OpenFile(const QString& path);
    void Close();

    Dataset* Table() const { return m_table.get(); }
    const QString& Path() const { return m_path; }
    const QString& TableName() const { return m_tableName; }

    // Prints the current row of the start table.
    PrintResult PrintCurrentRow(StartDatabaseHost& host);

private:
    void open(const QString& path, const QString& table);

    QString m_path;
    QString m_tableName;
    std::unique_ptr<Dataset> m_table;
};
