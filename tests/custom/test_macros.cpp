/*
 * Tests the macro and URL lists, kept as lines of a name, a bar and a text, from the file up to
 * the dialog and the bars. NameList is first run alone on a file, then PlayMacro types stored
 * strings into the current text box, and last MacroForm edits the same files in macro or URL mode
 * while the combo boxes of the main window follow. Tests that touch files build their own
 * TestEnvironment and write the list before anything reads it. Message boxes are recorded by
 * DialogScript, and the answers to them must be queued before the action that asks.
 */
#include "app/bars.h"
#include "app/main_window.h"
#include "app/menus.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/dialog_mode.h"
#include "core/program.h"
#include "core/settings.h"
#include "custom/macro_form.h"
#include "custom/macros.h"
#include "custom/name_list.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/file_system.h"
#include "platform/forms.h"
#include "platform/keystrokes.h"
#include "platform/message_box.h"
#include "tests/support/test_environment.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QtTest>

using platform::DialogScript;

namespace {

const QString kMacros = QStringLiteral("d:\\macro.fle");
const QString kUrls = QStringLiteral("d:\\urllist.fle");
// Expected both when a button has no macro and when the name it holds has no readable entry in the
// file.
const QString kNoMacro = QStringLiteral("This Button does not have a Macro assigned to it.");

QStringList listed(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

QStringList listed(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out.append(combo->itemText(i));
    return out;
}

// Makes the row current and selected, which is what enables the buttons that act on an entry. A
// failed check returns only from this helper, so the calling test still runs on.
void select(MacroForm *f, const QString &name)
{
    const QList<QListWidgetItem *> items = f->list()->findItems(name, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(name));
    f->list()->setCurrentItem(items.first(), QItemSelectionModel::ClearAndSelect);
}

// Selecting the old content first makes the typed keys replace it. The field must be enabled,
// because a disabled widget ignores key events.
void type(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// What a page shows and keeps after keys: its text, caret and selection, the
// column Up and Down aim for, how far it is scrolled, its undo history and
// changed mark, and what the text box told of it on the way.
struct PageState {
    QString text;
    int selStart = 0;
    int selLength = 0;
    // A horizontal position in pixels, not a count of characters. Qt clears it when the caret
    // moves sideways and keeps it over vertical moves.
    int column = 0;
    int across = 0;
    int down = 0;
    int undoSteps = 0;
    // The text after a single undo, which shows whether both ways of typing group their edits into
    // the same undo units.
    QString undoneOnce;
    bool changed = false;
    // Counts in a fixed order: caret moves, text changes, selection changes, copy availability.
    // toString prints them in that order too.
    QList<qsizetype> signalCounts;
    // The default comparison covers every field, so a new field joins the test by itself, but it
    // has to be added to toString by hand.
    bool operator==(const PageState &other) const = default;
};

// QCOMPARE finds this overload through the type's namespace and prints both states with it when
// they differ. Only the last 80 characters of the text are shown, and undoneOnce is compared
// without being printed.
char *toString(const PageState &s)
{
    return QTest::toString(QStringLiteral("caret %1+%2 column %3 scrolled %4,%5 undo %6 changed %7 signals %8 text %9")
                               .arg(s.selStart)
                               .arg(s.selLength)
                               .arg(s.column)
                               .arg(s.across)
                               .arg(s.down)
                               .arg(s.undoSteps)
                               .arg(s.changed)
                               .arg(QString::number(s.signalCounts.value(0)) + QLatin1Char('/') +
                                    QString::number(s.signalCounts.value(1)) + QLatin1Char('/') +
                                    QString::number(s.signalCounts.value(2)) + QLatin1Char('/') +
                                    QString::number(s.signalCounts.value(3)))
                               .arg(s.text.right(80)));
}

// The keys typed into the page from `caret` (after scrolling it `across`
// pixels), by the macro `M` or as single key presses of no burst.
PageState typeInto(TextBox *box, const QString &page, int caret, int across, const QString &keys, bool asMacro)
{
    // The box must sit directly in its DocumentWindow; the cast result is used without a check.
    auto *doc = qobject_cast<DocumentWindow *>(box->parentWidget());
    // The order matters: new text resets the caret, and placing the caret can scroll the view, so
    // the scroll bars are set after both. The changed mark is cleared last so that the setup does
    // not count as an edit.
    box->setText(page);
    box->setSelStart(caret);
    box->verticalScrollBar()->setValue(0);
    box->horizontalScrollBar()->setValue(across);
    doc->setChanged(false);
    // The spies are created after the setup, so they count only what the keys cause.
    QSignalSpy moves(box, &QPlainTextEdit::cursorPositionChanged);
    QSignalSpy changes(box, &TextBox::change);
    QSignalSpy selections(box, &QPlainTextEdit::selectionChanged);
    QSignalSpy copies(box, &QPlainTextEdit::copyAvailable);
    if (asMacro) {
        // On this path `keys` is not used. The caller must already have stored the same keys under
        // the name M, or the two runs would not be comparable.
        PlayMacro(QStringLiteral("M"));
    } else {
        // The same parser that reads the string gives the single strokes, and each is sent
        // straight to the box as a press and a release. Focus and the window system therefore play
        // no part in the result.
        for (const platform::keys::KeyStroke &k : platform::keys::parse(keys).strokes) {
            QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
            QCoreApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
            QCoreApplication::sendEvent(box, &release);
        }
        QCoreApplication::processEvents();
    }
    PageState s;
    s.text = box->text();
    s.selStart = box->selStart();
    s.selLength = box->selLength();
    s.column = box->textCursor().verticalMovementX();
    s.across = box->horizontalScrollBar()->value();
    s.down = box->verticalScrollBar()->value();
    s.undoSteps = box->document()->availableUndoSteps();
    s.changed = doc->isChanged();
    s.signalCounts = {moves.count(), changes.count(), selections.count(), copies.count()};
    // Undo alters the text, caret and history, so it runs only after everything else has been
    // recorded.
    box->undoUnit();
    s.undoneOnce = box->text();
    return s;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot with a partner ending in
// _data runs once for each row that the partner adds, and QFETCH picks the columns by name.
class TestMacros : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The list dialog's logic on the file, without widgets.
    void theNameListEditsTheFile()
    {
        TestEnvironment env;
        env.writeFile(kMacros, "BOLD|<B></B>{Left 4}\r\nnot an entry\r\nBOLDITALIC|<B><I>\r\n");
        NameList list(kMacros);
        list.load();
        // The middle line has no bar, so it gets no row. Row numbers count entries, not lines of
        // the file.
        QCOMPARE(list.names(), (QStringList{"BOLD", "BOLDITALIC"}));

        // Names are compared without outer blanks and in capitals, so "bold " meets BOLD. A
        // duplicate is refused before anything is written.
        QVERIFY(list.save(QStringLiteral("bold "), QStringLiteral("x")).duplicate);
        QCOMPARE(env.readFile(kMacros), QByteArray("BOLD|<B></B>{Left 4}\r\nnot an entry\r\nBOLDITALIC|<B><I>\r\n"));

        const NameList::Saved italic = list.save(QStringLiteral("italic"), QStringLiteral("<I></I>{Left 4}  "));
        QVERIFY(!italic.duplicate);
        QCOMPARE(italic.name, QStringLiteral("ITALIC"));
        // BOLD and BOLDITALIC hold rows 0 and 1, so the appended entry gets row 2, although it is
        // the fourth line of the file.
        QCOMPARE(italic.row, 2);
        QCOMPARE(env.readFile(kMacros),
                 QByteArray("BOLD|<B></B>{Left 4}\r\nnot an entry\r\nBOLDITALIC|<B><I>\r\nITALIC|<I></I>{Left 4}\r\n"));

        // Edit takes the entry out until Save; it comes back last.
        const std::optional<NameList::Entry> bold = list.edit(0);
        QVERIFY(bold);
        QCOMPARE(bold->name, QStringLiteral("BOLD"));
        QCOMPARE(bold->text, QStringLiteral("<B></B>{Left 4}"));
        QCOMPARE(list.names(), (QStringList{"BOLDITALIC", "ITALIC"}));
        // The same name is no duplicate now, because the entry under edit has left the list. Its
        // old line is dropped from the file in the same write that adds the new one.
        QVERIFY(!list.save(QStringLiteral("BOLD"), QStringLiteral("<B>")).duplicate);
        QCOMPARE(env.readFile(kMacros),
                 QByteArray("not an entry\r\nBOLDITALIC|<B><I>\r\nITALIC|<I></I>{Left 4}\r\nBOLD|<B>\r\n"));
        QVERIFY(!list.editing());

        // Cancel puts it back where it stood; the file is as it was.
        QVERIFY(list.edit(1));
        // Row 1 was ITALIC, and cancel returns the row where it was put back. A second cancel
        // finds nothing under edit and returns -1.
        QCOMPARE(list.cancel(), 1);
        QCOMPARE(list.names(), (QStringList{"BOLDITALIC", "ITALIC", "BOLD"}));
        QCOMPARE(list.cancel(), -1);

        // Deleting BOLD keeps BOLDITALIC once.
        list.remove(2);
        QCOMPARE(env.readFile(kMacros), QByteArray("not an entry\r\nBOLDITALIC|<B><I>\r\nITALIC|<I></I>{Left 4}\r\n"));
        QCOMPARE(*list.textOf(0), QStringLiteral("<B><I>"));

        // A name with a "|" is listed, and kept by later rewrites, under what
        // a reader makes of it.
        const NameList::Saved barred = list.save(QStringLiteral("a|b"), QStringLiteral("k"));
        // The line is written as A|B|k, and a reader ends the name at the first bar: the name is A
        // and its text is B|k. Saving "a" must therefore count as a duplicate.
        QCOMPARE(barred.name, QStringLiteral("A"));
        QVERIFY(list.save(QStringLiteral("a"), QStringLiteral("other")).duplicate);
        list.remove(0);
        QCOMPARE(env.readFile(kMacros), QByteArray("not an entry\r\nITALIC|<I></I>{Left 4}\r\nA|B|k\r\n"));

        // An entry that left the file meanwhile cannot be edited.
        env.writeFile(kMacros, "ITALIC|i\r\n");
        // Row 1 is A, which the file no longer holds. Both calls look in the file, return nothing
        // and leave the list of names as it was.
        QVERIFY(!list.edit(1));
        QVERIFY(!list.textOf(1));
        QCOMPARE(list.names(), (QStringList{"ITALIC", "A"}));
    }

    void entriesSharingANameAreEachTheirOwnLine()
    {
        // Two URLs recorded within one second carry one name.
        TestEnvironment env;
        const QString file = QStringLiteral("d:\\urllist.fle");
        const QByteArray both = "AUTO SAVED X|a.htm\r\nAUTO SAVED X|b.htm\r\nHOME|h.htm\r\n";
        env.writeFile(file, both);
        NameList list(file);
        list.load();
        // Rows with equal names are matched by their position among those names. Looking up only
        // the first match would give a.htm for both rows.
        QCOMPARE(*list.textOf(0), QStringLiteral("a.htm"));
        QCOMPARE(*list.textOf(1), QStringLiteral("b.htm"));
        // Removing row 0 must take out one line, not both lines that carry the name.
        list.remove(0);
        QCOMPARE(env.readFile(file), QByteArray("AUTO SAVED X|b.htm\r\nHOME|h.htm\r\n"));

        env.writeFile(file, both);
        list.load();
        const std::optional<NameList::Entry> second = list.edit(1);
        QVERIFY(second);
        QCOMPARE(second->text, QStringLiteral("b.htm"));
        // With the second one under edit, the first row is still the first line.
        QCOMPARE(*list.textOf(0), QStringLiteral("a.htm"));
        // Row 1 was taken for editing, so the b.htm line is the one replaced. The new entry goes
        // to the end and a.htm keeps its place.
        QVERIFY(!list.save(QStringLiteral("b"), QStringLiteral("b2.htm")).duplicate);
        QCOMPARE(env.readFile(file), QByteArray("AUTO SAVED X|a.htm\r\nHOME|h.htm\r\nB|b2.htm\r\n"));

        env.writeFile(file, both);
        list.load();
        // With the first of the pair under edit, row 0 now means the second line. Counting must
        // skip the entry taken out, or the text read would be a.htm.
        QVERIFY(list.edit(0));
        QCOMPARE(*list.textOf(0), QStringLiteral("b.htm"));
        QVERIFY(!list.save(QStringLiteral("a"), QStringLiteral("a2.htm")).duplicate);
        QCOMPARE(env.readFile(file), QByteArray("AUTO SAVED X|b.htm\r\nHOME|h.htm\r\nA|a2.htm\r\n"));
    }

    void aFailedWriteChangesNeitherTheFileNorTheNames()
    {
        TestEnvironment env;
        env.writeFile(kMacros, "A|1\r\nB|2\r\n");
        // The rewrite goes through this temporary name, so a directory standing there makes each
        // write fail with a RunError.
        QDir().mkpath(env.host(QStringLiteral("d:\\macro.tmp")));
        NameList list(kMacros);
        list.load();
        QVERIFY_THROWS_EXCEPTION(platform::RunError, list.remove(0));
        QVERIFY_THROWS_EXCEPTION(platform::RunError, list.save(QStringLiteral("c"), QStringLiteral("3")));
        // The names in memory must still match the file, so a change to the list may take effect
        // only after the write has succeeded.
        QCOMPARE(list.names(), (QStringList{"A", "B"}));
        QCOMPARE(env.readFile(kMacros), QByteArray("A|1\r\nB|2\r\n"));
    }

    // Zero stands for an answer that names no button; valid numbers run from 1 to 15. The number
    // is read from the start of the answer: " 3rd" gives 3 and "2.5" gives 2, while a value too
    // large for the range gives 0 and does not wrap.
    void buttonNumbers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("number");
        QTest::newRow("7") << "7" << 7;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("15") << "15" << 15;
        QTest::newRow("16") << "16" << 0;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("x") << "x" << 0;
        QTest::newRow("negative") << "-3" << 0;
        QTest::newRow("leading number") << " 3rd" << 3;
        QTest::newRow("fraction") << "2.5" << 2;
        QTest::newRow("huge") << "99999999999999" << 0;
    }
    void buttonNumbers()
    {
        QFETCH(QString, answer);
        QFETCH(int, number);
        QCOMPARE(MacroButtonNumber(answer), number);
        QCOMPARE(MacroButtonKey(7), QStringLiteral("MacroButton7"));
    }

    // A tilde presses Enter, a plus sign holds Shift for the next key, and braces hold a named key
    // with a repeat count or a literal character. The caret counts a line break as two characters:
    // Hello, the break and World make 5 + 2 + 5 = 12.
    void playingTypesTheKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::newRow("enter") << "Hello~World"
                               << "Hello\r\nWorld" << 12;
        // The tags are 7 characters long, so four steps left from the end put the caret at 3,
        // between them.
        QTest::newRow("caret between the tags") << "<B></B>{Left 4}"
                                                << "<B></B>" << 3;
        // Shift with two steps left selects "bc", and X replaces the selection, which leaves "aX"
        // with the caret at 2.
        QTest::newRow("shift selection") << "abc+{Left 2}X"
                                         << "aX" << 2;
        QTest::newRow("special characters braced") << "{+}{^}{%}{~}{{}{}}"
                                                   << "+^%~{}" << 6;
    }
    void playingTypesTheKeys()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, caret);
        TestEnvironment env;
        TextBox *box = openDocument(env);
        env.writeFile(kMacros, (QStringLiteral("M|") + keys + QStringLiteral("\r\n")).toUtf8());
        PlayMacro(QStringLiteral("M"));
        QCOMPARE(box->text(), text);
        QCOMPARE(box->selStart(), caret);
        QVERIFY(DialogScript::shown().isEmpty());
        // Painting must be on again after playback, or the page would stop showing changes.
        QVERIFY(box->updatesEnabled());
    }

    // A macro is its keys typed: the page shows and keeps after it what the
    // same keys pressed one by one would leave, however the text box takes
    // them while the macro runs.
    void aMacroLeavesThePageAsItsKeysTypedOneByOne_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("across");
        QTest::addColumn<QString>("keys");
        QString lines;
        for (int i = 0; i < 120; ++i)
            lines += QStringLiteral("<P>Line %1 of the page.</P>\r\n").arg(i);
        // One line of 2000 characters makes the page far wider than the view, so the last two rows
        // can start with the caret out of sight.
        const QString wide = QString(2000, QLatin1Char('w')) + QStringLiteral("\r\n") + lines;
        // Caret 40 lies in the second line: the first has 26 characters and its break two more,
        // which leaves 12. The keys go on to mix vertical moves with typing, so the remembered
        // column matters.
        QTest::newRow("a line typed past the right edge")
            << lines << 40 << 0
            << QString(QStringLiteral("<TD>cell</TD>").repeated(30) +
                       QStringLiteral("{Down}x{Up 2}y{Down}{End}<B>more</B>"));
        QTest::newRow("lines typed past the bottom")
            << lines << 0 << 0 << QString(QStringLiteral("<LI>item~").repeated(60) + QStringLiteral("{Up 3}z+{End}Q"));
        QTest::newRow("shifted, accented and wide characters")
            << lines << 10 << 0 << QStringLiteral("+a+(bc)\u00e9\u00df\u4e2d{Left 2}!{End}?");
        // The caret starts two characters into the second line. After abc, Shift+Home selects the
        // five characters before the caret, and X replaces them all.
        QTest::newRow("typing over a selection") << lines << 30 << 0 << QStringLiteral("abc+{Home}XY{Right}Z");
        QTest::newRow("the caret out of sight to the right") << wide << 1000 << 0 << QStringLiteral("typed");
        // The scroll bar limits the huge value to its maximum, so the view stands at the far right
        // while the caret is at 1000.
        QTest::newRow("the caret out of sight to the left") << wide << 1000 << 1000000 << QStringLiteral("typed");
    }
    void aMacroLeavesThePageAsItsKeysTypedOneByOne()
    {
        QFETCH(QString, page);
        QFETCH(int, caret);
        QFETCH(int, across);
        QFETCH(QString, keys);
        TestEnvironment env;
        TextBox *box = openDocument(env);
        env.writeFile(kMacros, (QStringLiteral("M|") + keys + QStringLiteral("\r\n")).toUtf8());
        // Both runs use the same box one after the other. That works because typeInto sets the
        // text, caret, scrolling and changed mark anew each time.
        const PageState typed = typeInto(box, page, caret, across, keys, false);
        const PageState played = typeInto(box, page, caret, across, keys, true);
        QCOMPARE(played, typed);
        // Two runs that did nothing would also compare equal, so this shows that the keys really
        // changed the page.
        QVERIFY(typed.text != page);
        // The line typed into keeps no more of its layout than typing leaves.
        QVERIFY(!box->textCursor().block().layout()->cacheEnabled());
        QVERIFY(DialogScript::shown().isEmpty());
        CurrentDocument()->setChanged(false);
    }

    void theFirstOfTwoEqualNamesPlays()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env);
        // BOLDITALIC begins with BOLD but must be found by its whole name, and the second BOLD
        // line is never reached.
        env.writeFile(kMacros, "BOLD|first\r\nBOLD|second\r\nBOLDITALIC|third\r\n");
        PlayMacro(QStringLiteral("BOLD"));
        PlayMacro(QStringLiteral("BOLDITALIC"));
        QCOMPARE(box->text(), QStringLiteral("firstthird"));
    }

    void playingRefuses_data()
    {
        // An empty `file` column means that no list file is written at all, not that an empty one
        // exists.
        QTest::addColumn<bool>("document");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << true << QByteArray("A|a\r\n") << "" << kNoMacro;
        QTest::newRow("no document") << false << QByteArray("A|a\r\n") << "A"
                                     << "You can only use a Macro when a file is open.";
        QTest::newRow("no file") << true << QByteArray() << "A" << kNoMacro;
        QTest::newRow("deleted or renamed") << true << QByteArray("B|b\r\n") << "A" << kNoMacro;
        QTest::newRow("a line without a bar") << true << QByteArray("A\r\n") << "A" << kNoMacro;
    }
    void playingRefuses()
    {
        QFETCH(bool, document);
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestEnvironment env;
        env.startMainWindow();
        // The box stays null in the row without a document, so the last check on its text is made
        // only where there is a page.
        TextBox *box = document ? openDocument(env, QStringLiteral("x")) : nullptr;
        if (!file.isEmpty())
            env.writeFile(kMacros, file);
        PlayMacro(name);
        // Each refusal shows exactly one box and leaves the page untouched.
        QCOMPARE(DialogScript::shown().size(), 1);
        QCOMPARE(DialogScript::shown().first().text, message);
        QCOMPARE(DialogScript::shown().first().title, QStringLiteral("Tagsmith Message"));
        QCOMPARE(DialogScript::shown().first().icon, platform::Icon::Stop);
        if (box)
            QCOMPARE(box->text(), QStringLiteral("x"));
    }

    // A string the service cannot read types nothing, says so, and the
    // program goes on.
    void aStringThatCannotBeReadTypesNothing_data()
    {
        // The first rows start with "ab", which could be typed before the fault is reached. The
        // page must stay unchanged, so the whole string has to be read before the first key is
        // sent.
        QTest::addColumn<QString>("keys");
        QTest::newRow("unbalanced braces") << "ab{Enter";
        QTest::newRow("unknown key") << "ab{Foo}cd";
        QTest::newRow("absurd nesting") << QStringLiteral("ab") + QString(5000, QLatin1Char('('));
        // Each group alone asks for 65000 presses, so together they make 195000. The limit has to
        // hold for the total and not just for one repeat.
        QTest::newRow("absurd repeats") << QStringLiteral("{a 65000}").repeated(3);
        QTest::newRow("a megabyte") << QString(1024 * 1024, QLatin1Char('x'));
    }
    void aStringThatCannotBeReadTypesNothing()
    {
        QFETCH(QString, keys);
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("page"));
        env.writeFile(kMacros, (QStringLiteral("BAD|") + keys + QStringLiteral("\r\nGOOD|ok\r\n")).toUtf8());
        PlayMacro(QStringLiteral("BAD"));
        QCOMPARE(box->text(), QStringLiteral("page"));
        QCOMPARE(DialogScript::shown().size(), 1);
        QVERIFY(DialogScript::shown().first().text.startsWith(QStringLiteral("Tagsmith cannot type the keys")));
        // A later macro still plays after the refusal, and "ok" lands at the end of the page,
        // where the caret was left.
        PlayMacro(QStringLiteral("GOOD"));
        QCOMPARE(box->text(), QStringLiteral("pageok"));
    }

    // The keys are real key presses: the room, undo and the file's own line
    // breaks behave as for typing.
    void aMacroStopsWhereTheRoomEnds()
    {
        TestEnvironment env;
        // Ending with a line break, the page needs none from the save.
        TextBox *box = openDocument(env, QString(TextBox::MaxLength - 5, QLatin1Char('x')) + QStringLiteral("\r\n"));
        // The page holds MaxLength - 5 letters and a two-character break, which leaves room for
        // three more. So "abc" fits before the break, "d" is refused, and the caret ends at
        // MaxLength - 5 + 3 = MaxLength - 2.
        box->setSelStart(TextBox::MaxLength - 5);
        env.writeFile(kMacros, "M|abcdef{Home}HOME\r\n");
        PlayMacro(QStringLiteral("M"));
        QCOMPARE(box->length(), TextBox::MaxLength);
        QVERIFY(box->text().endsWith(QStringLiteral("xabc\r\n")));
        // Playback stopped at the first refused key: no caret move after it.
        QCOMPARE(box->selStart(), TextBox::MaxLength - 2);
        QVERIFY(DialogScript::shown().isEmpty());
    }

    // A key of the macro closes its document: the keys after it go
    // nowhere, not into the document that comes forward.
    void aMacroStopsWhenItsDocumentCloses()
    {
        TestEnvironment env;
        TextBox *behind = openDocument(env, QStringLiteral("behind"));
        QPointer<TextBox> box = openDocument(env);
        QPointer<DocumentWindow> doc = CurrentDocument();
        QVERIFY(behind != box);
        // Ctrl+Shift+F4 closes the document in the middle of the string. The keys after it include
        // caret moves, so a stray key would show in the other page's text or in its caret.
        env.writeFile(kMacros, "M|typed^+{F4}after{Left 2}more\r\n");
        // Typing has marked the document as changed, so closing it asks a question. The answer
        // must be waiting before the macro starts.
        DialogScript::answer(platform::Answer::No); // "Do you wish to save changes."
        PlayMacro(QStringLiteral("M"));
        // Deferred deletes wait for control to return to the event loop, which does not happen
        // inside a test function. They are delivered here by hand so that the pointer can turn
        // null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!doc);
        QCOMPARE(behind->text(), QStringLiteral("behind"));
        // Six is the length of "behind": the caret still stands at the end, so the two steps left
        // did not arrive here.
        QCOMPARE(behind->selStart(), 6);
        QCOMPARE(DocumentWindows().size(), 1);
        // The next macro plays as ever.
        env.writeFile(kMacros, "M|!\r\n");
        PlayMacro(QStringLiteral("M"));
        QCOMPARE(behind->text(), QStringLiteral("behind!"));
        CurrentDocument()->setChanged(false);
    }

    void undoAndLineBreakKindsAreAsForTyping()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env);
        box->loadBytes("one\ntwo\n");
        box->setSelStart(0);
        // The first End and "!" give "one!", then Down, End and "?" give "two?". The tilde adds a
        // break before the one already there, so the bytes end in two line feeds, of the same kind
        // as the loaded file.
        env.writeFile(kMacros, "M|{End}!{Down}{End}?~\r\n");
        PlayMacro(QStringLiteral("M"));
        QCOMPARE(box->bytesForSave(), QByteArray("one!\ntwo?\n\n"));
        // Undone key by key as typed, the file's bytes come back.
        QVERIFY(box->document()->isUndoAvailable());
        while (box->document()->isUndoAvailable())
            box->undo();
        QCOMPARE(box->bytesForSave(), QByteArray("one\ntwo\n"));
    }

    // The macro bar: numbered buttons by their assignment, Combo2 by name.
    void theMacroBarPlays()
    {
        TestEnvironment env;
        env.writeFile(kMacros, "HI|Hello~World\r\nTAG|<B></B>{Left 4}\r\n");
        // Settings count the buttons from 1 and object names from 0, so MacroButton3 belongs to
        // the widget MacroButton(2).
        WriteIni(ini::Macro, QStringLiteral("MacroButton3"), QStringLiteral("TAG"));
        // This button is assigned to a name that the list does not hold, which must be refused
        // like an unassigned one.
        WriteIni(ini::Macro, QStringLiteral("MacroButton4"), QStringLiteral("GONE"));
        env.startMainWindow();
        QComboBox *combo = program().frame.macroList;
        QCOMPARE(listed(combo), (QStringList{"HI", "TAG"}));
        QCOMPARE(combo->currentIndex(), 0);

        // No document: the buttons refuse even with a macro assigned.
        auto *button = program().frame.mainForm->findChild<QToolButton *>(QStringLiteral("MacroButton(2)"));
        QVERIFY(button && button->isEnabled());
        button->click();
        QCOMPARE(DialogScript::lastText(), QStringLiteral("You can only use a Macro when a file is open."));

        TextBox *box = openDocument(env);
        button->click();
        QCOMPARE(box->text(), QStringLiteral("<B></B>"));
        QCOMPARE(box->selStart(), 3);
        // Setting the index from code does not emit activated, so the signal is sent directly. Row
        // 0 is HI, and its keys land between the tags because the button's macro left the caret
        // there.
        Q_EMIT combo->activated(0);
        QCOMPARE(box->text(), QStringLiteral("<B>Hello\r\nWorld</B>"));
        program().frame.mainForm->findChild<QToolButton *>(QStringLiteral("MacroButton(3)"))->click();
        QCOMPARE(DialogScript::lastText(), kNoMacro);
        program().frame.mainForm->findChild<QToolButton *>(QStringLiteral("MacroButton(9)"))->click();
        QCOMPARE(DialogScript::lastText(), kNoMacro);
        // One box for the missing document, one for the name GONE and one for the button without a
        // setting; the two macros that played showed none.
        QCOMPARE(DialogScript::shown().size(), 3);
    }

    // The macro dialog from Tools > Macro...: browse state, then New and
    // Save, the duplicate refusal, Edit and Cancel, Delete, Close.
    void theMacroDialog()
    {
        TestEnvironment env;
        env.writeFile(kMacros, "BOLD|<B></B>{Left 4}\r\nBOLDITALIC|<B><I></I></B>{Left 8}\r\n");
        openDocument(env);
        QComboBox *combo = program().frame.macroList;
        QVERIFY(triggerAction(QStringLiteral("MnuTools(11)")));
        MacroForm *f = loaded<MacroForm>();
        QVERIFY(f);
        QCOMPARE(f->objectName(), QStringLiteral("MacroForm"));
        QCOMPARE(f->windowTitle(), QStringLiteral("Macro"));
        QCOMPARE(f->mode(), ListDialogMode::Macro);
        QVERIFY(!program().frame.mdi->isEnabled());
        QVERIFY(!program().frame.menus.value(QStringLiteral("MenuTools"))->isEnabled());
        QCOMPARE(listed(f->list()), (QStringList{"BOLD", "BOLDITALIC"}));
        QCOMPARE(f->height(), MacroForm::BrowseHeight);
        QVERIFY(!f->nameField()->isVisible());
        const QStringList captions{"New", "Edit", "Assign", "Delete", "Close", "Help", "Save Macro"};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(f->button(i)->text(), captions.at(i));
            QCOMPARE(f->button(i)->objectName(), QStringLiteral("Button(%1)").arg(i));
        }
        // With no row selected only New and Close can be used; Edit, Assign and Delete need an
        // entry.
        const QList<bool> enabled{true, false, false, false, true};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(f->button(i)->isEnabled(), enabled.at(i));
        QVERIFY(!f->button(6)->isEnabled());
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("Label1(0)"))->text(), QStringLiteral("Macro Name:"));
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("Label1(1)"))->text(), QStringLiteral("Macro String:"));
        for (QWidget *w : f->findChildren<QWidget *>()) {
            if (w->focusPolicy() != Qt::NoFocus && !w->objectName().startsWith(QLatin1String("qt_")))
                QVERIFY2(!w->objectName().isEmpty() && !w->accessibleName().isEmpty(),
                         qPrintable(w->metaObject()->className() + QStringLiteral(" ") + w->objectName()));
        }

        select(f, QStringLiteral("BOLD"));
        for (int i = 0; i < 4; ++i)
            QVERIFY(f->button(i)->isEnabled());

        // New.
        f->activateWindow();
        f->button(0)->click();
        QVERIFY(f->inEditState());
        QCOMPARE(f->height(), MacroForm::EditHeight);
        QVERIFY(f->nameField()->isVisible());
        QCOMPARE(f->button(4)->text(), QStringLiteral("Cancel"));
        QVERIFY(!f->list()->isEnabled());
        for (int i = 0; i < 4; ++i)
            QVERIFY(!f->button(i)->isEnabled());
        // The fields open one after the other: a name enables the text field, and a text then
        // enables Save. That is why the name is always typed first.
        QVERIFY(f->nameField()->isEnabled() && !f->textField()->isEnabled());
        // Focus may arrive later than the click, once the window is active, so this check retries
        // instead of reading it once.
        QTRY_VERIFY(f->nameField()->hasFocus());
        QTest::keyClicks(f->nameField(), QStringLiteral("bold"));
        QVERIFY(f->textField()->isEnabled() && !f->button(6)->isEnabled());
        type(f->textField(), QStringLiteral("<b>"));
        QVERIFY(f->button(6)->isEnabled());
        f->button(6)->click();
        QCOMPARE(DialogScript::lastText(), QStringLiteral("You already have a Macro with this name."));
        QVERIFY(f->inEditState());
        QTRY_VERIFY(f->nameField()->hasFocus());
        // After a refusal the whole name is selected, so typing again replaces it.
        QCOMPARE(f->nameField()->selectedText(), QStringLiteral("bold"));

        type(f->nameField(), QStringLiteral("under "));
        type(f->textField(), QStringLiteral("<U></U>{Left 4}   "));
        f->button(6)->click();
        // Outer blanks are cut from both fields and the name is stored in capitals. Quotes or tags
        // in the text are written as they are.
        QCOMPARE(env.readFile(kMacros), QByteArray("BOLD|<B></B>{Left 4}\r\nBOLDITALIC|<B><I></I></B>{Left 8}\r\n"
                                                   "UNDER|<U></U>{Left 4}\r\n"));
        QCOMPARE(listed(f->list()), (QStringList{"BOLD", "BOLDITALIC", "UNDER"}));
        QCOMPARE(listed(combo), (QStringList{"BOLD", "BOLDITALIC", "UNDER"}));
        QCOMPARE(f->list()->currentRow(), 2);
        QVERIFY(f->list()->isEnabled());
        // Saving does not leave the edit state: the fields stay open while the list and its
        // buttons become usable again. The next click on button 4 is therefore still Cancel.
        QVERIFY(f->inEditState());
        for (int i = 0; i < 4; ++i)
            QVERIFY(f->button(i)->isEnabled());

        // Cancel after Save adds nothing.
        f->button(4)->click();
        QVERIFY(!f->inEditState());
        QCOMPARE(f->height(), MacroForm::BrowseHeight);
        QCOMPARE(f->nameField()->text(), QString());
        QVERIFY(!f->nameField()->isEnabled() && !f->textField()->isEnabled() && !f->button(6)->isEnabled());
        QCOMPARE(listed(f->list()), (QStringList{"BOLD", "BOLDITALIC", "UNDER"}));
        QVERIFY(!f->button(1)->isEnabled());

        // Edit and Cancel: the entry leaves both lists and comes back once.
        combo->setCurrentIndex(0);
        select(f, QStringLiteral("BOLD"));
        f->button(1)->click();
        QVERIFY(f->inEditState());
        QCOMPARE(f->nameField()->text(), QStringLiteral("BOLD"));
        QCOMPARE(f->textField()->text(), QStringLiteral("<B></B>{Left 4}"));
        QVERIFY(f->button(6)->isEnabled());
        QTRY_VERIFY(f->textField()->hasFocus());
        // The entry leaves the dialog's list and the macro bar during the edit, and the combo box
        // keeps a valid row by moving to BOLDITALIC at index 0.
        QCOMPARE(listed(f->list()), (QStringList{"BOLDITALIC", "UNDER"}));
        QCOMPARE(listed(combo), (QStringList{"BOLDITALIC", "UNDER"}));
        QCOMPARE(combo->currentIndex(), 0);
        f->button(4)->click();
        QCOMPARE(listed(f->list()), (QStringList{"BOLD", "BOLDITALIC", "UNDER"}));
        QCOMPARE(listed(combo), (QStringList{"BOLD", "BOLDITALIC", "UNDER"}));

        // Edit and Save under the same name: the line moves to the end.
        select(f, QStringLiteral("BOLD"));
        f->button(1)->click();
        type(f->textField(), QStringLiteral("<STRONG>"));
        f->button(6)->click();
        QCOMPARE(env.readFile(kMacros), QByteArray("BOLDITALIC|<B><I></I></B>{Left 8}\r\nUNDER|<U></U>{Left 4}\r\n"
                                                   "BOLD|<STRONG>\r\n"));
        QCOMPARE(listed(combo), (QStringList{"BOLDITALIC", "UNDER", "BOLD"}));
        // The dialog is still in the edit state after Save. New followed by Cancel must lead back
        // to browsing without touching the entry that was just saved.
        f->button(0)->click();
        f->button(4)->click();
        QCOMPARE(listed(f->list()), (QStringList{"BOLDITALIC", "UNDER", "BOLD"}));

        // Delete: no question; the other BOLD... line stays once.
        select(f, QStringLiteral("BOLD"));
        f->button(3)->click();
        QCOMPARE(env.readFile(kMacros), QByteArray("BOLDITALIC|<B><I></I></B>{Left 8}\r\nUNDER|<U></U>{Left 4}\r\n"));
        QCOMPARE(listed(f->list()), (QStringList{"BOLDITALIC", "UNDER"}));
        QCOMPARE(listed(combo), (QStringList{"BOLDITALIC", "UNDER"}));
        QVERIFY(!f->button(1)->isEnabled() && !f->button(3)->isEnabled());
        // The only box of the whole test is the duplicate refusal from earlier, so deleting asked
        // nothing.
        QCOMPARE(DialogScript::shown().size(), 1);
        // Only the list itself may remain in the folder. A leftover macro.tmp would appear here,
        // since the helper looks for that ending too.
        QCOMPARE(leftIn(env), QStringList{QStringLiteral("macro.fle")});

        QPointer<MacroForm> guard(f);
        // Button 4 reads Close while browsing and Cancel while editing. The dialog is browsing
        // here, so one click closes it.
        f->button(4)->click();
        flushEvents();
        QVERIFY(guard.isNull());
        QVERIFY(program().frame.mdi->isEnabled());
        QVERIFY(program().frame.menus.value(QStringLiteral("MenuTools"))->isEnabled());
    }

    void assigningAButton()
    {
        TestEnvironment env;
        env.writeFile(kMacros, "HI|Hello\r\n");
        env.startMainWindow();
        // Indexes 0 to 14 are the numbered buttons; the one at index 15 opens the macro dialog.
        program().frame.mainForm->findChild<QToolButton *>(QStringLiteral("MacroButton(15)"))->click();
        MacroForm *f = loaded<MacroForm>();
        QVERIFY(f);
        QCOMPARE(f->mode(), ListDialogMode::Macro);
        select(f, QStringLiteral("HI"));
        // The answers are used in the order they are queued. The first three are out of range or
        // no number, so the dialog asks again until it gets 7.
        DialogScript::input(QStringLiteral("16"));
        DialogScript::input(QStringLiteral("0"));
        DialogScript::input(QStringLiteral("x"));
        DialogScript::input(QStringLiteral("7"));
        f->button(2)->click();
        const QList<platform::ShownBox> &shown = DialogScript::shown();
        // Four questions with an error after each of the first three make seven boxes. The
        // questions stand at the even positions and the errors at 1, 3 and 5.
        QCOMPARE(shown.size(), 7);
        QVERIFY(shown.at(0).isInput);
        QCOMPARE(shown.at(0).title, QStringLiteral("Assign Macro"));
        QCOMPARE(shown.at(0).text, QStringLiteral("Enter a number between 1 and 15.\n\n"
                                                  "The Macro will be assigned to the specified Macro button."));
        for (int i : {1, 3, 5}) {
            QCOMPARE(shown.at(i).text,
                     QStringLiteral("You did not enter a number between 1 and 15.\n\nPlease try again"));
            QCOMPARE(shown.at(i).title, QStringLiteral("Tagsmith Message"));
        }
        QCOMPARE(GetIni(ini::Macro, QStringLiteral("MacroButton7")), QStringLiteral("HI"));
        // Nothing answered: nothing changes. The same macro on a second button.
        DialogScript::clear();
        // The record was cleared and no answer is queued, so the one box counted next is the
        // unanswered question.
        f->button(2)->click();
        QCOMPARE(DialogScript::shown().size(), 1);
        DialogScript::input(QStringLiteral("2"));
        f->button(2)->click();
        QCOMPARE(GetIni(ini::Macro, QStringLiteral("MacroButton2")), QStringLiteral("HI"));
        // Assigning the macro to button 2 must leave its earlier assignment to button 7 in place.
        QCOMPARE(GetIni(ini::Macro, QStringLiteral("MacroButton7")), QStringLiteral("HI"));
        f->close();
    }

    // Closed with the close box in the middle of an edit: the entry is still
    // in the file and back on the macro bar.
    void closingDuringAnEditKeepsTheEntry()
    {
        TestEnvironment env;
        env.writeFile(kMacros, "A|1\r\nB|2\r\n");
        env.startMainWindow();
        ShowDialog(cmd::MacroForm);
        MacroForm *f = loaded<MacroForm>();
        select(f, QStringLiteral("A"));
        f->button(1)->click();
        // During the edit the entry is gone from the bar only; its line stays in the file until a
        // save replaces it.
        QCOMPARE(listed(program().frame.macroList), QStringList{QStringLiteral("B")});
        // The window is closed directly, because button 4 would act as Cancel here and leave the
        // dialog open.
        f->close();
        flushEvents();
        QCOMPARE(listed(program().frame.macroList), (QStringList{"A", "B"}));
        QCOMPARE(env.readFile(kMacros), QByteArray("A|1\r\nB|2\r\n"));
    }

    void aFileThatCannotBeWrittenIsReportedAndTheDialogStays()
    {
        TestEnvironment env;
        env.writeFile(kMacros, "A|1\r\n");
        env.startMainWindow();
        // The directory blocks the temporary file used for rewriting, so both the delete and the
        // save below must fail.
        QDir().mkpath(env.host(QStringLiteral("d:\\macro.tmp")));
        ShowDialog(cmd::MacroForm);
        MacroForm *f = loaded<MacroForm>();
        select(f, QStringLiteral("A"));
        f->button(3)->click();
        QCOMPARE(DialogScript::shown().size(), 1);
        QVERIFY(DialogScript::shown().first().text.startsWith(QStringLiteral("A critical-error has occured.")));
        QCOMPARE(DialogScript::shown().first().title, QStringLiteral("Tagsmith Error Message"));
        // A failed delete keeps the row in the dialog and on the bar, in step with the file, which
        // still holds the entry.
        QCOMPARE(listed(f->list()), QStringList{QStringLiteral("A")});
        QCOMPARE(listed(program().frame.macroList), QStringList{QStringLiteral("A")});
        f->button(0)->click();
        type(f->nameField(), QStringLiteral("b"));
        type(f->textField(), QStringLiteral("2"));
        f->button(6)->click();
        QCOMPARE(DialogScript::shown().size(), 2);
        QCOMPARE(listed(f->list()), QStringList{QStringLiteral("A")});
        // The failed save leaves the edit state open, so what was typed is still there to try
        // again.
        QVERIFY(f->inEditState());
        QCOMPARE(env.readFile(kMacros), QByteArray("A|1\r\n"));
        QVERIFY(!platform::Forms::loaded().isEmpty() && loaded<MacroForm>() == f);
        f->close();
    }

    // Lines no reader lists (bare URLs, notes) survive every rewrite where
    // they stood, in both lists.
    void aRewriteKeepsTheLinesItCannotRead_data()
    {
        // Each row pairs a menu item with the list file it edits; both items open the same form.
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("file");
        QTest::newRow("macros") << "MnuTools(11)" << kMacros;
        QTest::newRow("URLs") << "MnuTools(12)" << kUrls;
    }
    void aRewriteKeepsTheLinesItCannotRead()
    {
        QFETCH(QString, opener);
        QFETCH(QString, file);
        TestEnvironment env;
        // The bare addresses and the empty line have no bar, so they get no rows. They stand
        // around the entries on purpose, so that a rewrite built from the listed names alone would
        // lose them.
        env.writeFile(file, "http://a.org/\r\nA|1\r\n\r\nhttp://b.org/\r\nB|2\r\n");
        openDocument(env);
        QVERIFY(triggerAction(opener));
        flushEvents();
        MacroForm *f = loaded<MacroForm>();
        QVERIFY(f);
        QCOMPARE(listed(f->list()), (QStringList{"A", "B"}));
        f->button(0)->click();
        type(f->nameField(), QStringLiteral("new"));
        type(f->textField(), QStringLiteral("n.htm"));
        f->button(6)->click();
        // The new entry goes after the last line, and the three lines without a bar keep their
        // places.
        QCOMPARE(env.readFile(file), QByteArray("http://a.org/\r\nA|1\r\n\r\nhttp://b.org/\r\nB|2\r\nNEW|n.htm\r\n"));
        select(f, QStringLiteral("A"));
        f->button(3)->click();
        QCOMPARE(env.readFile(file), QByteArray("http://a.org/\r\n\r\nhttp://b.org/\r\nB|2\r\nNEW|n.htm\r\n"));
        QCOMPARE(DialogScript::shown().size(), 0);
        f->close();
    }

    // A list too big to read is said so as the dialog opens, and its file is
    // not written while the dialog shows none of it.
    void aListTooBigIsReportedAndNeverRewritten_data() { aRewriteKeepsTheLinesItCannotRead_data(); }
    void aListTooBigIsReportedAndNeverRewritten()
    {
        QFETCH(QString, opener);
        QFETCH(QString, file);
        TestEnvironment env;
        QByteArray big;
        // The loop stops at the first size above the limit. Using the current size in each name
        // keeps the names different.
        while (big.size() <= platform::fs::MaxListBytes)
            big += "ENTRY" + QByteArray::number(big.size()) + "|x.htm\r\n";
        env.writeFile(file, big);
        openDocument(env);
        QVERIFY(triggerAction(opener));
        flushEvents();
        MacroForm *f = loaded<MacroForm>();
        QVERIFY(f && f->isVisible());
        const QString tooBig = QStringLiteral("The file (") + file + QStringLiteral(") is to big for Tagsmith.");
        QCOMPARE(DialogScript::shown().size(), 1);
        QCOMPARE(DialogScript::lastText(), tooBig);
        QCOMPARE(listed(f->list()), QStringList());
        f->button(0)->click();
        type(f->nameField(), QStringLiteral("new"));
        type(f->textField(), QStringLiteral("n.htm"));
        // Save has to read the file again before writing it. The same limit stops it there, so a
        // second box appears and the file is not replaced by a list with one entry.
        f->button(6)->click();
        QCOMPARE(DialogScript::shown().size(), 2);
        QCOMPARE(DialogScript::lastText(), tooBig);
        QVERIFY(f->inEditState());
        // Every byte must be as before; the dialog shows an empty list, and writing that out would
        // destroy the entries.
        QVERIFY(env.readFile(file) == big);
        QVERIFY(loaded<MacroForm>() == f);
        f->close();
    }

    // The URL manager: Tools > URL Manager... opens the same dialog in URL mode.
    void theUrlManager()
    {
        TestEnvironment env;
        // The first address contains a bar itself. The dialog lists the entry as HOME, while the
        // tool bar list shows what follows the last bar, b.htm.
        env.writeFile(kUrls, "HOME|pages/a|b.htm\r\nAUTO SAVED 03-14-1997 09:05:33|http://w3.org\r\n");
        env.writeFile(kMacros, "M|m\r\n");
        // With no document the Tools menu is hidden; the dialog is opened as
        // its item opens it.
        env.startMainWindow();
        QVERIFY(!MenuItemEnabledNow(QStringLiteral("MnuTools"), 12));
        // The mode must be set before the dialog is shown. The dialog takes it over and resets it
        // to None, so the next opening without a mode is the macro dialog again.
        SetDialogMode(DialogMode::URLList);
        ShowDialog(cmd::MacroForm);
        MacroForm *f = loaded<MacroForm>();
        QVERIFY(f);
        QCOMPARE(f->mode(), ListDialogMode::Url);
        QCOMPARE(CurrentDialogMode(), DialogMode::None);
        QCOMPARE(f->windowTitle(), QStringLiteral("URL Manager"));
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("Label1(0)"))->text(), QStringLiteral("URL Name:"));
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("Label1(1)"))->text(), QStringLiteral("URL String:"));
        QCOMPARE(f->button(2)->text(), QStringLiteral("Insert"));
        QCOMPARE(f->button(6)->text(), QStringLiteral("Save URL"));
        QCOMPARE(listed(f->list()), (QStringList{"HOME", "AUTO SAVED 03-14-1997 09:05:33"}));

        // Only the main window: Insert stays disabled.
        select(f, QStringLiteral("HOME"));
        QVERIFY(f->button(1)->isEnabled() && f->button(3)->isEnabled());
        // Edit and Delete need only a selected entry, but Insert also needs an open document to
        // receive the text.
        QVERIFY(!f->button(2)->isEnabled());

        f->button(0)->click();
        type(f->nameField(), QStringLiteral("home"));
        type(f->textField(), QStringLiteral("x.htm"));
        f->button(6)->click();
        QCOMPARE(DialogScript::lastText(), QStringLiteral("You already have a URL with this name."));
        type(f->nameField(), QStringLiteral("news "));
        type(f->textField(), QStringLiteral("pages/news.htm "));
        f->button(6)->click();
        // Saving in URL mode must leave the macro bar's list alone, as both modes share one form.
        QCOMPARE(listed(program().frame.macroList), QStringList{QStringLiteral("M")});

        // Deleting the automatic entry: the tool bar list loses it on closing.
        select(f, QStringLiteral("AUTO SAVED 03-14-1997 09:05:33"));
        f->button(3)->click();
        QCOMPARE(env.readFile(kUrls), QByteArray("HOME|pages/a|b.htm\r\nNEWS|pages/news.htm\r\n"));
        // The tool bar still shows the old list here, although the file has already changed; it is
        // filled anew when the dialog closes.
        QCOMPARE(listed(program().frame.urlList), (QStringList{"b.htm", "http://w3.org"}));
        // The save above left the dialog in its edit state, so the first click cancels that and
        // the second one closes the dialog.
        f->button(4)->click();
        f->button(4)->click();
        flushEvents();
        QVERIFY(!loaded<MacroForm>());
        QCOMPARE(listed(program().frame.urlList), (QStringList{"b.htm", "pages/news.htm"}));
        QCOMPARE(program().frame.urlList->currentIndex(), 0);
    }

    void insertingAUrl()
    {
        TestEnvironment env;
        // As keys, the tilde would press Enter and the plus sign would hold Shift. The address
        // must reach the page literally, so Insert cannot pass it on as a macro string.
        env.writeFile(kUrls, "WEIRD|../~user/a+b(1).htm\r\nHOME|index.htm\r\n");
        TextBox *box = openDocument(env, QStringLiteral("see "));
        QVERIFY(triggerAction(QStringLiteral("MnuTools(12)")));
        MacroForm *f = loaded<MacroForm>();
        select(f, QStringLiteral("WEIRD"));
        QVERIFY(f->button(2)->isEnabled());
        QPointer<MacroForm> guard(f);
        f->button(2)->click();
        flushEvents();
        // A successful insert closes and deletes the dialog, which also enables the main window
        // again.
        QVERIFY(guard.isNull());
        QCOMPARE(box->text(), QStringLiteral("see ../~user/a+b(1).htm"));
        QVERIFY(program().frame.mdi->isEnabled());
        QVERIFY(DialogScript::shown().isEmpty());
    }

    void insertingARemovedUrlKeepsTheDialog()
    {
        TestEnvironment env;
        env.writeFile(kUrls, "HOME|index.htm\r\n");
        TextBox *box = openDocument(env);
        SetDialogMode(DialogMode::URLList);
        ShowDialog(cmd::MacroForm);
        MacroForm *f = loaded<MacroForm>();
        select(f, QStringLiteral("HOME"));
        // The entry disappears after the dialog has listed it. Insert reads the text from the file
        // at the moment of the click, finds none, and so neither types anything nor closes the
        // dialog.
        env.writeFile(kUrls, "");
        f->button(2)->click();
        flushEvents();
        QCOMPARE(loaded<MacroForm>(), f);
        QCOMPARE(box->text(), QString());
        f->close();
    }

private:
    // Lists the entries ending in .fle or .tmp in the program's folder. Directories are included,
    // so a temporary name is seen whatever kind of entry holds it.
    static QStringList leftIn(const TestEnvironment &env)
    {
        return QDir(env.hostApp())
            .entryList(QStringList{QStringLiteral("*.fle"), QStringLiteral("*.tmp")},
                       QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

QTEST_MAIN(TestMacros)
#include "test_macros.moc"
