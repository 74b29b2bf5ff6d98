#pragma once
// A table of the data layer as a grid model. Nothing is copied: a cell is
// read from the table when the grid paints it, so a table of a million rows
// browses without being loaded whole. The table's current record stays
// where the window put it; reading a cell does not move it.
#include <QAbstractTableModel>
#include <functional>

class Dataset;

class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    // A new table (or none); the grid is reset.
    void SetDataset(Dataset* dataset);
    Dataset* DatasetShown() const { return m_dataset; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Dataset* m_dataset = nullptr;
};

// The width of each column as the database window sizes it: the widest of
// the non-empty values of the first 8 records (the last record standing in
// for missing ones), by `measure`, plus 10. The table's current record is
// the same afterwards.
std::vector<int> FirstRecordsColumnWidths(Dataset& dataset, const std::function<int(const QString&)>& measure);
