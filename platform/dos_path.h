#pragma once

#include <QChar>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The program names files the way its original platform did: "c:\web\index.htm".
// The drive map turns drive letters into host folders. By default c: is the
// user's home folder and z: is "/"; TAGSMITH_DRIVES ("c=/tmp/x;d=/srv/web")
// replaces the whole map.
class DriveMap {
public:
    static DriveMap &instance();

    void loadFromEnvironment();
    void clear();
    void setDrive(QChar letter, const QString &hostFolder);

    // Mapped drive letters, lower case, in alphabetical order.
    QList<QChar> drives() const;
    std::optional<QString> hostRoot(QChar letter) const;

    // "c:\web\Index.htm" -> "/home/u/web/index.htm". Each name is looked up
    // without regard to letter case; names that do not exist yet are kept as
    // written. Throws RunError 68 for an unmapped drive and 52 for a path that
    // does not begin with a drive ("web\index.htm", "\\server\x").
    QString toHost(const QString &dosPath) const;

    // The DOS name of `dosPath` as the folders hold it: every part that
    // exists takes the letter case of its entry ("c:\web\BANNER.gif" ->
    // "c:\web\Banner.GIF"); the parts from the first missing one on stay as
    // written. Throws as toHost.
    QString inDiskCase(const QString &dosPath) const;

    // The DOS name of a host path under the mapped drive whose folder holds it
    // most closely; nullopt when no drive holds it.
    std::optional<QString> toDos(const QString &hostPath) const;

private:
    // The host path of `dosPath`; `diskCase`, when given, receives the DOS
    // path with each existing part as the folder holds it.
    QString walk(const QString &dosPath, QString *diskCase) const;

    QMap<QChar, QString> m_roots;
};

// Working with the text of DOS paths.
bool isDrivePath(const QString &path);     // "?:\*"
QString dosDirectory(const QString &path); // "c:\web\a.htm" -> "c:\web", "c:\a.htm" -> "c:\"
QString dosFileName(const QString &path);  // the part after the last backslash
// The full path a name typed in a dialog stands for, seen from the directory
// `base` ("c:\web"): a full path ("d:\a.htm") as it is, one from the root
// ("\a.htm") on base's drive, anything else below base; "." and ".." parts
// resolved, never above the drive's root, and no trailing backslash but a
// root's. Empty when the text is no path ("c:a.htm", a colon further on).
QString resolveDosPath(const QString &base, const QString &typed);
// The one name a file is kept by: a drive path with its "." and ".." parts
// resolved ("c:\web\sub\..\a.htm" -> "c:\web\a.htm"); any other text (a bare
// name, "Untitled", a path that cannot be resolved) as it is.
QString normalDosPath(const QString &path);

} // namespace platform
