#pragma once
// Opening the table a label prints from, by the rules of the label loader
// and of opening a data file from the menu, for a run without windows.
#include <QString>
#include <memory>

class Dataset;
class TLabel;

// The table of `source` (a data file or a connection string) for `label`:
// a ".DAT" file's table named like the file or its only table; databases
// and workbooks the label's own table name, else the first table offered
// (the table chooser through the prompter); text and dBASE files are their
// own table, ".CSV" and ".TAB" files are delimited text as ".TXT" is.
// Throws TagoraError with the engine's text.
std::unique_ptr<Dataset> OpenLabelTable(const TLabel& label, const QString& source);

// Makes the label loader open tables through OpenLabelTable.
void InstallLabelTableOpener();
