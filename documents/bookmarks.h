#pragma once

#include <QString>
#include <QStringList>

// Bookmarks live in the page itself as "<!--BOOKMARK=name-->" comments.
namespace bookmarks {

inline constexpr int MaxNameLength = 25;

// The comment for a name (trailing blanks already removed).
QString Comment(const QString &name);
// The name with its trailing blanks removed.
QString CleanName(const QString &typed);
// The name as a scan reads it back from its comment: at most 35 characters,
// up to the first hyphen.
QString ReadBackName(const QString &name);

// The names of the comments in text order. After each comment the scan goes
// on 20 characters after its start, so a comment that begins closer than
// that to the previous one is not listed. Case-sensitive.
QStringList Scan(const QString &text);

// Where the comment of a listed name starts (the name matches as a prefix),
// or -1.
int Find(const QString &text, const QString &entry);
// What Go To selects of the comment found at `at`: the whole comment up to
// its closing "-->". A name read back only up to a hyphen, or matched as a
// prefix, is longer than the entry, and three characters past the entry
// would leave the rest of the comment in the page when it is deleted. A
// comment with no "-->" within the longest name gives three characters past
// the entry.
int SelectionLength(const QString &text, int at, const QString &entry);

} // namespace bookmarks
