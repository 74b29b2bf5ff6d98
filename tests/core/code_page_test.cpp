/*
 * Checks conversion between Unicode text and the single-byte code pages, including that each page
 * turns every byte it defines back into the same byte. Also checks reading bytes that may be UTF-8
 * or Windows-1250, and the Mazovia to Windows-1250 byte mapping.
 */
#include "core/code_page.h"

#include <gtest/gtest.h>

TEST(CodePage, PolishLettersInEachPage)
{
    const QString polish = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    EXPECT_EQ(ToCp1250(polish), QByteArray("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF"));
    EXPECT_EQ(EncodeCodePage(QStringLiteral("ął"), CodePage::Ibm852), QByteArray("\xA5\x88"));
    EXPECT_EQ(EncodeCodePage(QStringLiteral("Жж"), CodePage::Windows1251), QByteArray("\xC6\xE6"));
    // A character with no byte in the target page becomes '?'.
    EXPECT_EQ(ToCp1250(QStringLiteral("Ж")), QByteArray("?"));  // no place in 1250
}

TEST(CodePage, EveryDefinedByteRoundTrips)
{
    for (CodePage page : {CodePage::Windows1250, CodePage::Windows1251, CodePage::Ibm852}) {
        int defined = 0;
        // Each of the 256 bytes must decode to a single character. Bytes decoding to U+FFFD are
        // skipped; every other byte must encode back to itself, and at least 250 must be defined.
        for (int b = 0; b < 256; ++b) {
            const QByteArray one(1, char(b));
            const QString s = DecodeCodePage(one, page);
            ASSERT_EQ(s.size(), 1);
            if (s[0] == QChar(0xFFFD))
                continue;  // unassigned in this page (0x98 in 1250, say)
            ++defined;
            EXPECT_EQ(EncodeCodePage(s, page), one) << "page " << int(page) << " byte " << b;
        }
        EXPECT_GE(defined, 250) << "page " << int(page);
    }
}

TEST(CodePage, Utf8OrWindows1250)
{
    // Valid UTF-8 is read as UTF-8, while other bytes are read as Windows-1250; both inputs give
    // the same text.
    EXPECT_EQ(DecodeUtf8OrCp1250(QByteArray("\xC5\xBC\x61")), QStringLiteral("ża"));
    EXPECT_EQ(DecodeUtf8OrCp1250(QByteArray("\xBF\x61")), QStringLiteral("ża"));
}

TEST(CodePage, MazoviaBytes)
{
    // the 18 Polish letters, then degree, micro and division sign
    const QByteArray mazovia("\x86\x8D\x91\x92\xA4\xA2\x9E\xA6\xA7\x8F\x95\x90\x9C\xA5\xA3\x98\xA0\xA1\xF8\xE6\xF6");
    EXPECT_EQ(FromCp1250(MazoviaToCp1250(mazovia)), QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ°µ÷"));
    // Bytes outside the Mazovia letters pass through unchanged.
    EXPECT_EQ(MazoviaToCp1250("abc\x80"), QByteArray("abc\x80"));
}
