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

StreamedTable::StreamedTable(std::unique_ptr<QFile> file, const QString& source)
    : m_file(std::move(file)), m_source(source)
{
    QDataStream in(m_file.get());
    in.setVersion(kVersion);
    QString name;
    QStringList fields;
    in >> name >> fields;
    m_firstRow = m_file->pos();
    // The row count stands at the end, after the marker.
    const qint64 size = m_file->size();
    quint32 marker = 0;
    qint64 rows = -1;
    if (in.status() == QDataStream::Ok && size - m_firstRow >= 12 && m_file->seek(size - 12)) {
        in >> marker >> rows;
    }
    m_rowsEnd = size - 12;
    // Each row takes at least its length word.
    if (in.status() != QDataStream::Ok || marker != kEndOfRows || rows < 0 || rows > (m_rowsEnd - m_firstRow) / 4)
        Damaged(source);
    m_width = int(fields.size());
    m_file->seek(m_firstRow);
    engineAtStart();
    setTable(name, fields, rows);
}

void StreamedTable::restart()
{
    m_file->seek(m_firstRow);
}

quint32 StreamedTable::frameLength()
{
    const qint64 at = m_file->pos();
    quint32 length = 0;
    if (at + 4 > m_rowsEnd || m_file->read(reinterpret_cast<char*>(&length), 4) != 4)
        return kEndOfRows;
    // QDataStream writes big-endian.
    length = qFromBigEndian(length);
    if (qint64(length) > m_rowsEnd - at - 4)
        Damaged(m_source);
    return length;
}

bool StreamedTable::skipRow()
{
    const quint32 length = frameLength();
    if (length == kEndOfRows)
        return false;
    return m_file->seek(m_file->pos() + length);
}

bool StreamedTable::fetchRow(QVariant* cells)
{
    const quint32 length = frameLength();
    if (length == kEndOfRows)
        return false;
    const QByteArray bytes = m_file->read(length);
    QDataStream row(bytes);
    row.setVersion(kVersion);
    for (int i = 0; i < m_width; ++i)
        row >> cells[i];
    if (bytes.size() != qsizetype(length) || row.status() != QDataStream::Ok)
        Damaged(m_source);
    return true;
}
