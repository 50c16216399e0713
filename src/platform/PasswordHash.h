#pragma once

#include <QString>

// Argon2id password hashes (libsodium). The stored text is the library's own
// self-describing string, so parameters can change without a schema change.
QString HashPassword(const QString& password);
bool VerifyPassword(const QString& password, const QString& storedHash);
