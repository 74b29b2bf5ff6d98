#pragma once
// A table made in memory by its caller (small tables built in code).
// Cells are kept row after row in one array.
#include "data/cursor_dataset.h"

#include <vector>

class MemoryDataset : public CursorDataset {
public:
    MemoryDataset(const QString& table, const QStringList& fields, std::vector<QVariant> cells);

protected:
    void seekRow(int64_t row) override { m_row = row; }
    QVariant cell(int column) const override;

private:
    std::vector<QVariant> m_cells;
    int m_width;
    int64_t m_row = 0;
};
