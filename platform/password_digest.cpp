#include "platform/password_digest.h"

#include <sodium.h>

namespace platform::password {

namespace {
bool &minimum()
{
    static bool value = false;
    return value;
}

bool ready()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}
} // namespace

void useMinimumCost(bool value) { minimum() = value; }

QString digest(const QString &text)
{
    if (!ready())
        return QString();
    const QByteArray utf8 = text.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const unsigned long long ops = minimum() ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = minimum() ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str_alg(out, utf8.constData(), size_t(utf8.size()), ops, mem, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool isDigest(const QString &stored) { return stored.startsWith(QLatin1String("$argon2")); }

bool verify(const QString &stored, const QString &text)
{
    if (!ready() || !isDigest(stored))
        return false;
    const QByteArray s = stored.toLatin1();
    const QByteArray utf8 = text.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), utf8.constData(), size_t(utf8.size())) == 0;
}

} // namespace platform::password
