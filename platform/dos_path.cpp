#include "platform/dos_path.h"

#include "platform/run_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

#include <dirent.h>
#include <strings.h>

namespace platform {

namespace {

QString cleanHostRoot(const QString &folder)
{
    QString root = QDir::cleanPath(QDir(folder).absolutePath());
    return root;
}

// Finds the entry of `dir` whose name equals `name` without regard to case.
QString matchEntry(const QString &dir, const QString &name)
{
    // The name as written, then in one case throughout (a name from the
    // original platform in capitals, a file saved in lower case) before
    // the directory is read.
    for (const QString &candidate : {name, name.toLower(), name.toUpper()}) {
        // The spelling as given comes first, so it wins where the folder holds several names that
        // differ only in case.
        if (QFileInfo::exists(dir + QLatin1Char('/') + candidate))
            return candidate;
    }
    // One pass over the directory's names as they come: no sorting and no
    // look at each entry, since a project of thousands of members written
    // in capitals looks every one of them up here.
    DIR *d = ::opendir(QFile::encodeName(dir).constData());
    if (!d)
        return name;
    const QByteArray encoded = QFile::encodeName(name);
    // In UTF-8, comparing byte by byte cannot pair "É" with "é", so a name with any byte from 0x80
    // up is compared as decoded text below.
    const bool ascii = std::all_of(encoded.begin(), encoded.end(), [](char c) { return uchar(c) < 0x80; });
    QString found = name;
    while (const dirent *e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        // An ASCII name can only match an ASCII name of its length.
        if (ascii &&
            (std::strlen(e->d_name) != size_t(encoded.size()) || ::strcasecmp(e->d_name, encoded.constData()) != 0))
            continue;
        const QString entry = QFile::decodeName(e->d_name);
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            found = entry;
            break;
        }
    }
    ::closedir(d);
    return found;
}

} // namespace

DriveMap &DriveMap::instance()
{
    static DriveMap map = [] {
        DriveMap m;
        m.loadFromEnvironment();
        return m;
    }();
    return map;
}

void DriveMap::loadFromEnvironment()
{
    // The old map goes first. If the variable has text but no valid entry, the map stays empty and
    // the defaults are not used.
    m_roots.clear();
    const QString drives = qEnvironmentVariable("TAGSMITH_DRIVES");
    if (drives.trimmed().isEmpty()) {
        setDrive(QLatin1Char('c'), QDir::homePath());
        setDrive(QLatin1Char('z'), QStringLiteral("/"));
        return;
    }
    for (const QString &entry : drives.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        // The equals sign must be the second character: "c=/tmp/x" is taken, while "cd=/tmp/x" and
        // " c=/tmp/x" are skipped. A later entry for the same letter replaces the earlier one.
        if (eq != 1)
            continue;
        const QChar letter = entry.at(0).toLower();
        if (letter < QLatin1Char('a') || letter > QLatin1Char('z'))
            continue;
        setDrive(letter, entry.mid(2));
    }
}

void DriveMap::clear()
{
    m_roots.clear();
}

void DriveMap::setDrive(QChar letter, const QString &hostFolder)
{
    m_roots.insert(letter.toLower(), cleanHostRoot(hostFolder));
}

QList<QChar> DriveMap::drives() const
{
    return m_roots.keys();
}

std::optional<QString> DriveMap::hostRoot(QChar letter) const
{
    auto it = m_roots.constFind(letter.toLower());
    if (it == m_roots.constEnd())
        return std::nullopt;
    return *it;
}

QString DriveMap::toHost(const QString &dosPath) const
{
    return walk(dosPath, nullptr);
}

QString DriveMap::inDiskCase(const QString &dosPath) const
{
    QString dos;
    walk(dosPath, &dos);
    return dos;
}

QString DriveMap::walk(const QString &dosPath, QString *diskCase) const
{
    // No backslash is needed after the colon: "c:web" is walked from the drive's root, just as
    // "c:\web" is.
    if (dosPath.size() < 2 || dosPath.at(1) != QLatin1Char(':') || !dosPath.at(0).isLetter())
        throw RunError(ErrBadFileName);
    const auto root = hostRoot(dosPath.at(0));
    if (!root)
        throw RunError(ErrDeviceUnavailable);
    QString host = *root;
    // The program names drives in small letters ("c:").
    if (diskCase)
        *diskCase = QString(dosPath.at(0).toLower()) + QLatin1Char(':');
    const QStringList parts = dosPath.mid(2).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    // Turns false at the first missing name, so the parts below it are not looked up and keep
    // their spelling.
    bool exists = true;
    for (const QString &part : parts) {
        if (diskCase)
            *diskCase += QLatin1Char('\\');
        // Dot parts are resolved by text in the host path but copied as they stand into the DOS
        // path. The host path only grows from the root, so a greater length shows that there is a
        // folder to leave.
        if (part == QLatin1String(".") || part == QLatin1String("..")) {
            if (diskCase)
                *diskCase += part;
            // Never climb above the drive's root folder.
            if (part == QLatin1String("..") && host.size() > root->size())
                host = QFileInfo(host).path();
            continue;
        }
        // On the host a slash would split this part in two and could carry a ".." past the test
        // above; a null character would end the name early.
        if (part.contains(QLatin1Char('/')) || part.contains(QChar(0)))
            throw RunError(ErrBadFileName);
        const QString name = exists ? matchEntry(host, part) : part;
        host = (host.endsWith(QLatin1Char('/')) ? host : host + QLatin1Char('/')) + name;
        exists = exists && QFileInfo::exists(host);
        if (diskCase)
            *diskCase += name;
    }
    // A path that ended in a backslash ("c:\", "c:\web\") keeps it.
    if (diskCase && dosPath.endsWith(QLatin1Char('\\')) && !diskCase->endsWith(QLatin1Char('\\')))
        *diskCase += QLatin1Char('\\');
    return host;
}

std::optional<QString> DriveMap::toDos(const QString &hostPath) const
{
    const QString clean = QDir::cleanPath(QFileInfo(hostPath).absoluteFilePath());
    std::optional<QChar> best;
    qsizetype bestLength = -1;
    for (auto it = m_roots.constBegin(); it != m_roots.constEnd(); ++it) {
        const QString &root = it.value();
        // The added slash keeps "/home/user2" out of a drive at "/home/user". The root "/" has its
        // own test because adding a slash would give "//".
        const bool inside = clean == root || (root == QLatin1String("/") && clean.startsWith(QLatin1Char('/'))) ||
                            clean.startsWith(root + QLatin1Char('/'));
        // With c: at "/home/u" and z: at "/", the path "/home/u/web/a.htm" is inside both; length
        // 7 beats 1, and the result is "c:\web\a.htm". Equal roots keep the first letter.
        if (inside && root.size() > bestLength) {
            best = it.key();
            bestLength = root.size();
        }
    }
    if (!best)
        return std::nullopt;
    QString rest = clean.mid(bestLength == 1 ? 1 : bestLength);
    if (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QString(*best) + QStringLiteral(":\\") + rest;
}

bool isDrivePath(const QString &path)
{
    return path.size() >= 3 && path.at(1) == QLatin1Char(':') && path.at(2) == QLatin1Char('\\');
}

QString dosDirectory(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('\\'));
    if (slash < 0)
        return QString();
    // A backslash at index 2 belongs to the root and is kept, since "c:" alone is no drive path to
    // isDrivePath().
    if (slash == 2 && path.at(1) == QLatin1Char(':'))
        return path.left(3);
    return path.left(slash);
}

QString dosFileName(const QString &path)
{
    // Without a backslash the index is -1, so the whole text is returned; a path that ends in one
    // gives an empty name.
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

QString resolveDosPath(const QString &base, const QString &typed)
{
    QString full;
    // A full path is tested first, so base matters only for the other forms. From "c:\web",
    // "..\img\a.gif" becomes "c:\web\..\img\a.gif" and then "c:\img\a.gif".
    if (isDrivePath(typed))
        full = typed;
    else if (typed.size() >= 2 && typed.at(1) == QLatin1Char(':'))
        return QString(); // a drive's own current directory is not kept
    else if (!isDrivePath(base + QLatin1Char('\\')))
        return QString();
    else if (typed.startsWith(QLatin1Char('\\')))
        full = base.left(2) + typed;
    else
        full = base + QLatin1Char('\\') + typed;
    // The search starts after the drive's own colon.
    if (full.indexOf(QLatin1Char(':'), 2) >= 0)
        return QString();
    QStringList parts;
    for (const QString &part : full.mid(3).split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return full.left(1).toLower() + QStringLiteral(":\\") + parts.join(QLatin1Char('\\'));
}

QString normalDosPath(const QString &path)
{
    if (!isDrivePath(path))
        return path;
    // The empty base is not read, since the path is already known to be a full one. An empty
    // result means a further colon, and the text is then returned unchanged.
    const QString resolved = resolveDosPath(QString(), path);
    return resolved.isEmpty() ? path : resolved;
}

} // namespace platform
