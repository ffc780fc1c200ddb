#include "platform/file_system.h"

#include "platform/dos_path.h"
#include "platform/host_files.h"
#include "platform/run_error.h"
#include "platform/text_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

QString host(const QString &dosPath)
{
    return DriveMap::instance().toHost(dosPath);
}

bool hasWildcard(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

QRegularExpression wildcard(const QString &pattern)
{
    // DOS patterns: "*.*" matches every name, also one without a dot.
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
        return QRegularExpression(QStringLiteral("^.*$"));
    QString re;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            re += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            re += QLatin1Char('.');
        else
            re += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QLatin1Char('^') + re + QLatin1Char('$'), QRegularExpression::CaseInsensitiveOption);
}

// The error a failed open reports, from what the host says about the path.
RunError openError(const QString &hostPath, bool forWriting)
{
    const QFileInfo info(hostPath);
    const QFileInfo dir(info.absolutePath());
    if (!dir.exists() || !dir.isDir())
        return RunError(ErrPathNotFound);
    if (info.isDir())
        return RunError(ErrPathFileAccess);
    if (!forWriting && !info.exists())
        return RunError(ErrFileNotFound);
    if (forWriting && info.exists() && !info.isWritable())
        return RunError(ErrPathFileAccess);
    if (forWriting && !dir.isWritable())
        return RunError(ErrPermissionDenied);
    if (!forWriting && !info.isReadable())
        return RunError(ErrPermissionDenied);
    return RunError(ErrPathFileAccess);
}

QFileInfo existingFile(const QString &dosPath)
{
    const QFileInfo info(host(dosPath));
    if (!info.exists() || info.isDir())
        throw RunError(ErrFileNotFound);
    return info;
}

} // namespace

bool exists(const QString &dosPath) noexcept
{
    try {
        const QString name = dosFileName(dosPath);
        if (name.isEmpty())
            return false;
        if (hasWildcard(name))
            return !files(dosDirectory(dosPath), name).isEmpty();
        const QFileInfo info(host(dosPath));
        return info.exists() && !info.isDir();
    } catch (...) {
        return false;
    }
}

QString nameOnDisk(const QString &dosPath) noexcept
{
    try {
        return DriveMap::instance().inDiskCase(dosPath);
    } catch (...) {
        return dosPath;
    }
}

bool directoryExists(const QString &dosPath) noexcept
{
    try {
        return QFileInfo(host(dosPath)).isDir();
    } catch (...) {
        return false;
    }
}

bool sameFile(const QString &a, const QString &b) noexcept
{
    try {
        const QString first = QFileInfo(host(a)).canonicalFilePath();
        return !first.isEmpty() && first == QFileInfo(host(b)).canonicalFilePath();
    } catch (...) {
        return false;
    }
}

qint64 length(const QString &dosPath)
{
    return existingFile(dosPath).size();
}

QDateTime modified(const QString &dosPath)
{
    return existingFile(dosPath).lastModified();
}

namespace {
// The digest only ever meets another made here in the same run, never one
// stored: BLAKE2b, which takes a page of many megabytes in a fraction of the
// time SHA-1 takes, with the vector code sodium_init() picks for the machine.
QByteArray digestOf(const QByteArray &bytes)
{
    static const bool vectorCode = sodium_init() >= 0;
    Q_UNUSED(vectorCode);
    QByteArray digest(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char *>(digest.data()), size_t(digest.size()),
                       reinterpret_cast<const unsigned char *>(bytes.constData()),
                       static_cast<unsigned long long>(bytes.size()), nullptr, 0);
    return digest;
}

// 0: a regular file, whose size and time `s` gets; ENOENT: none there;
// anything else: it cannot be looked at.
int lookAt(const QString &dosPath, FileStamp &s) noexcept
{
    try {
        struct stat st {};
        if (::stat(QFile::encodeName(host(dosPath)).constData(), &st) != 0)
            return errno == ENOENT || errno == ENOTDIR ? ENOENT : errno;
        s.size = st.st_size;
        s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        if (!S_ISREG(st.st_mode))
            return EISDIR;
        s.exists = true;
        return 0;
    } catch (...) {
        return EINVAL;
    }
}

// A digest already made.
std::shared_future<QByteArray> madeDigest(QByteArray digest)
{
    std::promise<QByteArray> made;
    made.set_value(std::move(digest));
    return made.get_future().share();
}

// From this size on, a digest is made aside: starting a thread costs far
// less than the digest of such a page.
constexpr qsizetype kDigestAside = 256 * 1024;

std::shared_future<QByteArray> digestFor(const QByteArray &bytes)
{
    if (bytes.size() >= kDigestAside) {
        try {
            // The thread reads its own reference to the bytes, which no one
            // writes: a change to the caller's copy goes to a copy of its own.
            // It lets them go once read, not when the stamp goes.
            return std::async(std::launch::async,
                              [held = bytes]() mutable {
                                  const QByteArray digest = digestOf(held);
                                  held = QByteArray();
                                  return digest;
                              })
                .share();
        } catch (...) {
            // No thread to be had: made here.
        }
    }
    return madeDigest(digestOf(bytes));
}
} // namespace

QByteArray FileStamp::digest() const noexcept
{
    try {
        return digestMade.valid() ? digestMade.get() : QByteArray();
    } catch (...) {
        return QByteArray();
    }
}

FileStamp stamp(const QString &dosPath, const QByteArray &bytes) noexcept
{
    FileStamp s;
    lookAt(dosPath, s);
    try {
        s.digestMade = digestFor(bytes);
    } catch (...) {
        // No room for the digest: a later look counts the file as changed.
    }
    return s;
}

FileState compareStamp(const QString &dosPath, const FileStamp &known, FileStamp *now) noexcept
{
    FileStamp current;
    const int look = lookAt(dosPath, current);
    FileState state = FileState::Changed;
    if (look == ENOENT) {
        state = FileState::Gone;
    } else if (look != 0) {
        // What cannot be read is the same only as the very thing looked at
        // before (a question about it answered): else it counts as changed.
        if (!known.exists && current.size == known.size && current.modifiedNs == known.modifiedNs)
            state = FileState::Same;
    } else if (look == 0 && known.exists && current.size == known.size) {
        if (current.modifiedNs == known.modifiedNs) {
            current.digestMade = known.digestMade;
            state = FileState::Same;
        } else {
            try {
                const QByteArray digest = digestOf(readAll(dosPath, std::max(known.size, MaxPageBytes)));
                current.digestMade = madeDigest(digest);
                state = digest == known.digest() ? FileState::Same : FileState::Changed;
            } catch (...) {
                state = FileState::Changed;
            }
        }
    }
    if (now)
        *now = current;
    return state;
}

FileTooBig::FileTooBig(QString dosPath) : RunError(ErrOutOfMemory), m_path(std::move(dosPath)) {}

QByteArray readAll(const QString &dosPath, qint64 limit)
{
    const QString path = host(dosPath);
    if (QFileInfo(path).isDir())
        throw RunError(ErrPathFileAccess);
    // Opened without waiting, then looked at: a pipe or a device has no end
    // to read to (and opening a pipe waits for a writer), and what the name
    // stands for may change between a look at the name and the open.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw openError(path, false);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw openError(path, false);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw RunError(ErrDeviceIO);
    if (S_ISDIR(st.st_mode))
        throw RunError(ErrPathFileAccess);
    if (!S_ISREG(st.st_mode))
        throw RunError(ErrDeviceUnavailable);
    QByteArray bytes;
    // Room for what the file says it holds, within the limit: a page of
    // many megabytes is not copied again each time the buffer doubles. The
    // read still goes to its end, whatever the length said.
    if (st.st_size > 0)
        bytes.reserve(qsizetype(std::min<qint64>(st.st_size, limit) + 1));
    // Whole blocks: some /proc files take no read of an odd size.
    char chunk[16384];
    while (bytes.size() <= limit) {
        const qint64 got = file.read(chunk, qint64(sizeof chunk));
        if (got < 0)
            throw RunError(ErrDeviceIO);
        if (got == 0)
            break;
        bytes.append(chunk, got);
    }
    if (bytes.size() > limit)
        throw FileTooBig(dosPath);
    return bytes;
}

QStringList readLines(const QString &dosPath, qint64 limit)
{
    return textLines(readAll(dosPath, limit));
}

QStringList textLines(const QByteArray &bytes)
{
    const QString text = decodeText(bytes);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

void writeAll(const QString &dosPath, const QByteArray &bytes)
{
    host::replaceFile(host(dosPath), bytes);
}

void writeOwnFile(const QString &dosPath, const QByteArray &bytes, const QString &like)
{
    host::replaceOwnFile(host(dosPath), bytes, like.isEmpty() ? QString() : host(like));
}

QByteArray lineBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

void writeLines(const QString &dosPath, const QStringList &lines)
{
    writeAll(dosPath, lineBytes(lines));
}

void appendLine(const QString &dosPath, const QString &line)
{
    host::appendToFile(host(dosPath), line.toUtf8() + "\r\n");
}

void replaceThrough(const QString &dosPath, const QString &tempPath, const QByteArray &bytes)
{
    const QString target = host(dosPath);
    const QString scratch = host(tempPath);
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir() || (targetInfo.exists() && !targetInfo.isWritable()))
        throw RunError(ErrPathFileAccess);
    host::replaceOwnFile(scratch, bytes, targetInfo.exists() ? target : QString());
    errno = 0;
    if (std::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(target).constData()) != 0) {
        const int cause = errno;
        QFile::remove(scratch);
        if (cause == EACCES || cause == EPERM || cause == EROFS)
            throw RunError(ErrPermissionDenied);
        throw RunError(ErrPathFileAccess);
    }
}

namespace {

// Any size the file says it has (pictures are large); a file that holds
// more than it says is a special one and is not copied.
QByteArray wholeFile(const QString &dosPath)
{
    return readAll(dosPath, length(dosPath));
}

} // namespace

QStringList leftCopies(const QString &dosPath)
{
    QStringList copies;
    try {
        for (const QString &hostCopy : host::leftCopiesOf(host(dosPath))) {
            if (const std::optional<QString> dos = DriveMap::instance().toDos(hostCopy))
                copies.append(*dos);
        }
    } catch (const RunError &) {
    }
    return copies;
}

void putCopyBack(const QString &copyPath, const QString &dosPath)
{
    writeAll(dosPath, wholeFile(copyPath));
}

void copyFile(const QString &from, const QString &to)
{
    writeAll(to, wholeFile(from));
}

void copyToOwnFile(const QString &from, const QString &to)
{
    writeOwnFile(to, wholeFile(from));
}

void renameFile(const QString &from, const QString &to)
{
    const QString source = host(from);
    QString target = host(to);
    if (!QFileInfo::exists(source))
        throw RunError(ErrFileNotFound);
    // `to` found the file itself under other letters: it takes the new ones.
    const QString written = dosFileName(to);
    if (QFileInfo(target).fileName() != written && sameFile(from, to))
        target = QFileInfo(target).path() + QLatin1Char('/') + written;
    else if (QFileInfo::exists(target))
        throw RunError(ErrFileExists);
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir())
        throw RunError(ErrPathNotFound);
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
        throw host::errorFor(errno, ErrPathFileAccess);
}

void deleteFile(const QString &dosPath)
{
    const QString path = host(dosPath);
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        throw RunError(ErrFileNotFound);
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        throw host::errorFor(errno, ErrPermissionDenied);
}

void makeDirectory(const QString &dosPath)
{
    const QString path = host(dosPath);
    const QFileInfo info(path);
    if (info.exists())
        throw RunError(ErrPathFileAccess);
    if (!QFileInfo(info.absolutePath()).isDir())
        throw RunError(ErrPathNotFound);
    if (!QDir().mkdir(path))
        throw RunError(ErrPathFileAccess);
}

QStringList files(const QString &dosDirectory, const QString &pattern)
{
    const QString path = host(dosDirectory);
    const QDir dir(path);
    if (!dir.exists())
        throw RunError(ErrPathNotFound);
    const QRegularExpression re = wildcard(pattern);
    QStringList names;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString &entry : entries) {
        if (re.match(entry).hasMatch())
            names.append(entry);
    }
    return names;
}

QStringList programs(const QString &dosDirectory)
{
    const QString path = host(dosDirectory);
    const QDir dir(path);
    if (!dir.exists())
        throw RunError(ErrPathNotFound);
    const QRegularExpression exe = wildcard(QStringLiteral("*.exe"));
    QStringList names;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (entry.isExecutable() || exe.match(entry.fileName()).hasMatch())
            names.append(entry.fileName());
    }
    return names;
}

QStringList subdirectories(const QString &dosDirectory)
{
    const QString path = host(dosDirectory);
    const QDir dir(path);
    if (!dir.exists())
        throw RunError(ErrPathNotFound);
    if (!QFileInfo(path).isReadable())
        throw RunError(ErrPermissionDenied);
    return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

} // namespace platform::fs
