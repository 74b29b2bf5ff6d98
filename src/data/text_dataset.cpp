#include "data/text_dataset.h"

#include "core/code_page.h"
#include "core/errors.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace {

// Records between two notes of where a record begins: a move back reads at
// most this many records to get there, and a million records cost 250 KiB
// of notes.
constexpr int64_t kMarkEvery = 32;

}  // namespace

QChar DetectDelimiter(QStringView line)
{
    DelimiterCount count;
    for (QChar c : line)
        count.add(c.unicode());
    return count.delimiter();
}

TextDataset::TextDataset(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw TagoraError(QStringLiteral("Cannot open file %1: %2").arg(path, file->errorString()));
    m_device = std::move(file);
    open(QFileInfo(path).fileName(), false);
}

TextDataset::TextDataset(const QString& tableName, QString content)
{
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(content.toUtf8());
    buffer->open(QIODevice::ReadOnly);
    m_device = std::move(buffer);
    open(tableName, true);
}

TextDataset::~TextDataset() = default;

void TextDataset::open(const QString& tableName, bool knownUtf8)
{
    const QByteArray mark = m_device->read(3);
    m_device->seek(mark == QByteArray("\xEF\xBB\xBF") ? 3 : 0);

    // One pass over the file: the header, the records counted and their
    // places noted, and whether all of it is UTF-8.
    Utf8Check utf8;
    DelimitedReader scan(m_device.get(), knownUtf8 ? nullptr : &utf8);
    m_delimiter = char(scan.headerDelimiters().delimiter().unicode());
    std::vector<QByteArray> header;
    const bool hasHeader = scan.readRecord(m_delimiter, &header, true) == DelimitedReader::Line::Record;
    int64_t count = 0;
    if (hasHeader) {
        for (qint64 start = scan.offset(); scan.readRecord(m_delimiter, nullptr) == DelimitedReader::Line::Record;
             start = scan.offset()) {
            if (count % kMarkEvery == 0)
                m_marks.push_back(start);
            ++count;
        }
    }
    if (scan.failed())
        throw TagoraError(QStringLiteral("Cannot read file %1: %2").arg(tableName, m_device->errorString()));
    m_utf8 = knownUtf8 || utf8.valid();

    QStringList fields;
    if (hasHeader) {
        for (size_t i = 0; i < header.size(); ++i) {
            const QString name = decode(header[i]).trimmed();
            fields << (name.isEmpty() ? QStringLiteral("F%1").arg(i + 1) : name);
        }
    }
    m_raw.resize(size_t(fields.size()));
    m_values.resize(size_t(fields.size()));
    m_reader = std::make_unique<DelimitedReader>(m_device.get());
    m_reader->seek(m_marks.empty() ? 0 : m_marks.front());
    setTable(tableName, fields, count);
}

QString TextDataset::decode(const QByteArray& bytes) const
{
    return m_utf8 ? QString::fromUtf8(bytes) : FromCp1250(bytes);
}

void TextDataset::changed() const
{
    throw TagoraError(QStringLiteral("Record not found: the file %1 changed while it was open").arg(tableName()));
}

void TextDataset::seekRow(int64_t row)
{
    // Straight on from where the reader stands when the record lies ahead
    // within reach; otherwise from the nearest note before it.
    const int64_t noted = row / kMarkEvery * kMarkEvery;
    if (row < m_nextRow || m_nextRow < noted) {
        m_reader->seek(m_marks[size_t(row / kMarkEvery)]);
        m_nextRow = noted;
    }
    for (; m_nextRow < row; ++m_nextRow)
        if (m_reader->readRecord(m_delimiter, nullptr) != DelimitedReader::Line::Record)
            changed();
    // Marked as unread first: a record that cannot be read leaves the
    // reader's place unknown.
    m_nextRow = -1;
    if (m_reader->readRecord(m_delimiter, &m_raw) != DelimitedReader::Line::Record)
        changed();
    m_nextRow = row + 1;
    for (size_t i = 0; i < m_raw.size(); ++i)
        m_values[i] = m_raw[i].isEmpty() ? QVariant() : QVariant(decode(m_raw[i]));
}

QVariant TextDataset::cell(int column) const
{
    return m_values[size_t(column)];
}
