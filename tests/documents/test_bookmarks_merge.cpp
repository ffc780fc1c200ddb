/*
 * Tests two dialogs that edit the current document, one for bookmark comments and one for
 * inserting lines of another file, together with the scanning and line-reading functions beneath
 * them. A typical test starts the main window, loads a document, opens the dialog through its show
 * function, works the controls by object name and then compares the document text. Message boxes
 * do not wait for a user here; their texts are recorded and read back. The order matters: the
 * document must be loaded before the dialog opens, since both dialogs work on the document that is
 * current at that time.
 */
#include "core/program.h"
#include "documents/bookmark_form.h"
#include "documents/bookmarks.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/file_dialog.h"
#include "documents/merge_form.h"
#include "documents/text_box.h"
#include "platform/file_system.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "tests/support/test_environment.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest>

using platform::DialogScript;

namespace {

// Finds a child by type and object name. qFatal ends the program when there is none, so callers
// can use the result without a null check.
template <typename T> T *control(QWidget *form, const QString &name)
{
    T *w = form->findChild<T *>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

// Opens the form the way a command would and then looks it up by its window title among the loaded
// forms. The result is null when no such form is loaded or when it is of another type.
BookMarkForm *showBookmarks()
{
    ShowBookMarkForm();
    return qobject_cast<BookMarkForm *>(platform::Forms::findByCaption(QStringLiteral("Bookmark")));
}

// Works like showBookmarks, with the title of the merge form. A test that gets a form here should
// already have loaded a document.
MergeForm *showMerge()
{
    ShowMergeForm();
    return qobject_cast<MergeForm *>(platform::Forms::findByCaption(QStringLiteral("Merge Files")));
}

// Copies the row texts in list order, so that one comparison covers count, order and content.
QStringList entries(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

} // namespace

// The first half covers bookmarks and the second half merging. The window tests create a
// TestEnvironment of their own, while the scan and find tests work on plain strings and need none.
class TestBookmarksMerge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows fix what counts as a bookmark name: the marker is case-sensitive, the name ends at
    // the first hyphen or at the end of the text, and at most 35 characters are taken.
    void scan_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("none") << "<p>plain</p>" << QStringList();
        QTest::newRow("two in order") << "<!--BOOKMARK=top--> text here and more <!--BOOKMARK=end-->"
                                      << QStringList{"top", "end"};
        // The first comment is 17 characters long (13 for the marker, 1 for the name, 3 for the
        // end), so the second starts 17 characters after the first and is skipped.
        QTest::newRow("closer than 20 characters") << "<!--BOOKMARK=a--><!--BOOKMARK=b-->" << QStringList{"a"};
        QTest::newRow("lower case is no bookmark") << "<!--bookmark=top-->" << QStringList();
        QTest::newRow("hyphen ends the name") << "<!--BOOKMARK=one-two-->" << QStringList{"one"};
        // 25 characters is also the longest name the form's text box accepts, so a name typed
        // there is read back whole.
        QTest::newRow("25 characters") << "<!--BOOKMARK=abcdefghijklmnopqrstuvwxy-->"
                                       << QStringList{"abcdefghijklmnopqrstuvwxy"};
        // The closing mark is not needed for a name to be listed; the end of the text ends it as
        // well.
        QTest::newRow("cut off at the end") << "x <!--BOOKMARK=tail" << QStringList{"tail"};
        QTest::newRow("at most 35 characters") << "<!--BOOKMARK=" + QString(40, 'n') << QStringList{QString(35, 'n')};
    }
    void scan()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(bookmarks::Scan(text), names);
    }

    // Searching for "a" stops at the bookmark "ab" at offset 3, although an exact "a" comes later.
    // A name that is not found gives -1.
    void goToMatchesThePrefix()
    {
        const QString text = QStringLiteral("xx <!--BOOKMARK=ab--> yy <!--BOOKMARK=a-->");
        QCOMPARE(bookmarks::Find(text, QStringLiteral("a")), 3);
        QCOMPARE(bookmarks::Find(text, QStringLiteral("zz")), -1);
    }

    // Delete leaves one blank where the whole comment was, also for a name
    // listed only up to its hyphen or matched as a prefix.
    void deleteTakesTheWholeComment_data()
    {
        // Rows pair the text before with the text after. The names the list shows can be shorter
        // than what the comment holds, so the removal has to find the comment's real end instead
        // of counting from the listed name.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("afterDelete");
        QTest::newRow("plain name") << "x<!--BOOKMARK=top-->y"
                                    << "x y";
        QTest::newRow("name with a hyphen") << "x<!--BOOKMARK=one-two-->y"
                                            << "x y";
        QTest::newRow("name with two hyphens") << "x<!--BOOKMARK=a--b-->y"
                                               << "x y";
        // Without a closing mark the removal runs to the end of the text. Two blanks remain: the
        // one that stood before the comment and the one that replaces it.
        QTest::newRow("cut off at the end") << "x <!--BOOKMARK=tail"
                                            << "x  ";
        // The search for the end must not run on into the next comment. Of the 40 letters 38 go,
        // which is the 35 of the longest name plus the 3 characters a closing mark would take, so
        // 2 letters and the other comment remain.
        QTest::newRow("a later comment's end is not this one's")
            << "x<!--BOOKMARK=" + QString(40, 'n') + " <!-- other -->"
            << "x " + QString(2, 'n') + " <!-- other -->";
    }
    // Runs the removal through the form and its list, because the listed name is what the form has
    // to work from.
    void deleteTakesTheWholeComment()
    {
        QFETCH(QString, text);
        QFETCH(QString, afterDelete);
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\a.htm"), text.toUtf8());
        BookMarkForm *form = showBookmarks();
        auto *list = control<QListWidget>(form, QStringLiteral("List1"));
        // The row is selected only after this check, so a text that gives no bookmark fails here
        // and not at the removal.
        QCOMPARE(list->count(), 1);
        list->setCurrentRow(0);
        form->remove();
        QCOMPARE(doc->textBox()->text(), afterDelete);
    }

    // Adds a first bookmark to a page without one and follows the button states on the way: with
    // an empty name and an empty list, the three buttons checked are disabled.
    void dialogListsAndAdds()
    {
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\a.htm"), "<p>one</p>");
        // Puts the caret behind the 3 characters of <p>, which is where the new comment must
        // appear.
        doc->textBox()->setSelStart(3);
        BookMarkForm *form = showBookmarks();
        QVERIFY(form);
        QCOMPARE(control<QListWidget>(form, QStringLiteral("List1"))->count(), 0);
        auto *add = control<QPushButton>(form, QStringLiteral("Command1(0)"));
        QVERIFY(!add->isEnabled());
        QVERIFY(!control<QPushButton>(form, QStringLiteral("Command1(2)"))->isEnabled());
        QVERIFY(!control<QPushButton>(form, QStringLiteral("Command1(3)"))->isEnabled());
        auto *name = control<QLineEdit>(form, QStringLiteral("Text1"));
        QCOMPARE(name->maxLength(), 25);
        // The two trailing blanks test that the name is cleaned before it is written: the comment
        // below holds "top" alone.
        name->setText(QStringLiteral("top  "));
        QVERIFY(add->isEnabled());
        // The click closes the form and destroys it, so the plain pointer must not be used after
        // this. The guard turns null when that has happened.
        QPointer<BookMarkForm> guard(form);
        add->click();
        flushEvents();
        QVERIFY(guard.isNull());
        QCOMPARE(doc->textBox()->text(), QStringLiteral("<p><!--BOOKMARK=top-->one</p>"));
        QVERIFY(doc->isChanged());
    }

    // The rows are different spellings that would all read back as "top". The last one does so
    // because scanning stops at the hyphen in "top-2".
    void addRefusesAListedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("same") << "top";
        QTest::newRow("trailing blanks") << "top   ";
        QTest::newRow("reads back the same") << "top-2";
    }
    // A refused name must leave the page as it was and the form open. Two bookmarks that read back
    // alike could not be told apart in the list.
    void addRefusesAListedName()
    {
        QFETCH(QString, typed);
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\a.htm"), "<!--BOOKMARK=top--> text");
        BookMarkForm *form = showBookmarks();
        control<QLineEdit>(form, QStringLiteral("Text1"))->setText(typed);
        form->add();
        // The message quotes the cleaned name, so the expected text is built with CleanName rather
        // than with the raw input.
        QCOMPARE(DialogScript::lastText(), QStringLiteral("Cant use the name (") + bookmarks::CleanName(typed) +
                                               QStringLiteral(") it already exists as a Bookmark in this file."));
        QVERIFY(platform::Forms::findByCaption(QStringLiteral("Bookmark")));
        QCOMPARE(doc->textBox()->text(), QStringLiteral("<!--BOOKMARK=top--> text"));
    }

    // Uses the list row, not typed text, to jump to a bookmark and to remove one.
    void goToAndDelete()
    {
        TestEnvironment env;
        env.startMainWindow();
        // The second comment starts exactly 20 characters after the first (18 for the first
        // comment, 2 for "b "), the shortest distance at which both are listed.
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\a.htm"), "a\r\n<!--BOOKMARK=ab-->b <!--BOOKMARK=c-->d");
        BookMarkForm *form = showBookmarks();
        auto *list = control<QListWidget>(form, QStringLiteral("List1"));
        QCOMPARE(entries(list), (QStringList{"ab", "c"}));
        list->setCurrentRow(1);
        QVERIFY(control<QPushButton>(form, QStringLiteral("Command1(3)"))->isEnabled());
        form->goTo();
        // Jumping selects the whole comment, marker and closing mark included, and not just the
        // name.
        QCOMPARE(doc->textBox()->selText(), QStringLiteral("<!--BOOKMARK=c-->"));

        // Form and list are fetched anew, since the pointers from before the jump may belong to a
        // form that has closed.
        form = showBookmarks();
        list = control<QListWidget>(form, QStringLiteral("List1"));
        list->setCurrentRow(0);
        form->remove();
        // The line break before the comment and the letter behind it stay; one blank takes the
        // place of the comment.
        QCOMPARE(doc->textBox()->text(), QStringLiteral("a\r\n b <!--BOOKMARK=c-->d"));
    }

    // A comment that does not fit must be refused whole, since a cut one could swallow the text
    // after it.
    void addNeverWritesHalfAComment()
    {
        TestEnvironment env;
        env.startMainWindow();
        // Leaves room for 10 characters, while the comment for "top" needs 19.
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\full.htm"), QByteArray(TextBox::MaxLength - 10, 'x'));
        BookMarkForm *form = showBookmarks();
        control<QLineEdit>(form, QStringLiteral("Text1"))->setText(QStringLiteral("top"));
        form->add();
        QCOMPARE(doc->textBox()->length(), TextBox::MaxLength - 10);
        QCOMPARE(DialogScript::lastText(), QStringLiteral("The file (c:\\full.htm) is to big for Tagsmith."));
    }

    // With no document loaded the show function must report the error and open no form at all.
    void noDocumentIsAnError()
    {
        TestEnvironment env;
        env.startMainWindow();
        ShowBookMarkForm();
        flushEvents();
        QVERIFY(!platform::Forms::findByCaption(QStringLiteral("Bookmark")));
        QCOMPARE(DialogScript::lastText(), QStringLiteral("Cant use Bookmark on this file!"));
        QCOMPARE(DialogScript::shown().last().title, QStringLiteral("Tagsmith Error Message"));
    }

    // Merging ----------------------------------------------------------------

    void mergeLines_data()
    {
        // The rows fix how bytes become lines: both line endings count, empty lines are dropped,
        // bytes that are not valid UTF-8 are still decoded, and binary content gives no lines.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty lines dropped") << QByteArray("one\r\n\r\ntwo\r\n") << QStringList{"one", "two"};
        QTest::newRow("LF only") << QByteArray("one\ntwo\n\nthree") << QStringList{"one", "two", "three"};
        QTest::newRow("not UTF-8") << QByteArray("caf\xe9\r\n") << QStringList{QString::fromUtf8("café")};
        // The length is passed because the data contains a zero byte, at which the constructor
        // without a length would stop reading.
        QTest::newRow("binary") << QByteArray("GIF89a\0\x01\x02\r\nmore", 14) << QStringList();
    }
    void mergeLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\other.htm"), bytes);
        QCOMPARE(MergeLines(QStringLiteral("c:\\other.htm")), lines);
        // A file that does not exist gives an empty list and no exception, unlike one that is too
        // big.
        QCOMPARE(MergeLines(QStringLiteral("c:\\missing.htm")), QStringList());
    }

    // The reader throws and the form turns that into a message: the list stays empty and Insert
    // All stays off.
    void mergeRefusesAFileTooBigToRead()
    {
        TestEnvironment env;
        env.startMainWindow();
        loadDocument(QStringLiteral("c:\\a.htm"), "XY");
        // Entries under /proc report a size of 0 but deliver data when read, and this one delivers
        // a great deal. The limit therefore has to be applied to the bytes read and not to the
        // reported size. The link gives it a name on the test's drive.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/pagemap"), env.host(QStringLiteral("c:\\proc.htm"))));
        QVERIFY_THROWS_EXCEPTION(platform::fs::FileTooBig, MergeLines(QStringLiteral("c:\\proc.htm")));
        MergeForm *form = showMerge();
        control<QLineEdit>(form, QStringLiteral("Text1"))->setText(QStringLiteral("c:\\proc.htm"));
        QCOMPARE(control<QListWidget>(form, QStringLiteral("List1"))->count(), 0);
        QVERIFY(!control<QPushButton>(form, QStringLiteral("Button(2)"))->isEnabled());
        QCOMPARE(DialogScript::lastText(), QStringLiteral("The file (c:\\proc.htm) is to big for Tagsmith."));
    }

    // Walks through the merge form from its opening state over loading a file and inserting one
    // line to a path that names no file.
    void mergeOpensAndLoads()
    {
        TestEnvironment env;
        env.startMainWindow();
        env.writeFile(QStringLiteral("c:\\other.htm"), "<b>\r\n\r\n</b>\r\n");
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\a.htm"), "XY");
        MergeForm *form = showMerge();
        QVERIFY(form);
        QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(control<QLabel>(form, QStringLiteral("Label1(1)"))->text(), QStringLiteral("c:\\a.htm"));
        // A screen reader reads the title the label shows.
        QCOMPARE(QAccessible::queryAccessibleInterface(control<QLabel>(form, QStringLiteral("Label1(1)")))
                     ->text(QAccessible::Name),
                 QStringLiteral("c:\\a.htm"));
        auto *path = control<QLineEdit>(form, QStringLiteral("Text1"));
        QCOMPARE(path->text(), QStringLiteral("c:\\"));
        // The prefilled text is 3 characters long, so position 3 puts the caret behind the
        // backslash, ready for a file name to be typed.
        QCOMPARE(path->cursorPosition(), 3);
        QVERIFY(!program().frame.buttonBar->isEnabled());
        // Setting the path is enough to load the file; there is no separate load step.
        path->setText(QStringLiteral("c:\\other.htm"));
        auto *list = control<QListWidget>(form, QStringLiteral("List1"));
        QCOMPARE(entries(list), (QStringList{"<b>", "</b>"}));
        QVERIFY(control<QPushButton>(form, QStringLiteral("Button(2)"))->isEnabled());
        // Insert All depends on the list having lines, Insert Line on one being chosen, so at this
        // point the first is enabled and the second is not.
        QVERIFY(!control<QPushButton>(form, QStringLiteral("Button(1)"))->isEnabled());

        // Insert Line twice runs the lines together.
        doc->textBox()->setSelStart(1);
        list->setCurrentRow(1);
        // Setting the current row does not emit itemClicked, so the signal is sent by hand to
        // stand for the click.
        Q_EMIT list->itemClicked(list->currentItem());
        QVERIFY(control<QPushButton>(form, QStringLiteral("Button(1)"))->isEnabled());
        form->press(1);
        // A single line goes in without a line break, and it leaves the list so that it cannot be
        // inserted twice.
        QCOMPARE(doc->textBox()->text(), QStringLiteral("X</b>Y"));
        QCOMPARE(entries(list), QStringList{"<b>"});
        QVERIFY(!control<QPushButton>(form, QStringLiteral("Button(1)"))->isEnabled());

        // A path that is not a file empties the list.
        path->setText(QStringLiteral("c:\\nothing.htm"));
        QCOMPARE(list->count(), 0);
        QVERIFY(!control<QPushButton>(form, QStringLiteral("Button(2)"))->isEnabled());
    }

    // After a line went in, or out, the list shows no line chosen and the
    // buttons agree; a line chosen with the keys counts as clicked.
    void theChosenLineAndTheButtonsAgree()
    {
        // Works with real mouse and key events, since the point is what the list does by itself
        // when a row disappears, such as moving on to a neighbouring row.
        TestEnvironment env;
        env.startMainWindow();
        env.writeFile(QStringLiteral("c:\\other.htm"), "one\r\ntwo\r\nthree\r\n");
        loadDocument(QStringLiteral("c:\\a.htm"), "");
        MergeForm *form = showMerge();
        control<QLineEdit>(form, QStringLiteral("Text1"))->setText(QStringLiteral("c:\\other.htm"));
        auto *list = control<QListWidget>(form, QStringLiteral("List1"));
        auto *insertLine = control<QPushButton>(form, QStringLiteral("Button(1)"));
        auto *removeLine = control<QPushButton>(form, QStringLiteral("Button(3)"));
        // Compares both buttons with the visible selection rather than with the current row,
        // because a list can have a current row that is not selected.
        const auto agree = [&] {
            const bool chosen = !list->selectedItems().isEmpty();
            return insertLine->isEnabled() == chosen && removeLine->isEnabled() == chosen;
        };
        // The click goes to the viewport, because that is the widget which receives mouse events
        // in an item view, and the item's rectangle is in its coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QVERIFY(insertLine->isEnabled());
        QTest::mouseClick(insertLine, Qt::LeftButton);
        QCOMPARE(entries(list), (QStringList{"two", "three"}));
        QVERIFY(list->selectedItems().isEmpty());
        QVERIFY(agree());
        list->setFocus();
        // After the insertion no row is selected, so the key press has to make a new choice, and
        // the buttons have to follow without a click.
        QTest::keyClick(list, Qt::Key_Down);
        QVERIFY(!list->selectedItems().isEmpty());
        QVERIFY(agree());
        QTest::mouseClick(removeLine, Qt::LeftButton);
        QCOMPARE(list->count(), 1);
        QVERIFY(list->selectedItems().isEmpty());
        QVERIFY(agree());
    }

    // Insert All writes CR LF after each line, the last one included, even though the source file
    // has plain LF and an empty line that is dropped.
    void insertAllEndsEachLine()
    {
        TestEnvironment env;
        env.startMainWindow();
        env.writeFile(QStringLiteral("c:\\other.htm"), "one\n\ntwo\n");
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\a.htm"), "<end>");
        MergeForm *form = showMerge();
        control<QLineEdit>(form, QStringLiteral("Text1"))->setText(QStringLiteral("c:\\other.htm"));
        // The file may go once it is listed: the lines are in the list.
        QFile::remove(env.host(QStringLiteral("c:\\other.htm")));
        // From here the result can come only from the list, as the file has been removed.
        form->press(2);
        QCOMPARE(doc->textBox()->text(), QStringLiteral("one\r\ntwo\r\n<end>"));
        // Afterwards the form is back in its opening state: the path is reset, the list is empty
        // and Insert All is off.
        QCOMPARE(control<QLineEdit>(form, QStringLiteral("Text1"))->text(), QStringLiteral("c:\\"));
        QCOMPARE(control<QListWidget>(form, QStringLiteral("List1"))->count(), 0);
        QVERIFY(!control<QPushButton>(form, QStringLiteral("Button(2)"))->isEnabled());
        QVERIFY(control<QPushButton>(form, QStringLiteral("Button(4)"))->isEnabled());
        // The form named WaitForm must not be left among the loaded forms once the insertion is
        // done.
        for (QWidget *w : platform::Forms::loaded())
            QVERIFY(w->objectName() != QLatin1String("WaitForm"));
        // One undo takes the lines out again.
        doc->textBox()->undoOrRedo();
        QCOMPARE(doc->textBox()->text(), QStringLiteral("<end>"));
    }

    // At the length limit Insert All puts in the whole lines that fit; when
    // not even the first fits, the selection it would replace stays.
    void insertAllAtTheLimit_data()
    {
        // free is the room left in the document before the merge, not counting the 3 characters
        // that are selected and would be replaced.
        QTest::addColumn<int>("free");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("nothing fits") << 0 << "";
        QTest::newRow("one line fits") << 7 << "first\r\n";
    }
    // A partial insertion is allowed at line boundaries only, and the message about the size comes
    // in both rows.
    void insertAllAtTheLimit()
    {
        QFETCH(int, free);
        QFETCH(QString, inserted);
        TestEnvironment env;
        env.startMainWindow();
        env.writeFile(QStringLiteral("c:\\other.htm"), "first\r\nsecond\r\n");
        // With free = 7 the 7 characters of "first" and its line break fit. Replacing the
        // selection gives back 3 more, which is too few for the 8 of "second" and its break.
        const QByteArray bytes(TextBox::MaxLength - free, 'q');
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\a.htm"), bytes);
        doc->textBox()->setSelStart(0);
        doc->textBox()->setSelLength(3);
        MergeForm *form = showMerge();
        control<QLineEdit>(form, QStringLiteral("Text1"))->setText(QStringLiteral("c:\\other.htm"));
        form->press(2);
        // When a line went in, the 3 selected characters are gone and the text continues from the
        // fourth. When none did, the text must be equal to the loaded one.
        const QString expected = free == 0 ? QString::fromLatin1(bytes) : inserted + QString::fromLatin1(bytes.mid(3));
        QCOMPARE(doc->textBox()->text(), expected);
        QCOMPARE(DialogScript::lastText(), QStringLiteral("The file (c:\\a.htm) is to big for Tagsmith."));
    }

    // The file dialog runs in a mode of its own for merging and does not touch the list itself.
    // Its result lands in the path box, and that change loads the lines as typing would.
    void browseFillsThePathThroughTheFileDialog()
    {
        TestEnvironment env;
        env.startMainWindow();
        env.writeFile(QStringLiteral("c:\\other.htm"), "one\r\n");
        loadDocument(QStringLiteral("c:\\a.htm"), "x");
        MergeForm *form = showMerge();
        QVERIFY(control<QPushButton>(form, QStringLiteral("Button(0)"))->isEnabled());
        form->press(0);
        FileDialog *dialog = VisibleFileDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->mode(), DialogMode::MergeFiles);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Browse"));
        // The file dialog hands its choice over through the path box.
        dialog->setDirectory(QStringLiteral("c:\\"));
        control<QLineEdit>(dialog, QStringLiteral("Text1"))->setText(QStringLiteral("other.htm"));
        dialog->ok();
        flushEvents();
        QVERIFY(!VisibleFileDialog());
        QCOMPARE(control<QLineEdit>(form, QStringLiteral("Text1"))->text(), QStringLiteral("c:\\other.htm"));
        QCOMPARE(entries(control<QListWidget>(form, QStringLiteral("List1"))), QStringList{"one"});
    }

    // The comparison of the two paths ignores case: c:\A.htm is the loaded c:\a.htm.
    void sameFileIsRefused()
    {
        TestEnvironment env;
        env.startMainWindow();
        env.writeFile(QStringLiteral("c:\\a.htm"), "line\r\n");
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\a.htm"), "line\r\n");
        MergeForm *form = showMerge();
        control<QLineEdit>(form, QStringLiteral("Text1"))->setText(QStringLiteral("c:\\A.htm"));
        form->press(2);
        QCOMPARE(DialogScript::lastText(), QStringLiteral("You cant merge the same file."));
        QCOMPARE(doc->textBox()->text(), QStringLiteral("line\r\n"));
        form->press(4);
        // The form is still loaded after both the refusal and the press of button 4.
        QVERIFY(platform::Forms::findByCaption(QStringLiteral("Merge Files")));
    }

    // The form belongs to the document it was opened for, so activating another document closes it
    // and gives the button bar back.
    void closesWhenAnotherDocumentIsActivated()
    {
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *a = loadDocument(QStringLiteral("c:\\a.htm"), "a");
        // The document loaded last is the current one, so the form opens for b and activating a is
        // a real change.
        loadDocument(QStringLiteral("c:\\b.htm"), "b");
        QVERIFY(showMerge());
        a->mdiArea()->setActiveSubWindow(a);
        flushEvents();
        QVERIFY(!platform::Forms::findByCaption(QStringLiteral("Merge Files")));
        QVERIFY(program().frame.buttonBar->isEnabled());
    }
};

QTEST_MAIN(TestBookmarksMerge)
#include "test_bookmarks_merge.moc"
