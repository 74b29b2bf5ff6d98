#include "data/memory_dataset.h"

#include "core/errors.h"

#include <algorithm>

MemoryDataset::MemoryDataset(QString table, QStringList fields, std::vector<std::vector<QVariant>> rows)
    : m_table(std::move(table)), m_fields(std::move(fields)), m_rows(std::move(rows))
{
}

void MemoryDataset::appendRow(std::vector<QVariant> row)
{
    m_rows.push_back(std::move(row));
}

int MemoryDataset::column(const QString& field) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant MemoryDataset::value(const QString& field) const
{
    const int c = column(field);
    if (c < 0)
        throw TagoraError(QStringLiteral("Pole ") + field + QStringLiteral(" nie istnieje w tabeli ") + m_table);
    if (eof())
        throw TagoraError(QStringLiteral("Brak bieżącego rekordu w tabeli ") + m_table);
    const auto& row = m_rows[size_t(m_pos)];
    return size_t(c) < row.size() ? row[size_t(c)] : QVariant();
}

void MemoryDataset::next()
{
    if (!eof())
        ++m_pos;
}

void MemoryDataset::moveBy(int n)
{
    m_pos = std::clamp<int64_t>(m_pos + n, 0, int64_t(m_rows.size()));
}

void MemoryDataset::gotoBookmark(int64_t bookmark)
{
    m_pos = std::clamp<int64_t>(bookmark, 0, int64_t(m_rows.size()));
}

bool MemoryDataset::locate(const QString& field, const QString& value, LocateMode mode)
{
    const int c = column(field);
    if (c < 0)
        return false;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const QString cell = size_t(c) < m_rows[i].size() ? m_rows[i][size_t(c)].toString() : QString();
        const bool hit = mode == LocateMode::Exact ? cell == value
                                                   : cell.startsWith(value, Qt::CaseInsensitive);
        if (hit) {
            m_pos = int64_t(i);
            return true;
        }
    }
    return false;
}
