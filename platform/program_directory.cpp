#include "platform/program_directory.h"

#include "platform/dos_path.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <map>
#include <memory>

namespace platform {

QString programDirectoryHost()
{
    QString folder = qEnvironmentVariable("TAGSMITH_APPDIR");
    if (folder.isEmpty()) {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        if (data.isEmpty())
            data = QDir::homePath() + QStringLiteral("/.local/share");
        folder = data + QStringLiteral("/tagsmith");
    }
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    QDir().mkpath(folder);
    seedProgramDirectory(folder);
    return folder;
}

QString programDirectory()
{
    const QString host = programDirectoryHost();
    DriveMap &map = DriveMap::instance();
    if (const std::optional<QString> dos = map.toDos(host))
        return *dos;
    // A drive map that leaves the program folder out would leave tagsm.ini
    // unread (the start-up password with it) and every setting and list
    // unwritten: the folder gets the first free drive of its own.
    for (char letter = 'd'; letter <= 'z'; ++letter) {
        if (!map.hostRoot(QLatin1Char(letter))) {
            map.setDrive(QLatin1Char(letter), host);
            return map.toDos(host).value_or(QString());
        }
    }
    return QString();
}

void seedProgramDirectory(const QString &hostFolder)
{
    const QString prefix = QStringLiteral(":/seed");
    QDirIterator it(prefix, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = hostFolder + source.mid(prefix.size());
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (QFile::copy(source, target))
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

namespace {
std::map<QString, std::unique_ptr<QLockFile>> &heldLocks()
{
    static std::map<QString, std::unique_ptr<QLockFile>> held;
    return held;
}
} // namespace

void releaseInstanceLocks() { heldLocks().clear(); }

bool anotherInstanceRunning(const QString &hostFolder)
{
    auto &held = heldLocks();
    if (held.count(hostFolder))
        return false;
    auto lock = std::make_unique<QLockFile>(hostFolder + QStringLiteral("/tagsmith.lck"));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // A lock we cannot take because the folder is read-only says nothing
        // about another instance.
        return lock->error() == QLockFile::LockFailedError;
    }
    held.emplace(hostFolder, std::move(lock));
    return false;
}

} // namespace platform
