/*
 * Turns passwords into salted digest strings, checks texts against them, and clears the memory
 * passwords lay in. The functions that hash or compare go through ready() first and give an empty
 * string or false when libsodium cannot start. digest() and verify() also wipe the UTF-8 copies
 * they make.
 */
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
    // sodium_init() gives 0 the first time, 1 when already done and -1 on failure; the static
    // keeps the result.
    static const bool ok = sodium_init() >= 0;
    return ok;
}
} // namespace

void useMinimumCost(bool value) { minimum() = value; }

QString digest(const QString &text)
{
    if (!ready())
        return QString();
    QByteArray utf8 = text.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const unsigned long long ops = minimum() ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = minimum() ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    const bool made =
        crypto_pwhash_str_alg(out, utf8.constData(), size_t(utf8.size()), ops, mem, crypto_pwhash_ALG_ARGON2ID13) == 0;
    wipe(utf8);
    // Hashing can fail, for one when its memory cannot be had; an empty string then means no
    // digest was made.
    return made ? QString::fromLatin1(out) : QString();
}

bool isDigest(const QString &stored) { return stored.startsWith(QLatin1String("$argon2")); }

bool verify(const QString &stored, const QString &text)
{
    if (!ready() || !isDigest(stored))
        return false;
    const QByteArray s = stored.toLatin1();
    QByteArray utf8 = text.toUtf8();
    // Salt and cost are read from the stored string, so a digest verifies whatever minimum() says
    // now.
    const bool ok = crypto_pwhash_str_verify(s.constData(), utf8.constData(), size_t(utf8.size())) == 0;
    wipe(utf8);
    return ok;
}

bool equalInConstantTime(const QString &a, const QString &b)
{
    if (!ready())
        return false;
    // Digests of equal length hide the lengths as well as the contents.
    unsigned char da[crypto_generichash_BYTES];
    unsigned char db[crypto_generichash_BYTES];
    crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char *>(a.constData()),
                       size_t(a.size()) * sizeof(QChar), nullptr, 0);
    crypto_generichash(db, sizeof db, reinterpret_cast<const unsigned char *>(b.constData()),
                       size_t(b.size()) * sizeof(QChar), nullptr, 0);
    const bool equal = sodium_memcmp(da, db, sizeof da) == 0;
    sodium_memzero(da, sizeof da);
    sodium_memzero(db, sizeof db);
    return equal;
}

namespace {
// The whole allocation, also the room past the end where characters taken
// off the end still lie. Literals and raw data own no allocation.
template <typename Text> void wipeAllocation(Text &text)
{
    // data_ptr() does not detach; a detaching data() on a shared text would zero a fresh copy and
    // leave the original.
    auto &data = text.data_ptr();
    if (data.d_ptr()) {
        auto *begin = data.data() - data.freeSpaceAtBegin();
        // The capacity counts elements, not bytes: 32 QChars are 64 bytes.
        sodium_memzero(begin, size_t(data.d_ptr()->constAllocatedCapacity()) * sizeof(*begin));
    }
    text = Text();
}
} // namespace

void wipe(QString &text) { wipeAllocation(text); }

void wipe(QByteArray &bytes) { wipeAllocation(bytes); }

} // namespace platform::password
