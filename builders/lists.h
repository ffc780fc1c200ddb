#pragma once

#include "core/program.h"
#include "documents/text_box.h"

#include <QString>
#include <QStringList>

#include <array>

// What the list builder composes and the tool bar's list maker.

// One item slot of the list builder (shown to the user as items 1 to 10).
struct ListSlot {
    QString text;         // the main item; for a definition list the term
    QStringList subItems; // its sub list, in the order they were added
    QString subType;      // the sub list's type name ("Lowercase Letters")
    QString subStart;     // blank or "1" to "25"
    QString definition;   // definition lists only
};

struct ListFields {
    enum class Kind { None, Ordered, Unordered, Definition };
    Kind kind = Kind::None;
    QString type;  // the main list's type name ("Numbers", "Disc", ...)
    QString start; // blank or "1" to "25"
    std::array<ListSlot, 10> slots;
};

// "Numbers" ... "Lowercase Roman" for ordered lists, "Disc", "Circle",
// "Square" for unordered ones.
QStringList ListTypeNames(ListFields::Kind kind);
// The TYPE value of a type name ("Capital Roman" gives "I").
QString ListTypeValue(const QString &name);

// The spins: a start runs blank, 1 .. 25; the item number 1 .. 10.
QString StartUp(const QString &value);
QString StartDown(const QString &value);
int ItemUp(int item);
int ItemDown(int item);

// The lines the list builder inserts (none before a type is chosen).
QStringList ComposeList(const ListFields &fields);

// Each line replaces the selection with a line break typed after every line
// but the last.
void InsertLines(TextBox *box, const QStringList &lines);

// The tags a list made from a selection puts around it and before each of
// its lines.
struct ListTags {
    QString open;
    QString prefix;
    QString close;
};
// The insertions that make the list from the selection [start, start +
// length) of `text` (CR LF line breaks), in text order: the opening tag on a
// line of its own before the selection, the prefix at the start of each
// selected line, the closing tag on a line of its own after the selection.
// The list takes the selected text only: what stands before the selection on
// its first line stays above the list, what follows it on its last line goes
// on a line below the closing tag; a selection that takes a line's break
// with it ends with that line.
QList<TextBox::Piece> ListFromSelectionPieces(const QString &text, int start, int length, const ListTags &tags);

// Turns the selected lines of the active text box into list items: ordered,
// unordered or a bullet list (with the picture's file name, which is
// first copied beside the document from the program directory when missing
// there). The messages are shown and nothing changes when there is no
// selection or no picture.
void ListFromSelection(ListKind mode, const QString &picture = QString());
// The same with the mode and picture the caller left in program().
void ListFromSelection();
