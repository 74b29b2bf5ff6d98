#pragma once
// Stored passwords: a salted PBKDF2-HMAC-SHA256 digest, never the password.
// The stored text reads "pbkdf2-sha256$<iterations>$<salt>$<digest>" with
// salt and digest in base64. An empty password stays empty: it means the
// account has none. Settings files written before passwords were hashed
// hold them as plain text; such a value is still accepted.
#include <QString>

// Iterations for new digests; a stored digest carries its own count.
constexpr int kPasswordIterations = 120000;

// The stored form of a new password (empty for an empty one).
QString HashPassword(const QString& password);
// True when `stored` is a digest made by HashPassword (and not plain text).
bool IsPasswordHash(const QString& stored);
// Whether `password` is the one `stored` stands for: the digest is
// recomputed with the stored salt and count, a plain-text value is compared
// as it stands.
bool VerifyPassword(const QString& password, const QString& stored);
// What goes into the settings file for a value held in memory: digests and
// empty values as they are, plain text hashed.
QString StoredPasswordForm(const QString& value);
