#pragma once
// ".DAT" tables: an SQLite database file. Rows are read in blocks of a few
// hundred, in row-id order, and the statement is reset after each block:
// a table open in a label never holds a lock that would keep another
// program from writing to the file. A forward scan continues after the
// last row id it read; other moves start a block at an offset.
#include "data/cursor_dataset.h"

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class SqliteDataset : public CursorDataset {
public:
    // Opens `path` read-only and the table `table`; an empty name (or one
    // the file lacks) takes the table named like the file, or the only
    // table. Throws TagoraError with the engine's text.
    SqliteDataset(const QString& path, const QString& table);
    ~SqliteDataset() override;

    // User tables of the file (no "sqlite_" tables).
    static QStringList TableNames(const QString& path);

protected:
    void seekRow(int64_t row) override;
    QVariant cell(int column) const override;

private:
    [[noreturn]] void fail(const QString& what) const;
    // Fills the block with the rows from `row` on.
    void readBlock(int64_t row);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_after = nullptr;   // rows after a row id (null without row ids)
    sqlite3_stmt* m_offset = nullptr;  // rows from an offset
    int m_width = 0;
    std::vector<QVariant> m_block;     // row after row
    int64_t m_blockFirst = -1;         // position of the block's first row
    int64_t m_blockRows = 0;
    int64_t m_blockLastRowid = 0;
    int64_t m_current = 0;             // position of the current row
};

// True when the file starts with the SQLite header.
bool IsSqliteFile(const QString& path);
