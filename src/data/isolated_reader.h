#pragma once
// Workbooks and Access files opened through the reader child
// (data/table_reader_child.h), so that a file that makes the library crash,
// read out of bounds or run away costs one message, never the program. The
// child runs with a memory and a time limit; the program then reads the
// table from the file the child wrote, forward, a window of rows at a time.
#include "data/dataset.h"

#include <memory>

enum class IsolatedKind { Access, Workbook };

// What a child may take for a file: a base plus an allowance per megabyte
// of the file, so a small file that makes the library run away is stopped
// within seconds while a large table has room (a worksheet of 65 535 rows,
// 6.5 MB, reads in a fraction of a second in 25 MB).
struct ReaderLimits {
    int memoryMb = 256;       // address space of the child
    int memoryMbPerMb = 32;
    int maxMemoryMb = 2048;
    int seconds = 3;          // processor and wall time of the child
    int secondsPerMb = 1;
    int maxSeconds = 600;
};
// The limits every later child gets (tests and fuzz targets lower them).
void SetReaderLimits(const ReaderLimits& limits);
ReaderLimits CurrentReaderLimits();

// The reader child's program: beside the running program, or named by
// TAGORA_TABLE_READER.
QString TableReaderProgram();

// Each throws TagoraError: the reader's own message when it refused the
// file, "The file … could not be read: <reason>" when it failed.
QStringList IsolatedTableNames(IsolatedKind kind, const QString& path);
std::unique_ptr<Dataset> OpenIsolatedTable(IsolatedKind kind, const QString& path, const QString& table, bool header);
