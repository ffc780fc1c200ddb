/*
 * Checks file names and joins paths with plain string rules; only FileExists asks the file system.
 */
#include "documents/file_names.h"

#include "core/program.h"
#include "platform/file_system.h"

bool FileExists(const QString &path)
{
    return platform::fs::exists(path);
}

bool HasInvalidNameChars(const QString &name)
{
    for (const QChar c : name) {
        const ushort u = c.unicode();
        // Refuses control characters, the space, ! and " (up to 34), * + , (42 to 44), / (47), ; <
        // = > ? (59 to 63), ] and ^.
        if (u <= 34 || (u >= 42 && u <= 44) || u == 47 || (u >= 59 && u <= 63) || u == 93 || u == 94)
            return true;
    }
    return false;
}

LongName CheckLongName(const QString &name)
{
    constexpr qsizetype kMaxBytes = 255;
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return LongName::Unusable;
    const QString refused = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : name) {
        if (c.unicode() == 0 || refused.contains(c))
            return LongName::Unusable;
    }
    // The length counts UTF-8 bytes: 128 letters "é" take 256 bytes and are TooLong.
    return name.toUtf8().size() > kMaxBytes ? LongName::TooLong : LongName::Fits;
}

bool NewLetters(const QString &name, const QString &renamed)
{
    return LimitsLifted() && !name.isEmpty() && name != renamed && name.compare(renamed, Qt::CaseInsensitive) == 0;
}

QString JoinPath(const QString &directory, const QString &name)
{
    const QString joined = directory + QLatin1Char('\\') + name;
    // A directory that already ends in a backslash gets no second one: "C:\" and "a.htm" give
    // "C:\a.htm".
    if (joined.contains(QLatin1String("\\\\")))
        return directory + name;
    return joined;
}

QString ProgramFile(const QString &name)
{
    return JoinPath(program().appDir, name);
}
