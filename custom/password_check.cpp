/*
 * Compares typed text with the stored password and recovery digest, and runs such comparisons on a
 * worker thread. A text goes from check() through a one-place slot guarded by m_mutex to work(),
 * which runs the checker. A match comes back as a queued call to finished(), which emits `matched`
 * if no later text has been submitted.
 */
#include "custom/password_check.h"

#include "core/settings.h"
#include "platform/password_digest.h"

namespace {
// A plain QString copy would share its buffer, and a wipe through one would reach the other. A
// null text stays null.
QString ownCopy(const QString &text)
{
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}
} // namespace

StoredPasswords::StoredPasswords(const StoredPasswords &other)
    : password(ownCopy(other.password)), recovery(ownCopy(other.recovery))
{
}

StoredPasswords &StoredPasswords::operator=(const StoredPasswords &other)
{
    // Self-assignment must skip the wipes, which would destroy the source before it is copied.
    if (this != &other) {
        platform::password::wipe(password);
        platform::password::wipe(recovery);
        password = ownCopy(other.password);
        recovery = ownCopy(other.recovery);
    }
    return *this;
}

StoredPasswords::~StoredPasswords()
{
    platform::password::wipe(password);
    platform::password::wipe(recovery);
}

StoredPasswords StoredPasswords::read()
{
    StoredPasswords stored;
    stored.password = GetIni(ini::Options, ini::PW);
    stored.recovery = GetIni(ini::Options, ini::Recovery);
    return stored;
}

PasswordCheckResult CheckPassword(const QString &entry, const StoredPasswords &stored)
{
    namespace pw = platform::password;
    PasswordCheckResult result;
    if (!stored.password.isEmpty()) {
        if (pw::isDigest(stored.password)) {
            result.matches = pw::verify(stored.password, entry);
        } else {
            // The entry arrives in upper case, so a stored "Secret" has to become "SECRET" to
            // match it.
            QString plain = stored.password.toUpper();
            result.matches = pw::equalInConstantTime(plain, entry);
            pw::wipe(plain);
            // Without a digest the plain value stays until the next time.
            if (result.matches)
                result.upgrade = pw::digest(entry);
        }
    }
    // Tried only after the password failed or is absent; a match here leaves `upgrade` empty, so
    // PW is not replaced.
    if (!result.matches && !stored.recovery.isEmpty())
        result.matches = pw::verify(stored.recovery, entry);
    return result;
}

PasswordCheck::PasswordCheck(Checker checker, QObject *parent)
    : QObject(parent), m_checker(std::move(checker)), m_thread(&PasswordCheck::work, this)
{
}

PasswordCheck::~PasswordCheck()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        platform::password::wipe(m_pending);
    }
    m_wake.notify_one();
    m_thread.join();
}

void PasswordCheck::check(const QString &text)
{
    {
        std::lock_guard lock(m_mutex);
        platform::password::wipe(m_pending);
        // A copy of its own: the worker wipes it, and must not wipe the
        // caller's text under its feet.
        m_pending = ownCopy(text);
        // With text 1 under check, texts 2 and 3 leave only 3 in the slot; result 1 then finds
        // m_latest at 3 and is dropped.
        m_pendingGeneration = ++m_latest;
        m_hasPending = true;
    }
    m_wake.notify_one();
}

void PasswordCheck::work()
{
    for (;;) {
        QString text;
        quint64 generation = 0;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_hasPending; });
            if (m_stop)
                return;
            text = std::move(m_pending);
            m_pending = QString();
            generation = m_pendingGeneration;
            m_hasPending = false;
        }
        // Runs outside the lock, so check() need not wait for a digest.
        const PasswordCheckResult result = m_checker(text);
        platform::password::wipe(text);
        if (result.matches) {
            // Posted to this object: the destructor joins this thread before
            // the object goes, and a posted call dies with its object.
            QMetaObject::invokeMethod(
                this, [this, generation, result] { finished(generation, result); }, Qt::QueuedConnection);
        }
    }
}

void PasswordCheck::finished(quint64 generation, const PasswordCheckResult &result)
{
    if (generation == m_latest)
        Q_EMIT matched(result);
}
