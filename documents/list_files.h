#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The name-and-text list files beside the program (macro.fle, urllist.fle):
// one entry a line, NAME|text, lines ending in CR LF, in the order the
// entries were added. The name runs to the first "|" of a line and the text
// starts after the last, so a text never holds a "|"; a line without "|" is
// no entry and every reader passes over it.

bool IsListEntry(const QString &line);
QString ListEntryName(const QString &line);
QString ListEntryText(const QString &line);

QString WithoutTrailingBlanks(QString text);
// What a name typed into the list dialog is stored as: trailing blanks
// removed, upper case.
QString StoredListName(const QString &typed);
// The name under which a stored name is listed once the file is read again:
// up to its first "|".
QString ListedName(const QString &stored);

struct ListFile {
    QStringList lines;          // every line, entries or not, in file order
    bool byteOrderMark = false; // the file starts with a UTF-8 byte-order mark
};

// The lines of a list file; none when it is missing. CR LF, a lone CR and a
// lone LF each end a line, and a last line without a line break counts. A
// leading byte-order mark is not part of the first line. Throws RunError when
// the file is there but cannot be read.
ListFile ReadListFile(const QString &path);
// The names, or the texts, of the file's entries in file order. A file that is
// missing or cannot be read gives none.
QStringList ListFileNames(const QString &path);
// The names of the entries among lines read from a list file.
QStringList ListEntryNames(const QStringList &lines);
QStringList ListFileTexts(const QString &path);
// The text of the first entry named `name`, if any.
std::optional<QString> FindListEntry(const QStringList &lines, const QString &name);

// Replaces a list file with the lines (a byte-order mark first when the file
// had one) through the scratch file of the same name with the extension
// ".tmp": a write that fails leaves the old list whole. Throws RunError.
void RewriteListFile(const QString &path, const ListFile &file);
QString ScratchFileOf(const QString &path);

// The lines a list still holds: for every name of `names` one line of that
// name, the first not yet taken, in file order. Lines of other names and
// further lines of a name are left out; lines without "|", which no reader
// lists, stay in their places.
QStringList KeepListedEntries(const QStringList &lines, const QStringList &names);
