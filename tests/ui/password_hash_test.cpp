// Stored passwords: salted slow digests, plain text from older files still
// accepted, and what the settings file receives.
#include "ui/setup/password_hash.h"

#include <gtest/gtest.h>

TEST(PasswordHash, DigestIsSaltedAndVerifies)
{
    const QString a = HashPassword(QStringLiteral("zażółć"));
    const QString b = HashPassword(QStringLiteral("zażółć"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("pbkdf2-sha256$120000$")));
    EXPECT_FALSE(a.contains(QStringLiteral("zażółć")));
    EXPECT_NE(a, b);  // a fresh salt each time
    EXPECT_TRUE(IsPasswordHash(a));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("zażółć"), a));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("zażółć"), b));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("zazolc"), a));
    EXPECT_FALSE(VerifyPassword(QString(), a));
}

TEST(PasswordHash, KnownDigestOfTheStandardTestVector)
{
    // The published PBKDF2-HMAC-SHA256 vector ("password", "salt", one
    // iteration): a stored digest is checked with its own count and salt.
    const QString stored = QStringLiteral("pbkdf2-sha256$1$") + QString::fromLatin1(QByteArray("salt").toBase64()) +
                           QLatin1Char('$') +
                           QString::fromLatin1(QByteArray::fromHex("120fb6cffcf8b32c43e7225256c4f837"
                                                                   "a86548c92ccc35480805987cb70be17b")
                                                   .toBase64());
    EXPECT_TRUE(VerifyPassword(QStringLiteral("password"), stored));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("Password"), stored));
}

TEST(PasswordHash, PlainTextAndDamagedDigestsCompareAsText)
{
    struct Case {
        const char* stored;
        const char* typed;
        bool accepted;
        bool isHash;
    };
    const Case cases[] = {
        {"tajne", "tajne", true, false},
        {"tajne", "Tajne", false, false},
        {"", "", true, false},
        {"", "x", false, false},
        // Looks like a digest but is not one: taken as the text it is.
        {"pbkdf2-sha256$abc$c2FsdA==$AAAA", "pbkdf2-sha256$abc$c2FsdA==$AAAA", true, false},
        {"pbkdf2-sha256$0$c2FsdA==$AAAA", "x", false, false},
        {"pbkdf2-sha256$99999999999$c2FsdA==$AAAA", "x", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(IsPasswordHash(QString::fromUtf8(c.stored)), c.isHash);
        EXPECT_EQ(VerifyPassword(QString::fromUtf8(c.typed), QString::fromUtf8(c.stored)), c.accepted);
    }
}

TEST(PasswordHash, StoredFormHashesOnlyPlainText)
{
    EXPECT_EQ(StoredPasswordForm(QString()), QString());
    const QString digest = HashPassword(QStringLiteral("abc"));
    EXPECT_EQ(StoredPasswordForm(digest), digest);
    const QString fromPlain = StoredPasswordForm(QStringLiteral("abc"));
    EXPECT_TRUE(IsPasswordHash(fromPlain));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("abc"), fromPlain));
}
