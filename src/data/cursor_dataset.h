#pragma once
// Navigation shared by every backend: a table is a sequence of records
// numbered 0 … count-1, and the backend only has to make one record current
// (seekRow) and read its cells. First/next/move-by, the end flags,
// bookmarks (the record's position) and locate all live here, so every
// source kind behaves the same in a record loop. A move only notes the
// position: the record is read when one of its fields is, so a print that
// starts at record 900 000 never reads the records it passes.
#include "data/dataset.h"

#include <QHash>
#include <functional>

class CursorDataset : public Dataset {
public:
    QString tableName() const override { return m_table; }
    QStringList fieldNames() const override { return m_fields; }
    int fieldIndex(const QString& name) const override;
    QVariant value(const QString& field) const override;
    QVariant valueAt(int index) const override;

    void first() override;
    void next() override;
    void moveBy(int n) override;
    bool eof() const override { return m_eof; }
    bool bof() const override { return m_bof; }
    int64_t recordCount() const override { return m_count; }
    int64_t recNo() const override { return m_count == 0 ? 0 : m_pos + 1; }
    int64_t bookmark() const override { return m_pos; }
    void gotoBookmark(int64_t bookmark) override;
    bool locate(const QString& field, const QString& value, LocateMode mode) override;
    std::unique_ptr<Dataset> reopen() const override { return m_reopen ? m_reopen() : nullptr; }
    // How to open this table again (set by the factory that opened it).
    void setReopener(std::function<std::unique_ptr<Dataset>()> reopener) { m_reopen = std::move(reopener); }

protected:
    // Backends call this once their table is open and counted; the first
    // record becomes current.
    void setTable(const QString& table, const QStringList& fields, int64_t count);
    // Make record `row` (0 <= row < count) current. Moves are always to a
    // valid row; a forward scan whose every record is read asks for row+1
    // each time, and rows passed over are never asked for.
    virtual void seekRow(int64_t row) = 0;
    // A cell of the current record; `column` is a valid field index.
    virtual QVariant cell(int column) const = 0;

private:
    void moveTo(int64_t row) { m_pos = row; }
    // Has the backend hold the current row.
    void load() const;

    QString m_table;
    QStringList m_fields;
    QHash<QString, int> m_exact;   // as the table spells them
    QHash<QString, int> m_folded;  // case-folded
    int64_t m_count = 0;
    int64_t m_pos = 0;       // current row; meaningless when m_count is 0
    mutable int64_t m_loaded = -1;  // row the backend holds
    bool m_eof = true;
    bool m_bof = true;
    std::function<std::unique_ptr<Dataset>()> m_reopen;
};

// The text a backend reports for a field the table does not have.
QString FieldNotFoundText(const QString& field);
