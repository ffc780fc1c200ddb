#pragma once

#include "platform/run_error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writing files on the host (host paths, not DOS paths): the part of
// file_system.h that talks to the operating system directly, for what Qt's
// file classes hide (errno, owners, extended attributes, hard links).
namespace platform::host {

// The run-time error for an errno: a full disk or quota is 61, a refusal
// (read-only file system, no access) 70, a missing folder 76...; anything
// else `otherwise`.
RunError errorFor(int error, int otherwise);

// The name a save writes beside `fileName` before it replaces the page:
// hidden, made from the page's name, with a part of its own per save, e.g.
// ".index.htm.tagsmith-Xq3b9Z". The prefix (".index.htm.tagsmith-") is how a
// later save finds one left behind by a save that never finished.
QByteArray scratchPrefix(const QByteArray &fileName);
bool isScratchOf(const QByteArray &entry, const QByteArray &fileName);
// The copy of its old content that a save in place makes first is named
// apart from the scratch files that take new content:
// ".index.htm.tagsmith-copy-Xq3b9Z". One left behind (the program ended in
// the middle of the write) holds the whole old page, while the page itself
// may be part new, part old.
QByteArray copyPrefix(const QByteArray &fileName);
bool isCopyOf(const QByteArray &entry, const QByteArray &fileName);
// The copies left beside the file (the target of its links), host paths,
// newest first; none when the folder cannot be read.
QStringList leftCopiesOf(const QString &hostPath);

// Replaces the content of the file with `bytes`, so that a failure at any
// point leaves the old content whole:
// - a link is followed and its target written; the link stays;
// - normally the new content goes into a scratch file beside the target,
//   which takes the old file's owner, group, permissions and extended
//   attributes (the ACL among them) and is renamed over it;
// - a file with more than one hard link, or one whose owner, group or
//   attributes the scratch file cannot take, is written in place after a copy
//   of its old content is made beside it; that copy puts it back if the write
//   fails and is removed once the file is whole;
// - once the file holds the new content, scratch files and copies of earlier
//   saves of the same file that never finished are removed (never before).
// Throws RunError: 75 for a folder or a file without write access, 70 for a
// folder without it or a read-only file system, 76 for a missing folder, 61
// for a full disk, 57 for other failures of the device.
void replaceFile(const QString &hostPath, const QByteArray &bytes);

// Writes a file the program makes for itself beside a page or its own files
// (a backup, the table preview, a copied picture, a scratch file): never
// through whatever lies at its name. The bytes go into a new file beside it,
// flushed to the disk and renamed over the name, so a link or another hard
// link planted there is replaced, not written into. The file gets the owner,
// group and permissions of `like` when given (a backup takes its page's);
// else the permissions of the file it replaces, or 0644, but never more than
// 0644, and always less the umask. Throws RunError: 75 for a folder at the
// name, else as replaceFile.
void replaceOwnFile(const QString &hostPath, const QByteArray &bytes, const QString &like = QString());

// Appends `bytes` to the file, creating it when missing.
void appendToFile(const QString &hostPath, const QByteArray &bytes);

} // namespace platform::host
