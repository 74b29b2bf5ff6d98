#include "data/xls_dataset.h"

#include "core/errors.h"

#include <QDateTime>
#include <QFile>
#include <freexl.h>

namespace {

QString FreexlError(int rc, const QString& path)
{
    switch (rc) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("Cannot open file %1").arg(path);
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("Not enough memory to read %1").arg(path);
    default:
        return QStringLiteral("External table is not in the expected format (%1, error %2)").arg(path).arg(rc);
    }
}

const void* OpenWorkbook(const QString& path)
{
    const void* xls = nullptr;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &xls);
    if (rc != FREEXL_OK) {
        if (xls)
            freexl_close(xls);
        throw TagoraError(FreexlError(rc, path));
    }
    return xls;
}

QStringList SheetNames(const void* xls)
{
    unsigned count = 0;
    QStringList names;
    if (freexl_get_info(xls, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return names;
    for (unsigned i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(xls, (unsigned short)i, &name) == FREEXL_OK && name)
            names << QString::fromUtf8(name);
        else
            names << QString();
    }
    return names;
}

// "Arkusz1$", "'Moje dane$'" and "Arkusz1" all name the sheet "Arkusz1".
QString BareSheetName(QString name)
{
    if (name.size() >= 2 && name.startsWith(QLatin1Char('\'')) && name.endsWith(QLatin1Char('\'')))
        name = name.mid(1, name.size() - 2);
    if (name.endsWith(QLatin1Char('$')))
        name.chop(1);
    return name;
}

}  // namespace

QStringList XlsDataset::TableNames(const QString& path)
{
    const void* xls = OpenWorkbook(path);
    QStringList names;
    for (const QString& sheet : SheetNames(xls))
        names << sheet + QLatin1Char('$');
    freexl_close(xls);
    return names;
}

XlsDataset::XlsDataset(const QString& path, const QString& sheet, bool header)
{
    m_xls = OpenWorkbook(path);
    try {
        const QStringList sheets = SheetNames(m_xls);
        int index = sheet.isEmpty() && !sheets.isEmpty() ? 0 : -1;
        const QString wanted = BareSheetName(sheet);
        for (int i = 0; i < sheets.size() && index < 0; ++i)
            if (sheets[i].compare(wanted, Qt::CaseInsensitive) == 0)
                index = i;
        if (index < 0)
            throw TagoraError(QStringLiteral("The worksheet '%1' does not exist in %2").arg(sheet, path));
        int rc = freexl_select_active_worksheet(m_xls, (unsigned short)index);
        unsigned rows = 0;
        unsigned short columns = 0;
        if (rc == FREEXL_OK)
            rc = freexl_worksheet_dimensions(m_xls, &rows, &columns);
        if (rc != FREEXL_OK)
            throw TagoraError(FreexlError(rc, path));

        // The worksheet's extent can run past its data (formatted but empty
        // cells); the table ends with the last row and column that hold a
        // value, so a print of every record prints every row and no blanks.
        auto rowEmpty = [&](unsigned r) {
            for (unsigned short c = 0; c < columns; ++c)
                if (!read(r, c).isNull())
                    return false;
            return true;
        };
        while (rows > 0 && rowEmpty(rows - 1))
            --rows;
        auto columnEmpty = [&](unsigned short c) {
            for (unsigned r = 0; r < rows; ++r)
                if (!read(r, c).isNull())
                    return false;
            return true;
        };
        while (columns > 0 && columnEmpty(columns - 1))
            --columns;

        QStringList fields;
        for (unsigned short c = 0; c < columns; ++c) {
            QString name;
            if (header && rows > 0)
                name = FieldText(read(0, c)).trimmed();
            fields << (name.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : name);
        }
        m_firstRow = header ? 1 : 0;
        const int64_t records = rows > m_firstRow ? int64_t(rows - m_firstRow) : 0;
        setTable(sheets[index] + QLatin1Char('$'), fields, records);
    } catch (...) {
        freexl_close(m_xls);
        throw;
    }
}

XlsDataset::~XlsDataset()
{
    freexl_close(m_xls);
}

QVariant XlsDataset::cell(int column) const
{
    return read(m_row, (unsigned short)column);
}

QVariant XlsDataset::read(unsigned row, unsigned short column) const
{
    FreeXL_CellValue v;
    if (freexl_get_cell_value(m_xls, row, column, &v) != FREEXL_OK)
        return QVariant();
    switch (v.type) {
    case FREEXL_CELL_INT:
        return QVariant(qlonglong(v.value.int_value));
    case FREEXL_CELL_DOUBLE:
        return QVariant(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: {
        const QString text = QString::fromUtf8(v.value.text_value);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case FREEXL_CELL_DATE: {
        const QDate d = QDate::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? QVariant(d) : QVariant(QString::fromLatin1(v.value.text_value));
    }
    case FREEXL_CELL_DATETIME: {
        const QDateTime dt = QDateTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dt.isValid() ? QVariant(dt) : QVariant(QString::fromLatin1(v.value.text_value));
    }
    case FREEXL_CELL_TIME: {
        const QTime t = QTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("HH:mm:ss"));
        return t.isValid() ? QVariant(t) : QVariant(QString::fromLatin1(v.value.text_value));
    }
    default:
        return QVariant();
    }
}
