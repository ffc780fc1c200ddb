#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// While it lives, the files and folders given (host paths) are read-only to
// the program, so a write there fails as it does for a user whose
// permissions forbid it. Permissions do not stop the superuser: run as
// root, the files under `tree` (the test's own folder) are given to the
// user "nobody" and the process acts as that user (its saved user stays
// root, to come back) until the end. The files stay that user's afterwards.
class ReadOnly {
public:
    ReadOnly(const QString &tree, const QStringList &hostPaths);
    ~ReadOnly();
    ReadOnly(const ReadOnly &) = delete;
    ReadOnly &operator=(const ReadOnly &) = delete;

    // False when the process could not take the other user (the test then
    // fails: the fault would not happen).
    bool ok() const { return m_ok; }

private:
    QStringList m_paths;
    QList<mode_t> m_modes;
    bool m_switched = false;
    bool m_ok = true;
};
