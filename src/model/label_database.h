#pragma once
// Where a loaded label gets its table from. The label loader asks through
// OpenLabelDatabase only. Without an installed opener the data binding
// opens the table by the database settings, for the designer and the
// command line alike; an installed opener replaces that (the batch paths
// install one that opens nothing).
#include <QString>
#include <functional>
#include <memory>

class Dataset;
class TLabel;

// Opens a table for a label; throws TagoraError with the engine's text.
// `source` is the data file, or the connection string for a label bound
// through a connection string.
using LabelDatasetOpener = std::function<std::unique_ptr<Dataset>(const TLabel& label, const QString& source)>;
// Installs the opener and returns the previous one.
LabelDatasetOpener SetLabelDatasetOpener(LabelDatasetOpener opener);

// Called by the loader when the label names a database (4+ characters),
// with the label's FileName set to the file being read. A missing data
// file is reported (strFileNotFound) and the label stays without data, as
// does a table the engine cannot open.
void OpenLabelDatabase(TLabel& label, const QString& labelFile);
