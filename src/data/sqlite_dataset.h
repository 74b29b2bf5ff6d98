#pragma once
// ".DAT" tables: an SQLite database file. A forward scan steps one prepared
// statement through the rows; other moves restart it at an offset, so the
// table is never loaded whole.
#include "data/cursor_dataset.h"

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

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    int64_t m_stmtRow = -1;  // row the statement stands on; -1 before the first step
};

// True when the file starts with the SQLite header.
bool IsSqliteFile(const QString& path);
