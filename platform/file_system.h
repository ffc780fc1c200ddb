#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <future>

#include "platform/run_error.h"

// The file system on DOS paths (see dos_path.h). Every function that can fail
// throws platform::RunError with the classic number and text; exists() never
// throws.
namespace platform::fs {

// Directory search for a file: true when the path names an existing file, or,
// with "*" or "?" in its last name, when any file matches. Directories do not
// count. Any error (unmapped drive, bad name) gives false.
bool exists(const QString &dosPath) noexcept;
bool directoryExists(const QString &dosPath) noexcept;
// True when both paths name one existing file: the same name in another
// letter case, another drive mapped onto the same folder, a link. Any error
// gives false.
bool sameFile(const QString &a, const QString &b) noexcept;
// The path as the folders hold it, for a name the program found on disk:
// "c:\web\banner.gif" for "c:\web\Banner.GIF" gives "c:\web\Banner.GIF",
// since a browser on this host finds the file only by its own letters. The
// parts that do not exist stay as written; any error gives the path as it is.
QString nameOnDisk(const QString &dosPath) noexcept;

qint64 length(const QString &dosPath);
QDateTime modified(const QString &dosPath);

// What a file held when the program last read or wrote it, to tell later
// whether another program has changed it: its size and time, and a digest
// of its bytes for when those two say it may have. The digest of a large
// file's bytes is made on a thread of its own, while the page goes on to
// be shown; digest() waits for it (empty when none could be made).
struct FileStamp {
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedNs = -1;
    std::shared_future<QByteArray> digestMade;
    QByteArray digest() const noexcept;
};
enum class FileState { Same, Changed, Gone };

// The stamp of the file that holds `bytes`, just read from it or written to it.
FileStamp stamp(const QString &dosPath, const QByteArray &bytes) noexcept;
// How the file stands against `known`: size and time are looked at first, and
// only when the size is the same but the time is not are the bytes read and
// their digest compared (a file rewritten with the same bytes is the same). A
// file that cannot be looked at or read counts as changed, unless `known`
// is the stamp of that same unreadable thing. `now` gets the file's stamp as
// it is (its digest only when it was read).
FileState compareStamp(const QString &dosPath, const FileStamp &known, FileStamp *now = nullptr) noexcept;

// The most the program takes from a file it reads: a page (a document, a
// project file or member, a file to merge, the new-file template) ...
constexpr qint64 MaxPageBytes = 64000;
// ... and the settings or a list file, which nothing else bounds.
constexpr qint64 MaxListBytes = 4 * 1024 * 1024;

// A file that holds more than a read takes. Its number is the one the run time
// gave when a file did not fit in memory; `path` is the name it was read by.
class FileTooBig : public RunError {
public:
    explicit FileTooBig(QString dosPath);
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// The whole file, unchanged, when it holds at most `limit` bytes; else
// FileTooBig. The read stops within 16 KiB past the limit, whatever the
// file's length says: a /proc file reports none and may hold gigabytes.
QByteArray readAll(const QString &dosPath, qint64 limit = MaxListBytes);
// The file as text lines: CR LF, lone CR and lone LF all end a line; a final
// line without a line break counts; an empty file has no lines. The bytes are
// decoded as UTF-8 when they are valid UTF-8, else as Windows-1252.
QStringList readLines(const QString &dosPath, qint64 limit = MaxListBytes);
// The same split for bytes already read.
QStringList textLines(const QByteArray &bytes);

// Replaces the file with `bytes` so that a failed write leaves the old file
// whole; the file keeps its links, owner, group, permissions, extended
// attributes and ACL (see host_files.h for how). A full disk is 61.
void writeAll(const QString &dosPath, const QByteArray &bytes);
// Writes a file the program makes for itself (a backup, the table preview,
// a copied picture, a scratch file): a link or hard link planted at its name
// is replaced, never written through; 0644 or less after the umask, or the
// owner, group and permissions of the file `like` names (a backup's page).
// See host_files.h.
void writeOwnFile(const QString &dosPath, const QByteArray &bytes, const QString &like = QString());
// Each line followed by CR LF, encoded as UTF-8.
QByteArray lineBytes(const QStringList &lines);
void writeLines(const QString &dosPath, const QStringList &lines);
void appendLine(const QString &dosPath, const QString &line);
// Replaces the file with `bytes` through the scratch file `tempPath` (beside
// it): the bytes are written there whole and flushed to the disk, then the
// scratch file is renamed over the file in one step. A write that fails part
// way (a full disk, a read-only folder) leaves the old file whole and takes the
// scratch file away again; an existing file keeps its owner and permissions.
// The scratch file is written as writeOwnFile writes, never through a link.
void replaceThrough(const QString &dosPath, const QString &tempPath, const QByteArray &bytes);

// The copies of its old content that saves in place of the page left beside
// it, when they did not finish (see host_files.h), newest first.
QStringList leftCopies(const QString &dosPath);
// Puts the content of such a copy back into the page, as a save would; the
// copy goes once the page is whole again.
void putCopyBack(const QString &copyPath, const QString &dosPath);

void copyFile(const QString &from, const QString &to);
// The same into a file the program makes for itself (writeOwnFile).
void copyToOwnFile(const QString &from, const QString &to);
// Throws 58 when `to` exists, 74 when the host cannot move across devices.
// A `to` that finds `from` itself only because names are looked up without
// regard to letter case ("A.htm" for a.htm) gives the file the name in the
// letters written: on this host those are two names.
void renameFile(const QString &from, const QString &to);
void deleteFile(const QString &dosPath);
void makeDirectory(const QString &dosPath);

// Names (not paths) of the files in a directory that match a pattern such as
// "*.htm" (case-insensitive), sorted without regard to case.
QStringList files(const QString &dosDirectory, const QString &pattern = QStringLiteral("*.*"));
// Names of the programs in a directory, sorted the same way: the files that
// match "*.exe" and, on this host, every file the user may run.
QStringList programs(const QString &dosDirectory);
QStringList subdirectories(const QString &dosDirectory);

} // namespace platform::fs
