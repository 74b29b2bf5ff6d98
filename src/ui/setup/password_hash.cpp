#include "ui/setup/password_hash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <optional>

namespace {

constexpr QLatin1StringView kScheme("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
// A count read from a file is bounded so that a damaged entry cannot stall
// the dialog for minutes.
constexpr int kMaxIterations = 10000000;

struct ParsedHash {
    int iterations = 0;
    QByteArray salt, digest;
};

std::optional<ParsedHash> Parse(const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return std::nullopt;
    ParsedHash h;
    bool ok = false;
    h.iterations = parts[1].toInt(&ok);
    if (!ok || h.iterations < 1 || h.iterations > kMaxIterations)
        return std::nullopt;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto digest = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !digest || salt.decoded.isEmpty() || digest.decoded.size() != kDigestBytes)
        return std::nullopt;
    h.salt = salt.decoded;
    h.digest = digest.decoded;
    return h;
}

QByteArray Derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kDigestBytes);
}

// The time taken does not depend on where the first difference lies.
bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

QString HashPassword(const QString& password)
{
    if (password.isEmpty())
        return QString();
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray digest = Derive(password, salt, kPasswordIterations);
    return QStringList{kScheme, QString::number(kPasswordIterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(digest.toBase64())}
        .join(QLatin1Char('$'));
}

bool IsPasswordHash(const QString& stored)
{
    return Parse(stored).has_value();
}

bool VerifyPassword(const QString& password, const QString& stored)
{
    if (const std::optional<ParsedHash> h = Parse(stored))
        return SameBytes(Derive(password, h->salt, h->iterations), h->digest);
    return SameBytes(password.toUtf8(), stored.toUtf8());
}

QString StoredPasswordForm(const QString& value)
{
    if (value.isEmpty() || IsPasswordHash(value))
        return value;
    return HashPassword(value);
}
