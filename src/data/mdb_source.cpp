#include "data/mdb_source.h"

#include "core/errors.h"
#include "data/forward_dataset.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <mdbtools.h>

namespace {

class MdbDatabase {
public:
    explicit MdbDatabase(const QString& path)
    {
        if (!QFileInfo(path).isFile())
            throw TagoraError(QStringLiteral("Cannot open file %1").arg(path));
        // Jet 3 files carry no code page of their own; ours are Polish.
        setenv("MDB_JET3_CHARSET", "CP1250", 0);
        m_mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
        if (!m_mdb)
            throw TagoraError(QStringLiteral("Unrecognized database format: %1").arg(path));
        if (!mdb_read_catalog(m_mdb, MDB_TABLE)) {
            mdb_close(m_mdb);
            throw TagoraError(QStringLiteral("Cannot read the table list of %1").arg(path));
        }
        mdb_set_date_fmt(m_mdb, "%Y-%m-%d %H:%M:%S");
        mdb_set_boolean_fmt_numbers(m_mdb);
    }
    ~MdbDatabase() { mdb_close(m_mdb); }
    MdbDatabase(const MdbDatabase&) = delete;
    MdbDatabase& operator=(const MdbDatabase&) = delete;

    QStringList tables() const
    {
        QStringList names;
        for (unsigned i = 0; i < m_mdb->catalog->len; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, i));
            if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry))
                names << QString::fromUtf8(entry->object_name);
        }
        return names;
    }
    MdbHandle* handle() const { return m_mdb; }

private:
    MdbHandle* m_mdb = nullptr;
};

QVariant Convert(int type, const char* text, int len)
{
    const QString s = QString::fromUtf8(text, len);
    bool ok = false;
    switch (type) {
    case MDB_BOOL:
        return QVariant(s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT: {
        const qlonglong n = s.toLongLong(&ok);
        return ok ? QVariant(n) : QVariant(s);
    }
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC: {
        const double d = s.toDouble(&ok);
        return ok ? QVariant(d) : QVariant(s);
    }
    case MDB_DATETIME: {
        const QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dt.isValid() ? QVariant(dt) : QVariant(s);
    }
    default:
        return QVariant(s);
    }
}

}  // namespace

QStringList MdbTableNames(const QString& path)
{
    return MdbDatabase(path).tables();
}

namespace {

// The table read row by row as it is used; the file stays open with it.
class MdbTable : public ForwardDataset {
public:
    MdbTable(const QString& path, const QString& table) : m_file(path)
    {
        QString name;
        for (const QString& t : m_file.tables())
            if (t.compare(table, Qt::CaseInsensitive) == 0)
                name = t;
        if (name.isEmpty())
            throw TagoraError(QStringLiteral("The table '%1' does not exist in %2").arg(table, path));
        QByteArray nameBytes = name.toUtf8();
        m_def = mdb_read_table_by_name(m_file.handle(), nameBytes.data(), MDB_TABLE);
        if (!m_def)
            throw TagoraError(QStringLiteral("Cannot read the table '%1'").arg(name));
        try {
            mdb_read_columns(m_def);
            // Counted by reading: the count in the table's header is not
            // kept exact by every program that writes these files.
            // A damaged page chain can run in a circle: no table holds
            // more rows than its file has pairs of bytes (each row has a
            // two-byte entry in its page's row table).
            const int64_t mostRows = QFileInfo(path).size() / 2;
            int64_t rows = 0;
            mdb_rewind_table(m_def);
            while (mdb_fetch_row(m_def))
                if (++rows > mostRows)
                    throw TagoraError(QStringLiteral("The table '%1' of %2 is damaged: it runs past the end of the file")
                                          .arg(name, path));

            const unsigned columns = m_def->num_cols;
            const size_t bindSize = m_file.handle()->bind_size;
            m_lengths.assign(columns, 0);
            QStringList fields;
            for (unsigned i = 0; i < columns; ++i) {
                auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_def->columns, i));
                fields << QString::fromUtf8(col->name);
                m_types.push_back(col->col_type);
                m_buffers.emplace_back(new char[bindSize + 1]());
                // Pictures and other binary objects are not text; they read as null.
                if (col->col_type != MDB_OLE)
                    mdb_bind_column(m_def, int(i + 1), m_buffers.back().get(), &m_lengths[i]);
            }
            mdb_rewind_table(m_def);
            engineAtStart();
            setTable(name, fields, rows);
        } catch (...) {
            mdb_free_tabledef(m_def);
            throw;
        }
    }
    ~MdbTable() override { mdb_free_tabledef(m_def); }

protected:
    void restart() override { mdb_rewind_table(m_def); }
    bool skipRow() override { return mdb_fetch_row(m_def) != 0; }
    bool fetchRow(QVariant* cells) override
    {
        if (!mdb_fetch_row(m_def))
            return false;
        for (size_t i = 0; i < m_types.size(); ++i) {
            // libmdb reports a null value as an empty one.
            if (m_types[i] == MDB_OLE || m_lengths[i] <= 0)
                cells[i] = QVariant();
            else
                cells[i] = Convert(m_types[i], m_buffers[i].get(), m_lengths[i]);
        }
        return true;
    }

private:
    MdbDatabase m_file;
    MdbTableDef* m_def = nullptr;
    std::vector<std::unique_ptr<char[]>> m_buffers;
    std::vector<int> m_lengths;  // libmdb writes here; never resized once bound
    std::vector<int> m_types;
};

}  // namespace

std::unique_ptr<Dataset> OpenMdbTable(const QString& path, const QString& table)
{
    return std::make_unique<MdbTable>(path, table);
}
