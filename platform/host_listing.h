#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace platform::fs {

// What a name in a host folder is. A link counts as what it leads to; one
// that leads nowhere or into a loop, a FIFO, a device or a socket is Other.
enum class EntryKind { File, Directory, Other };

// The names a host folder holds, exactly as written there, with what each
// is. Empty when the folder cannot be read. Nothing is opened but the folder.
QHash<QString, EntryKind> folderEntries(const QString &hostFolder);

// What the host path is, or nullopt when nothing is there.
std::optional<EntryKind> entryKind(const QString &hostPath);

// The bytes of a regular host file, or nullopt for anything else and for a
// file longer than `limit`. A FIFO or device is never read (nor left
// waiting for a writer).
std::optional<QByteArray> readRegularFile(const QString &hostPath, qint64 limit);

} // namespace platform::fs
