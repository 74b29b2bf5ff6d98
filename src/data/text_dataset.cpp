#include "data/text_dataset.h"

#include "core/code_page.h"
#include "core/errors.h"

#include <QFile>
#include <QFileInfo>
#include <limits>

QChar DetectDelimiter(QStringView line)
{
    int tabs = 0, semicolons = 0, commas = 0;
    bool quoted = false;
    for (QChar c : line) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\t'))
            ++tabs;
        else if (c == QLatin1Char(';'))
            ++semicolons;
        else if (c == QLatin1Char(','))
            ++commas;
    }
    if (tabs > 0 && tabs >= semicolons && tabs >= commas)
        return QLatin1Char('\t');
    if (semicolons > 0 && semicolons >= commas)
        return QLatin1Char(';');
    return QLatin1Char(',');
}

TextDataset::TextDataset(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TagoraError(QStringLiteral("Cannot open file %1: %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TagoraError(QStringLiteral("Cannot read file %1: %2").arg(path, file.errorString()));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    m_text = DecodeUtf8OrCp1250(bytes);
    if (size_t(m_text.size()) >= size_t(std::numeric_limits<qint32>::max()))
        throw TagoraError(QStringLiteral("The file %1 is too large").arg(path));
    parse(QFileInfo(path).fileName());
}

TextDataset::TextDataset(const QString& tableName, QString content) : m_text(std::move(content))
{
    if (m_text.startsWith(QChar(0xFEFF)))
        m_text.remove(0, 1);
    parse(tableName);
}

void TextDataset::parse(const QString& tableName)
{
    const QChar* const data = m_text.constData();
    const qsizetype size = m_text.size();

    // The header line ends at the first line break outside quotes.
    qsizetype headerEnd = 0;
    for (bool quoted = false; headerEnd < size; ++headerEnd) {
        const QChar c = data[headerEnd];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
    }
    m_delimiter = DetectDelimiter(QStringView(data, headerEnd));
    const char16_t delim = m_delimiter.unicode();

    m_spans.clear();
    m_rowStart.clear();
    qsizetype i = 0;
    while (i < size) {
        // One record: fields until a line break outside quotes.
        const quint32 first = quint32(m_spans.size());
        bool lineHasContent = false;
        for (;;) {
            Span span{quint32(i), 0, 0};
            if (i < size && data[i] == QLatin1Char('"')) {
                // Quoted field: runs to the closing quote; "" is one quote.
                const qsizetype start = ++i;
                bool doubled = false;
                while (i < size) {
                    if (data[i] == QLatin1Char('"')) {
                        if (i + 1 < size && data[i + 1] == QLatin1Char('"')) {
                            doubled = true;
                            i += 2;
                            continue;
                        }
                        break;
                    }
                    ++i;
                }
                span = Span{quint32(start), quint32(i - start), doubled ? 1u : 0u};
                if (i < size)
                    ++i;  // closing quote
                // Anything between the closing quote and the delimiter is
                // stray text; it is dropped.
                while (i < size && data[i] != delim && data[i] != QLatin1Char('\n') && data[i] != QLatin1Char('\r'))
                    ++i;
                lineHasContent = true;
            } else {
                const qsizetype start = i;
                while (i < size && data[i] != delim && data[i] != QLatin1Char('\n') && data[i] != QLatin1Char('\r'))
                    ++i;
                span = Span{quint32(start), quint32(i - start), 0};
                lineHasContent = lineHasContent || i > start;
            }
            m_spans.push_back(span);
            if (i < size && data[i] == delim) {
                ++i;
                lineHasContent = true;
                continue;
            }
            break;
        }
        // Line break: \r\n, \n or \r.
        if (i < size && data[i] == QLatin1Char('\r'))
            ++i;
        if (i < size && data[i] == QLatin1Char('\n'))
            ++i;
        if (lineHasContent)
            m_rowStart.push_back(first);
        else
            m_spans.resize(first);  // blank lines are no records
    }
    m_rowStart.push_back(quint32(m_spans.size()));

    QStringList fields;
    if (m_rowStart.size() > 1) {
        for (quint32 s = m_rowStart[0]; s < m_rowStart[1]; ++s) {
            const QString name = spanText(m_spans[s]).trimmed();
            fields << (name.isEmpty() ? QStringLiteral("F%1").arg(s - m_rowStart[0] + 1) : name);
        }
        m_rowStart.erase(m_rowStart.begin());  // the header is no record
    }
    m_width = int(fields.size());
    setTable(tableName, fields, int64_t(m_rowStart.size()) - 1);
}

QString TextDataset::spanText(const Span& span) const
{
    QString text = m_text.mid(span.start, span.length);
    if (span.quoted)
        text.replace(QLatin1String("\"\""), QLatin1String("\""));
    return text;
}

QVariant TextDataset::cell(int column) const
{
    const quint32 first = m_rowStart[m_row];
    const quint32 count = m_rowStart[m_row + 1] - first;
    if (quint32(column) >= count)
        return QVariant();  // short line
    const Span& span = m_spans[first + quint32(column)];
    if (span.length == 0)
        return QVariant();
    return QVariant(spanText(span));
}
