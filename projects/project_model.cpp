#include "projects/project_model.h"

#include "documents/document_services.h"

#include <QSet>

QString MemberNameOf(const QString &line)
{
    return line.mid(line.lastIndexOf(QLatin1Char('\\')) + 1);
}

namespace {
bool namesAFileThere(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}
} // namespace

ProjectLines ReadProjectLines(QStringList lines, const std::function<bool(const QString &)> &exists)
{
    ProjectLines read;
    QSet<QString> seen;
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        lines.first().remove(0, 1);
    for (const QString &line : std::as_const(lines)) {
        // A blank line (a final line break too many) names no member.
        if (line.trimmed().isEmpty())
            continue;
        const QString name = MemberNameOf(line);
        if (!namesAFileThere(name) || !exists(line))
            read.missing.append(line);
        // The same name twice (in any letter case) is one file of the
        // directory: two windows on it would save over each other's edits.
        else if (!seen.contains(name.toLower())) {
            seen.insert(name.toLower());
            read.members.append(name);
        }
    }
    return read;
}

QByteArray ProjectFileBytes(const QString &directory, const QStringList &members)
{
    QByteArray bytes;
    for (const QString &name : members)
        bytes += JoinPath(directory, name).toUtf8() + "\r\n";
    return bytes;
}

QString MemberNameRefusal(const QString &name, const QStringList &members, Limits limits)
{
    const bool lifted = limits == Limits::Lifted;
    // Letter case names no other file: "INDEX.HTM" from a hand-written project
    // file and "index.htm" would both be saved into one file.
    if (members.contains(name, Qt::CaseInsensitive))
        return QStringLiteral("The file name (") + name +
               QStringLiteral(") already exists in this project.\n\nPlease use another file name.");
    // "*?.htm*": at least one character, then ".htm", then anything.
    if (name.indexOf(QLatin1String(".htm"), 1, lifted ? Qt::CaseInsensitive : Qt::CaseSensitive) < 0)
        return QStringLiteral("The file name format (") + name + QStringLiteral(") cant be used.\n\nPlease try again.");
    const LongName check = lifted ? CheckLongName(name) : LongName::Fits;
    if (check == LongName::TooLong || (!lifted && name.size() > 12))
        return QStringLiteral("The file name (") + name + QStringLiteral(") is to long.\n\nPlease try again.");
    // A member is a bare name: a backslash or a drive colon would put it
    // outside the project directory.
    const bool unusable =
        lifted ? check == LongName::Unusable
               : HasInvalidNameChars(name) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':'));
    if (unusable)
        // "charachers" and "cant", as the original spelt them.
        return QStringLiteral("The file name (") + name +
               QStringLiteral(") contains charachers that cant be used.\n\nPlease try again.");
    return QString();
}

QString MemberNamePrompt(const QString &firstSentence, Limits limits)
{
    if (limits == Limits::Lifted)
        return firstSentence + QStringLiteral("\n\nExample: newfile.htm");
    return firstSentence +
           QStringLiteral("\n\nExample: newfile.htm\n\nNote: You should use a file name with a maximum of eight "
                          "characters, with a \".htm\" exstension.");
}
