/*
 * Reads, searches and rewrites list files whose entries are lines with a bar between name and
 * text. Reading keeps every line and notes a byte-order mark, the entry functions pick names and
 * texts out of those lines, and rewriting puts lines and mark back. Lines that are no entries
 * travel along untouched, so a rewrite does not lose them.
 */
#include "documents/list_files.h"

#include "documents/document_services.h"
#include "platform/file_system.h"
#include "platform/run_error.h"

#include <QHash>

namespace {

constexpr QChar kBar = QLatin1Char('|');
constexpr QChar kByteOrderMark = QChar(0xFEFF);

QStringList fields(const QStringList &lines, QString (*field)(const QString &))
{
    QStringList out;
    for (const QString &line : lines) {
        if (IsListEntry(line))
            out.append(field(line));
    }
    return out;
}

// Only a RunError is turned into an empty result; other exceptions reach the caller.
QStringList fields(const QString &path, QString (*field)(const QString &))
{
    try {
        return fields(ReadListFile(path).lines, field);
    } catch (const platform::RunError &) {
        // A list that cannot be read shows as empty.
        return {};
    }
}

} // namespace

bool IsListEntry(const QString &line)
{
    return line.contains(kBar);
}

QString ListEntryName(const QString &line)
{
    const qsizetype bar = line.indexOf(kBar);
    return bar < 0 ? QString() : line.left(bar);
}

// Name and text are cut at different bars: "A|B|text" has the name "A" and the text "text", and
// neither function returns the "B".
QString ListEntryText(const QString &line)
{
    const qsizetype bar = line.lastIndexOf(kBar);
    return bar < 0 ? QString() : line.mid(bar + 1);
}

// Only spaces are removed; a tab at the end stays and stops the loop.
QString WithoutTrailingBlanks(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

QString StoredListName(const QString &typed)
{
    return WithoutTrailingBlanks(typed).toUpper();
}

// Unlike ListEntryName, this returns a name without a bar whole.
QString ListedName(const QString &stored)
{
    const qsizetype bar = stored.indexOf(kBar);
    return bar < 0 ? stored : stored.left(bar);
}

ListFile ReadListFile(const QString &path)
{
    ListFile file;
    if (!FileExists(path))
        return file;
    file.lines = platform::fs::readLines(path);
    // Left in place, the mark would become part of the first entry's name and no search would
    // match it.
    if (!file.lines.isEmpty() && file.lines.first().startsWith(kByteOrderMark)) {
        file.byteOrderMark = true;
        file.lines.first().remove(0, 1);
    }
    return file;
}

QStringList ListFileNames(const QString &path)
{
    return fields(path, &ListEntryName);
}

QStringList ListEntryNames(const QStringList &lines)
{
    return fields(lines, &ListEntryName);
}

QStringList ListFileTexts(const QString &path)
{
    return fields(path, &ListEntryText);
}

// The comparison is exact, letter case included.
std::optional<QString> FindListEntry(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines) {
        if (IsListEntry(line) && ListEntryName(line) == name)
            return ListEntryText(line);
    }
    return std::nullopt;
}

QString ScratchFileOf(const QString &path)
{
    const qsizetype backslash = path.lastIndexOf(QLatin1Char('\\'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot counts only after the last backslash: "C:\macro.fle" gives "C:\macro.tmp", but
    // "C:\my.dir\list" gives "C:\my.dir\list.tmp".
    return (dot > backslash ? path.left(dot) : path) + QStringLiteral(".tmp");
}

void RewriteListFile(const QString &path, const ListFile &file)
{
    QByteArray bytes = file.byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    // The last line gets its line break too, and whatever breaks the file had become CR LF.
    for (const QString &line : file.lines)
        bytes += line.toUtf8() + "\r\n";
    platform::fs::replaceThrough(path, ScratchFileOf(path), bytes);
}

QStringList KeepListedEntries(const QStringList &lines, const QStringList &names)
{
    // Counts how many lines of each name may stay. With the names {A}, the lines "A|1", "A|2",
    // "B|3" leave just "A|1"; the order of the names plays no part.
    QHash<QString, int> wanted;
    for (const QString &name : names)
        ++wanted[name];
    QStringList kept;
    for (const QString &line : lines) {
        // A line the readers pass over is no entry the user could have
        // removed: it stays where it is.
        if (!IsListEntry(line)) {
            kept.append(line);
            continue;
        }
        const auto it = wanted.find(ListEntryName(line));
        if (it == wanted.end() || it.value() == 0)
            continue;
        --it.value();
        kept.append(line);
    }
    return kept;
}
