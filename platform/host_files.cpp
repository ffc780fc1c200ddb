#include "platform/host_files.h"

#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform::host {

namespace {

constexpr int kScratchTail = 6;      // random characters after the prefix
constexpr qsizetype kNameRoom = 200; // of the page's name, so the scratch name stays within NAME_MAX
constexpr qint64 kBlock = 65536;

// A name made of `prefix` and the random part of a scratch name.
bool hasRandomTail(const QByteArray &entry, const QByteArray &prefix)
{
    if (entry.size() != prefix.size() + kScratchTail || !entry.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry.at(i);
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

QByteArray directoryOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The file a write reaches: every link followed, also one whose target does
// not exist yet (the save creates it).
QByteArray followLinks(QByteArray path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(path.constData(), buffer, sizeof buffer);
        if (n < 0 || n >= ssize_t(sizeof buffer))
            throw errorFor(errno, ErrPathFileAccess);
        QByteArray target(buffer, n);
        if (!target.startsWith('/'))
            target = directoryOf(path) + '/' + target;
        path = target;
    }
    throw errorFor(ELOOP, ErrPathFileAccess);
}

// A descriptor closed when it goes; close() reports what a last flush found.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    void close()
    {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && errno != EINTR)
            throw errorFor(errno, ErrDeviceIO);
    }

private:
    int m_fd;
};

// A scratch file beside the page: removed when it goes, unless renamed into
// place or kept on purpose.
struct Scratch {
    Descriptor file;
    QByteArray path;
    ~Scratch()
    {
        if (!path.isEmpty())
            ::unlink(path.constData());
    }
};

// A name in `directory` made of `prefix` and random letters and digits.
QByteArray randomName(const QByteArray &directory, const QByteArray &prefix)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = directory + '/' + prefix;
    for (int i = 0; i < kScratchTail; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return name;
}

void createScratch(Scratch &scratch, const QByteArray &directory, const QByteArray &prefix, mode_t mode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = randomName(directory, prefix);
        const int fd = ::open(candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            scratch.file.reset(fd);
            scratch.path = candidate;
            return;
        }
        if (errno != EEXIST)
            throw errorFor(errno, ErrPathFileAccess);
    }
    throw RunError(ErrPathFileAccess);
}

void writeAt(int fd, const char *data, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw errorFor(n < 0 ? errno : EIO, ErrDeviceIO);
        done += n;
    }
}

void sync(int fd)
{
    if (::fdatasync(fd) != 0)
        throw errorFor(errno, ErrDeviceIO);
}

// Copies the whole content of one descriptor to another from the start, and
// cuts the target to that length.
void copyContent(int from, int to)
{
    QByteArray block(kBlock, Qt::Uninitialized);
    qint64 offset = 0;
    for (;;) {
        const ssize_t n = ::pread(from, block.data(), size_t(block.size()), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw errorFor(errno, ErrDeviceIO);
        if (n == 0)
            break;
        writeAt(to, block.constData(), n, offset);
        offset += n;
    }
    if (::ftruncate(to, off_t(offset)) != 0)
        throw errorFor(errno, ErrDeviceIO);
}

// The names of a file's extended attributes (by a list call such as
// listxattr); none where the file system has none; nothing when they cannot
// be listed.
template <typename List> std::optional<QList<QByteArray>> attributeNames(List list)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        ssize_t size = list(nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional<QList<QByteArray>>(QList<QByteArray>()) : std::nullopt;
        QByteArray buffer(size, '\0');
        size = list(buffer.data(), size_t(buffer.size()));
        if (size < 0 && errno == ERANGE)
            continue; // grew in between
        if (size < 0)
            return std::nullopt;
        QList<QByteArray> names;
        for (const QByteArray &name : buffer.left(size).split('\0')) {
            if (!name.isEmpty())
                names.append(name);
        }
        return names;
    }
    return std::nullopt;
}

template <typename Get> std::optional<QByteArray> attributeValue(Get get)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        ssize_t size = get(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(size, '\0');
        size = get(value.data(), size_t(value.size()));
        if (size < 0 && errno == ERANGE)
            continue;
        if (size < 0)
            return std::nullopt;
        value.truncate(size);
        return value;
    }
    return std::nullopt;
}

// Gives the scratch file exactly the extended attributes of the original (the
// ACL is system.posix_acl_access among them). False when that cannot be done.
bool copyAttributes(const QByteArray &original, int scratch)
{
    const auto wanted = attributeNames([&](char *b, size_t n) { return ::listxattr(original.constData(), b, n); });
    const auto present = attributeNames([&](char *b, size_t n) { return ::flistxattr(scratch, b, n); });
    if (!wanted || !present)
        return false;
    // What the new file got on its own (an ACL from the folder's default one)
    // the page did not have.
    for (const QByteArray &name : *present) {
        if (!wanted->contains(name) && ::fremovexattr(scratch, name.constData()) != 0)
            return false;
    }
    for (const QByteArray &name : *wanted) {
        const auto value =
            attributeValue([&](char *b, size_t n) { return ::getxattr(original.constData(), name.constData(), b, n); });
        if (!value)
            return false;
        if (::fsetxattr(scratch, name.constData(), value->constData(), size_t(value->size()), 0) == 0)
            continue;
        // A value the system gave both files (a security label) is no loss.
        const auto own =
            attributeValue([&](char *b, size_t n) { return ::fgetxattr(scratch, name.constData(), b, n); });
        if (!own || *own != *value)
            return false;
    }
    return true;
}

// Gives the scratch file the page's owner, group, permissions and attributes.
// False when one of them cannot be kept.
bool takeOver(const QByteArray &original, const struct stat &old, int scratch)
{
    struct stat now {};
    if (::fstat(scratch, &now) != 0)
        return false;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        // The owner can only be given by the superuser; an owner may still
        // give the group, when it is one of theirs.
        if (::fchown(scratch, old.st_uid, old.st_gid) != 0)
            (void)::fchown(scratch, uid_t(-1), old.st_gid);
    }
    if (::fchmod(scratch, old.st_mode & 07777) != 0 || !copyAttributes(original, scratch))
        return false;
    if (::fstat(scratch, &now) != 0)
        return false;
    return now.st_uid == old.st_uid && now.st_gid == old.st_gid && (now.st_mode & 07777) == (old.st_mode & 07777);
}

// Writes the bytes into the scratch file, flushes them to the disk and
// renames it over `target`.
void putInPlace(Scratch &scratch, const QByteArray &target, const QByteArray &bytes)
{
    writeAt(scratch.file.get(), bytes.constData(), bytes.size(), 0);
    sync(scratch.file.get());
    scratch.file.close();
    if (::rename(scratch.path.constData(), target.constData()) != 0)
        throw errorFor(errno, ErrPathFileAccess);
    scratch.path.clear();
}

// The new content in a scratch file renamed over the page. False (and the
// page untouched) when the scratch file could not take the page's owner or
// attributes.
bool replaceByRename(const QByteArray &target, const struct stat *old, const QByteArray &bytes)
{
    Scratch scratch;
    // Private until it has the page's owner and permissions; a new page gets
    // what the folder and the umask give.
    createScratch(scratch, directoryOf(target), scratchPrefix(nameOf(target)), old ? S_IRUSR | S_IWUSR : 0666);
    if (old && !takeOver(target, *old, scratch.file.get()))
        return false;
    putInPlace(scratch, target, bytes);
    return true;
}

// Gives the scratch file a free name of a copy of the page `name`, never
// taking the name of another file.
void nameAsCopy(Scratch &scratch, const QByteArray &directory, const QByteArray &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = randomName(directory, copyPrefix(name));
        if (::link(scratch.path.constData(), candidate.constData()) == 0) {
            ::unlink(scratch.path.constData());
            scratch.path = candidate;
            return;
        }
        if (errno == EEXIST)
            continue;
        // A file system without hard links: a rename onto a name that is free.
        struct stat st {};
        if (::lstat(candidate.constData(), &st) == 0)
            continue;
        if (::rename(scratch.path.constData(), candidate.constData()) != 0)
            throw errorFor(errno, ErrPathFileAccess);
        scratch.path = candidate;
        return;
    }
    throw RunError(ErrPathFileAccess);
}

// The new content written into the page itself, after a copy of the old one
// is safe beside it.
void writeInPlace(const QByteArray &target, const QByteArray &bytes)
{
    Descriptor page(::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (page.get() < 0)
        throw errorFor(errno, ErrPathFileAccess);
    // The copy is made under a scratch name and takes the copy's name only
    // once it is whole on the disk: a file named as a copy is always the
    // whole old page, even when the program was stopped while making it.
    Scratch copy;
    createScratch(copy, directoryOf(target), scratchPrefix(nameOf(target)), S_IRUSR | S_IWUSR);
    copyContent(page.get(), copy.file.get());
    sync(copy.file.get());
    nameAsCopy(copy, directoryOf(target), nameOf(target));
    try {
        writeAt(page.get(), bytes.constData(), bytes.size(), 0);
        if (::ftruncate(page.get(), off_t(bytes.size())) != 0)
            throw errorFor(errno, ErrDeviceIO);
        sync(page.get());
        page.close();
    } catch (const RunError &) {
        try {
            if (page.get() < 0)
                page.reset(::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
            copyContent(copy.file.get(), page.get());
            sync(page.get());
        } catch (const RunError &) {
            // The old content is only in the copy now: it stays for the user.
            copy.path.clear();
        }
        throw;
    }
}

void removeLeftScratch(const QByteArray &target)
{
    const QByteArray directory = directoryOf(target);
    const QByteArray name = nameOf(target);
    DIR *dir = ::opendir(directory.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (!isScratchOf(entryName, name) && !isCopyOf(entryName, name))
            continue;
        const QByteArray path = directory + '/' + entryName;
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(path.constData());
    }
    ::closedir(dir);
}

} // namespace

RunError errorFor(int error, int otherwise)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return RunError(ErrDiskFull);
    case EROFS:
    case EACCES:
    case EPERM:
        return RunError(ErrPermissionDenied);
    case ENOENT:
    case ENOTDIR:
        return RunError(ErrPathNotFound);
    case EISDIR:
        return RunError(ErrPathFileAccess);
    case EEXIST:
        return RunError(ErrFileExists);
    case EXDEV:
        return RunError(ErrRenameAcrossDisks);
    case EMFILE:
    case ENFILE:
        return RunError(ErrTooManyFiles);
    case ENOMEM:
        return RunError(ErrOutOfMemory);
    case ENAMETOOLONG:
        return RunError(ErrBadFileName);
    default:
        return RunError(otherwise);
    }
}

QByteArray scratchPrefix(const QByteArray &fileName)
{
    return '.' + fileName.left(kNameRoom) + ".tagsmith-";
}

QByteArray copyPrefix(const QByteArray &fileName)
{
    return scratchPrefix(fileName) + "copy-";
}

bool isScratchOf(const QByteArray &entry, const QByteArray &fileName)
{
    return hasRandomTail(entry, scratchPrefix(fileName));
}

bool isCopyOf(const QByteArray &entry, const QByteArray &fileName)
{
    return hasRandomTail(entry, copyPrefix(fileName));
}

QStringList leftCopiesOf(const QString &hostPath)
{
    QByteArray target;
    try {
        target = followLinks(QFile::encodeName(hostPath));
    } catch (const RunError &) {
        return {};
    }
    const QByteArray directory = directoryOf(target);
    const QByteArray name = nameOf(target);
    QList<std::pair<qint64, QByteArray>> found;
    if (DIR *dir = ::opendir(directory.constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray entryName(entry->d_name);
            if (!isCopyOf(entryName, name))
                continue;
            const QByteArray path = directory + '/' + entryName;
            struct stat st {};
            if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode))
                found.append({qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, path});
        }
        ::closedir(dir);
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList paths;
    for (const auto &[when, path] : found)
        paths.append(QFile::decodeName(path));
    return paths;
}

void replaceFile(const QString &hostPath, const QByteArray &bytes)
{
    const QByteArray target = followLinks(QFile::encodeName(hostPath));
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (!exists) {
        if (errno != ENOENT)
            throw errorFor(errno, ErrPathFileAccess);
        struct stat dir {};
        if (::stat(directoryOf(target).constData(), &dir) != 0 || !S_ISDIR(dir.st_mode))
            throw RunError(ErrPathNotFound);
    } else {
        if (!S_ISREG(old.st_mode))
            throw RunError(ErrPathFileAccess);
        // A read-only page is refused as the run time refused it; a read-only
        // file system like any refusal.
        if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
            throw errno == EROFS ? errorFor(errno, ErrPathFileAccess) : RunError(ErrPathFileAccess);
    }
    // Renaming a new file over a page with other hard links would part it
    // from them.
    const bool inPlace = exists && old.st_nlink > 1;
    if (inPlace || !replaceByRename(target, exists ? &old : nullptr, bytes))
        writeInPlace(target, bytes);
    removeLeftScratch(target);
}

void replaceOwnFile(const QString &hostPath, const QByteArray &bytes, const QString &like)
{
    const QByteArray target = QFile::encodeName(hostPath);
    const QByteArray directory = directoryOf(target);
    struct stat dir {};
    if (::stat(directory.constData(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        throw RunError(ErrPathNotFound);
    struct stat present {};
    const bool exists = ::lstat(target.constData(), &present) == 0;
    if (exists && S_ISDIR(present.st_mode))
        throw RunError(ErrPathFileAccess);
    struct stat model {};
    const bool hasModel = !like.isEmpty() && ::stat(QFile::encodeName(like).constData(), &model) == 0;
    mode_t mode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
    if (exists && S_ISREG(present.st_mode))
        mode &= present.st_mode;
    Scratch scratch;
    // The kernel takes the umask off.
    createScratch(scratch, directory, scratchPrefix(nameOf(target)), hasModel ? S_IRUSR | S_IWUSR : mode);
    if (hasModel) {
        struct stat now {};
        if (::fstat(scratch.file.get(), &now) == 0 && (now.st_uid != model.st_uid || now.st_gid != model.st_gid)) {
            if (::fchown(scratch.file.get(), model.st_uid, model.st_gid) != 0)
                (void)::fchown(scratch.file.get(), uid_t(-1), model.st_gid);
        }
        if (::fchmod(scratch.file.get(), model.st_mode & 07777) != 0)
            throw errorFor(errno, ErrPathFileAccess);
    }
    putInPlace(scratch, target, bytes);
    removeLeftScratch(target);
}

void appendToFile(const QString &hostPath, const QByteArray &bytes)
{
    const QByteArray path = QFile::encodeName(hostPath);
    struct stat st {};
    if (::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        throw RunError(ErrPathFileAccess);
    Descriptor file(::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (file.get() < 0) {
        const int error = errno;
        if (error == EACCES && ::stat(path.constData(), &st) == 0)
            throw RunError(ErrPathFileAccess);
        throw errorFor(error, ErrPathFileAccess);
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(file.get(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw errorFor(n < 0 ? errno : EIO, ErrDeviceIO);
        done += n;
    }
    file.close();
}

} // namespace platform::host
