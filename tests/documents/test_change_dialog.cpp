/*
 * Tests the dialog that moves or renames the current document's file or sets the browser path, and
 * at the end the delete command. One form serves these jobs: a mode is set first, the form then
 * takes its title, labels and buttons from it, and the mode is cleared when the form closes. After
 * OK the tests check four things that must agree: the message shown, whether the dialog is still
 * open, the window title and the files on disk. A refusal has to leave the last two untouched.
 * Answers to questions are given to the script before OK is pressed, because the box is answered
 * at once.
 */
#include "app/main_window.h"
#include "core/commands.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/change_dialog.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/file_dialog.h"
#include "documents/text_box.h"
#include "platform/dos_path.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/program_start.h"
#include "tests/support/test_environment.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using platform::Answer;
using platform::DialogScript;

namespace {

// Returns the dialog that is up, or null. A loaded dialog that is hidden does not count, so the
// null result can serve as the sign that the dialog has closed.
ChangeDialog *changeDialog()
{
    for (QWidget *w : platform::Forms::loaded()) {
        if (auto *d = qobject_cast<ChangeDialog *>(w); d && d->isVisible())
            return d;
    }
    return nullptr;
}

// The mode must be set before the dialog is shown, since title, labels and buttons depend on it.
// It has to be set again for each opening because closing resets it to None.
ChangeDialog *openDialog(const QString &mode)
{
    SetDialogMode(DialogModeFromWord(mode));
    ShowDialog(QStringLiteral("ChangeDialog"));
    return changeDialog();
}

// Calls ok() on the dialog rather than clicking the button, so it works whatever state the button
// is in. Pending events run afterwards, so a dialog that closed is gone when the caller looks.
void pressOk(ChangeDialog *d, const QString &text)
{
    d->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(text);
    d->ok();
    flushEvents();
}

} // namespace

// The tests create their own environment with files on a test drive. Unless a test lifts the
// limits, the short 8.3 names and their character rules apply.
class TestChangeDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Opens the three modes one after another in one session, which also shows that nothing of one
    // mode carries over into the next.
    void formsByMode()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "a");
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\web\\a.htm"));
        ChangeDialog *d = openDialog(QStringLiteral("MoveFile"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Move File (a.htm)"));
        // Moving shows the full path of the source, renaming just the file name, since a new name
        // is normally meant for the same folder.
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("c:\\web\\a.htm"));
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), QStringLiteral("a.htm"));
        auto *ok = d->findChild<QPushButton *>(QStringLiteral("Command1(0)"));
        // The text box already holds the present name, so OK stays off until something else is
        // entered.
        QVERIFY(!ok->isEnabled());
        d->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("c:\\b.htm"));
        QVERIFY(ok->isEnabled());
        d->close();
        d = openDialog(QStringLiteral("RenameFile"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Rename File (a.htm)"));
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("a.htm"));
        QVERIFY(d->findChild<QPushButton *>(QStringLiteral("Command1(2)"))->isHidden());
        d->close();
        d = openDialog(QStringLiteral("SetBrowser"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Set Browser Path"));
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("Label1(1)"))->text(), QStringLiteral("Path:"));
        // Setting the browser has no source file, so the label for it is hidden, and the mode
        // works with or without a document.
        QVERIFY(d->findChild<QLabel *>(QStringLiteral("Label2"))->isHidden());
        QVERIFY(d->findChild<QPushButton *>(QStringLiteral("Command1(3)"))->isHidden());
        d->close();
        // Closing must clear the mode, or a later dialog could start with the wrong one.
        QCOMPARE(CurrentDialogMode(), DialogMode::None);
    }

    // The rows give the mode, the typed text and the exact message. They cover the checks that can
    // be made on the text itself, under the default limits.
    void refusals_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Upper case and a trailing blank do not make another name: "A.HTM " is tidied to a.htm
        // before it is compared.
        QTest::newRow("same as source")
            << "RenameFile"
            << "A.HTM "
            << "Your destination file specification is the same as the source.\n\nPlease try again.";
        QTest::newRow("move without a drive") << "MoveFile"
                                              << "b.htm"
                                              << "The path (b.htm) is not correct.\n\nPlease try again.";
        QTest::newRow("no dot") << "RenameFile"
                                << "readme"
                                << "The format of the file (readme) is not correct.\n\nPlease try again.";
        // Nine letters, a dot and three more make 13 characters, one more than the 12 that an 8.3
        // name can have.
        QTest::newRow("thirteen characters") << "RenameFile"
                                             << "abcdefghi.htm"
                                             << "The file name (abcdefghi.htm) is to long.\n\nPlease try again.";
        QTest::newRow("bad character") << "MoveFile"
                                       << "c:\\x y\\b.htm"
                                       << "The file name or path (c:\\x y\\b.htm) cant be used.\n\nPlease try again.";
    }

    // A refusal shows its message, keeps the same dialog open for another try and leaves the
    // window title and the file alone.
    void refusals()
    {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "a");
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\web\\a.htm"));
        ChangeDialog *d = openDialog(mode);
        pressOk(d, text);
        QCOMPARE(DialogScript::lastText(), message);
        QCOMPARE(changeDialog(), d);
        QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("c:\\web\\a.htm"));
        QVERIFY(env.fileExists(QStringLiteral("c:\\web\\a.htm")));
    }

    // With the limits lifted a destination typed with a folder goes there,
    // seen from the file's directory; a folder that does not exist is
    // refused and the file stays.
    void typedFolders_data()
    {
        // An empty moved column marks a row that must be refused; otherwise it holds the resolved
        // path expected in the window title and on disk.
        QTest::addColumn<bool>("lifted");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("moved"); // the new path; empty: refused
        // The name contains a blank and capitals and keeps both, which is possible only with the
        // limits lifted. The two dots lead from c:\web up to c:\.
        QTest::newRow("rename up") << true << "RenameFile"
                                   << "..\\Up Here.htm"
                                   << "c:\\Up Here.htm";
        QTest::newRow("rename down") << true << "RenameFile"
                                     << "sub\\b.htm"
                                     << "c:\\web\\sub\\b.htm";
        // Resolved step by step from c:\web: sub goes down, the first pair of dots returns to
        // c:\web and the second reaches c:\.
        QTest::newRow("move by a relative path") << true << "MoveFile"
                                                 << "sub\\..\\..\\b.htm"
                                                 << "c:\\b.htm";
        // The typed drive letter is a capital, while the stored path has it in lower case.
        QTest::newRow("move to a full path") << true << "MoveFile"
                                             << "C:\\web\\sub\\b.htm"
                                             << "c:\\web\\sub\\b.htm";
        QTest::newRow("rename into a missing folder") << true << "RenameFile"
                                                      << "none\\b.htm"
                                                      << "";
        QTest::newRow("move into a missing folder") << true << "MoveFile"
                                                    << "c:\\none\\b.htm"
                                                    << "";
        // Under the original limits the destination is kept by its
        // resolved path too: the window never names the file another way.
        QTest::newRow("original limits, rename up") << false << "RenameFile"
                                                    << "..\\b.htm"
                                                    << "c:\\b.htm";
        // The single dot changes nothing and the two dots leave sub again, so the file stays in
        // c:\web under its new name.
        QTest::newRow("original limits, move with dots") << false << "MoveFile"
                                                         << "c:\\web\\sub\\.\\..\\b.htm"
                                                         << "c:\\web\\b.htm";
    }
    // Runs both outcomes from the same start, so that a refused row can be compared with a
    // successful one by title, files and open dialog.
    void typedFolders()
    {
        QFETCH(bool, lifted);
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QString, moved);
        TestEnvironment env;
        env.liftLimits(lifted);
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "a");
        // This file is there for its folder: the rows that move into sub or pass through it need
        // sub to exist.
        env.writeFile(QStringLiteral("c:\\web\\sub\\keep.txt"), "x");
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\web\\a.htm"));
        ChangeDialog *d = openDialog(mode);
        pressOk(d, text);
        if (moved.isEmpty()) {
            // The message names the full path. A rename was typed relative to the file's folder,
            // so none\b.htm is reported as c:\web\none\b.htm.
            const QString missing = mode == QLatin1String("MoveFile") ? text : QStringLiteral("c:\\web\\") + text;
            QCOMPARE(DialogScript::lastText(),
                     QStringLiteral("The path (") + missing + QStringLiteral(") is not correct.\n\nPlease try again."));
            QCOMPARE(changeDialog(), d);
            QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("c:\\web\\a.htm"));
            QCOMPARE(env.readFile(QStringLiteral("c:\\web\\a.htm")), QByteArray("a"));
        } else {
            // No box at all may have appeared: the destination is free, so there is nothing to
            // ask.
            QVERIFY(DialogScript::shown().isEmpty());
            QVERIFY(!changeDialog());
            QCOMPARE(CurrentDocument()->windowTitle(), moved);
            QCOMPARE(env.readFile(moved), QByteArray("a"));
            QVERIFY(!env.fileExists(QStringLiteral("c:\\web\\a.htm")));
        }
    }

    // Names are looked up without regard to letter case, so a destination
    // that differs from the source only in case is the source itself: it
    // must never be offered for replacing (that would delete the file).
    void destinationThatIsTheSourceItself_data()
    {
        // The move row differs from the source in the folder's letters and also in the upper-case
        // typing of the rename row, so both parts of the path are covered.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::newRow("rename in another case") << "RenameFile"
                                                << "INDEX.HTM";
        QTest::newRow("move in another case") << "MoveFile"
                                              << "c:\\Web\\Index.htm";
    }

    // The outcome must be a plain refusal, with the file's content untouched and the dialog still
    // open.
    void destinationThatIsTheSourceItself()
    {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\Web\\Index.htm"), "keep");
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\Web\\Index.htm"));
        ChangeDialog *d = openDialog(mode);
        // Yes is prepared on purpose: if the question about replacing came up, it would be
        // accepted and the loss of the file would show in the checks below.
        DialogScript::answer(Answer::Yes);
        pressOk(d, text);
        QCOMPARE(DialogScript::lastText(),
                 QStringLiteral("Your destination file specification is the same as the source.\n\nPlease try again."));
        // A count of 1 means that the refusal was the sole box and no question came before it.
        QCOMPARE(DialogScript::shown().size(), 1);
        QCOMPARE(changeDialog(), d);
        QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("c:\\Web\\Index.htm"));
        QCOMPARE(env.readFile(QStringLiteral("c:\\Web\\Index.htm")), QByteArray("keep"));
    }

    // With the limits lifted names keep their case, and on this host a name
    // in other letters is another name: Rename and Move to it rename the
    // file, the page keeping its text and its mark. A file already there
    // under those letters is another file, offered for replacing; the
    // folder's letters alone still name the source.
    void newLettersRenameTheFile_data()
    {
        // The other column only tells whether a second file exists; its bytes are not written. An
        // empty renamed column marks the row that must be refused.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("other"); // a file already named so
        QTest::addColumn<QString>("renamed");  // the new path; empty: refused
        QTest::newRow("rename") << "RenameFile"
                                << "INDEX.htm" << QByteArray() << "c:\\Web\\INDEX.htm";
        // The folder keeps its letters from disk, c:\Web, although c:\web was typed, while the
        // file name takes the letters as typed.
        QTest::newRow("move") << "MoveFile"
                              << "c:\\web\\index.HTM" << QByteArray() << "c:\\Web\\index.HTM";
        QTest::newRow("over a file in those letters") << "RenameFile"
                                                      << "INDEX.htm" << QByteArray("other") << "c:\\Web\\INDEX.htm";
        QTest::newRow("the folder's letters alone") << "MoveFile"
                                                    << "c:\\WEB\\Index.htm" << QByteArray() << "";
    }
    // The page is edited before the rename, so the test can tell the text in the window from the
    // text on disk.
    void newLettersRenameTheFile()
    {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QByteArray, other);
        QFETCH(QString, renamed);
        TestEnvironment env;
        env.liftLimits();
        env.writeFile(QStringLiteral("c:\\Web\\Index.htm"), "keep");
        // The second file is created through the host path, so that a name differing only in case
        // becomes a file of its own. Opening it for writing leaves it empty, which tells it apart
        // from the source with its content "keep".
        if (!other.isEmpty())
            QVERIFY(QFile(env.hostC() + QStringLiteral("/Web/") + platform::dosFileName(renamed))
                        .open(QIODevice::WriteOnly));
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\Web\\Index.htm"));
        CurrentText()->setSelText(QStringLiteral("edit "));
        ChangeDialog *d = openDialog(mode);
        // The question about replacing is expected only when the second file exists, so only then
        // is an answer prepared.
        if (!other.isEmpty())
            DialogScript::answer(Answer::Yes);
        pressOk(d, text);
        // The folder is read through the host to get the real letters of the names; a lookup that
        // ignores case could not show that the rename took place.
        const QStringList files = QDir(env.hostC() + QStringLiteral("/Web")).entryList(QDir::Files);
        if (renamed.isEmpty()) {
            QCOMPARE(
                DialogScript::lastText(),
                QStringLiteral("Your destination file specification is the same as the source.\n\nPlease try again."));
            QCOMPARE(changeDialog(), d);
            QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("c:\\Web\\Index.htm"));
            QCOMPARE(files, QStringList{"Index.htm"});
            return;
        }
        // Without a second file the rename must go through silently, and with one exactly the
        // question about replacing is shown.
        QCOMPARE(DialogScript::shown().size(), other.isEmpty() ? 0 : 1);
        QVERIFY(!changeDialog());
        QCOMPARE(CurrentDocument()->windowTitle(), renamed);
        QVERIFY(CurrentDocument()->isChanged());
        QCOMPARE(CurrentText()->text(), QStringLiteral("edit keep"));
        // One file is left in each successful row: the source under its new name, with the
        // replaced file gone.
        QCOMPARE(files, QStringList{platform::dosFileName(renamed)});
        // The disk still holds the text without "edit ", so the rename moved the file and did not
        // save the page.
        QCOMPARE(env.readFile(renamed), QByteArray("keep"));
    }

    // The destination is the file of another open window, under any
    // spelling: replacing it would leave that window on a file that is gone,
    // and its next save would overwrite the moved page.
    void destinationOpenInAnotherWindow_data()
    {
        // target is the resolved path that the message must show, which differs from the typed
        // text in the rename row and in the last row.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("target");
        QTest::newRow("rename") << "RenameFile"
                                << "b.htm"
                                << "c:\\web\\b.htm";
        QTest::newRow("move") << "MoveFile"
                              << "c:\\web\\b.htm"
                              << "c:\\web\\b.htm";
        // Leaving the folder and entering it again names the same file, so the comparison with the
        // open windows must use the resolved path.
        QTest::newRow("move by another path") << "MoveFile"
                                              << "c:\\web\\..\\web\\b.htm"
                                              << "c:\\web\\b.htm";
    }

    // The check against open windows comes before the question about replacing: b.htm exists on
    // disk, yet one box is shown and it is the refusal.
    void destinationOpenInAnotherWindow()
    {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QString, target);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "a");
        env.writeFile(QStringLiteral("c:\\web\\b.htm"), "b");
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\web\\b.htm"));
        DocumentWindow *b = CurrentDocument();
        // a.htm is opened last and is therefore the current document, so the dialog acts on it
        // while b stays open in the background.
        OpenDocumentFile(QStringLiteral("c:\\web\\a.htm"));
        ChangeDialog *d = openDialog(mode);
        pressOk(d, text);
        QCOMPARE(DialogScript::shown().size(), 1);
        QCOMPARE(DialogScript::lastText(), QStringLiteral("The file specification (") + target +
                                               QStringLiteral(") matches an open file.\n\nPlease try again."));
        QCOMPARE(changeDialog(), d);
        QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("c:\\web\\a.htm"));
        // The other window and its file must be just as untouched as the source.
        QCOMPARE(b->windowTitle(), QStringLiteral("c:\\web\\b.htm"));
        QCOMPARE(env.readFile(QStringLiteral("c:\\web\\a.htm")), QByteArray("a"));
        QCOMPARE(env.readFile(QStringLiteral("c:\\web\\b.htm")), QByteArray("b"));
    }

    // The documents stay clickable while the dialog is up; the dialog acts on
    // the file it names in its title, not on whichever window is current at
    // OK.
    void actsOnTheDocumentItWasOpenedFor()
    {
        // Two documents are open, and the current one is changed between opening the dialog and
        // pressing OK.
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.writeFile(QStringLiteral("c:\\b.htm"), "b");
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\a.htm"));
        DocumentWindow *a = CurrentDocument();
        OpenDocumentFile(QStringLiteral("c:\\b.htm"));
        DocumentWindow *b = CurrentDocument();
        ChangeDialog *d = openDialog(QStringLiteral("RenameFile"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Rename File (b.htm)"));
        a->mdiArea()->setActiveSubWindow(a);
        flushEvents();
        // Confirms that the switch really took place; without it the rest would pass for the wrong
        // reason.
        QCOMPARE(CurrentDocument(), a);
        pressOk(d, QStringLiteral("c.htm"));
        QVERIFY(!changeDialog());
        QCOMPARE(b->windowTitle(), QStringLiteral("c:\\c.htm"));
        QCOMPARE(a->windowTitle(), QStringLiteral("c:\\a.htm"));
        // The content tells the files apart: c.htm must hold "b", the text of the document named
        // in the title.
        QCOMPARE(env.readFile(QStringLiteral("c:\\c.htm")), QByteArray("b"));
        QCOMPARE(env.readFile(QStringLiteral("c:\\a.htm")), QByteArray("a"));
    }

    // Answers the question about replacing first with No and then with Yes, and checks that the
    // unsaved edit and the changed mark outlive the rename.
    void renameKeepsTheTextAndItsMark()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "a");
        env.writeFile(QStringLiteral("c:\\web\\b.htm"), "old b");
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\web\\a.htm"));
        CurrentText()->setSelText(QStringLiteral("edit "));
        ChangeDialog *d = openDialog(QStringLiteral("RenameFile"));
        DialogScript::answer(Answer::No);
        // Under the default limits the name goes to lower case, which is why the question below
        // speaks of b.htm.
        pressOk(d, QStringLiteral("B.HTM"));
        QCOMPARE(DialogScript::lastText(),
                 QStringLiteral("The file (c:\\web\\b.htm) already exists.\n\nReplace existing file."));
        QCOMPARE(env.readFile(QStringLiteral("c:\\web\\b.htm")), QByteArray("old b"));
        // No leads back to the same dialog, so the second attempt uses the pointer again and needs
        // a new answer of its own.
        QCOMPARE(changeDialog(), d);
        DialogScript::answer(Answer::Yes);
        pressOk(d, QStringLiteral("b.htm"));
        QVERIFY(!changeDialog());
        // The file now holds the saved text "a" of the source. The inserted "edit " exists in the
        // window only.
        QCOMPARE(env.readFile(QStringLiteral("c:\\web\\b.htm")), QByteArray("a"));
        QVERIFY(!env.fileExists(QStringLiteral("c:\\web\\a.htm")));
        QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("c:\\web\\b.htm"));
        QCOMPARE(CurrentText()->text(), QStringLiteral("edit a"));
        QVERIFY(CurrentDocument()->isChanged());
        // The recent files list must follow the rename, so that its first entry does not point to
        // a file that is gone.
        QCOMPARE(program().frame.recentFiles.at(0)->text(), QStringLiteral("&1 c:\\web\\b.htm"));
    }

    // The typed path passes the text checks, but its folder does not exist, so the move itself
    // fails. Title and file must still be the old ones, since the window may take the new path
    // only after the move succeeded.
    void moveThatTheHostRefusesChangesNothing()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "a");
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\web\\a.htm"));
        ChangeDialog *d = openDialog(QStringLiteral("MoveFile"));
        pressOk(d, QStringLiteral("c:\\nowhere\\a.htm"));
        QVERIFY(DialogScript::lastText().startsWith(QStringLiteral("A critical-error has occured.")));
        QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("c:\\web\\a.htm"));
        QVERIFY(env.fileExists(QStringLiteral("c:\\web\\a.htm")));
        QCOMPARE(changeDialog(), d);
        // Creates a folder for the second attempt, which goes through the same dialog and shows
        // that the failure left it usable.
        QDir().mkpath(env.hostC() + QStringLiteral("/site"));
        pressOk(d, QStringLiteral("c:\\site\\a.htm"));
        QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("c:\\site\\a.htm"));
        QCOMPARE(env.readFile(QStringLiteral("c:\\site\\a.htm")), QByteArray("a"));
    }

    // For a move, Browse picks a folder: the test sets a directory and no file name, and the
    // result is that directory with the source's own name added.
    void browseWritesTheMoveDestination()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "a");
        QDir().mkpath(env.hostC() + QStringLiteral("/site"));
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\web\\a.htm"));
        ChangeDialog *d = openDialog(QStringLiteral("MoveFile"));
        d->browse();
        FileDialog *browse = nullptr;
        // The file dialog is looked up by type among the loaded forms, since browse() is called
        // without using a result.
        for (QWidget *w : platform::Forms::loaded()) {
            if (auto *f = qobject_cast<FileDialog *>(w))
                browse = f;
        }
        QVERIFY(browse);
        QCOMPARE(browse->mode(), DialogMode::MoveFile);
        browse->setDirectory(QStringLiteral("c:\\site"));
        browse->ok();
        flushEvents();
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), QStringLiteral("c:\\site\\a.htm"));
        // The change dialog still holds the main window.
        QVERIFY(!program().frame.menus.value(QStringLiteral("MenuFile"))->isEnabled());
    }

    // No document is opened here, as this mode needs none. A missing file is reported and nothing
    // is written; an existing one is stored tidied.
    void setBrowserPath()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\net\\browser.exe"), "");
        env.startMainWindow();
        ChangeDialog *d = openDialog(QStringLiteral("SetBrowser"));
        pressOk(d, QStringLiteral("c:\\net\\missing.exe"));
        QCOMPARE(DialogScript::lastText(),
                 QStringLiteral("The file (c:\\net\\missing.exe) does not exist.\n\nPlease try again."));
        QCOMPARE(GetIni(QStringLiteral("Paths"), QStringLiteral("Browser")), QString());
        // Capitals and two trailing blanks are typed; the stored path has neither, which matches
        // the file as it was created.
        pressOk(d, QStringLiteral("C:\\NET\\Browser.EXE  "));
        QVERIFY(!changeDialog());
        QCOMPARE(GetIni(QStringLiteral("Paths"), QStringLiteral("Browser")), QStringLiteral("c:\\net\\browser.exe"));
    }

    // From Run > Set default Browser Path with no page open, through Browse
    // to a program of this host, to F5 on a page.
    void theBrowserIsSetUpThroughBrowse()
    {
        // Sets up a host folder with three kinds of files, because Browse has to recognise
        // programs by more than their extension.
        TestEnvironment env;
        const QString bin = env.hostC() + QStringLiteral("/bin");
        // Writes a small script and sets its permissions explicitly, so that the execute bit is
        // the difference that counts.
        const auto make = [&](const QString &name, bool executable) {
            env.writeFile(QStringLiteral("c:\\bin\\") + name, "#!/bin/sh\n");
            QFile::setPermissions(bin + QLatin1Char('/') + name,
                                  QFile::ReadOwner | QFile::WriteOwner |
                                      (executable ? QFile::ExeOwner : QFile::Permissions()));
        };
        make(QStringLiteral("firefox-esr"), true);
        make(QStringLiteral("OLD.EXE"), false);
        make(QStringLiteral("notes.txt"), false);
        env.startMainWindow();
        QVERIFY(triggerAction(QStringLiteral("MnuRun(8)")));
        ChangeDialog *d = changeDialog();
        QVERIFY(d);
        auto *path = d->findChild<QLineEdit *>(QStringLiteral("Text1"));
        // Clicks Browse and returns the file dialog found among the loaded forms, or null if none
        // came up.
        const auto browse = [&] {
            d->findChild<QPushButton *>(QStringLiteral("Command1(2)"))->click();
            for (QWidget *w : platform::Forms::loaded()) {
                if (auto *f = qobject_cast<FileDialog *>(w))
                    return f;
            }
            // The cast gives both return statements the same type, which the deduced return type
            // of the lambda requires.
            return static_cast<FileDialog *>(nullptr);
        };
        // Cancel gives the keys back to the path box.
        FileDialog *files = browse();
        QVERIFY(files);
        files->cancel();
        flushEvents();
        // Focus moves while events are processed, so the comparison is repeated for a while
        // instead of being made once.
        QTRY_COMPARE(QApplication::focusWidget(), path);
        files = browse();
        files->setDirectory(QStringLiteral("c:\\bin"));
        // firefox-esr is listed for its execute permission and OLD.EXE for its extension, though
        // it lacks the permission. notes.txt has neither and is left out.
        QCOMPARE(files->fileNames(), (QStringList{"firefox-esr", "OLD.EXE"}));
        files->clickFile(QStringLiteral("firefox-esr"));
        files->ok();
        flushEvents();
        QVERIFY(DialogScript::shown().isEmpty());
        // The choice is only in the text box so far; the setting is written by the OK that
        // follows.
        QCOMPARE(path->text(), QStringLiteral("c:\\bin\\firefox-esr"));
        QTRY_COMPARE(QApplication::focusWidget(), path);
        d->ok();
        flushEvents();
        QVERIFY(!changeDialog());
        QCOMPARE(GetIni(QStringLiteral("Paths"), QStringLiteral("Browser")), QStringLiteral("c:\\bin\\firefox-esr"));
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "<HTML>");
        OpenDocumentFile(QStringLiteral("c:\\web\\a.htm"));
        QVERIFY(triggerAction(QStringLiteral("MnuRun(6)")));
        // The command line is the stored path, a blank and the page's path, so the setting made
        // through the dialog is the one used for starting.
        QCOMPARE(platform::ProgramStarts::commandLines(),
                 QStringList{QStringLiteral("c:\\bin\\firefox-esr c:\\web\\a.htm")});
    }

    // The page is edited first, which makes an ordinary close ask about saving. Deleting must ask
    // for its own confirmation and nothing more.
    void deleteFileAsksFirst()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\a.htm"));
        CurrentText()->setSelText(QStringLiteral("x"));
        DialogScript::answer(Answer::No);
        RunNamedCommand(QStringLiteral("DeleteFile"));
        QCOMPARE(DialogScript::lastText(), QStringLiteral("Confirm delete file. \n\n(c:\\a.htm)"));
        // After No the file is still there and the page keeps its edit and its mark.
        QVERIFY(CurrentDocument()->isChanged());
        QVERIFY(env.fileExists(QStringLiteral("c:\\a.htm")));
        DialogScript::answer(Answer::Yes);
        RunNamedCommand(QStringLiteral("DeleteFile"));
        flushEvents();
        QVERIFY(!env.fileExists(QStringLiteral("c:\\a.htm")));
        // Yes removes the window together with the file, so no document is left that a save could
        // write back.
        QCOMPARE(DocumentWindows().size(), 0);
        // No save question came after the confirmation.
        QCOMPARE(DialogScript::shown().size(), 2);
    }
};

QTEST_MAIN(TestChangeDialog)
#include "test_change_dialog.moc"
