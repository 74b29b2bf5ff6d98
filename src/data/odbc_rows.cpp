#include "data/odbc_rows.h"

#include "core/errors.h"

#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <iterator>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters are UTF-16 here");

namespace {

constexpr size_t kFirstBufferChars = 256;

bool ReadHere(int type, QSql::NumericalPrecisionPolicy precision)
{
    switch (type) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    case QMetaType::Double:
        // Qt reads other precisions as texts or whole numbers.
        return precision == QSql::LowPrecisionDouble;
    default:
        return false;
    }
}

QString DriverMessage(SQLHSTMT statement)
{
    SQLWCHAR state[6] = {};
    SQLWCHAR text[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    const SQLRETURN r = SQLGetDiagRecW(SQL_HANDLE_STMT, statement, 1, state, &native, text, SQLSMALLINT(std::size(text)), &length);
    if (!SQL_SUCCEEDED(r))
        return QStringLiteral("the ODBC driver could not read a value of the table");
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), std::min<qsizetype>(length, std::size(text) - 1));
}

} // namespace

std::unique_ptr<OdbcRowReader> OdbcRowReader::For(const QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    std::vector<int> types;
    for (int i = 0; i < record.count(); ++i) {
        const int type = record.field(i).metaType().id();
        if (!ReadHere(type, query.numericalPrecisionPolicy()))
            return nullptr;
        types.push_back(type);
    }
    std::unique_ptr<OdbcRowReader> reader(new OdbcRowReader(std::move(types)));
    if (!reader->Attach(query))
        return nullptr;
    return reader;
}

bool OdbcRowReader::Attach(const QSqlQuery& query)
{
    // Qt's ODBC driver hands its statement handle over as a void pointer.
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (handle.metaType() != QMetaType::fromType<void*>() && qstrcmp(handle.typeName(), "SQLHANDLE") != 0)
        return false;
    m_statement = *static_cast<SQLHANDLE const*>(handle.constData());
    return m_statement != nullptr;
}

void OdbcRowReader::Read(QVariant* cells)
{
    // Columns in order: many drivers give them in no other.
    for (size_t i = 0; i < m_types.size(); ++i) {
        const auto column = static_cast<unsigned short>(i + 1);
        switch (m_types[i]) {
        case QMetaType::QString: cells[i] = ReadText(column); break;
        case QMetaType::Double: cells[i] = ReadDouble(column); break;
        default: cells[i] = ReadWhole(column, m_types[i]); break;
        }
    }
}

QVariant OdbcRowReader::ReadText(unsigned short column)
{
    if (m_buffer.empty())
        m_buffer.resize(kFirstBufferChars);
    QString text;
    for (;;) {
        SQLLEN length = 0;  // in bytes, without the terminating zero
        const SQLRETURN r = SQLGetData(m_statement, column, SQL_C_WCHAR, m_buffer.data(),
                                       SQLLEN(m_buffer.size() * sizeof(char16_t)), &length);
        if (r == SQL_NO_DATA)
            return text;  // the last part came with the call before
        if (!SQL_SUCCEEDED(r))
            throw TagoraError(DriverMessage(m_statement));
        if (length == SQL_NULL_DATA)
            return QVariant();  // as Qt gives a null text
        const qsizetype room = qsizetype(m_buffer.size()) - 1;
        const bool whole = length != SQL_NO_TOTAL && length / qsizetype(sizeof(char16_t)) <= room;
        if (whole) {
            text.append(QStringView(m_buffer.data(), length / qsizetype(sizeof(char16_t))));
            return text;
        }
        // Cut at the buffer's end: take what came and ask for the rest in
        // a buffer that holds it, when the driver says how much is left.
        text.append(QStringView(m_buffer.data(), room));
        const size_t left = length != SQL_NO_TOTAL ? size_t(length / qsizetype(sizeof(char16_t)) - room) + 1
                                                   : m_buffer.size() * 2;
        m_buffer.resize(std::max(m_buffer.size(), left));
    }
}

QVariant OdbcRowReader::ReadWhole(unsigned short column, int type)
{
    const bool isSigned = type == QMetaType::Int || type == QMetaType::LongLong;
    const bool big = type == QMetaType::LongLong || type == QMetaType::ULongLong;
    union {
        SQLINTEGER i32;
        SQLUINTEGER u32;
        SQLBIGINT i64;
        SQLUBIGINT u64;
    } value{};
    SQLLEN length = 0;
    const SQLSMALLINT kind = big ? (isSigned ? SQL_C_SBIGINT : SQL_C_UBIGINT) : (isSigned ? SQL_C_SLONG : SQL_C_ULONG);
    const SQLRETURN r = SQLGetData(m_statement, column, kind, &value, sizeof value, &length);
    if (!SQL_SUCCEEDED(r))
        throw TagoraError(DriverMessage(m_statement));
    if (length == SQL_NULL_DATA)
        return QVariant(QMetaType(type));
    switch (type) {
    case QMetaType::Int: return QVariant(int(value.i32));
    case QMetaType::UInt: return QVariant(uint(value.u32));
    case QMetaType::LongLong: return QVariant(qlonglong(value.i64));
    default: return QVariant(qulonglong(value.u64));
    }
}

QVariant OdbcRowReader::ReadDouble(unsigned short column)
{
    SQLDOUBLE value = 0;
    SQLLEN length = 0;
    const SQLRETURN r = SQLGetData(m_statement, column, SQL_C_DOUBLE, &value, sizeof value, &length);
    if (!SQL_SUCCEEDED(r))
        throw TagoraError(DriverMessage(m_statement));
    if (length == SQL_NULL_DATA)
        return QVariant(QMetaType::fromType<double>());
    return QVariant(double(value));
}
