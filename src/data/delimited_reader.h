#pragma once
// The lines of delimited text read forward from any byte of a file, through
// a buffer of fixed size: a table of a million records is never in memory.
// Quotes, delimiters and line breaks are ASCII in UTF-8 and Windows-1250
// alike, so lines are cut on the bytes and only field values are decoded.
#include <QByteArray>
#include <QIODevice>
#include <QStringView>
#include <vector>

// How often each delimiter occurs in a header line outside quotes.
class DelimiterCount {
public:
    void add(char16_t c);
    // The most frequent of tab, semicolon and comma (tab, then semicolon
    // win a tie); comma when none.
    QChar delimiter() const;
    bool quoted() const { return m_quoted; }

private:
    bool m_quoted = false;
    int m_tabs = 0, m_semicolons = 0, m_commas = 0;
};

// Whether a stream of bytes fed in pieces of any size is valid UTF-8 as a
// whole.
class Utf8Check {
public:
    void feed(const char* data, qsizetype size);
    bool valid();  // after the last piece

private:
    void check(QByteArrayView bytes);

    QByteArray m_carry;  // an unfinished character at the end of a piece
    bool m_valid = true;
};

class DelimitedReader {
public:
    enum class Line { End, Blank, Record };

    // Reads `device` (open for reading, not owned). With `check`, every
    // byte read passes through it.
    explicit DelimitedReader(QIODevice* device, Utf8Check* check = nullptr);

    qint64 offset() const { return m_bufferStart + (m_at - m_buffer.constData()); }
    void seek(qint64 offset);

    // The bytes up to the first line break outside quotes (a quote toggles
    // wherever it stands), for the delimiter; the position stays put.
    DelimiterCount headerDelimiters();

    // Reads one line up to and with its line break (\r\n, \n or \r) outside
    // quotes. A field in quotes may hold delimiters, line breaks and doubled
    // quotes; text after its closing quote is dropped. With `fields`, the
    // first `fields->size()` field values are put there (quotes undone;
    // those the line lacks are emptied), or with `all` every field of the
    // line; without, the line is only passed over. A line with no character
    // but its break is Blank.
    Line readLine(char delimiter, std::vector<QByteArray>* fields, bool all = false);
    // The next line that is not blank.
    Line readRecord(char delimiter, std::vector<QByteArray>* fields, bool all = false);

    // True when the device failed to give bytes it should have.
    bool failed() const { return m_failed; }

private:
    int peek()
    {
        if (m_at == m_end && !fill())
            return -1;
        return static_cast<unsigned char>(*m_at);
    }
    bool fill();
    bool takePlain(char delimiter, QByteArray* out);
    void takeQuoted(QByteArray* out);

    QIODevice* m_device;
    Utf8Check* m_check;
    QByteArray m_buffer;
    const char* m_at = nullptr;
    const char* m_end = nullptr;
    qint64 m_bufferStart = 0;  // file offset of the buffer's first byte
    qint64 m_checked = 0;      // bytes up to here went through the check
    bool m_failed = false;
};
