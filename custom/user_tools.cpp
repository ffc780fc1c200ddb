/*
 * Reads and writes the user tool slots in the settings section Tools. Reading and saving build
 * their keys with the same two helpers, so a slot number always leads to the same pair of entries.
 */
#include "custom/user_tools.h"

#include "core/settings.h"
#include "platform/file_system.h"

namespace {

QString captionKey(int n)
{
    return QStringLiteral("Caption %1").arg(n);
}

QString pathKey(int n)
{
    return QStringLiteral("Tool Path %1").arg(n);
}

} // namespace

UserTools ReadUserTools()
{
    UserTools tools;
    for (int n = FirstToolSlot; n <= LastToolSlot; ++n) {
        UserTool &t = tools[size_t(n - FirstToolSlot)];
        t.caption = GetIni(ini::Tools, captionKey(n));
        // A path stored without a caption is not read, so the slot comes back wholly empty.
        if (!t.caption.isEmpty())
            t.path = GetIni(ini::Tools, pathKey(n));
    }
    return tools;
}

QString TidyToolPath(const QString &path)
{
    // Only blanks at the end go: "C:\My Tools\A.EXE  " becomes "c:\my tools\a.exe". A text of
    // blanks alone becomes empty.
    QString s = path.toLower();
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == QLatin1Char(' '))
        --end;
    s.truncate(end);
    return s;
}

QString MissingToolMessage(const QString &path)
{
    return QStringLiteral("The file (") + path + QStringLiteral(") does not exist.\n\nPlease try again.");
}

int SaveUserTools(UserTools &tools, const std::function<bool(const QString &)> &exists)
{
    for (int n = FirstToolSlot; n <= LastToolSlot; ++n) {
        UserTool &t = tools[size_t(n - FirstToolSlot)];
        if (t.caption.isEmpty()) {
            WriteIni(ini::Tools, captionKey(n), QString());
            WriteIni(ini::Tools, pathKey(n), QString());
            continue;
        }
        // Emptying just the path therefore does not remove a tool; emptying the caption does.
        if (t.path.isEmpty())
            continue;
        // Tidied in the caller's array before the test, so a refused path is also handed back in
        // its tidied form.
        t.path = TidyToolPath(t.path);
        if (!exists(t.path))
            return n;
        // Stored as the folders hold it: the program starts by its own letters.
        t.path = platform::fs::nameOnDisk(t.path);
        WriteIni(ini::Tools, captionKey(n), t.caption);
        WriteIni(ini::Tools, pathKey(n), t.path);
    }
    return 0;
}
