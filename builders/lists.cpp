/*
 * Makes HTML lists in two ways. For the list builder, ComposeList turns filled-in fields into
 * lines and InsertLines types them into a text box, with small helpers for type names, TYPE values
 * and spin steps. For the tool bar, ListFromSelection takes the active box's selection, lets
 * ListFromSelectionPieces work out insertions against the unchanged text, then applies them in one
 * go, or one by one when room is short. Only the two steps that write to a text box and the
 * copying of a bullet picture have lasting effects; the rest is plain text work.
 */
#include "builders/lists.h"
#include "core/messages.h"

#include "builders/attribute_value.h"
#include "builders/insertion.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/screen.h"

#include <algorithm>
#include <optional>

namespace {

struct TypeName {
    const char *name;
    const char *value;
};

// ListTypeNames picks from this table by position: the first five entries are the ordered types,
// the last three the unordered ones. A new entry must stay within its group, and the loop bounds
// there must follow.
const TypeName kTypes[] = {{"Numbers", "1"},       {"Capital Letters", "A"}, {"Lowercase Letters", "a"},
                           {"Capital Roman", "I"}, {"Lowercase Roman", "i"}, {"Disc", "disc"},
                           {"Circle", "circle"},   {"Square", "square"}};

// Blank or all-space input gives no attribute at all. The result starts with a space so that
// ComposeList can append it straight after the TYPE value.
QString startAttribute(const QString &start)
{
    return start.trimmed().isEmpty() ? QString() : QStringLiteral(" START=") + start.trimmed();
}

// The picture must lie beside the page (PageDirectory). Its name there, as
// the directory holds it (a "RED.GIF" already there is the one the page
// finds); nothing when it cannot be put there.
std::optional<QString> bulletPictureInPlace(const QString &picture)
{
    const QString directory = PageDirectory();
    // An empty directory, or one that already ends in a backslash such as a drive root, is joined
    // by plain concatenation, which avoids a doubled or stray separator.
    const QString target = directory.isEmpty() || directory.endsWith(QLatin1Char('\\')) ? directory + picture
                                                                                        : JoinPath(directory, picture);
    if (FileExists(target))
        return platform::dosFileName(platform::fs::nameOnDisk(target));
    // The program directory is tried only when the page's directory has no such file, so a picture
    // already beside the page is used as it is and not replaced.
    const QString source = ProgramFile(picture);
    if (!FileExists(source)) {
        Inform(QStringLiteral("Cant find file (") + source +
               QStringLiteral(").\n\nTagsmith is unable to complete the list."));
        return std::nullopt;
    }
    platform::fs::copyToOwnFile(source, target);
    return picture;
}

} // namespace

QStringList ListTypeNames(ListFields::Kind kind)
{
    QStringList out;
    if (kind == ListFields::Kind::Ordered) {
        for (int i = 0; i < 5; ++i)
            out.append(QLatin1String(kTypes[i].name));
    } else if (kind == ListFields::Kind::Unordered) {
        for (int i = 5; i < 8; ++i)
            out.append(QLatin1String(kTypes[i].name));
    }
    return out;
}

// The match is exact, letter case included; a name outside the table gives a null string.
QString ListTypeValue(const QString &name)
{
    for (const TypeName &t : kTypes) {
        if (name == QLatin1String(t.name))
            return QLatin1String(t.value);
    }
    return QString();
}

// Blank becomes 1, 24 becomes 25, and 25 or more gives 25. Text that is no number reads as 0 and
// so also steps to 1.
QString StartUp(const QString &value)
{
    if (value.trimmed().isEmpty())
        return QStringLiteral("1");
    const int n = value.toInt();
    return QString::number(n >= 25 ? 25 : n + 1);
}

// Going down from 1 gives a null string, the blank state for which startAttribute writes no START;
// 5 gives 4.
QString StartDown(const QString &value)
{
    if (value.trimmed().isEmpty() || value.toInt() <= 1)
        return QString();
    return QString::number(value.toInt() - 1);
}

// Stops at 10 instead of wrapping round. The table form steps its rows with this pair too, so a
// changed limit affects both dialogs.
int ItemUp(int item)
{
    return item >= 10 ? 10 : item + 1;
}

int ItemDown(int item)
{
    return item <= 1 ? 1 : item - 1;
}

// Empty slots leave no trace, so gaps between filled ones close up. An ordered list of type
// Numbers with start 3 and the single item Milk gives three lines: OL with TYPE=1 START=3, LI with
// Milk, and the closing OL.
QStringList ComposeList(const ListFields &f)
{
    QStringList lines;
    if (f.kind == ListFields::Kind::None)
        return lines;
    if (f.kind == ListFields::Kind::Definition) {
        lines.append(QStringLiteral("<DL>"));
        // Term and definition are tested separately, so a slot with just one of them still yields
        // that line. Sub items are not read for this kind.
        for (const ListSlot &slot : f.slots) {
            if (!slot.text.isEmpty())
                lines.append(QStringLiteral("<DT>") + slot.text);
            if (!slot.definition.isEmpty())
                lines.append(QStringLiteral("<DD>") + slot.definition);
        }
        lines.append(QStringLiteral("</DL>"));
        return lines;
    }
    const bool ordered = f.kind == ListFields::Kind::Ordered;
    const QString tag = ordered ? QStringLiteral("OL") : QStringLiteral("UL");
    // Unordered lists never carry START.
    auto open = [&](const QString &type, const QString &start) {
        // Main and sub lists both open through here with the same tag, so a sub list always has
        // the kind of its parent.
        return QStringLiteral("<") + tag + QStringLiteral(" TYPE=") + ListTypeValue(type) +
               (ordered ? startAttribute(start) : QString()) + QStringLiteral(">");
    };
    lines.append(open(f.type, f.start));
    for (const ListSlot &slot : f.slots) {
        if (!slot.text.isEmpty())
            lines.append(QStringLiteral("<LI>") + slot.text);
        // List items get no closing tag, so the sub list nests in the item written just before it.
        // It is written even when the slot's own text is empty.
        if (!slot.subItems.isEmpty()) {
            lines.append(open(slot.subType, slot.subStart));
            for (const QString &sub : slot.subItems)
                lines.append(QStringLiteral("<LI>") + sub);
            lines.append(QStringLiteral("</") + tag + QStringLiteral(">"));
        }
    }
    lines.append(QStringLiteral("</") + tag + QStringLiteral(">"));
    return lines;
}

// With no lines nothing is touched and the selection stays, which is the case for a list of kind
// None.
void InsertLines(TextBox *box, const QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        ReplaceSelection(box, lines.at(i));
        if (i + 1 < lines.size())
            TypeKeys(box, QStringLiteral("{Enter}"));
    }
}

// Positions refer to the text before any insertion, so a caller that inserts piece by piece must
// shift the later ones. With "ab", a line break and "cd" all selected (0 to 6), the pieces stand
// at 0, 4 and 6.
QList<TextBox::Piece> ListFromSelectionPieces(const QString &text, int start, int length, const ListTags &tags)
{
    const QLatin1String crlf("\r\n");
    const int size = int(text.size());
    // Clamping keeps both ends inside the text and in order; a start beyond the end or a negative
    // length becomes an empty range.
    const int from = std::clamp(start, 0, size);
    int to = std::clamp(start + length, from, size);
    // A selection that takes a line's break with it ends with that line.
    if (to - from >= 2 && QStringView(text).mid(to - 2, 2) == crlf)
        to -= 2;
    const auto lineStartsAt = [&text](int at) {
        return at == 0 || QStringView(text).mid(at - 2, 2) == QLatin1String("\r\n");
    };
    const auto lineEndsAt = [&text, size](int at) {
        return at == size || QStringView(text).mid(at, 2) == QLatin1String("\r\n");
    };

    QList<TextBox::Piece> pieces;
    // Insertions at one position merge into one piece, earlier text first. For "a" and two line
    // breaks, all selected, the end moves from 5 to 3, and the last prefix and the closing tag
    // both belong at 3.
    const auto insert = [&pieces](int at, const QString &what) {
        if (!pieces.isEmpty() && pieces.last().start == at)
            pieces.last().text += what;
        else
            pieces.append({at, 0, what});
    };
    // Text before the selection on its first line stays on a line of its own
    // above the list, text after it on its last line goes below the list.
    insert(from, (lineStartsAt(from) ? QString() : QString(crlf)) + tags.open + crlf + tags.prefix);
    for (qsizetype brk = text.indexOf(crlf, from); brk >= 0 && brk + 2 <= to; brk = text.indexOf(crlf, brk + 2))
        insert(int(brk) + 2, tags.prefix);
    insert(to, crlf + tags.close + (lineEndsAt(to) ? QString() : QString(crlf)));
    return pieces;
}

void ListFromSelection(ListKind mode, const QString &picture)
{
    ListTags tags;
    switch (mode) {
    case ListKind::Ordered:
        tags = {QStringLiteral("<OL>"), QStringLiteral("<LI>"), QStringLiteral("</OL>")};
        break;
    case ListKind::Unordered:
        tags = {QStringLiteral("<UL>"), QStringLiteral("<LI>"), QStringLiteral("</UL>")};
        break;
    case ListKind::Bullet: {
        const std::optional<QString> inPlace = bulletPictureInPlace(picture);
        if (!inPlace)
            return;
        tags = {QStringLiteral("<DL>"), QStringLiteral("<DT><IMG SRC=") + QuotedValue(*inPlace) + QLatin1Char('>'),
                QStringLiteral("</DL>")};
        break;
    }
    }
    TextBox *box = ActiveTextBox();
    if (!box)
        return;
    if (box->selLength() < 1) {
        Inform(QStringLiteral("You need to select some text for this function."));
        return;
    }
    platform::screen::Hourglass busy;
    const QList<TextBox::Piece> pieces = ListFromSelectionPieces(box->text(), box->selStart(), box->selLength(), tags);
    // The fit is judged in the box's own measure, savedLengthOf against room(), while the caret
    // arithmetic below counts string characters; the two sums must stay apart.
    qint64 added = 0;
    for (const TextBox::Piece &p : pieces)
        added += box->savedLengthOf(p.text);
    // The caret ends after the closing tag.
    const TextBox::Piece &last = pieces.last();
    // The closing tag may be followed by a line break in its piece, so the caret offset is found
    // by search: a break, a five-character closing tag and another break give 7 of 9.
    const int closeEnd = int(last.text.lastIndexOf(tags.close) + tags.close.size());
    if (added <= box->room()) {
        int inserted = 0;
        for (const TextBox::Piece &p : pieces)
            inserted += int(p.text.size());
        box->replacePieces(pieces);
        // The last start counts in the old text, so the lengths of the earlier pieces are added.
        // In the 0, 4, 6 example with OL tags the pieces are 10, 4 and 7 long: 6 + 21 - 7 + 7 =
        // 27, the end of the new text.
        box->setSelStart(last.start + inserted - int(last.text.size()) + closeEnd);
    } else {
        // Near the length limit the pieces go in one by one and stop where
        // the text is full, as typing them by hand would.
        int shift = 0;
        for (const TextBox::Piece &p : pieces) {
            box->setSelStart(p.start + shift);
            const int put = box->setSelText(p.text);
            if (put < p.text.size())
                break;
            shift += put;
        }
    }
    box->ensureCursorVisible();
}

void ListFromSelection()
{
    ListFromSelection(program().listKind, program().bulletPicture);
}
