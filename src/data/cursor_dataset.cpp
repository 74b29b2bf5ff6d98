#include "data/cursor_dataset.h"

#include "core/errors.h"

QString FieldNotFoundText(const QString& field)
{
    return QStringLiteral("Field '%1' not found").arg(field);
}

void CursorDataset::setTable(const QString& table, const QStringList& fields, int64_t count)
{
    m_table = table;
    m_fields = fields;
    m_exact.clear();
    m_folded.clear();
    // The first of two names that differ only in case wins, as a lookup by
    // name on the engines did.
    for (int i = 0; i < fields.size(); ++i) {
        m_exact.insert(fields[i], i);
        const QString folded = fields[i].toCaseFolded();
        if (!m_folded.contains(folded))
            m_folded.insert(folded, i);
    }
    m_count = count;
    m_loaded = -1;
    first();
}

int CursorDataset::fieldIndex(const QString& name) const
{
    // Objects look their fields up by name on every record; for the usual
    // handful of fields comparing beats hashing the name.
    if (m_fields.size() <= 16) {
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields[i] == name)
                return i;
        return m_folded.value(name.toCaseFolded(), -1);
    }
    const auto exact = m_exact.constFind(name);
    if (exact != m_exact.constEnd())
        return *exact;
    return m_folded.value(name.toCaseFolded(), -1);
}

QVariant CursorDataset::value(const QString& field) const
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw TagoraError(FieldNotFoundText(field));
    return valueAt(index);
}

QVariant CursorDataset::valueAt(int index) const
{
    if (index < 0 || index >= m_fields.size() || m_count == 0)
        return QVariant();
    load();
    return cell(index);
}

void CursorDataset::load() const
{
    if (m_loaded != m_pos) {
        // Mark first: a backend that throws leaves no stale row claimed.
        m_loaded = -1;
        const_cast<CursorDataset*>(this)->seekRow(m_pos);
        m_loaded = m_pos;
    }
}

void CursorDataset::first()
{
    m_bof = true;
    m_eof = m_count == 0;
    if (m_count > 0)
        moveTo(0);
}

void CursorDataset::next()
{
    moveBy(1);
}

void CursorDataset::moveBy(int n)
{
    if (m_count == 0 || n == 0)
        return;
    const int64_t target = m_pos + n;
    if (target >= m_count) {
        // Past the end: stay on the last record with the end flag set.
        m_eof = true;
        m_bof = false;
        moveTo(m_count - 1);
    } else if (target < 0) {
        m_bof = true;
        m_eof = false;
        moveTo(0);
    } else {
        m_eof = false;
        m_bof = false;
        moveTo(target);
    }
}

void CursorDataset::gotoBookmark(int64_t bookmark)
{
    if (bookmark < 0 || bookmark >= m_count)
        throw TagoraError(QStringLiteral("Record not found"));
    m_eof = false;
    m_bof = false;
    moveTo(bookmark);
}

bool CursorDataset::locate(const QString& field, const QString& value, LocateMode mode)
{
    const int column = fieldIndex(field);
    if (column < 0)
        throw TagoraError(FieldNotFoundText(field));
    const int64_t start = m_pos;
    const bool startEof = m_eof, startBof = m_bof;
    for (int64_t row = 0; row < m_count; ++row) {
        moveTo(row);
        load();
        const QVariant v = cell(column);
        if (v.isNull())
            continue;  // an empty key never finds a record without a value
        const QString text = FieldText(v);
        const bool match = mode == LocateMode::Exact
                               ? text == value
                               : text.startsWith(value, Qt::CaseInsensitive);
        if (match) {
            m_eof = false;
            m_bof = row == 0;
            return true;
        }
    }
    if (m_count > 0)
        moveTo(start);
    m_eof = startEof;
    m_bof = startBof;
    return false;
}
