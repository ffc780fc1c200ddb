#include "app/main_window.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/find_replace.h"
#include "documents/html_highlighter.h"
#include "documents/line_number_margin.h"
#include "documents/text_box.h"
#include "platform/caret_blink.h"
#include "platform/keystrokes.h"
#include "tests/support/test_environment.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QWindow>
#include <QtTest>

namespace {

// A latin-1 page with every kind of line break, a comment over lines, tags
// and references, filled up to a little below the 64000-character room.
QByteArray mixedPage()
{
    QByteArray bytes = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\n"
                       "<HTML>\r<HEAD><TITLE>Caf\xe9 &amp; more</TITLE></HEAD>\r\n"
                       "<!-- a comment\nover lines -->\r"
                       "<BODY BGCOLOR=\"#FFFFFF\">\n";
    for (int row = 0; bytes.size() < 63900; ++row) {
        const char *breaks[] = {"\r", "\r\n", "\n"};
        bytes += "<TR><TD CLASS=\"c\">cell " + QByteArray::number(row) + " &copy;</TD></TR>" + breaks[row % 3];
    }
    bytes += "</BODY>\n</HTML>";
    return bytes;
}

// The lines whose layouts hold colours, once the text box has painted what
// it shows: only those in sight have them.
int colouredLines(TextBox *text)
{
    text->viewport()->repaint();
    int n = 0;
    for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next())
        n += b.layout()->formats().isEmpty() ? 0 : 1;
    return n;
}

// Everything a user or a file could tell apart.
QString state(DocumentWindow *doc, int changes)
{
    const TextBox *t = doc->textBox();
    return QStringList{QString::fromLatin1(t->bytesForSave().toBase64()),
                       t->text().right(80),
                       QString::number(t->selStart()),
                       QString::number(t->selLength()),
                       QString::number(t->room()),
                       doc->isChanged() ? QStringLiteral("changed") : QStringLiteral("unchanged"),
                       QString::number(t->document()->availableUndoSteps()),
                       QString::number(t->document()->availableRedoSteps()),
                       QString::number(t->document()->isModified()),
                       QGuiApplication::clipboard()->text().left(200),
                       QString::number(changes)}
        .join(u'|');
}

using Step = std::function<void(TextBox *)>;

// Typed as key presses, letter by letter (any letter, not only ASCII).
void type(TextBox *t, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(t, &press);
        QCoreApplication::sendEvent(t, &release);
    }
}

void keys(TextBox *t, const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> &list)
{
    for (const auto &[key, modifiers] : list)
        QTest::keyClick(t, key, modifiers);
}

// The same edits on the same page, with the view options as given: the
// state after each.
QStringList edit(bool on)
{
    TestEnvironment env;
    env.startMainWindow();
    program().options.highlight = on;
    program().options.lineNumbers = on;
    const QByteArray bytes = mixedPage();
    DocumentWindow *doc = env.openFile(QStringLiteral("c:\\page.htm"), bytes);
    TextBox *t = doc->textBox();
    t->setFocus();
    QGuiApplication::clipboard()->clear();
    int changes = 0;
    QObject::connect(t, &TextBox::change, t, [&changes] { ++changes; });
    if (on != (colouredLines(t) > 5) || on != doc->lineNumbers()->isShown())
        return {QStringLiteral("the options were not followed")};

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const QList<Step> steps = {
        [](TextBox *) {},
        // Switching the view back and forth alone.
        [doc, on](TextBox *) {
            doc->setHighlighting(!on);
            doc->setLineNumbers(!on);
            doc->setHighlighting(on);
            doc->setLineNumbers(on);
        },
        [&](TextBox *t) {
            keys(t, {{Qt::Key_Down, none}, {Qt::Key_Down, none}, {Qt::Key_End, none}});
        },
        [](TextBox *t) { type(t, QStringLiteral("<b class=\"x\">caf\u00e9 &amp;</b>")); },
        [&](TextBox *t) {
            keys(t, {{Qt::Key_Return, none}, {Qt::Key_Backspace, none}, {Qt::Key_Backspace, none}});
        },
        // Into the comment's LF and the CR after it.
        [&](TextBox *t) {
            t->setSelStart(int(t->text().indexOf(QLatin1String("comment"))) + 7);
            keys(t, {{Qt::Key_Delete, none}, {Qt::Key_End, none}, {Qt::Key_Delete, none}});
        },
        // A comment opened by hand recolours the rest of the page.
        [](TextBox *t) { type(t, QStringLiteral("<!--")); },
        [&](TextBox *t) {
            keys(t, {{Qt::Key_Home, none},
                     {Qt::Key_Down, Qt::ShiftModifier},
                     {Qt::Key_Down, Qt::ShiftModifier},
                     {Qt::Key_C, Qt::ControlModifier}});
        },
        [&](TextBox *t) {
            keys(t, {{Qt::Key_X, Qt::ControlModifier}});
        },
        [&](TextBox *t) {
            keys(t, {{Qt::Key_V, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier}});
        },
        [&](TextBox *t) {
            keys(t, {{Qt::Key_Z, Qt::ControlModifier}});
        },
        [&](TextBox *t) {
            keys(t, {{Qt::Key_Z, Qt::ControlModifier}});
        },
        [&](TextBox *t) {
            keys(t, {{Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Up, none}, {Qt::Key_Right, none}});
        },
        // A burst through the keystroke service, as a macro plays: tags,
        // an opened comment, line breaks, a selection cut and put back.
        [](TextBox *t) {
            platform::keys::send(
                QStringLiteral("<TD CLASS=\"n\">caf\u00e9</TD>~<!--~{Up}{End}+{Home}^x{Down}^v{Left 3}{BS}"), t);
        },
        // Up against the room: the last keys are refused alike.
        [&](TextBox *t) {
            keys(t, {{Qt::Key_End, Qt::ControlModifier}});
            type(t, QString(t->room() + 5, u'<'));
        },
        [&](TextBox *t) {
            keys(t, {{Qt::Key_Backspace, none}, {Qt::Key_Return, none}, {Qt::Key_Return, none}});
        },
    };
    QStringList trace;
    for (const Step &step : steps) {
        step(t);
        trace.append(state(doc, changes));
    }
    SaveCurrentDocument();
    trace.append(QString::fromLatin1(env.readFile(QStringLiteral("c:\\page.htm")).toBase64()));
    doc->setChanged(false);
    return trace;
}

// Where a line starts in the text box's offsets.
int lineStart(TextBox *t, int line)
{
    return t->toProgram(t->document()->findBlockByNumber(line).position());
}

// What is wrong with the states and colours the highlighter keeps against
// those of the same page opened afresh and scrolled to each coloured line,
// and a scan of the whole page from its start (empty: nothing).
QString statesAgainstAFreshPage(const TestEnvironment &env, DocumentWindow *doc)
{
    TextBox *t = doc->textBox();
    t->viewport()->repaint();
    DocumentWindow *fresh = env.openFile(QStringLiteral("c:\\fresh.htm"), t->bytesForSave());
    TextBox *f = fresh->textBox();
    f->viewport()->repaint();
    int line = 0;
    for (QTextBlock b = t->document()->begin(); b.isValid(); b = b.next(), ++line) {
        const QList<QTextLayout::FormatRange> shown = b.layout()->formats();
        if (shown.isEmpty())
            continue;
        const QTextBlock other = f->document()->findBlockByNumber(line);
        if (other.layout()->formats().isEmpty()) {
            f->verticalScrollBar()->setValue(line);
            f->viewport()->repaint();
        }
        if (other.layout()->formats() != shown)
            return QStringLiteral("the colours of line %1").arg(line);
    }
    fresh->close();
    auto *highlighter = doc->findChild<HtmlHighlighter *>();
    html::LineState state = html::TextState;
    QList<html::Span> spans;
    line = 0;
    for (QTextBlock b = t->document()->begin(); b.isValid(); b = b.next(), ++line) {
        if (highlighter->stateAtStart(b) != state)
            return QStringLiteral("the state at the start of line %1").arg(line);
        spans.clear();
        state = html::scanLine(b.text(), state, spans);
    }
    return QString();
}

QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    p.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    return p;
}

} // namespace

class TestHighlighting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The colours and the line numbers are display only: typing, line
    // breaks of every kind, the clipboard, undo, the room and the saved
    // bytes come out the same with them and without them.
    void colouringChangesNothingButTheLook()
    {
        const QStringList on = edit(true);
        const QStringList off = edit(false);
        QCOMPARE(on.size(), 17);
        for (qsizetype i = 0; i < on.size(); ++i)
            QVERIFY2(on[i] == off[i], qPrintable(QStringLiteral("step %1").arg(i)));
    }

    // Switching the options or the palette on a page just opened leaves it
    // unchanged, with the very bytes it was read from.
    void switchingTheViewLeavesAnOpenPageAlone()
    {
        TestEnvironment env;
        env.startMainWindow();
        const QByteArray bytes("<P>caf\xe9</P>\n<!-- x\r-->\r\n<B>\xa0</B>");
        DocumentWindow *doc = env.openFile(QStringLiteral("c:\\page.htm"), bytes);
        TextBox *t = doc->textBox();
        int changes = 0;
        connect(t, &TextBox::change, t, [&changes] { ++changes; });
        QVERIFY(colouredLines(t) > 0);
        doc->setHighlighting(false);
        QCOMPARE(colouredLines(t), 0);
        doc->setLineNumbers(false);
        doc->setHighlighting(true);
        doc->setLineNumbers(true);
        t->setPalette(darkPalette());
        flushEvents();
        QCOMPARE(changes, 0);
        QVERIFY(!doc->isChanged());
        QCOMPARE(t->document()->availableUndoSteps(), 0);
        QCOMPARE(t->bytesForSave(), bytes);
        // The line breaks keep their kinds through an edit and its undo.
        t->setFocus();
        QTest::keyClick(t, Qt::Key_X);
        QTest::keyClick(t, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(t->bytesForSave(), bytes);
        doc->setChanged(false);
    }

    // Only the lines that have come into sight hold colours, so a long page
    // costs little more memory coloured than plain; scrolling colours the
    // lines it shows, from the state the lines above them leave (a comment
    // opened far above).
    void onlyLinesInSightAreColoured()
    {
        TestEnvironment env;
        env.startMainWindow();
        QByteArray bytes = "<!-- opened at the top\r\n";
        for (int i = 0; i < 1500; ++i)
            bytes += "<P>line " + QByteArray::number(i) + "</P>\r\n";
        bytes += "--> <B>after</B>\r\n";
        DocumentWindow *doc = env.openFile(QStringLiteral("c:\\page.htm"), bytes);
        TextBox *t = doc->textBox();
        const int inSight = colouredLines(t);
        QVERIFY(inSight > 5);
        QVERIFY(inSight < 200);
        t->verticalScrollBar()->setValue(t->verticalScrollBar()->maximum());
        QVERIFY(colouredLines(t) > inSight);
        const QTextBlock last = t->document()->lastBlock().previous();
        const QList<QTextLayout::FormatRange> formats = last.layout()->formats();
        QCOMPARE(formats.size(), 3);
        QCOMPARE(formats[0].start, 0);
        QCOMPARE(formats[0].length, 3); // "-->", the end of the comment
        QCOMPARE(formats[1].start, 4);  // "<B>"
        // Colours off and on again: the lines in sight only, at the next paint.
        doc->setHighlighting(false);
        QCOMPARE(colouredLines(t), 0);
        doc->setHighlighting(true);
        QVERIFY(colouredLines(t) < 200);
        QCOMPARE(last.layout()->formats().size(), 3);
        doc->setChanged(false);
    }

    // Scrolled through, a long page keeps the colours of the lines near
    // sight only (a colour list on every line seen would take several times
    // the page's memory); lines coming back into sight take the same colours
    // again, and the page, its undo steps and its mark never change.
    void linesFarOutOfSightGiveTheirColoursBack()
    {
        TestEnvironment env;
        env.startMainWindow();
        // The widest line sets how far the text scrolls sideways, however
        // far it is scrolled out of sight.
        QByteArray bytes = "<!-- opened at the top\r\n--> <B>bold</B>\r\n<P>" + QByteArray(500, 'w') + "</P>\r\n<P>" +
                           QByteArray(400, 'v') + "</P>\r\n";
        for (int i = 0; i < 1800; ++i)
            bytes += "<P CLASS=\"x\">line " + QByteArray::number(i) + " &amp;</P>\r\n";
        DocumentWindow *doc = env.openFile(QStringLiteral("c:\\page.htm"), bytes);
        TextBox *t = doc->textBox();
        const QString before = state(doc, 0);
        const auto coloursInSight = [t] {
            t->viewport()->repaint();
            QList<QList<QTextLayout::FormatRange>> all;
            for (const TextBox::LineInSight &line : t->linesInSight(t->viewport()->height()))
                all.append(line.block.layout()->formats());
            return all;
        };
        const QList<QList<QTextLayout::FormatRange>> atTheTop = coloursInSight();
        QVERIFY(atTheTop.size() > 5);
        QVERIFY(!atTheTop[1].isEmpty());
        const int sideways = t->horizontalScrollBar()->maximum();
        QVERIFY(sideways > 0);
        QScrollBar *bar = t->verticalScrollBar();
        const auto scrollThrough = [t, bar] {
            for (int top = 0; top <= bar->maximum(); top += bar->pageStep()) {
                bar->setValue(top);
                colouredLines(t);
                QCoreApplication::processEvents();
            }
        };
        scrollThrough();
        QTRY_VERIFY(colouredLines(t) <= HtmlHighlighter::MostColouredLines);
        QCOMPARE(t->horizontalScrollBar()->maximum(), sideways);
        bar->setValue(bar->maximum());
        const QList<QList<QTextLayout::FormatRange>> atTheEnd = coloursInSight();
        QVERIFY(!atTheEnd.first().isEmpty());
        bar->setValue(0);
        QCOMPARE(coloursInSight(), atTheTop);
        bar->setValue(bar->maximum());
        QCOMPARE(coloursInSight(), atTheEnd);
        QCOMPARE(t->horizontalScrollBar()->maximum(), sideways);
        QCOMPARE(state(doc, 0), before);
        // The widest line made short: the next widest sets it, though far
        // out of sight.
        scrollThrough();
        QTRY_VERIFY(colouredLines(t) <= HtmlHighlighter::MostColouredLines);
        // (An edit that leaves the view where it is.)
        const int at = bar->value();
        const QTextBlock widest = t->document()->findBlockByNumber(2);
        QTextCursor edit(widest);
        edit.setPosition(widest.position() + int(widest.text().indexOf(QLatin1Char('w'))));
        edit.setPosition(edit.position() + 500, QTextCursor::KeepAnchor);
        edit.insertText(QStringLiteral("w"));
        QCOMPARE(bar->value(), at);
        QVERIFY(t->horizontalScrollBar()->maximum() > 0);
        QVERIFY(t->horizontalScrollBar()->maximum() < sideways);
        doc->setChanged(false);
    }

    // Colouring the lines that come into sight changes no text: the next
    // key reports its own line as changed, not every line from the first
    // coloured one to it (on a large page, most of the page).
    void aKeyAfterScrollingReportsOnlyItsLine()
    {
        TestEnvironment env;
        env.startMainWindow();
        QByteArray bytes;
        for (int i = 0; i < 3000; ++i)
            bytes += "<P>line " + QByteArray::number(i) + "</P>\r\n";
        DocumentWindow *doc = env.openFile(QStringLiteral("c:\\page.htm"), bytes);
        TextBox *t = doc->textBox();
        t->setFocus();
        QVERIFY(colouredLines(t) > 5);
        t->verticalScrollBar()->setValue(t->verticalScrollBar()->maximum());
        QVERIFY(colouredLines(t) > 10);
        QTest::keyClick(t, Qt::Key_End, Qt::ControlModifier);
        t->viewport()->repaint();
        QList<QList<int>> changes;
        const QMetaObject::Connection c =
            connect(t->document(), &QTextDocument::contentsChange, t,
                    [&changes](int position, int removed, int added) { changes.append({position, removed, added}); });
        QTest::keyClicks(t, QStringLiteral("x"));
        disconnect(c);
        QVERIFY(!changes.isEmpty());
        const int line = t->textCursor().block().position();
        for (const QList<int> &change : std::as_const(changes))
            QVERIFY2(change.at(0) >= line - 20, qPrintable(QString::number(change.at(0))));
        QVERIFY(t->bytesForSave() == bytes + "x");
        doc->setChanged(false);
    }

    // A key repaints its own line and the number beside it, not every line
    // in sight, wherever it goes into the line: also where the colours of
    // the rest of the line move along with it. The colours it leaves are
    // those the line gets coloured afresh.
    void aKeyRepaintsItsLineAlone()
    {
        TestEnvironment env;
        env.startMainWindow();
        program().options.highlight = true;
        program().options.lineNumbers = true;
        QByteArray bytes;
        for (int i = 0; i < 300; ++i)
            bytes += "<P CLASS=\"x\">line <B>" + QByteArray::number(i) + "</B> of the page &amp; more</P>\r\n";
        DocumentWindow *doc = env.openFile(QStringLiteral("c:\\page.htm"), bytes);
        TextBox *t = doc->textBox();
        LineNumberMargin *margin = doc->lineNumbers();
        t->setFocus();
        const struct {
            const char *where;
            int line;
            int column; // -1: the end of the line
        } cases[] = {
            {"at the start of a line", 4, 0}, {"before a tag, in the first half", 6, 3},
            {"inside a tag", 8, 12},          {"in the second half", 10, 40},
            {"at the end", 12, -1},
        };
        QList<QList<QTextLayout::FormatRange>> typed;
        for (const auto &c : cases) {
            const QTextBlock b = t->document()->findBlockByNumber(c.line);
            QTextCursor caret(b);
            caret.setPosition(b.position() + (c.column < 0 ? b.length() - 1 : c.column));
            t->setTextCursor(caret);
            flushEvents();
            t->viewport()->repaint();
            margin->repaint();
            Paints text;
            Paints numbers;
            t->viewport()->installEventFilter(&text);
            margin->installEventFilter(&numbers);
            type(t, QStringLiteral("x"));
            flushEvents();
            t->viewport()->removeEventFilter(&text);
            margin->removeEventFilter(&numbers);
            const QRect row = t->cursorRect().adjusted(0, -2, 0, 2);
            for (const auto &[p, what] : {std::pair(&text, "the text"), std::pair(&numbers, "the margin")}) {
                const QRect painted = p->painted.boundingRect();
                QVERIFY2(!painted.isEmpty(), c.where);
                QVERIFY2(painted.top() >= row.top() && painted.bottom() <= row.bottom(),
                         qPrintable(QStringLiteral("%1, %2: rows %3 to %4 repainted, the line is at %5 to %6")
                                        .arg(QLatin1String(what), QLatin1String(c.where))
                                        .arg(painted.top())
                                        .arg(painted.bottom())
                                        .arg(row.top())
                                        .arg(row.bottom())));
            }
            typed.append(b.layout()->formats());
        }
        doc->setHighlighting(false);
        doc->setHighlighting(true);
        t->viewport()->repaint();
        for (qsizetype i = 0; i < typed.size(); ++i)
            QVERIFY2(t->document()->findBlockByNumber(cases[i].line).layout()->formats() == typed.at(i),
                     cases[i].where);
        doc->setChanged(false);
    }

    // What each key leaves on the screen, the parts it repainted beside
    // those it left alone, is what a whole repaint shows: the colours, the
    // matched tags, the numbers and the caret's number, the scroll bars.
    void aKeyLeavesTheScreenAsAWholeRepaintWould()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        program().options.highlight = true;
        program().options.lineNumbers = true;
        QByteArray bytes = "<TABLE BORDER=1>\r\nplain words\r\nmore words\r\n";
        for (int i = 0; i < 120; ++i)
            bytes += "<TR><TD CLASS=\"c\">cell " + QByteArray::number(i) + " &copy;</TD></TR>\r\n";
        bytes += "</TABLE>\r\n";
        DocumentWindow *doc = env.openFile(QStringLiteral("c:\\page.htm"), bytes);
        doc->showMaximized();
        TextBox *t = doc->textBox();
        t->setFocus();
        const int flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0); // the caret stays shown
        const auto onScreen = [main, t] {
            const QRect area(t->mapTo(main, QPoint(0, 0)), t->size());
            return main->windowHandle()
                ->screen()
                ->grabWindow(main->winId(), area.x(), area.y(), area.width(), area.height())
                .toImage();
        };
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const struct {
            const char *what;
            QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
            const char *typed;
        } steps[] = {
            {"down a line", {{Qt::Key_Down, none}}, ""},
            {"along the line", {{Qt::Key_Right, none}}, ""},
            {"down another line", {{Qt::Key_Down, none}}, ""},
            {"down into a tag", {{Qt::Key_Down, none}, {Qt::Key_Right, none}, {Qt::Key_Right, none}}, ""},
            {"along the tag", {{Qt::Key_Right, none}, {Qt::Key_Right, none}}, ""},
            {"a letter in the tag", {}, "x"},
            {"a quote that opens a value", {}, "\""},
            {"the value closed", {}, "v\""},
            {"down a line", {{Qt::Key_Down, none}}, ""},
            {"letters at the start of the line", {{Qt::Key_Home, none}}, "abc"},
            {"a long run that widens the page",
             {{Qt::Key_End, none}},
             "wider and wider and wider than any other line of the page"},
            {"a new line", {{Qt::Key_Return, none}}, ""},
            {"the line break taken back", {{Qt::Key_Backspace, none}}, ""},
            {"a comment opened", {{Qt::Key_Home, none}}, "<!--"},
            {"a page down", {{Qt::Key_PageDown, none}}, ""},
            {"undone", {{Qt::Key_Z, Qt::ControlModifier}}, ""},
            {"to the end", {{Qt::Key_End, Qt::ControlModifier}}, ""},
            {"up into the last end tag", {{Qt::Key_Up, none}, {Qt::Key_Home, none}, {Qt::Key_Right, none}}, ""},
        };
        flushEvents();
        for (const auto &step : steps) {
            keys(t, step.keys);
            type(t, QString::fromUtf8(step.typed));
            flushEvents();
            const QImage left = onScreen();
            t->repaint();
            for (QWidget *w : t->findChildren<QWidget *>())
                w->repaint();
            flushEvents();
            QVERIFY2(left == onScreen(), step.what);
        }
        QApplication::setCursorFlashTime(flashTime);
        doc->setChanged(false);
    }

    // The margin makes room for the numbers of a page's lines before they
    // come: a width change once they are in would lay every line out again,
    // and each would keep a layout of its own (most of an open page's
    // memory).
    void theMarginIsSizedBeforeThePageComes()
    {
        struct Resizes : QObject {
            QTextDocument *document = nullptr;
            int whileFull = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Resize && document->blockCount() > 1)
                    ++whileFull;
                return false;
            }
        };
        TestEnvironment env;
        env.startMainWindow();
        NewDocument();
        DocumentWindow *doc = CurrentDocument();
        QVERIFY(doc->lineNumbers()->isShown());
        TextBox *t = doc->textBox();
        flushEvents();
        Resizes resizes;
        resizes.document = t->document();
        t->viewport()->installEventFilter(&resizes);
        const int before = doc->lineNumbers()->width();
        QByteArray bytes;
        for (int i = 0; i < 3000; ++i)
            bytes += "<P>line</P>\r\n";
        doc->setDocument(QStringLiteral("c:\\page.htm"), bytes);
        flushEvents();
        QVERIFY(doc->lineNumbers()->width() > before);
        QCOMPARE(resizes.whileFull, 0);
        t->viewport()->removeEventFilter(&resizes);
    }

    // On a page past the original limit the partner is looked for near the
    // caret, from a line whose state the colours keep: tags inside a comment
    // that began far before still do not count.
    void aLargePageMatchesTagsNearTheCaret()
    {
        TestEnvironment env;
        env.liftLimits();
        env.startMainWindow();
        QByteArray bytes = "<!-- old rows\r\n";
        while (bytes.size() < 150000)
            bytes += "<DIV><SPAN>kept in the comment</SPAN></DIV>\r\n";
        bytes += "-->\r\n<SPAN>\r\nnew\r\n</SPAN>\r\n</DIV>\r\n";
        DocumentWindow *doc = env.openFile(QStringLiteral("c:\\page.htm"), bytes);
        QVERIFY(doc);
        TextBox *t = doc->textBox();
        auto marksAt = [t](const QString &tag) {
            t->setSelStart(int(t->text().lastIndexOf(tag)) + 2);
            QStringList texts;
            for (const QTextEdit::ExtraSelection &s : t->extraSelections())
                texts.append(s.cursor.selectedText());
            return texts;
        };
        QCOMPARE(marksAt(QStringLiteral("<SPAN>\r\nnew")), (QStringList{QStringLiteral("<SPAN>"), QStringLiteral("</SPAN>")}));
        QCOMPARE(marksAt(QStringLiteral("</SPAN>\r\n</DIV>")),
                 (QStringList{QStringLiteral("</SPAN>"), QStringLiteral("<SPAN>")}));
        // Its start tags are all inside the comment.
        QVERIFY(marksAt(QStringLiteral("</DIV>")).isEmpty());
    }

    // Tags far apart are paired as near ones are, up to the reach (as much
    // as the original limit) either way from the caret.
    void aPairFarApartIsFoundWithinTheReach()
    {
        TestEnvironment env;
        env.liftLimits();
        env.startMainWindow();
        const auto rows = [](int bytes) {
            QByteArray text;
            while (text.size() < bytes)
                text += "<DIV><P>row</P></DIV>\r\n";
            return text;
        };
        const QByteArray bytes = "<HTML>\r\n<DIV CLASS=far>\r\n" + rows(30000) + "</DIV>\r\n<BODY>\r\n" + rows(70000) +
                                 "</BODY>\r\n</HTML>\r\n";
        DocumentWindow *doc = env.openFile(QStringLiteral("c:\\page.htm"), bytes);
        QVERIFY(doc);
        TextBox *t = doc->textBox();
        const QString text = t->text();
        auto marksAt = [t](int offset) {
            t->setSelStart(offset + 2);
            QStringList texts;
            for (const QTextEdit::ExtraSelection &s : t->extraSelections())
                texts.append(s.cursor.selectedText());
            return texts;
        };
        const QStringList far{QStringLiteral("<DIV CLASS=far>"), QStringLiteral("</DIV>")};
        QCOMPARE(marksAt(int(text.indexOf(QLatin1String("<DIV CLASS")))), far);
        const QStringList back{QStringLiteral("</DIV>"), QStringLiteral("<DIV CLASS=far>")};
        QCOMPARE(marksAt(int(text.indexOf(QLatin1String("</DIV>\r\n<BODY>")))), back);
        // Past the reach.
        QVERIFY(marksAt(int(text.indexOf(QLatin1String("<BODY>")))).isEmpty());
        QVERIFY(marksAt(int(text.indexOf(QLatin1String("</HTML>")))).isEmpty());
    }

    // A replacement over most of a large page (Replace All) scans its lines
    // from one copy of the text: each line still starts in the state the
    // lines above it leave, here comments opened and closed on other lines.
    void aReplacementOverALargePageKeepsTheLineStates()
    {
        TestEnvironment env;
        env.liftLimits();
        env.startMainWindow();
        QByteArray bytes;
        for (int i = 0; i < 5000; ++i) {
            if (i % 7 == 0)
                bytes += "<!-- item " + QByteArray::number(i) + "\r\n";
            else if (i % 7 == 3)
                bytes += "item --> <B>item</B>\r\n";
            else
                bytes += "<P>item " + QByteArray::number(i) + "</P>\r\n";
        }
        DocumentWindow *doc = env.openFile(QStringLiteral("c:\\page.htm"), bytes);
        TextBox *t = doc->textBox();
        QVERIFY(t->length() > 80000);
        const SearchOptions options{QStringLiteral("item"), QStringLiteral("<I>"), false, false};
        t->replacePieces(PlanReplaceAll(t->text(), options, TextBox::limit()).pieces);
        QVERIFY(!t->text().contains(QLatin1String("item")));
        html::LineState expected = html::TextState;
        QList<html::Span> spans;
        int line = 0;
        for (QTextBlock b = t->document()->begin(); b.isValid(); b = b.next(), ++line) {
            QVERIFY2(doc->findChild<HtmlHighlighter *>()->stateAtStart(b) == expected,
                     qPrintable(QString::number(line)));
            expected = html::scanLine(b.text(), expected, spans);
        }
        doc->setChanged(false);
    }

    // Pairs far apart on a page within the original limit are found as
    // near ones are, from either end, over comments and a script between
    // them; a tag inside the script still has none.
    void farPartnersAreFound()
    {
        TestEnvironment env;
        env.startMainWindow();
        QByteArray bytes = "<TABLE>\r\n<!-- rows\r\n</TABLE> -->\r\n";
        for (int i = 0; bytes.size() < 30000; ++i)
            bytes += "<TR><TD>cell " + QByteArray::number(i) + "</TD></TR>\r\n";
        bytes += "<SCRIPT>\r\n";
        while (bytes.size() < 50000)
            bytes += "if (a<b) s = '</TABLE><TABLE>';\r\n";
        bytes += "</SCRIPT>\r\n</TABLE>\r\n";
        DocumentWindow *doc = env.openFile(QStringLiteral("c:\\page.htm"), bytes);
        TextBox *t = doc->textBox();
        const auto marksAt = [t](int offset) {
            t->setSelStart(offset);
            QList<int> starts;
            for (const QTextEdit::ExtraSelection &s : t->extraSelections())
                starts.append(t->toProgram(s.cursor.selectionStart()));
            return starts;
        };
        const QString text = t->text();
        const int start = 0;
        const int end = int(text.lastIndexOf(QStringLiteral("</TABLE>")));
        const int inScript = int(text.indexOf(QStringLiteral("<TABLE>'"), 30000));
        QCOMPARE(marksAt(start + 2), (QList<int>{start, end}));
        QCOMPARE(marksAt(end + 3), (QList<int>{end, start}));
        QVERIFY(marksAt(inScript + 2).isEmpty());
        QVERIFY(marksAt(inScript - 3).isEmpty());
    }

    // A page opened is scanned only as far as it is shown or its states
    // are asked for: edits among the lines shown, far below them and across
    // them, with lines added and taken away, leave every line the state and
    // the colours a scan of the whole page gives.
    void statesFollowEditsAnywhereOnALargePage()
    {
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const QList<std::pair<const char *, Step>> cases = {
            {"a comment opened among the lines shown",
             [](TextBox *t) {
                 t->setSelStart(lineStart(t, 5));
                 type(t, QStringLiteral("<!--"));
             }},
            {"a comment opened near the top and closed far below",
             [](TextBox *t) {
                 t->setSelStart(lineStart(t, 10));
                 type(t, QStringLiteral("<!--"));
                 t->setSelStart(lineStart(t, 2000));
                 t->setSelText(QStringLiteral("-->"));
                 t->verticalScrollBar()->setValue(1990);
                 t->viewport()->repaint();
             }},
            {"lines added and taken away",
             [&](TextBox *t) {
                 t->setSelStart(lineStart(t, 3));
                 keys(t, {{Qt::Key_Return, none}, {Qt::Key_Return, none}, {Qt::Key_Return, none}});
                 t->setSelStart(lineStart(t, 10));
                 t->setSelLength(lineStart(t, 20) - lineStart(t, 10));
                 t->setSelText(QString());
                 t->setSelStart(lineStart(t, 30));
                 type(t, QStringLiteral("<SCRIPT>"));
             }},
            {"a change from a line shown to far below",
             [](TextBox *t) {
                 t->setSelStart(lineStart(t, 20));
                 t->setSelLength(lineStart(t, 2500) - lineStart(t, 20));
                 t->setSelText(QStringLiteral("<!-- x\r\ny"));
             }},
            {"scrolled halfway, then a comment opened at the top",
             [](TextBox *t) {
                 t->verticalScrollBar()->setValue(1500);
                 t->viewport()->repaint();
                 t->setSelStart(lineStart(t, 2));
                 type(t, QStringLiteral("<!--"));
             }},
            {"a burst",
             [](TextBox *t) {
                 t->setSelStart(lineStart(t, 3));
                 platform::keys::send(QStringLiteral("<!--~x{Up}{End}~<P CLASS=\"a"), t);
             }},
            {"undone",
             [&](TextBox *t) {
                 t->setSelStart(lineStart(t, 4));
                 type(t, QStringLiteral("<!--"));
                 keys(t, {{Qt::Key_Z, Qt::ControlModifier}});
             }},
        };
        for (const auto &[name, step] : cases) {
            TestEnvironment env;
            env.liftLimits();
            env.startMainWindow();
            QByteArray bytes;
            for (int i = 0; i < 3000; ++i)
                bytes += "<TR><TD>cell " + QByteArray::number(i) + "</TD></TR>\r\n";
            DocumentWindow *doc = env.openFile(QStringLiteral("c:\\page.htm"), bytes);
            QVERIFY(doc);
            TextBox *t = doc->textBox();
            t->setFocus();
            t->viewport()->repaint();
            step(t);
            QCOMPARE(QString::fromLatin1(name) + QLatin1Char(' ') + statesAgainstAFreshPage(env, doc),
                     QString::fromLatin1(name) + QLatin1Char(' '));
            QVERIFY(t->document()->blockCount() > 500);
            doc->setChanged(false);
        }
    }

    // Lines too long to colour, shown, and the short lines after them: an
    // edit in a long line that opens a comment, and one that closes it
    // again, leave every line the state and the colours of a fresh page.
    void longLinesInSightPassTheirStatesOn()
    {
        TestEnvironment env;
        env.liftLimits();
        env.startMainWindow();
        QByteArray row;
        while (row.size() <= HtmlHighlighter::LongestColouredLine)
            row += "<TD CLASS=\"c\">caf&eacute;</TD>";
        QByteArray shortLines;
        for (int i = 0; i < 30; ++i)
            shortLines += "<P>short " + QByteArray::number(i) + "</P>\r\n";
        QByteArray bytes;
        for (int i = 0; i < 60; ++i)
            bytes += row + "\r\n";
        bytes += shortLines;
        // Each time on the page as opened, so that the states are found
        // only as the page is shown and edited.
        for (int edits = 0; edits <= 2; ++edits) {
            DocumentWindow *doc = env.openFile(QStringLiteral("c:\\page%1.htm").arg(edits), bytes);
            QVERIFY(doc);
            TextBox *t = doc->textBox();
            t->setFocus();
            t->viewport()->repaint();
            if (edits >= 1) {
                t->setSelStart(lineStart(t, 1) + 5);
                type(t, QStringLiteral("<!--"));
            }
            if (edits >= 2) {
                t->setSelStart(lineStart(t, 3) + 5);
                type(t, QStringLiteral("-->"));
            }
            // Down to the short lines, which take the colours they have
            // on a page of their own, inside a comment while one is open.
            t->verticalScrollBar()->setValue(t->verticalScrollBar()->maximum());
            t->viewport()->repaint();
            const bool inComment = edits == 1;
            DocumentWindow *alone =
                env.openFile(QStringLiteral("c:\\alone%1.htm").arg(edits), (inComment ? "<!--\r\n" : "") + shortLines);
            alone->textBox()->viewport()->repaint();
            int compared = 0;
            for (int line = 0; line < 30; ++line) {
                const QTextBlock shown = t->document()->findBlockByNumber(60 + line);
                const QTextBlock own = alone->textBox()->document()->findBlockByNumber(line + (inComment ? 1 : 0));
                if (shown.layout()->formats().isEmpty() || own.layout()->formats().isEmpty())
                    continue; // out of sight in one of them
                QCOMPARE(shown.layout()->formats(), own.layout()->formats());
                ++compared;
            }
            QVERIFY(compared >= 5);
            alone->close();
            QCOMPARE(statesAgainstAFreshPage(env, doc), QString());
            doc->setChanged(false);
        }
    }

    // The lines given colours as they come in sight are marked as changed
    // run by run: a line too long to colour between two of them is not,
    // since the layout would lay it out again for nothing. A run of one
    // line is laid out at once; a range over several lines would lay out
    // all of them again (the layout's update of the whole area).
    void colouringLeavesALongLineBetweenOthersAlone()
    {
        TestEnvironment env;
        env.liftLimits();
        env.startMainWindow();
        QByteArray longLine;
        while (longLine.size() <= HtmlHighlighter::LongestColouredLine)
            longLine += "<TD CLASS=\"c\">caf&eacute;</TD>";
        QByteArray bytes;
        for (int i = 0; i < 200; ++i)
            bytes += "<P>line " + QByteArray::number(i) + "</P>\r\n" + longLine + "\r\n";
        DocumentWindow *doc = env.openFile(QStringLiteral("c:\\page.htm"), bytes);
        TextBox *t = doc->textBox();
        t->viewport()->repaint();
        QSignalSpy whole(t->document()->documentLayout(), &QAbstractTextDocumentLayout::update);
        t->verticalScrollBar()->setValue(t->verticalScrollBar()->maximum());
        t->viewport()->repaint();
        const QTextBlock last = t->document()->lastBlock().previous().previous();
        QVERIFY(last.length() < 100);
        QVERIFY(!last.layout()->formats().isEmpty());
        QVERIFY(last.previous().length() > HtmlHighlighter::LongestColouredLine);
        QCOMPARE(whole.count(), 0);
        doc->setChanged(false);
    }

    // A line too long to colour still passes its state on: here the
    // comment it opens.
    void aVeryLongLineKeepsTheTextColour()
    {
        TestEnvironment env;
        env.startMainWindow();
        QByteArray line;
        while (line.size() < 63900)
            line += "<TD CLASS=\"c\">caf&eacute;</TD>";
        DocumentWindow *doc = env.openFile(QStringLiteral("c:\\page.htm"), line + "<!-- open\r\nstill -->x<B>");
        const QTextBlock first = doc->textBox()->document()->begin();
        QVERIFY(first.length() > HtmlHighlighter::LongestColouredLine);
        doc->textBox()->viewport()->repaint();
        QVERIFY(first.layout()->formats().isEmpty());
        const QList<QTextLayout::FormatRange> second = first.next().layout()->formats();
        QCOMPARE(second.size(), 2);
        QCOMPARE(second[0].start, 0);
        QCOMPARE(second[0].length, 9); // "still -->"
        QCOMPARE(second[1].start, 10); // "<B>"
        QVERIFY(second[0].format.foreground() != second[1].format.foreground());
        doc->textBox()->setSelStart(10);
        doc->textBox()->setSelText(QStringLiteral("<"));
        QVERIFY(first.layout()->formats().isEmpty());
        doc->setChanged(false);
    }

    void aPaletteChangeRecolours()
    {
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *doc = env.openFile(QStringLiteral("c:\\page.htm"), "<B>x</B>");
        TextBox *t = doc->textBox();
        const auto tagColour = [t] {
            t->viewport()->repaint();
            return t->document()->begin().layout()->formats().value(0).format.foreground().color();
        };
        const QColor light = tagColour();
        // The desktop switching to a dark theme.
        const QPalette desktop = QApplication::palette();
        QPalette dark = desktop;
        dark.setColor(QPalette::Base, darkPalette().color(QPalette::Base));
        dark.setColor(QPalette::Text, darkPalette().color(QPalette::Text));
        QApplication::setPalette(dark);
        flushEvents();
        QVERIFY(tagColour().lightnessF() > light.lightnessF());
        QApplication::setPalette(desktop);
        flushEvents();
        QCOMPARE(tagColour(), light);
        t->setPalette(darkPalette());
        QVERIFY(tagColour().lightnessF() > light.lightnessF());
    }

    // With the colours, a matched tag pair and the line numbers on, a
    // document window left alone stops repainting once the caret rests: the
    // margin follows the text box's repaints, and those stop with the
    // blinking. The next key brings the blinking back.
    void anIdleDocumentWindowStopsRepainting()
    {
        TestEnvironment env;
        env.startMainWindow();
        program().options.highlight = true;
        program().options.lineNumbers = true;
        DocumentWindow *doc =
            env.openFile(QStringLiteral("c:\\page.htm"), "<TABLE>\r\n<TR><TD>x</TD></TR>\r\n</TABLE>");
        TextBox *t = doc->textBox();
        QVERIFY(doc->lineNumbers()->isShown());
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(t, Qt::Key_Down);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(t, Qt::Key_Right);
        QCOMPARE(t->extraSelections().size(), 2);
        const int flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(300);
        Paints text;
        Paints margin;
        t->viewport()->installEventFilter(&text);
        doc->lineNumbers()->installEventFilter(&margin);
        {
            const CaretBlinkLimit limit(500);
            QTRY_VERIFY(text.count >= 2 && margin.count >= 2);
            QTRY_VERIFY(!limit.blinking());
            QTest::qWait(50);
            text.count = margin.count = 0;
            QTest::qWait(700);
            QCOMPARE(text.count, 0);
            QCOMPARE(margin.count, 0);
            QTest::keyClick(t, Qt::Key_Right);
            QVERIFY(limit.blinking());
            text.count = 0;
            QTRY_VERIFY(text.count >= 2);
        }
        QApplication::setCursorFlashTime(flashTime);
    }

    void theTagAtTheCaretShowsItsPartner()
    {
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *doc =
            env.openFile(QStringLiteral("c:\\page.htm"), "<TABLE>\r\n<TR><TD>x</TD></TR>\r\n</TABLE>");
        TextBox *t = doc->textBox();
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(t, Qt::Key_Down);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(t, Qt::Key_Right);
        auto marked = [t] {
            QStringList texts;
            for (const QTextEdit::ExtraSelection &s : t->extraSelections())
                texts.append(s.cursor.selectedText());
            return texts;
        };
        QCOMPARE(marked(), (QStringList{QStringLiteral("<TD>"), QStringLiteral("</TD>")}));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(t, Qt::Key_Right); // after the x, just before "</TD>"
        QVERIFY(marked().isEmpty());
        QTest::keyClick(t, Qt::Key_End);
        QCOMPARE(marked(), (QStringList{QStringLiteral("</TR>"), QStringLiteral("<TR>")}));
        QTest::keyClick(t, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(marked(), (QStringList{QStringLiteral("</TABLE>"), QStringLiteral("<TABLE>")}));
        doc->setHighlighting(false);
        QVERIFY(marked().isEmpty());
        QTest::keyClick(t, Qt::Key_Left);
        QVERIFY(marked().isEmpty());
    }

    // While keys come as a burst, the lines they touch wait uncoloured, the
    // matched tags and the margin stay as they were; at its end the colours
    // are those a whole recolouring gives, the pair at the caret is marked
    // and the margin has room for the new line numbers.
    void aBurstCatchesUpOnceAtItsEnd()
    {
        TestEnvironment env;
        env.startMainWindow();
        program().options.highlight = true;
        program().options.lineNumbers = true;
        QByteArray bytes;
        for (int i = 0; i < 95; ++i)
            bytes += "<TR><TD>cell &amp; " + QByteArray::number(i) + "</TD></TR>\r\n";
        DocumentWindow *doc = env.openFile(QStringLiteral("c:\\page.htm"), bytes);
        TextBox *t = doc->textBox();
        LineNumberMargin *margin = doc->lineNumbers();
        t->setFocus();
        t->setSelStart(int(t->text().indexOf(QLatin1String("cell &amp; 40"))));
        const int twoDigits = margin->width();
        // Seen at every key of the burst: the edited line's colours, the
        // marks, the margin's width.
        bool colouredDuringBurst = false;
        bool marksChanged = false;
        bool marginChanged = false;
        const QList<QTextEdit::ExtraSelection> marksBefore = t->extraSelections();
        QObject::connect(t, &TextBox::change, t, [&] {
            colouredDuringBurst = colouredDuringBurst || !t->textCursor().block().layout()->formats().isEmpty();
            marksChanged = marksChanged || t->extraSelections().size() != marksBefore.size();
            marginChanged = marginChanged || margin->width() != twoDigits;
        });
        platform::keys::send(QStringLiteral("<B>bold</B>~<!-- a~comment -->~~~~~~~<I>x</I>{Left 2}"), t);
        QVERIFY(!colouredDuringBurst);
        QVERIFY(!marksChanged);
        QVERIFY(!marginChanged);

        t->viewport()->repaint();
        QList<QList<QTextLayout::FormatRange>> after;
        for (QTextBlock b = t->document()->begin(); b.isValid(); b = b.next())
            after.append(b.layout()->formats());
        QVERIFY(!t->textCursor().block().layout()->formats().isEmpty());
        doc->setHighlighting(false);
        doc->setHighlighting(true);
        t->viewport()->repaint();
        int line = 0;
        for (QTextBlock b = t->document()->begin(); b.isValid(); b = b.next(), ++line)
            QVERIFY2(b.layout()->formats() == after.value(line), qPrintable(QString::number(line)));
        QVERIFY(t->document()->blockCount() >= 100);
        QCOMPARE(margin->width(), margin->marginWidth());
        QVERIFY(margin->width() > twoDigits);
        QStringList marked;
        for (const QTextEdit::ExtraSelection &s : t->extraSelections())
            marked.append(s.cursor.selectedText());
        QCOMPARE(marked, (QStringList{QStringLiteral("</I>"), QStringLiteral("<I>")}));
        doc->setChanged(false);
    }

    void lineNumbersFollowScrollingWrappingAndTheFont()
    {
        TestEnvironment env;
        env.startMainWindow();
        QByteArray bytes;
        for (int i = 1; i <= 1200; ++i)
            bytes += "<P>line " + QByteArray::number(i) + "</P>\r\n";
        DocumentWindow *doc = env.openFile(QStringLiteral("c:\\page.htm"), bytes);
        TextBox *t = doc->textBox();
        LineNumberMargin *margin = doc->lineNumbers();
        QVERIFY(margin->isVisible());
        QCOMPARE(margin->objectName(), QStringLiteral("LineNumbers"));
        // Four digits' room, and the text starts after it.
        const int wide = margin->marginWidth();
        QCOMPARE(margin->width(), wide);
        QCOMPARE(t->viewport()->x(), margin->geometry().right() + 1);
        QCOMPARE(margin->visibleNumbers().first().line, 1);

        // Each number stands beside its line's first row, wherever the
        // text is scrolled to, and the numbers go down to the last row in
        // sight.
        const auto besideTheirLines = [t](const QList<LineNumberMargin::Number> &numbers) {
            for (const LineNumberMargin::Number &n : numbers) {
                const QTextBlock b = t->document()->findBlockByNumber(n.line - 1);
                if (n.top != t->cursorRect(QTextCursor(b)).top())
                    return false;
            }
            const QTextBlock next = t->document()->findBlockByNumber(numbers.last().line);
            return !next.isValid() || t->cursorRect(QTextCursor(next)).top() >= t->viewport()->height();
        };
        QVERIFY(besideTheirLines(margin->visibleNumbers()));
        t->verticalScrollBar()->setValue(500);
        QList<LineNumberMargin::Number> shown = margin->visibleNumbers();
        QCOMPARE(shown.first().line, 501);
        QVERIFY(shown.size() > 2);
        QVERIFY(besideTheirLines(shown));
        t->verticalScrollBar()->setValue(t->verticalScrollBar()->maximum());
        QVERIFY(besideTheirLines(margin->visibleNumbers()));
        QCOMPARE(margin->visibleNumbers().last().line, 1201);
        t->verticalScrollBar()->setValue(500);

        QFont bigger = t->font();
        bigger.setPointSize(bigger.pointSize() + 8);
        t->setFont(bigger);
        QVERIFY(margin->marginWidth() > wide);
        QCOMPARE(margin->width(), margin->marginWidth());
        QCOMPARE(t->viewport()->x(), margin->geometry().right() + 1);

        // A line wrapped over rows keeps one number.
        t->setSelStart(0);
        t->setSelText(QString(400, u'x'));
        t->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        t->verticalScrollBar()->setValue(0);
        shown = margin->visibleNumbers();
        QCOMPARE(shown[0].line, 1);
        QCOMPARE(shown[1].line, 2);
        QVERIFY(shown[1].top - shown[0].top > 2 * QFontMetrics(bigger).height());
        QVERIFY(besideTheirLines(shown));
        // Scrolled by a row into the wrapped line.
        t->verticalScrollBar()->setValue(1);
        shown = margin->visibleNumbers();
        QCOMPARE(shown[0].line, 1);
        QVERIFY(shown[0].top < 0);
        QVERIFY(besideTheirLines(shown));

        const int left = t->viewport()->x();
        doc->setLineNumbers(false);
        QVERIFY(!margin->isVisible());
        QCOMPARE(t->viewport()->x(), left - margin->marginWidth());
        doc->setChanged(false);
    }

    void fewLinesTakeTwoDigits()
    {
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *doc = env.openFile(QStringLiteral("c:\\page.htm"), "<P>\r\n</P>");
        const int digit = QFontMetrics(doc->textBox()->font()).horizontalAdvance(QLatin1Char('9'));
        const int twoDigits = doc->lineNumbers()->marginWidth();
        doc->textBox()->setSelText(QString(120, u'\n'));
        QCOMPARE(doc->lineNumbers()->marginWidth(), twoDigits + digit);
        doc->setChanged(false);
    }
};

QTEST_MAIN(TestHighlighting)
#include "test_highlighting.moc"
