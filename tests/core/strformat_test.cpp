#include "core/strformat.h"

#include <QByteArray>
#include <clocale>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// What the C library writes for the same format and arguments.
QByteArray Library(const char* format, ...)
{
    char buffer[4096];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return QByteArray(buffer, n);
}

}  // namespace

TEST(Sprintf, WritesWhatTheLibraryWrites)
{
    const int ints[] = {0, 1, -1, 7, -7, 42, 999, -1000, 12345, INT_MAX, INT_MIN};
    const char* intFormats[] = {"%d", "%i", "%.0d", "%.2d", "%.4d", "%2d", "%6d", "%-6d|", "%06d", "%-06d|",
                                "%08.3d", "%6.3d", "%-6.3d|", "%1.1d", "%.12d", "[%d,%d]"};
    for (const char* format : intFormats)
        for (int v : ints)
            EXPECT_EQ(Sprintf(format, v, v), Library(format, v, v)) << format << " " << v;
    const long long wide[] = {0, -1, 5000000000LL, -5000000000LL, LLONG_MAX, LLONG_MIN};
    for (long long v : wide) {
        EXPECT_EQ(Sprintf("%.5lld,%lld", v, v), Library("%.5lld,%lld", v, v)) << v;
        EXPECT_EQ(Sprintf("%ld|%-9ld|", long(v), long(v)), Library("%ld|%-9ld|", long(v), long(v))) << v;
    }
    EXPECT_EQ(Sprintf("%s-%5s|%-5s|%s", "ab", "cd", "ef", ""), Library("%s-%5s|%-5s|%s", "ab", "cd", "ef", ""));
    EXPECT_EQ(Sprintf("%c%3c|%-3c|", 'x', 'y', 'z'), Library("%c%3c|%-3c|", 'x', 'y', 'z'));
    EXPECT_EQ(Sprintf("100%% %d%%", 5), QByteArray("100% 5%"));
    EXPECT_EQ(Sprintf("%%%%%d%%%%", 5), QByteArray("%%5%%"));
    // More conversions than one format usually holds.
    EXPECT_EQ(Sprintf("%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18),
              QByteArray("123456789101112131415161718"));
    // Longer than the stack buffer, in one piece and in several.
    const QByteArray a(300, 'a'), b(200, 'b');
    EXPECT_EQ(Sprintf("%s|%s|%600d|%-300s|", a.constData(), b.constData(), -3, "x"),
              Library("%s|%s|%600d|%-300s|", a.constData(), b.constData(), -3, "x"));
}

TEST(Sprintf, PrinterTemplates)
{
    EXPECT_EQ(Sprintf("\033P%.2d\r\n", 3), QByteArray("\033P03\r\n"));
    EXPECT_EQ(Sprintf("~SD%2d", 8), QByteArray("~SD 8"));
    EXPECT_EQ(Sprintf("%d911S99%s", 1, "00100020"), QByteArray("1911S9900100020"));
    EXPECT_EQ(Sprintf("O%.4d\r\n", -12), QByteArray("O-0012\r\n"));
    // A NUL character is part of the bytes.
    EXPECT_EQ(Sprintf("a%cb", 0), QByteArray("a\0b", 3));
}

TEST(Sprintf, OtherConversionsUseTheCLocale)
{
    // Whatever the desktop's locale, a decimal point stays a point.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const QByteArray saved(previous ? previous : "C");
    std::setlocale(LC_NUMERIC, "pl_PL.UTF-8");
    EXPECT_EQ(Sprintf("%5.1f|%x|%+d|%.2s", 2.25, 255, 3, "abc"), QByteArray("  2.2|ff|+3|ab"));
    std::setlocale(LC_NUMERIC, saved.constData());
    // Longer than any stack buffer.
    const QByteArray longText(1000, 'q');
    EXPECT_EQ(Sprintf("%5.1f%s", 1.0, longText.constData()), "  1.0" + longText);
}

TEST(Sprintf, AppendsBehindWhatIsThere)
{
    QByteArray out("^XA");
    AppendSprintf(out, "^FO%d,%d\r\n", 16, -4);
    EXPECT_EQ(out, QByteArray("^XA^FO16,-4\r\n"));
    // Longer than the stack buffer, and a conversion only the library writes.
    const QByteArray a(300, 'a');
    AppendSprintf(out, "%s|%600d|", a.constData(), 7);
    AppendSprintf(out, "%5.1f%c", 2.25, 'z');
    EXPECT_EQ(out, "^XA^FO16,-4\r\n" + Library("%s|%600d|", a.constData(), 7) + "  2.2z");
}
