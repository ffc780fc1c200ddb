#include "builders/lists.h"
#include "core/messages.h"

#include "builders/insertion.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/screen.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

struct TypeName {
    const char *name;
    const char *value;
};

const TypeName kTypes[] = {{"Numbers", "1"},       {"Capital Letters", "A"}, {"Lowercase Letters", "a"},
                           {"Capital Roman", "I"}, {"Lowercase Roman", "i"}, {"Disc", "disc"},
                           {"Circle", "circle"},   {"Square", "square"}};

QString startAttribute(const QString &start)
{
    return start.trimmed().isEmpty() ? QString() : QStringLiteral(" START=") + start.trimmed();
}

// The picture must lie beside the page: the project directory, or the
// directory part of the document's title.
bool bulletPictureInPlace(const QString &picture)
{
    QString directory;
    if (ProjectIsOpen()) {
        directory = ProjectDirectory();
    } else if (const DocumentWindow *doc = CurrentDocument()) {
        const QString title = doc->windowTitle();
        directory = title.left(title.lastIndexOf(QLatin1Char('\\')) + 1);
    }
    const QString target = directory.isEmpty() || directory.endsWith(QLatin1Char('\\')) ? directory + picture
                                                                                        : JoinPath(directory, picture);
    if (FileExists(target))
        return true;
    const QString source = ProgramFile(picture);
    if (!FileExists(source)) {
        Inform(QStringLiteral("Cant find file (") + source +
               QStringLiteral(").\n\nTagsmith is unable to complete the list."));
        return false;
    }
    platform::fs::copyFile(source, target);
    return true;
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

QString ListTypeValue(const QString &name)
{
    for (const TypeName &t : kTypes) {
        if (name == QLatin1String(t.name))
            return QLatin1String(t.value);
    }
    return QString();
}

QString StartUp(const QString &value)
{
    if (value.trimmed().isEmpty())
        return QStringLiteral("1");
    const int n = value.toInt();
    return QString::number(n >= 25 ? 25 : n + 1);
}

QString StartDown(const QString &value)
{
    if (value.trimmed().isEmpty() || value.toInt() <= 1)
        return QString();
    return QString::number(value.toInt() - 1);
}

int ItemUp(int item)
{
    return item >= 10 ? 10 : item + 1;
}

int ItemDown(int item)
{
    return item <= 1 ? 1 : item - 1;
}

QStringList ComposeList(const ListFields &f)
{
    QStringList lines;
    if (f.kind == ListFields::Kind::None)
        return lines;
    if (f.kind == ListFields::Kind::Definition) {
        lines.append(QStringLiteral("<DL>"));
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
        return QStringLiteral("<") + tag + QStringLiteral(" TYPE=") + ListTypeValue(type) +
               (ordered ? startAttribute(start) : QString()) + QStringLiteral(">");
    };
    lines.append(open(f.type, f.start));
    for (const ListSlot &slot : f.slots) {
        if (!slot.text.isEmpty())
            lines.append(QStringLiteral("<LI>") + slot.text);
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

void InsertLines(TextBox *box, const QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        ReplaceSelection(box, lines.at(i));
        if (i + 1 < lines.size())
            TypeKeys(box, QStringLiteral("{Enter}"));
    }
}

void ListFromSelection(ListKind mode, const QString &picture)
{
    QString open, prefix, close;
    switch (mode) {
    case ListKind::Ordered:
        open = QStringLiteral("<OL>");
        prefix = QStringLiteral("<LI>");
        close = QStringLiteral("</OL>");
        break;
    case ListKind::Unordered:
        open = QStringLiteral("<UL>");
        prefix = QStringLiteral("<LI>");
        close = QStringLiteral("</UL>");
        break;
    case ListKind::Bullet:
        if (!bulletPictureInPlace(picture))
            return;
        open = QStringLiteral("<DL>");
        prefix = QStringLiteral("<DT><IMG SRC=\"") + picture + QStringLiteral("\">");
        close = QStringLiteral("</DL>");
        break;
    }
    TextBox *box = ActiveTextBox();
    if (!box)
        return;
    if (box->selLength() < 1) {
        Inform(QStringLiteral("You need to select some text for this function."));
        return;
    }
    platform::screen::Hourglass busy;
    const int lineBreaks = int(box->selText().count(QLatin1Char('\n')));
    // The walk starts from the last selected line, whichever way the
    // selection was made.
    QTextCursor c = box->textCursor();
    if (c.position() < c.anchor()) {
        const int end = c.anchor();
        c.setPosition(c.position());
        c.setPosition(end, QTextCursor::KeepAnchor);
        box->setTextCursor(c);
    }
    // Two new CR LF lines, and the prefix on every selected line.
    const qint64 added = box->savedLengthOf(open) + 2 + qint64(lineBreaks + 1) * box->savedLengthOf(prefix) + 2 +
                         box->savedLengthOf(close);
    if (added > box->room()) {
        // Near the length limit the keys are typed one by one and stop where
        // the text is full, as typing them by hand would.
        TypeKeys(box, QStringLiteral("{Home}{Up %1}{Enter}{Up}").arg(lineBreaks) + open + QStringLiteral("{Home}"));
        const QString item = QStringLiteral("{Down}") + Literal(prefix) + QStringLiteral("{Home}");
        for (int i = 0; i <= lineBreaks; ++i)
            TypeKeys(box, item);
        TypeKeys(box, QStringLiteral("{End}{Enter}") + close);
        return;
    }
    // The same edits as those keys, made straight on the text: the opening
    // line above the first selected line, the prefix at the start of each
    // line up to the caret's, the closing line after it.
    QTextDocument *doc = box->document();
    const int last = box->textCursor().block().blockNumber();
    const int first = std::max(0, last - lineBreaks);
    // One edit block: the lines are laid out once, not once per prefix.
    const QVector<quint8> kept = box->lineBreakKinds(first, last - first);
    QTextCursor edit(doc);
    edit.beginEditBlock();
    edit.setPosition(doc->findBlockByNumber(first).position());
    edit.insertText(open + QLatin1Char('\n'));
    for (int line = first + 1; line <= last + 1; ++line) {
        edit.setPosition(doc->findBlockByNumber(line).position());
        edit.insertText(prefix);
    }
    const QTextBlock end = doc->findBlockByNumber(last + 1);
    edit.setPosition(end.position() + end.length() - 1);
    edit.insertText(QLatin1Char('\n') + close);
    edit.endEditBlock();
    box->setLineBreakKinds(first + 1, kept);
    box->setTextCursor(edit);
    box->ensureCursorVisible();
}

void ListFromSelection()
{
    ListFromSelection(program().listKind, program().bulletPicture);
}
