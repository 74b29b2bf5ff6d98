#pragma once
// ".MDB" databases read with libmdb.
#include "data/dataset.h"

#include <memory>

// User tables of the database (system tables left out). Throws TagoraError.
QStringList MdbTableNames(const QString& path);
// The table, read forward as it is used. Throws TagoraError when the file
// or the table cannot be read.
std::unique_ptr<Dataset> OpenMdbTable(const QString& path, const QString& table);
