#include "data/memory_dataset.h"

MemoryDataset::MemoryDataset(const QString& table, const QStringList& fields, std::vector<QVariant> cells)
    : m_cells(std::move(cells)), m_width(int(fields.size()))
{
    setTable(table, fields, m_width == 0 ? 0 : int64_t(m_cells.size() / size_t(m_width)));
}

QVariant MemoryDataset::cell(int column) const
{
    return m_cells[size_t(m_row) * size_t(m_width) + size_t(column)];
}
