#include "ui/data/dataset_table_model.h"

#include "data/dataset.h"

#include <algorithm>
#include <limits>

void DatasetTableModel::SetDataset(Dataset* dataset)
{
    beginResetModel();
    m_dataset = dataset;
    endResetModel();
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_dataset)
        return 0;
    return int(std::min<int64_t>(m_dataset->recordCount(), std::numeric_limits<int>::max()));
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_dataset ? 0 : int(m_dataset->fieldNames().size());
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const
{
    if (!m_dataset || !index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    // Bookmarks are positions: moving there and back only notes the row; the
    // table reads the one row the grid asks for.
    const int64_t current = m_dataset->bookmark();
    m_dataset->gotoBookmark(index.row());
    const QString text = FieldText(m_dataset->valueAt(index.column()));
    m_dataset->gotoBookmark(current);
    return text;
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_dataset)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return m_dataset->fieldNames().value(section);
    return section + 1;
}

std::vector<int> FirstRecordsColumnWidths(Dataset& dataset, const std::function<int(const QString&)>& measure)
{
    const int columns = int(dataset.fieldNames().size());
    std::vector<int> widest(columns, 0);
    if (dataset.recordCount() == 0)
        return std::vector<int>(columns, 10);
    const int64_t current = dataset.bookmark();
    dataset.first();
    for (int record = 0; record < 8; ++record) {
        for (int c = 0; c < columns; ++c) {
            const QString text = FieldText(dataset.valueAt(c));
            if (!text.isEmpty())
                widest[c] = std::max(widest[c], measure(text));
        }
        dataset.next();  // past the end it stays on the last record
    }
    dataset.gotoBookmark(current);
    for (int& w : widest)
        w += 10;
    return widest;
}
