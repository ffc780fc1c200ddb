#pragma once

#include <QObject>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// What opens the program at start-up: the password in Options/PW (a digest,
// or an older plain value) and the recovery code's digest in
// Options/Recovery. Wiped when it goes.
struct StoredPasswords {
    QString password;
    QString recovery;

    StoredPasswords() = default;
    // Copies own their texts, so that one wiped leaves the others whole.
    StoredPasswords(const StoredPasswords &other);
    StoredPasswords &operator=(const StoredPasswords &other);
    StoredPasswords(StoredPasswords &&) = default;
    StoredPasswords &operator=(StoredPasswords &&) = default;
    ~StoredPasswords();

    static StoredPasswords read();
};

struct PasswordCheckResult {
    bool matches = false;
    // For a match with an older plain value: the digest to store instead.
    QString upgrade;
};

// Compares a normalised entry with the stored values. Takes a digest's time
// (a tenth of a second): safe to run on any thread, it touches no file.
PasswordCheckResult CheckPassword(const QString &entry, const StoredPasswords &stored);

// Checks typed texts on a thread of its own, so that no key waits for a
// digest. Only the latest text counts: texts typed while a check runs are
// skipped, and a result for a text that has since changed is dropped.
class PasswordCheck : public QObject {
    Q_OBJECT

public:
    // Runs on the checking thread. The text is wiped when it returns: a
    // checker keeps no copy of it.
    using Checker = std::function<PasswordCheckResult(const QString &text)>;

    explicit PasswordCheck(Checker checker, QObject *parent = nullptr);
    // Waits for a check under way; the texts it held are wiped.
    ~PasswordCheck() override;

    // Returns at once; `matched` follows when this is still the latest text
    // and it matches.
    void check(const QString &text);

Q_SIGNALS:
    void matched(const PasswordCheckResult &result);

private:
    void work();
    void finished(quint64 generation, const PasswordCheckResult &result);

    Checker m_checker;
    quint64 m_latest = 0; // the generation of the latest text (this thread's)
    std::mutex m_mutex;
    std::condition_variable m_wake;
    QString m_pending; // guarded by m_mutex, with the fields below
    quint64 m_pendingGeneration = 0;
    bool m_hasPending = false;
    bool m_stop = false;
    std::thread m_thread;
};
