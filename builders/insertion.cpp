/*
 * Turns keystroke scripts into edits and caret moves in a text box, and offers direct ways to
 * replace or wrap a selection and place the caret. The overloads without a box look up the active
 * one and pass it on; with a null box they do nothing. A script goes through ScriptTyper, which
 * asks readToken about each opening brace, gathers text until a move comes up, and inserts it
 * before moving. That order matters, because a move starts from wherever the text before it left
 * the caret.
 */
#include "builders/insertion.h"

#include "documents/document_services.h"
#include "documents/text_box.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace {

enum class Move { None, Home, End, Up, Down, Left, Right, PageDown, PageUp };

// Either a move with its count or a text to insert. The length is at least 1 in every case, which
// is what keeps ScriptTyper::run advancing.
struct Token {
    Move move = Move::None;
    QString text; // inserted when move is None
    int count = 1;
    int length = 0; // characters of the script it takes
};

Move moveNamed(const QString &name)
{
    static const struct {
        const char *name;
        Move move;
    } names[] = {{"home", Move::Home}, {"end", Move::End},     {"up", Move::Up},         {"down", Move::Down},
                 {"left", Move::Left}, {"right", Move::Right}, {"pgdn", Move::PageDown}, {"pgup", Move::PageUp}};
    for (const auto &n : names) {
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.move;
    }
    return Move::None;
}

// The braced token at `at` (script[at] == '{'); anything that is not one of
// the script's tokens is plain text.
Token readToken(const QString &script, qsizetype at)
{
    // Checked before the search for a closing brace, which would otherwise end "{}}" at its second
    // character and leave a stray brace behind.
    Token t;
    // "{{}" and "{}}": a literal brace.
    if (at + 2 < script.size() && script.at(at + 2) == QLatin1Char('}') &&
        (script.at(at + 1) == QLatin1Char('{') || script.at(at + 1) == QLatin1Char('}'))) {
        t.text = script.at(at + 1);
        t.length = 3;
        return t;
    }
    // With no closing brace ahead, only the brace itself is used up, and reading goes on with the
    // character after it.
    const qsizetype close = script.indexOf(QLatin1Char('}'), at + 1);
    if (close < 0) {
        t.text = QStringLiteral("{");
        t.length = 1;
        return t;
    }
    const QString body = script.mid(at + 1, close - at - 1);
    t.length = int(close - at + 1);
    if (body.size() == 1) {
        t.text = body; // "{%}" and the like
        return t;
    }
    QString name = body;
    // A name needs at least one character before the blank. "{ x}" therefore keeps its blank,
    // matches no name and is inserted as it stands.
    const qsizetype blank = body.indexOf(QLatin1Char(' '));
    if (blank > 0) {
        bool ok = false;
        const int n = body.mid(blank + 1).trimmed().toInt(&ok);
        // Text that merely looks like a token ends here: for "{color: red}" the part after the
        // blank is no number, so all 12 characters go in unchanged.
        if (!ok || n < 0) {
            t.text = script.mid(at, t.length);
            return t;
        }
        name = body.left(blank);
        // No count can do more than the text's length allows; a larger one
        // would only build a huge run of line breaks or overflow the caret.
        t.count = std::min(n, TextBox::limit());
    }
    if (name.compare(QLatin1String("enter"), Qt::CaseInsensitive) == 0) {
        t.text = QStringLiteral("\r\n").repeated(t.count);
        return t;
    }
    t.move = moveNamed(name);
    // Unknown names, and the empty "{}", are put back whole, braces and count included.
    if (t.move == Move::None)
        t.text = script.mid(at, t.length);
    return t;
}

// Both lower bounds are needed: the first prevents a division by zero, the second makes a page
// move at least one line in a very low window. A height of 400 with a spacing of 16 gives 25
// lines.
int linesPerPage(const TextBox *box)
{
    const int line = std::max(1, box->fontMetrics().lineSpacing());
    return std::max(1, box->viewport()->height() / line);
}

// Runs one script on one box. The goal column lives only as long as this object, so it never
// carries over from one script to the next.
class ScriptTyper {
public:
    explicit ScriptTyper(TextBox *box) : m_box(box) {}

    void run(const QString &script)
    {
        QString pending;
        qsizetype i = 0;
        while (i < script.size()) {
            const QChar c = script.at(i);
            if (c != QLatin1Char('{')) {
                // The whole run up to the next brace at once.
                const qsizetype next = script.indexOf(QLatin1Char('{'), i);
                const qsizetype end = next < 0 ? script.size() : next;
                pending += QStringView(script).mid(i, end - i);
                i = end;
                continue;
            }
            const Token t = readToken(script, i);
            i += t.length;
            if (t.move == Move::None) {
                pending += t.text;
                continue;
            }
            // Text read so far must be in the document before the caret position is taken for the
            // move.
            insert(pending);
            pending.clear();
            move(t.move, t.count);
        }
        insert(pending);
    }

private:
    void insert(const QString &text)
    {
        // A script that opens with a move arrives here with empty text. Passing that on would
        // replace the selection with nothing, where the move should only cancel it.
        if (text.isEmpty())
            return;
        m_box->setSelText(text);
        m_goalColumn = -1;
    }

    void move(Move kind, int count)
    {
        // The caret is the moving end of the selection, not its start, so Left and Right count
        // from there even when text is selected.
        QTextCursor c = m_box->textCursor();
        const int caret = c.position();
        c.clearSelection();
        const QTextDocument *doc = m_box->document();
        const QTextBlock block = c.block();
        const bool vertical = kind == Move::Up || kind == Move::Down || kind == Move::PageDown || kind == Move::PageUp;
        if (!vertical)
            m_goalColumn = -1;
        switch (kind) {
        case Move::Home:
            c.setPosition(block.position());
            break;
        case Move::End:
            // A block's length includes its separator, hence the 1 taken off to stay on the same
            // line.
            c.setPosition(block.position() + block.length() - 1);
            break;
        case Move::Left:
            c.setPosition(std::max(0, caret - count));
            break;
        case Move::Right:
            // The character count includes the final separator, so the last valid position is one
            // less.
            c.setPosition(std::min(doc->characterCount() - 1, caret + count));
            break;
        case Move::Up:
        case Move::Down:
        case Move::PageDown:
        case Move::PageUp: {
            // Only the first of several vertical moves in a row sets the goal column; an insertion
            // or a horizontal move resets it to -1.
            if (m_goalColumn < 0)
                m_goalColumn = caret - block.position();
            // Held in 64 bits because a large count times the lines of a page can exceed an int.
            // The clamp below brings it back into range before the cast.
            qint64 lines = count;
            if (kind == Move::PageDown || kind == Move::PageUp)
                lines *= linesPerPage(m_box);
            if (kind == Move::Up || kind == Move::PageUp)
                lines = -lines;
            const int number = int(std::clamp<qint64>(block.blockNumber() + lines, 0, doc->blockCount() - 1));
            const QTextBlock target = doc->findBlockByNumber(number);
            // A short line stops the caret at its end but leaves the goal alone: from column 12, a
            // line of 5 characters gives column 5, and a longer line after it gives 12 again.
            c.setPosition(target.position() + std::min(m_goalColumn, target.length() - 1));
            break;
        }
        case Move::None:
            break;
        }
        m_box->setTextCursor(c);
    }

    TextBox *m_box;
    int m_goalColumn = -1;
};

} // namespace

TextBox *ActiveTextBox()
{
    if (auto *focused = qobject_cast<TextBox *>(QApplication::focusWidget()))
        return focused;
    return CurrentText();
}

// The counterpart of the first test in readToken: "a{b}" becomes "a{{}b{}}", which types as
// "a{b}".
QString Literal(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('{'))
            out += QStringLiteral("{{}");
        else if (c == QLatin1Char('}'))
            out += QStringLiteral("{}}");
        else
            out += c;
    }
    return out;
}

void TypeKeys(TextBox *box, const QString &script)
{
    if (!box)
        return;
    ScriptTyper(box).run(script);
    box->ensureCursorVisible();
}

void TypeKeys(const QString &script)
{
    TypeKeys(ActiveTextBox(), script);
}

void ReplaceSelection(TextBox *box, const QString &text)
{
    if (!box)
        return;
    box->setSelText(text);
}

void ReplaceSelection(const QString &text)
{
    ReplaceSelection(ActiveTextBox(), text);
}

void SetCaret(TextBox *box, int offset)
{
    if (box)
        box->setSelStart(offset);
}

void SetCaret(int offset)
{
    SetCaret(ActiveTextBox(), offset);
}

void WrapSelection(TextBox *box, const QString &open, const QString &close)
{
    if (!box)
        return;
    // The selection is already part of the text and goes back in unchanged, so only the two tags
    // need room.
    if (box->room() < box->savedLengthOf(QString(open + close))) {
        QApplication::beep();
        return;
    }
    const int start = box->selStart();
    if (box->selLength() == 0) {
        box->setSelText(open + close);
        // With the caret at 10 and "<B>" as the opening tag, it ends at 13, between the tags.
        box->setSelStart(start + int(open.size()));
        return;
    }
    // The selected text has to be read before it is removed. Each insertion then leaves the caret
    // after itself, so the three pieces follow one another in order.
    const QString selected = box->selText();
    box->setSelText(QString());
    box->setSelText(open);
    box->setSelText(selected);
    box->setSelText(close);
}

void WrapSelection(const QString &open, const QString &close)
{
    WrapSelection(ActiveTextBox(), open, close);
}
