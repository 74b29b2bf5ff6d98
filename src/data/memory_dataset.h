#pragma once
// A table held in memory: rows handed over by the caller (tests, benchmarks,
// values gathered from elsewhere).
#include "data/dataset.h"

#include <QVariant>
#include <vector>

class MemoryDataset : public Dataset {
public:
    MemoryDataset(QString table, QStringList fields, std::vector<std::vector<QVariant>> rows = {});

    void appendRow(std::vector<QVariant> row);

    QString tableName() const override { return m_table; }
    QStringList fieldNames() const override { return m_fields; }
    QVariant value(const QString& field) const override;
    void first() override { m_pos = 0; }
    void next() override;
    void moveBy(int n) override;
    bool eof() const override { return m_pos >= int64_t(m_rows.size()); }
    bool bof() const override { return m_rows.empty() || m_pos == 0; }
    int64_t recordCount() const override { return int64_t(m_rows.size()); }
    int64_t recNo() const override { return m_rows.empty() ? 0 : std::min<int64_t>(m_pos, m_rows.size() - 1) + 1; }
    int64_t bookmark() const override { return m_pos; }
    void gotoBookmark(int64_t bookmark) override;
    bool locate(const QString& field, const QString& value, LocateMode mode) override;

private:
    int column(const QString& field) const;

    QString m_table;
    QStringList m_fields;
    std::vector<std::vector<QVariant>> m_rows;
    int64_t m_pos = 0;
};
