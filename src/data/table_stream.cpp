#include "data/table_stream.h"

#include "core/errors.h"

#include <QDateTime>
#include <QtEndian>

namespace table_stream {

namespace {

[[noreturn]] void Damaged(const QString& source)
{
    throw TagoraError(QStringLiteral("The file %1 could not be read: the reader's reply is incomplete").arg(source));
}

// The kinds of value a table's cell holds.
enum class Cell : quint8 { Null, Bool, Integer, Real, Text, Date, Time, DateTime };

void WriteCell(QDataStream& out, const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        out << quint8(Cell::Null);
        break;
    case QMetaType::Bool:
        out << quint8(Cell::Bool) << v.toBool();
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        out << quint8(Cell::Integer) << qint64(v.toLongLong());
        break;
    case QMetaType::Double:
        out << quint8(Cell::Real) << v.toDouble();
        break;
    case QMetaType::QDate:
        out << quint8(Cell::Date) << qint64(v.toDate().toJulianDay());
        break;
    case QMetaType::QTime:
        out << quint8(Cell::Time) << qint32(v.toTime().msecsSinceStartOfDay());
        break;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        out << quint8(Cell::DateTime) << qint64(dt.date().toJulianDay()) << qint32(dt.time().msecsSinceStartOfDay());
        break;
    }
    default:
        out << quint8(v.isNull() ? Cell::Null : Cell::Text);
        if (!v.isNull())
            out << v.toString();
    }
}

QVariant ReadCell(QDataStream& in)
{
    quint8 type = 0;
    in >> type;
    switch (Cell(type)) {
    case Cell::Null:
        return QVariant();
    case Cell::Bool: {
        bool b = false;
        in >> b;
        return QVariant(b);
    }
    case Cell::Integer: {
        qint64 n = 0;
        in >> n;
        return QVariant(qlonglong(n));
    }
    case Cell::Real: {
        double d = 0;
        in >> d;
        return QVariant(d);
    }
    case Cell::Text: {
        QString text;
        in >> text;  // read in steps: never more than the bytes there are
        return QVariant(text);
    }
    case Cell::Date: {
        qint64 day = 0;
        in >> day;
        return QVariant(QDate::fromJulianDay(day));
    }
    case Cell::Time: {
        qint32 ms = 0;
        in >> ms;
        return QVariant(QTime::fromMSecsSinceStartOfDay(ms));
    }
    case Cell::DateTime: {
        qint64 day = 0;
        qint32 ms = 0;
        in >> day >> ms;
        return QVariant(QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(ms)));
    }
    }
    in.setStatus(QDataStream::ReadCorruptData);
    return QVariant();
}

// Each name takes at least its length word: a count the bytes left cannot
// hold is damage, found before anything is set aside for it.
bool ReadNameList(QDataStream& in, qint64 bytesLeft, QStringList* names)
{
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || qint64(count) > (bytesLeft - 4) / 4)
        return false;
    names->reserve(qsizetype(count));
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString name;
        in >> name;
        names->append(name);
    }
    return in.status() == QDataStream::Ok;
}

}  // namespace

Writer::Writer(const QString& path, Kind kind) : m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw TagoraError(QStringLiteral("Cannot create file %1").arg(path));
    m_out.setDevice(&m_file);
    m_out.setVersion(kVersion);
    m_out << kMagic << quint32(kind);
}

void Writer::writeNames(const QStringList& names)
{
    m_out << quint32(names.size());
    for (const QString& name : names)
        m_out << name;
}

void Writer::writeRow(const QVariant* cells, int count)
{
    m_row.clear();
    QDataStream row(&m_row, QIODevice::WriteOnly);
    row.setVersion(kVersion);
    for (int i = 0; i < count; ++i)
        WriteCell(row, cells[i]);
    m_out << quint32(m_row.size());
    m_out.writeRawData(m_row.constData(), int(m_row.size()));
}

void Writer::finish(qint64 rows)
{
    if (rows >= 0)
        m_out << kEndOfRows << rows;
    if (m_out.status() != QDataStream::Ok || !m_file.flush())
        throw TagoraError(QStringLiteral("Cannot write file %1").arg(m_file.fileName()));
    m_file.close();
}

Kind ReadKind(QFile& file, const QString& source)
{
    QDataStream in(&file);
    in.setVersion(kVersion);
    quint32 magic = 0, kind = 0;
    in >> magic >> kind;
    if (in.status() != QDataStream::Ok || magic != kMagic || kind < 1 || kind > 3)
        Damaged(source);
    return Kind(kind);
}

QStringList ReadNames(QFile& file, const QString& source)
{
    QDataStream in(&file);
    in.setVersion(kVersion);
    QStringList names;
    if (!ReadNameList(in, file.size() - file.pos(), &names))
        Damaged(source);
    return names;
}

QString ReadRefusal(QFile& file, const QString& source)
{
    QDataStream in(&file);
    in.setVersion(kVersion);
    QString message;
    in >> message;
    if (in.status() != QDataStream::Ok || message.isEmpty())
        Damaged(source);
    return message;
}

}  // namespace table_stream

using namespace table_stream;

namespace {

constexpr int64_t kMarkEvery = 16;

}  // namespace

StreamedTable::StreamedTable(std::unique_ptr<QFile> file, const QString& source)
    : m_file(std::move(file)), m_source(source)
{
    m_size = m_file->size();
    m_data = m_file->map(0, m_size);
    if (!m_data)
        Damaged(source);
    QDataStream in(m_file.get());
    in.setVersion(kVersion);
    QString name;
    QStringList fields;
    in >> name;
    if (in.status() != QDataStream::Ok || !ReadNameList(in, m_size - m_file->pos(), &fields))
        Damaged(source);
    // Every frame is checked once here, so reading a row later never runs
    // past the file.
    qint64 at = m_file->pos();
    int64_t rows = 0;
    for (;;) {
        const quint32 length = frameAt(at);
        if (length == kEndOfRows)
            break;
        if (rows % kMarkEvery == 0)
            m_marks.push_back(at);
        at += 4 + qint64(length);
        ++rows;
    }
    if (at + 12 != m_size || qFromBigEndian<qint64>(m_data + at + 4) != rows)
        Damaged(source);
    m_cells.resize(size_t(fields.size()));
    setTable(name, fields, rows);
}

quint32 StreamedTable::frameAt(qint64 offset) const
{
    if (offset + 4 > m_size)
        Damaged(m_source);
    const quint32 length = qFromBigEndian<quint32>(m_data + offset);
    if (length != kEndOfRows && qint64(length) > m_size - offset - 4)
        Damaged(m_source);
    return length;
}

void StreamedTable::seekRow(int64_t row)
{
    qint64 at = m_marks[size_t(row / kMarkEvery)];
    for (int64_t k = row % kMarkEvery; k > 0; --k)
        at += 4 + qint64(frameAt(at));
    const quint32 length = frameAt(at);
    QDataStream cells(QByteArray::fromRawData(reinterpret_cast<const char*>(m_data + at + 4), qsizetype(length)));
    cells.setVersion(kVersion);
    for (QVariant& cell : m_cells)
        cell = ReadCell(cells);
    if (cells.status() != QDataStream::Ok)
        Damaged(m_source);
}
