#include "data/table_stream.h"

#include "core/errors.h"

#include <QtEndian>

namespace table_stream {

namespace {

[[noreturn]] void Damaged(const QString& source)
{
    throw TagoraError(QStringLiteral("The file %1 could not be read: the reader's reply is incomplete").arg(source));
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

void Writer::writeRow(const QVariant* cells, int count)
{
    m_row.clear();
    QDataStream row(&m_row, QIODevice::WriteOnly);
    row.setVersion(kVersion);
    for (int i = 0; i < count; ++i)
        row << cells[i];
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
    // QDataStream checks every length it reads against the bytes left.
    QDataStream in(&file);
    in.setVersion(kVersion);
    QStringList names;
    in >> names;
    if (in.status() != QDataStream::Ok)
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
    in >> name >> fields;
    if (in.status() != QDataStream::Ok)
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
        cells >> cell;
    if (cells.status() != QDataStream::Ok)
        Damaged(m_source);
}
