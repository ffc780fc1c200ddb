#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/spelling.h"
#include "documents/spelling_marks.h"
#include "documents/text_box.h"
#include "platform/message_box.h"
#include "platform/spelling_dictionary.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QMenu>
#include <QTextBlock>
#include <QtTest>

namespace {

const QString kEnglish = QStringLiteral("en_US");

// The misspelt words of the lines, read line by line as a page is.
QStringList misspeltWords(const SpellChecker &checker, const QStringList &lines)
{
    QStringList out;
    html::LineState state = html::TextState;
    for (const QString &line : lines) {
        for (const WordRange &w : checker.misspelt(line, state, &state))
            out << line.mid(w.start, w.length);
    }
    return out;
}

// The misspelt words the window marks in its lines.
QStringList markedWords(DocumentWindow *window)
{
    QStringList out;
    for (QTextBlock b = window->textBox()->document()->begin(); b.isValid(); b = b.next()) {
        for (const WordRange &w : window->spelling()->wordsOf(b))
            out << b.text().mid(w.start, w.length);
    }
    return out;
}

// A page in a shown window, with spelling on.
DocumentWindow *pageWithSpelling(TestEnvironment &env, const QString &text)
{
    openDocument(env, text);
    // After the main window's load, which reads the options.
    program().options.spelling = {true, kEnglish};
    DocumentWindow *window = CurrentDocument();
    window->setSpelling(true);
    window->textBox()->viewport()->repaint();
    return window;
}

// How the context menu is asked for: a right click on a character, a right
// click far to the right of it, or the menu key with the caret there.
enum class MenuBy { Click, ClickPastTheLine, Key };

// Opens the text box's context menu at the character at `position` (of the
// widget's document) and triggers the item with `caption` (none when empty).
// Returns the menu's captions.
QStringList useContextMenu(TextBox *box, int position, const QString &caption, MenuBy by = MenuBy::Click)
{
    QStringList captions;
    QTimer::singleShot(0, box, [&captions, caption] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions()) {
            captions << a->text();
            if (!caption.isEmpty() && a->text() == caption)
                chosen = a;
        }
        menu->close();
        if (chosen)
            chosen->trigger();
    });
    QTextCursor c(box->document());
    c.setPosition(position);
    if (by == MenuBy::Key) {
        box->setTextCursor(c);
        // Sent to the box itself, as the keyboard's menu is.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1), box->mapToGlobal(QPoint(1, 1)));
        QCoreApplication::sendEvent(box, &event);
        return captions;
    }
    QPoint at = box->cursorRect(c).center() + QPoint(2, 0);
    if (by == MenuBy::ClickPastTheLine)
        at.rx() += 300;
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(box->viewport(), &event);
    return captions;
}

} // namespace

class TestSpelling : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void checksOnlyWhatAReaderReads_data();
    void checksOnlyWhatAReaderReads();
    void rangesAreInTheLine();
    void suggestsAtMostEight();
    void addedWordsStayAndIgnoredWordsGo();
    void aMissingDictionaryTurnsSpellingOffOnce();
    void marksFollowEditsAndLeaveThePageAlone();
    void theOptionShowsAndHidesTheMarks();
    void aSuggestionReplacesTheWordAsOneUndoStep();
    void addAndIgnoreReachEveryWindow();
};

void TestSpelling::initTestCase()
{
    if (!platform::installedDictionaries().contains(kEnglish))
        QSKIP("the American English dictionary (hunspell-en-us) is not installed");
}

void TestSpelling::cleanup()
{
    CloseProgramSpellChecker();
}

void TestSpelling::checksOnlyWhatAReaderReads_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("misspelt");

    const auto row = [](const char *name, const QStringList &lines, const QStringList &misspelt) {
        QTest::newRow(name) << lines << misspelt;
    };
    row("text outside markup", {"<P>The qick brown fox</P>"}, {"qick"});
    row("words of a tag", {"<TABEL BORDRE=1>Hello</TABEL>"}, {});
    row("attribute values", {"<A HREF=\"mispelt.htm\" CLASS=\"wrogn\">link</A>"}, {});
    row("ALT and TITLE values", {"<IMG ALT=\"a smal pictre\" SRC=\"x.gif\" TITLE='bigg'>"}, {"smal", "pictre", "bigg"});
    row("an unquoted ALT value", {"<IMG ALT=pictre SRC=x.gif>"}, {"pictre"});
    row("an ALT value over two lines", {"<IMG SRC=\"x.gif\" ALT=\"one", "twoo\" BORDR=0>thre"}, {"twoo", "thre"});
    row("references and the words they touch", {"caf&eacute; &nbsp;&amp; naive &copy;wrod"}, {});
    row("a comment", {"<!-- teh comment", "stil open --> nott"}, {"nott"});
    row("script and style", {"<SCRIPT>var qwz = 1;</SCRIPT><STYLE>p { colr: red }</STYLE>wrold"}, {"wrold"});
    row("a script over lines", {"<SCRIPT>", "functon f() {}", "</SCRIPT>"}, {});
    row("the title", {"<TITLE>My homepaeg</TITLE>"}, {"homepaeg"});
    row("a declaration", {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Finl//EN\">"}, {});
    row("addresses and file names",
        {"See http://exmaple.com/pagez, www.exmaple.org, mailto:mee@exmaple.net, index.htmm or c:\\webb"}, {});
    row("apostrophes and digits", {"It's don’t 2nd h2o wasn't"}, {});
    row("punctuation around words", {"(\"Helo,\" she said.)"}, {"Helo"});
    row("a lone angle bracket is text", {"a < b and c > zorp"}, {"zorp"});
}

void TestSpelling::checksOnlyWhatAReaderReads()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, misspelt);
    TestEnvironment env;
    const std::unique_ptr<SpellChecker> checker = SpellChecker::open(kEnglish);
    QVERIFY(checker);
    QCOMPARE(misspeltWords(*checker, lines), misspelt);
}

void TestSpelling::rangesAreInTheLine()
{
    TestEnvironment env;
    const std::unique_ptr<SpellChecker> checker = SpellChecker::open(kEnglish);
    const QString line = QStringLiteral("<B>Teh</B> caat");
    QCOMPARE(checker->misspelt(line, html::TextState), (QList<WordRange>{{3, 3}, {11, 4}}));
    // A line that starts inside a comment has no words before its end.
    QList<html::Span> spans;
    const html::LineState inComment = html::scanLine(u"<!-- open", html::TextState, spans);
    QCOMPARE(checker->misspelt(line, inComment), (QList<WordRange>{}));
    QCOMPARE(checker->misspelt(u"gone --> caat", inComment), (QList<WordRange>{{9, 4}}));
}

void TestSpelling::suggestsAtMostEight()
{
    TestEnvironment env;
    const std::unique_ptr<SpellChecker> checker = SpellChecker::open(kEnglish);
    const QStringList world = checker->suggestions(QStringLiteral("wrold"));
    QVERIFY2(world.contains(QStringLiteral("world")), qPrintable(world.join(u',')));
    // A short word has many near words: the list stops at eight.
    QCOMPARE(checker->suggestions(QStringLiteral("ta")).size(), SpellChecker::MostSuggestions);
}

void TestSpelling::addedWordsStayAndIgnoredWordsGo()
{
    TestEnvironment env;
    const QStringList line{QStringLiteral("Tagsmith and Blorp")};
    {
        const std::unique_ptr<SpellChecker> checker = SpellChecker::open(kEnglish);
        QCOMPARE(misspeltWords(*checker, line), (QStringList{"Tagsmith", "Blorp"}));
        const int before = checker->revision();
        checker->addToDictionary(QStringLiteral("Tagsmith"));
        checker->ignore(QStringLiteral("Blorp"));
        QVERIFY(checker->revision() != before);
        QCOMPARE(misspeltWords(*checker, line), QStringList());
        checker->addToDictionary(QStringLiteral("Tagsmith"));
    }
    // The word list lives in the program directory, each word once.
    QCOMPARE(env.readFile(QStringLiteral("d:\\words.fle")), QByteArray("Tagsmith\r\n"));
    const std::unique_ptr<SpellChecker> next = SpellChecker::open(kEnglish);
    QCOMPARE(misspeltWords(*next, line), QStringList{"Blorp"});
}

void TestSpelling::aMissingDictionaryTurnsSpellingOffOnce()
{
    TestEnvironment env;
    QVERIFY(!SpellChecker::open(QStringLiteral("xx_XX")));
    QVERIFY(!SpellChecker::open(QStringLiteral("../hunspell/en_US")));
    program().options.spelling = {true, QStringLiteral("xx_XX")};
    QVERIFY(!ProgramSpellChecker());
    QVERIFY(!SpellingOption().on);
    QVERIFY(env.readFile(QStringLiteral("d:\\tagsm.ini")).contains("Spelling=No"));
    // Off now: no second message.
    QVERIFY(!ProgramSpellChecker());
    const QList<platform::ShownBox> &shown = platform::DialogScript::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text,
             QStringLiteral("The dictionary for xx_XX is not installed.\n\nSpelling has been turned off."));
    QCOMPARE(shown[0].title, QStringLiteral("Tagsmith Message"));

    program().options.spelling = {true, kEnglish};
    QVERIFY(ProgramSpellChecker());
    QCOMPARE(LoadedSpellChecker(), ProgramSpellChecker());
}

void TestSpelling::marksFollowEditsAndLeaveThePageAlone()
{
    TestEnvironment env;
    DocumentWindow *window = pageWithSpelling(env, QStringLiteral("<P>Teh caat</P>\r\n<B>wrold</B>"));
    TextBox *box = window->textBox();
    window->setChanged(false);
    const QByteArray bytes = box->bytesForSave();
    const bool undo = box->document()->isUndoAvailable();
    const QImage withMarks = box->viewport()->grab().toImage();
    QCOMPARE(markedWords(window), (QStringList{"Teh", "caat", "wrold"}));
    // Drawn over the text: the page, its undo and its changed mark stay.
    QCOMPARE(box->bytesForSave(), bytes);
    QCOMPARE(box->document()->isUndoAvailable(), undo);
    QVERIFY(!window->isChanged());
    window->setSpelling(false);
    QVERIFY(box->viewport()->grab().toImage() != withMarks);

    window->setSpelling(true);
    // A comment opened on the first line hides the words of both lines.
    box->setSelStart(3);
    box->setSelText(QStringLiteral("<!--"));
    QCOMPARE(markedWords(window), QStringList());
    box->setSelStart(box->length());
    box->setSelText(QStringLiteral("--> mispelt"));
    QCOMPARE(markedWords(window), QStringList{"mispelt"});
}

void TestSpelling::theOptionShowsAndHidesTheMarks()
{
    TestEnvironment env;
    DocumentWindow *window = pageWithSpelling(env, QStringLiteral("<!-- nott -->\r\nqick"));
    window->setHighlighting(false);
    // Without the colours the line states are kept for the spelling.
    QCOMPARE(markedWords(window), QStringList{"qick"});
    window->setSpelling(false);
    QVERIFY(!window->spelling()->isShown());
    QCOMPARE(markedWords(window), QStringList());
    QVERIFY(!window->textBox()->document()->lastBlock().userData());
    // The idle slices check every line, then rest.
    window->setSpelling(true);
    QTRY_VERIFY(window->spelling()->isIdleWorkDone());
    QVERIFY(window->textBox()->document()->lastBlock().userData());
    QCOMPARE(markedWords(window), QStringList{"qick"});
}

void TestSpelling::aSuggestionReplacesTheWordAsOneUndoStep()
{
    TestEnvironment env;
    DocumentWindow *window = pageWithSpelling(env, QStringLiteral("Hello wrold"));
    TextBox *box = window->textBox();
    window->setChanged(false);
    const QStringList captions = useContextMenu(box, 8, QStringLiteral("world"));
    QVERIFY2(captions.size() > 3, qPrintable(captions.join(u',')));
    QVERIFY(captions.indexOf(QStringLiteral("world")) < captions.indexOf(QStringLiteral("Add to Dictionary")));
    // The text box's own items follow.
    QVERIFY(captions.indexOf(QStringLiteral("Ignore")) < captions.size() - 2);
    QCOMPARE(box->text(), QStringLiteral("Hello world"));
    QVERIFY(window->isChanged());
    QCOMPARE(markedWords(window), QStringList());
    box->undoOrRedo();
    QCOMPARE(box->text(), QStringLiteral("Hello wrold"));

    // On a word spelt right, or past the end of the line, the menu is the
    // text box's own; the menu key offers the caret's word.
    const QStringList plain = useContextMenu(box, 2, QString());
    QVERIFY(!plain.contains(QStringLiteral("Add to Dictionary")));
    QVERIFY(!plain.isEmpty());
    QVERIFY(!useContextMenu(box, 10, QString(), MenuBy::ClickPastTheLine).contains(QStringLiteral("Ignore")));
    useContextMenu(box, 9, QStringLiteral("world"), MenuBy::Key);
    QCOMPARE(box->text(), QStringLiteral("Hello world"));
}

void TestSpelling::addAndIgnoreReachEveryWindow()
{
    TestEnvironment env;
    DocumentWindow *first = pageWithSpelling(env, QStringLiteral("Blorp Zindle"));
    openDocument(env, QStringLiteral("Zindle and Blorp"));
    DocumentWindow *second = CurrentDocument();
    QCOMPARE(markedWords(second), (QStringList{"Zindle", "Blorp"}));
    useContextMenu(first->textBox(), 1, QStringLiteral("Add to Dictionary"));
    useContextMenu(first->textBox(), 8, QStringLiteral("Ignore"));
    QCOMPARE(markedWords(first), QStringList());
    QCOMPARE(markedWords(second), QStringList());
    QCOMPARE(env.readFile(QStringLiteral("d:\\words.fle")), QByteArray("Blorp\r\n"));
    // The word list is read again with the dictionary; the ignored word is
    // not in it.
    CloseProgramSpellChecker();
    first->setSpelling(false);
    first->setSpelling(true);
    QCOMPARE(markedWords(first), QStringList{"Zindle"});
}

QTEST_MAIN(TestSpelling)
#include "test_spelling.moc"
