/*
 * Makes the given paths read-only with chmod and, when run as the superuser, hands the test's tree
 * to another user and acts as that user, since modes do not stop root. The constructor records the
 * old modes and whether it switched; the destructor becomes the superuser again first, then
 * restores the modes.
 */
#include "tests/support/read_only.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user the superuser becomes; its number when the system names no such user.
void nobody(uid_t &uid, gid_t &gid)
{
    uid = 65534;
    gid = 65534;
    if (const passwd *p = ::getpwnam("nobody")) {
        uid = p->pw_uid;
        gid = p->pw_gid;
    }
}

bool giveTree(const QString &tree, uid_t uid, gid_t gid)
{
    bool ok = ::lchown(QFile::encodeName(tree).constData(), uid, gid) == 0;
    QDirIterator it(tree, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // The lchown stands before `&& ok`, so one failure does not keep the remaining entries from
    // being given.
    while (it.hasNext())
        ok = ::lchown(QFile::encodeName(it.next()).constData(), uid, gid) == 0 && ok;
    return ok;
}

} // namespace

ReadOnly::ReadOnly(const QString &tree, const QStringList &hostPaths) : m_paths(hostPaths)
{
    for (const QString &path : m_paths) {
        struct stat st {};
        const QByteArray name = QFile::encodeName(path);
        // A file's 0100644 is kept as 0644. One mode is appended per path, so the destructor can
        // pair them by index.
        m_modes.append(::stat(name.constData(), &st) == 0 ? st.st_mode & 07777 : 0755);
        const mode_t readOnly = S_ISDIR(st.st_mode) ? 0555 : 0444;
        if (::chmod(name.constData(), readOnly) != 0)
            m_ok = false;
    }
    if (m_paths.isEmpty() || ::geteuid() != 0)
        return;
    uid_t uid = 0;
    gid_t gid = 0;
    nobody(uid, gid);
    // The group goes first, because a process that has given up user 0 may no longer choose it.
    // The saved ids of 0 permit the return.
    if (!giveTree(tree, uid, gid) || ::setresgid(gid, gid, 0) != 0) {
        m_ok = false;
        return;
    }
    if (::setresuid(uid, uid, 0) != 0) {
        ::setresgid(0, 0, 0);
        m_ok = false;
        return;
    }
    m_switched = true;
}

ReadOnly::~ReadOnly()
{
    if (m_switched) {
        if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0)
            qFatal("cannot become the superuser again");
        // Taking another user made the process undumpable.
        ::prctl(PR_SET_DUMPABLE, 1);
    }
    for (qsizetype i = 0; i < m_paths.size(); ++i)
        ::chmod(QFile::encodeName(m_paths.at(i)).constData(), m_modes.at(i));
}
