/*
 * Tells what names on the host lead to and loads regular files in one go. Both lookups turn a stat
 * mode into a kind through kindOf, while readRegularFile tests the descriptor it has already
 * opened, so the file checked is the file read. Each call stands alone, and failure comes back as
 * an empty hash or nullopt.
 */
#include "platform/host_listing.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

EntryKind kindOf(const struct stat &st)
{
    if (S_ISREG(st.st_mode))
        return EntryKind::File;
    if (S_ISDIR(st.st_mode))
        return EntryKind::Directory;
    return EntryKind::Other;
}

// Closes the descriptor on every return path; build it only from an open one.
struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

} // namespace

QHash<QString, EntryKind> folderEntries(const QString &hostFolder)
{
    QHash<QString, EntryKind> entries;
    const QByteArray folder = QFile::encodeName(hostFolder);
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return entries;
    DIR *dir = ::fdopendir(dirFd);
    // Once fdopendir succeeds the stream owns dirFd and closedir closes it; only on failure is it
    // still ours to close.
    if (!dir) {
        ::close(dirFd);
        return entries;
    }
    const std::unique_ptr<DIR, int (*)(DIR *)> closer(dir, ::closedir);
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        EntryKind kind = EntryKind::Other;
        // Flags of 0 follow links. When that fails, as for a dangling link, the name is still
        // listed, as Other.
        if (::fstatat(dirFd, e->d_name, &st, 0) == 0)
            kind = kindOf(st);
        entries.insert(QFile::decodeName(name), kind);
    }
    return entries;
}

std::optional<EntryKind> entryKind(const QString &hostPath)
{
    struct stat st {};
    const QByteArray path = QFile::encodeName(hostPath);
    if (::stat(path.constData(), &st) == 0)
        return kindOf(st);
    // A link that leads nowhere or into a loop is there, but is no file.
    if (::lstat(path.constData(), &st) == 0)
        return EntryKind::Other;
    return std::nullopt;
}

std::optional<QByteArray> readRegularFile(const QString &hostPath, qint64 limit)
{
    const QByteArray path = QFile::encodeName(hostPath);
    // Non-blocking, so that a FIFO does not wait for a writer before fstat
    // tells what it is.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    const Descriptor closer{fd};
    struct stat st {};
    // A size equal to the limit is still accepted.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit)
        return std::nullopt;
    QByteArray bytes;
    bytes.resize(qsizetype(st.st_size));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A file that shrank since fstat ends early, and the array is cut to what arrived; growth
        // past the first size is not read.
        if (n <= 0)
            break;
        done += n;
    }
    bytes.resize(done);
    return bytes;
}

} // namespace platform::fs
