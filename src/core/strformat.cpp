#include "core/strformat.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace {
locale_t CLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return loc;
}

// The printer command templates are almost all literal text with %d, %.4d,
// %s: a record loop formats several per label, and the C library's general
// formatter (with its locale switch) costs many times the work of writing
// those few digits. Such formats are written here, to the byte what
// vsnprintf writes; every other one goes to vsnprintf.
struct Conversion {
    bool left;      // '-'
    bool zero;      // '0'
    int width;
    int precision;  // -1: none
    int longs;      // 'l' count
    char kind;      // d i s c
};

// Reads one conversion after its '%'; false for what only vsnprintf writes.
bool ReadConversion(const char*& p, Conversion& c)
{
    c = Conversion{false, false, 0, -1, 0, 0};
    if (*p == 'd') {  // the most common by far
        c.kind = 'd';
        return true;
    }
    for (;; ++p) {
        if (*p == '-')
            c.left = true;
        else if (*p == '0')
            c.zero = true;
        else
            break;
    }
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (c.width > 999)
            return false;
        c.width = c.width * 10 + (*p - '0');
    }
    if (*p == '.') {
        ++p;
        c.precision = 0;
        for (; *p >= '0' && *p <= '9'; ++p) {
            if (c.precision > 999)
                return false;
            c.precision = c.precision * 10 + (*p - '0');
        }
    }
    for (; *p == 'l'; ++p)
        ++c.longs;
    c.kind = *p;
    switch (c.kind) {
    case 'd':
    case 'i':
        return c.longs <= 2;
    case 's':
    case 'c':
        // Zero padding and precision of texts are left to the library.
        return c.longs == 0 && !c.zero && c.precision < 0;
    default:
        return false;
    }
}

// Collects the output on the stack; only a long one goes to the heap.
class Output {
public:
    // Byte by byte: the literal runs and numbers of a command template are a
    // few bytes long, shorter than a call to copy them costs.
    void PutChar(char c)
    {
        if (m_used == qsizetype(sizeof m_buffer))
            Spill();
        m_buffer[m_used++] = c;
    }
    void Put(const char* data, qsizetype length)
    {
        if (m_used + length > qsizetype(sizeof m_buffer))
            Spill();
        if (length > qsizetype(sizeof m_buffer)) {
            m_spilled.append(data, length);
            return;
        }
        std::memcpy(m_buffer + m_used, data, size_t(length));
        m_used += length;
    }
    void Repeat(char c, qsizetype count)
    {
        if (count <= 0)
            return;
        if (count <= 8) {  // the zeros of "%.4d" and the like
            for (; count > 0; --count)
                PutChar(c);
            return;
        }
        if (m_used + count > qsizetype(sizeof m_buffer))
            Spill();
        if (count > qsizetype(sizeof m_buffer)) {
            m_spilled.append(count, c);
            return;
        }
        std::memset(m_buffer + m_used, c, size_t(count));
        m_used += count;
    }
    void AppendTo(QByteArray& to)
    {
        if (!m_spilled.isEmpty())
            to += m_spilled;
        to.append(m_buffer, m_used);
    }
    QByteArray Bytes()
    {
        if (m_spilled.isEmpty())
            return QByteArray(m_buffer, m_used);
        Spill();
        return m_spilled;
    }

private:
    void Spill()
    {
        m_spilled.append(m_buffer, m_used);
        m_used = 0;
    }

    char m_buffer[256];
    qsizetype m_used = 0;
    QByteArray m_spilled;
};

void WriteInteger(Output& out, const Conversion& c, long long value)
{
    char digits[24];
    char* end = digits + sizeof digits;
    char* first = end;
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    // "%.0d" of zero writes no digit at all.
    while (magnitude != 0 || (first == end && c.precision != 0)) {
        *--first = char('0' + magnitude % 10);
        magnitude /= 10;
    }
    const qsizetype count = end - first;
    const qsizetype zeros = c.precision > count ? c.precision - count : 0;
    const qsizetype sign = value < 0 ? 1 : 0;
    const qsizetype padding = c.width - (sign + zeros + count);
    // The '0' flag pads with zeros only when no precision is given.
    const bool zeroPad = c.zero && !c.left && c.precision < 0;
    if (padding <= 0 && zeros == 0) {
        if (sign)
            out.PutChar('-');
        for (; first != end; ++first)
            out.PutChar(*first);
        return;
    }
    if (!c.left && !zeroPad)
        out.Repeat(' ', padding);
    if (sign)
        out.Put("-", 1);
    if (zeroPad)
        out.Repeat('0', padding);
    out.Repeat('0', zeros);
    out.Put(first, count);
    if (c.left)
        out.Repeat(' ', padding);
}

constexpr qsizetype kShortText = 16;

void WriteText(Output& out, const Conversion& c, const char* text, qsizetype length)
{
    if (!c.left)
        out.Repeat(' ', c.width - length);
    if (length <= kShortText) {
        for (qsizetype i = 0; i < length; ++i)
            out.PutChar(text[i]);
    } else {
        out.Put(text, length);
    }
    if (c.left)
        out.Repeat(' ', c.width - length);
}

// Writes `format` as it goes; false at the first conversion only vsnprintf
// writes (what was written then is dropped).
bool Format(Output& out, const char* format, va_list args)
{
    for (const char* p = format; *p;) {
        for (; *p && *p != '%'; ++p)
            out.PutChar(*p);
        if (!*p)
            break;
        ++p;
        if (*p == '%') {
            out.PutChar('%');
            ++p;
            continue;
        }
        Conversion c;
        if (!ReadConversion(p, c))
            return false;
        ++p;
        switch (c.kind) {
        case 'd':
        case 'i':
            if (c.longs == 0)
                WriteInteger(out, c, va_arg(args, int));
            else if (c.longs == 1)
                WriteInteger(out, c, va_arg(args, long));
            else
                WriteInteger(out, c, va_arg(args, long long));
            break;
        case 'c': {
            const char ch = char(va_arg(args, int));
            WriteText(out, c, &ch, 1);
            break;
        }
        default: {
            const char* text = va_arg(args, const char*);
            if (!text)
                text = "(null)";
            WriteText(out, c, text, qsizetype(std::strlen(text)));
            break;
        }
        }
    }
    return true;
}

}  // namespace

namespace {

// What only the C library writes, in the C locale.
QByteArray LibraryFormat(const char* format, va_list args)
{
    locale_t previous = uselocale(CLocale());
    char small[256];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    QByteArray out;
    if (n < 0) {
        out = QByteArray();
    } else if (n < int(sizeof small)) {
        out = QByteArray(small, n);
    } else {
        out.resize(n);
        std::vsnprintf(out.data(), size_t(n) + 1, format, copy);
    }
    va_end(copy);
    uselocale(previous);
    return out;
}

}  // namespace

QByteArray Sprintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    {
        Output out;
        if (Format(out, format, args)) {
            va_end(args);
            va_end(again);
            return out.Bytes();
        }
    }
    va_end(args);
    QByteArray out = LibraryFormat(format, again);
    va_end(again);
    return out;
}

void AppendVSprintf(QByteArray& to, const char* format, va_list args)
{
    va_list again;
    va_copy(again, args);
    Output out;
    if (Format(out, format, args))
        out.AppendTo(to);
    else
        to += LibraryFormat(format, again);
    va_end(again);
}

void AppendSprintf(QByteArray& to, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendVSprintf(to, format, args);
    va_end(args);
}
