/*
 * Hashes a password's UTF-8 bytes into libsodium's self-describing hash string, and verifies a
 * password against such a string; each call first initialises the library and throws if it cannot.
 */
#include "PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace {
void EnsureSodium()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

QString HashPassword(const QString& password)
{
    EnsureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits: a login must stay quick on a clerk's machine.
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& password, const QString& storedHash)
{
    EnsureSodium();
    const QByteArray hash = storedHash.toLatin1();
    // The stored text and its ending NUL must fit in crypto_pwhash_STRBYTES, so an empty or
    // overlong hash fails at once without reaching the library.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size()))
        == 0;
}
