#include "data/delimited_reader.h"

#include <QStringDecoder>
#include <cstring>

namespace {

constexpr qsizetype kBufferBytes = 64 * 1024;

}  // namespace

void DelimiterCount::add(char16_t c)
{
    if (c == u'"')
        m_quoted = !m_quoted;
    else if (m_quoted)
        return;
    else if (c == u'\t')
        ++m_tabs;
    else if (c == u';')
        ++m_semicolons;
    else if (c == u',')
        ++m_commas;
}

QChar DelimiterCount::delimiter() const
{
    if (m_tabs > 0 && m_tabs >= m_semicolons && m_tabs >= m_commas)
        return QLatin1Char('\t');
    if (m_semicolons > 0 && m_semicolons >= m_commas)
        return QLatin1Char(';');
    return QLatin1Char(',');
}

void Utf8Check::feed(const char* data, qsizetype size)
{
    if (!m_valid || size <= 0)
        return;
    QByteArray joined;
    QByteArrayView bytes(data, size);
    if (!m_carry.isEmpty()) {
        joined = m_carry;
        joined.append(bytes);
        bytes = joined;
    }
    // Checked up to the start of the last character, which may go on in
    // the next piece; that start comes first next time.
    qsizetype cut = bytes.size();
    for (qsizetype back = 1; back <= 4 && back <= bytes.size(); ++back) {
        const auto b = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((b & 0xC0) != 0x80) {
            if (b >= 0x80)
                cut = bytes.size() - back;
            break;
        }
    }
    check(bytes.first(cut));
    m_carry = bytes.sliced(cut).toByteArray();
}

bool Utf8Check::valid()
{
    if (!m_carry.isEmpty()) {
        check(m_carry);  // an unfinished character at the very end is no UTF-8
        m_carry.clear();
    }
    return m_valid;
}

void Utf8Check::check(QByteArrayView bytes)
{
    if (!m_valid || bytes.isEmpty())
        return;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    std::vector<QChar> out(size_t(bytes.size()) + 1);
    utf8.appendToBuffer(out.data(), bytes);
    if (utf8.hasError())
        m_valid = false;
}

DelimitedReader::DelimitedReader(QIODevice* device, Utf8Check* check) : m_device(device), m_check(check)
{
    m_buffer.reserve(kBufferBytes);
    m_bufferStart = device->pos();
    m_at = m_end = m_buffer.constData();
}

void DelimitedReader::seek(qint64 offset)
{
    const qint64 held = m_end - m_buffer.constData();
    if (offset >= m_bufferStart && offset <= m_bufferStart + held) {
        m_at = m_buffer.constData() + (offset - m_bufferStart);
        return;
    }
    m_device->seek(offset);
    m_bufferStart = offset;
    m_buffer.resize(0);
    m_at = m_end = m_buffer.constData();
}

bool DelimitedReader::fill()
{
    m_bufferStart += m_end - m_buffer.constData();
    m_buffer.resize(kBufferBytes);
    const qint64 n = m_device->read(m_buffer.data(), kBufferBytes);
    if (n < 0)
        m_failed = true;
    m_buffer.resize(n > 0 ? qsizetype(n) : 0);
    m_at = m_buffer.constData();
    m_end = m_at + m_buffer.size();
    if (m_check && m_bufferStart + m_buffer.size() > m_checked) {
        const qint64 from = std::max(m_checked, m_bufferStart);
        m_check->feed(m_at + (from - m_bufferStart), qsizetype(m_bufferStart + m_buffer.size() - from));
        m_checked = m_bufferStart + m_buffer.size();
    }
    return m_at != m_end;
}

DelimiterCount DelimitedReader::headerDelimiters()
{
    const qint64 start = offset();
    DelimiterCount count;
    for (int c; (c = peek()) >= 0; ++m_at) {
        if (!count.quoted() && (c == '\n' || c == '\r'))
            break;
        count.add(char16_t(c));
    }
    seek(start);
    return count;
}

// Takes bytes up to a delimiter, a line break or the end; true when there
// was any.
bool DelimitedReader::takePlain(char delimiter, QByteArray* out)
{
    bool any = false;
    for (;;) {
        if (m_at == m_end && !fill())
            return any;
        const char* p = m_at;
        while (p < m_end && *p != delimiter && *p != '\n' && *p != '\r')
            ++p;
        if (p > m_at) {
            any = true;
            if (out)
                out->append(m_at, p - m_at);
            m_at = p;
        }
        if (p < m_end)
            return any;
    }
}

// After the opening quote: up to the closing one; "" is one quote.
void DelimitedReader::takeQuoted(QByteArray* out)
{
    for (;;) {
        if (m_at == m_end && !fill())
            return;
        const auto* quote = static_cast<const char*>(std::memchr(m_at, '"', size_t(m_end - m_at)));
        const char* stop = quote ? quote : m_end;
        if (out)
            out->append(m_at, stop - m_at);
        m_at = stop;
        if (!quote)
            continue;
        ++m_at;
        if (peek() != '"')
            return;
        if (out)
            out->append('"');
        ++m_at;
    }
}

DelimitedReader::Line DelimitedReader::readLine(char delimiter, std::vector<QByteArray>* fields, bool all)
{
    if (peek() < 0)
        return Line::End;
    const int delim = static_cast<unsigned char>(delimiter);
    size_t wanted = fields ? fields->size() : 0;
    size_t field = 0;
    bool content = false;
    for (;; ++field) {
        if (all && field == wanted)
            fields->resize(++wanted);
        QByteArray* out = field < wanted ? &(*fields)[field] : nullptr;
        if (out)
            out->resize(0);
        if (peek() == '"') {
            ++m_at;
            content = true;
            takeQuoted(out);
            takePlain(delimiter, nullptr);  // stray text after the closing quote
        } else if (takePlain(delimiter, out)) {
            content = true;
        }
        if (peek() != delim)
            break;
        ++m_at;
        content = true;
    }
    if (all)
        fields->resize(field + 1);
    for (size_t i = field + 1; i < wanted; ++i)
        (*fields)[i].resize(0);
    if (peek() == '\r')
        ++m_at;
    if (peek() == '\n')
        ++m_at;
    return content ? Line::Record : Line::Blank;
}

DelimitedReader::Line DelimitedReader::readRecord(char delimiter, std::vector<QByteArray>* fields, bool all)
{
    Line line;
    while ((line = readLine(delimiter, fields, all)) == Line::Blank) {
    }
    return line;
}
