#pragma once
// Binding a label to one table: opening it from the menu (after the open
// dialog), from a connection string, and when a label is loaded; closing
// it; and what the field chooser lists. Engine errors are shown to the
// operator with the engine's own text and leave the label without data.
#include <QString>
#include <QStringList>

#include "core/stored_path.h"

class TLabel;

// A stored name of fewer than 4 characters means no database.
bool NamesDatabase(const QString& fullDatabaseName);
// The data file's upper-cased extension is ".XLS".
bool IsSpreadsheetSource(const TLabel& label);

// Files named by labels made on Windows come in any letter case: the name
// of the file in `folder` (ending with a separator) that matches without
// regard to case when the exact name is not there; `name` otherwise.
QString ResolveFileCase(const QString& folder, const QString& name);

// The folder data files are taken from when a label is loaded, by the
// program setting WhereDatabase: 0 the program folder, 1 the folder stored
// in FullDatabaseName, 2 the setting DatabasePath, 3 the label file's
// folder. Ends with a separator.
QString DatabaseFolderAtLoad(const TLabel& label);
// The open dialog's first folder by the same setting (1: the folder of the
// current data file, or the current directory when there is none).
QString DatabaseDialogFolder(const TLabel& label);

// The open-database command after the operator chose `path`: closes the
// current table and opens the chosen file's table, asking what the kind of
// file needs (the worksheet header row, the FoxPro question, the table
// chooser). False when cancelled or when the engine refused.
bool OpenDatabaseFile(TLabel& label, const QString& path);
// The data-link command: `connection` goes into FullDatabaseName and
// ADOConnectionString; the operator chooses the table.
bool OpenDatabaseConnection(TLabel& label, const QString& connection);
// Called by the label file readers once the label's properties are read,
// and by every other path that opens a label's own table (the command line
// included), so all of them find the same file. A missing data file is
// reported with strFileNotFound; the label stays usable without data
// either way. True when the table is open.
bool OpenDatabaseAtLoad(TLabel& label);
// The label's data file where the loader looks for it: the WhereDatabase
// folder and the stored file name, in the letter case the folder has it.
QString LabelDataFilePath(const TLabel& label);
// Opens `path` as the label's table by the kind its extension names
// (".DAT", ".MDB", ".XLS", ".TXT"/".CSV"/".TAB", ".DBF", FoxPro when the
// label says so). A database or workbook gives the label's own table when
// it has one of that name, else the table chooser's choice; without an
// operator to choose, a stored table the file lacks is a failure, unless
// `otherFile` says the file is not the label's own (one named for a single
// run), whose first table is then taken. Failures are reported and leave
// the label without data; true when the table is open.
bool OpenLabelTableFile(TLabel& label, const QString& path, bool otherFile = false);
// What is checked before a table file is opened: a regular file (a device
// or FIFO would be read for ever or block), and for delimited text, which
// is read whole, no larger than that table can hold. False, with the
// reason, otherwise.
bool CheckTableFile(const QString& path, QString* error);
// Reads the label's table again and goes back to the record number it was
// on (the browse window shows fresh data). An engine error is shown and
// leaves the label without data; false then.
bool RefreshTable(TLabel& label);
// Closes the table and forgets the data file and connection string.
void CloseDatabase(TLabel& label);
// The close and view items of the database menu are enabled.
bool DatabaseMenuEnabled(const TLabel& label);

// Label files keep a FoxPro table under the extension ".DFP"; these turn
// the name to and from its stored form.
QString StoredDatabaseName(const TLabel& label);
void ApplyStoredDatabaseName(TLabel& label, const QString& stored);

// Column letters of a spreadsheet without a header row: "A" … "Z", then
// "AA", "AB", ….
QString ColumnLetters(int index);
// The field chooser's entries: column letters in column order for a
// spreadsheet without a header row, otherwise the field names sorted.
QStringList FieldChooserItems(const TLabel& label);
