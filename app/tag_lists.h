#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The tool bar's tag lists: the nine tag categories of the scroll bar, the
// special characters and the single tags, and what choosing an entry inserts.
namespace tags {

constexpr int CategoryCount = 9;
constexpr int CustomCategory = 8;

// "Headings", "Block", ... "Custom".
QString categoryName(int category);
// The entries in list order; "Custom" reads every line of custom.fle (none
// when the file is missing).
QStringList categoryEntries(int category);

// "<", ">", the double quote, "&", then the characters 161 to 255.
QStringList specialCharacters();
// "&#" + decimal code + ";" ("&" gives "&#38;").
QString characterReference(QChar c);

QStringList singleTags();

// An entry with a dot is a tag pair: open is the text before the first dot,
// close the text after the last ("<H1>...</H1>" gives "<H1>" and "</H1>").
// Returns false for an entry without a dot, which goes in unchanged.
bool splitPair(const QString &entry, QString &open, QString &close);

} // namespace tags
