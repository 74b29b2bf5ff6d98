/*
 * Converts between Unicode text and three single-byte code pages through lookup tables built once
 * from the Qt codecs, and maps Mazovia bytes to Windows-1250. Decoding reads one table entry per
 * byte, and encoding searches the same table backwards from character to byte. DecodeUtf8OrCp1250
 * tries strict UTF-8 first and falls back to the Windows-1250 table.
 */
#include "core/code_page.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <utility>

namespace {

const char* CodecName(CodePage page)
{
    switch (page) {
    case CodePage::Windows1250: return "windows-1250";
    case CodePage::Windows1251: return "windows-1251";
    case CodePage::Ibm852: return "IBM852";
    }
    // Reached only for a value outside the enum, which then uses the Windows-1250 codec.
    return "windows-1250";
}

// Decoding tables are built once per code page from the ICU codecs: a
// single-byte page is a 256-entry table, which is also far faster than
// going through the codec for every short string.
struct SingleByteTable {
    std::array<char16_t, 256> toUnicode{};
    std::array<bool, 256> defined{};
};

const SingleByteTable& Table(CodePage page)
{
    // A function-local static is initialised once, even when first calls run at the same time, so
    // every later call gets the same tables without locking.
    static std::array<SingleByteTable, 3> tables = [] {
        std::array<SingleByteTable, 3> t{};
        for (int p = 0; p < 3; ++p) {
            QStringDecoder dec(CodecName(CodePage(p)), QStringConverter::Flag::Stateless);
            for (int b = 0; b < 256; ++b) {
                if (b < 0x80) {
                    // ASCII is ASCII in every page we use (ICU's IBM852
                    // would shuffle a few control codes)
                    t[p].toUnicode[b] = char16_t(b);
                    t[p].defined[b] = true;
                    continue;
                }
                char c = char(b);
                // A byte that an unusable codec or a valid one cannot decode becomes U+FFFD and is
                // marked undefined, so EncodeCodePage never matches it.
                QString s = dec.isValid() ? dec.decode(QByteArrayView(&c, 1)) : QString();
                bool ok = s.size() == 1 && s[0] != QChar(0xFFFD);
                t[p].toUnicode[b] = ok ? s[0].unicode() : char16_t(0xFFFD);
                t[p].defined[b] = ok;
            }
        }
        return t;
    }();
    return tables[int(page)];
}

}  // namespace

QString DecodeCodePage(const QByteArray& bytes, CodePage page)
{
    const SingleByteTable& t = Table(page);
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(t.toUnicode[static_cast<unsigned char>(bytes[i])]);
    return out;
}

QByteArray EncodeCodePage(const QString& text, CodePage page)
{
    const SingleByteTable& t = Table(page);
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t u = text[i].unicode();
        if (u < 0x80) {
            out[i] = char(u);
            continue;
        }
        char found = '?';
        // Linear search over the upper half, where the first defined byte that decodes to u wins.
        // A character outside the Basic Multilingual Plane takes two UTF-16 units, so it becomes
        // two '?'.
        for (int b = 0x80; b < 256; ++b) {
            if (t.defined[b] && t.toUnicode[b] == u) {
                found = char(b);
                break;
            }
        }
        out[i] = found;
    }
    return out;
}

QString DecodeUtf8OrCp1250(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString s = utf8.decode(bytes);
    // Any invalid sequence sends the whole text to Windows-1250, not just the bad bytes.
    if (!utf8.hasError())
        return s;
    return DecodeCodePage(bytes, CodePage::Windows1250);
}

namespace {
constexpr std::pair<unsigned char, unsigned char> kMazovia[] = {
    {0x8F, 0xA5}, {0x95, 0xC6}, {0x90, 0xCA}, {0x9C, 0xA3}, {0xA5, 0xD1}, {0xA3, 0xD3},
    {0x98, 0x8C}, {0xA0, 0x8F}, {0xA1, 0xAF}, {0x86, 0xB9}, {0x8D, 0xE6}, {0x91, 0xEA},
    {0x92, 0xB3}, {0xA4, 0xF1}, {0xA2, 0xF3}, {0x9E, 0x9C}, {0xA6, 0x9F}, {0xA7, 0xBF},
    {0xF8, 0xB0}, {0xE6, 0xB5}, {0xF6, 0xF7},
};
}  // namespace

unsigned char MazoviaByteToCp1250(unsigned char b)
{
    // The first pair whose source byte matches decides; an unmatched byte is returned unchanged.
    for (auto [from, to] : kMazovia)
        if (from == b)
            return to;
    return b;
}

QByteArray MazoviaToCp1250(const QByteArray& bytes)
{
    QByteArray out = bytes;
    for (char& c : out)
        c = char(MazoviaByteToCp1250(static_cast<unsigned char>(c)));
    return out;
}
