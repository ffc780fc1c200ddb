/*
 * Exercises the file dialog the way a user would, and checks what ends up on disk, in the document
 * windows and in the program's shared state. Apart from the name-rule check, each test builds a
 * TestEnvironment, starts the main window, sets the dialog's mode and shows it. The helpers then
 * look the dialog up among the loaded forms, type a name, press OK and let pending events run.
 * Replies to message boxes are queued in DialogScript before the step that raises them, and the
 * boxes shown are read back from it afterwards. Tests with a waiting caller go through
 * BrowseForFile and collect the name in a callback; tests of closing follow PendingCloseAction
 * until the save has finished the close.
 */
#include "app/main_window.h"
#include "core/commands.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/file_dialog.h"
#include "documents/merge_form.h"
#include "documents/text_box.h"
#include "platform/dos_path.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/program_start.h"
#include "tests/support/test_environment.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using platform::Answer;
using platform::DialogScript;

namespace {

// Walks the loaded forms and returns the first visible FileDialog, or null. A dialog that is
// loaded but hidden is skipped, so the tests use this both to fetch the dialog and to prove that
// it has closed. It reports only the first match, so it cannot show that a second dialog is up.
FileDialog *fileDialog()
{
    for (QWidget *w : platform::Forms::loaded()) {
        if (auto *d = qobject_cast<FileDialog *>(w); d && d->isVisible())
            return d;
    }
    return nullptr;
}

// ShowDialog is given only the form's name, so the mode has to be set first. With an empty
// directory the dialog stays wherever it chose to start, which is what the start directory test
// relies on; otherwise it is moved after it is shown. Returns null if no dialog became visible.
FileDialog *openDialog(const QString &mode, const QString &directory = QString())
{
    SetDialogMode(DialogModeFromWord(mode));
    ShowDialog(QStringLiteral("FileDialog"));
    FileDialog *d = fileDialog();
    if (d && !directory.isEmpty())
        d->setDirectory(directory);
    return d;
}

// Finds the box by its object name, so renaming "Text1" in the dialog breaks nearly every test
// here. The dialog passed in must not be null.
QLineEdit *nameBox(FileDialog *d)
{
    return d->findChild<QLineEdit *>(QStringLiteral("Text1"));
}

// Replaces the whole content of the name box and calls ok() directly instead of clicking the
// button. Events are flushed so that whatever OK has put off is done before the caller looks. The
// dialog may be closed on return, so a test that expects it to stay open first compares
// fileDialog() with the pointer it holds.
void pressOk(FileDialog *d, const QString &name)
{
    nameBox(d)->setText(name);
    d->ok();
    flushEvents();
}

// The dialog shown in `mode` for a window that waits for the name, which
// `answers` collects.
FileDialog *browseFrom(QDialog &caller, const QString &mode, QStringList &answers)
{
    // The caller must be a loaded, visible form while the dialog is up; a caller hidden and
    // forgotten in the meantime gets no answer, as handsThePathToTheCaller shows. The tests keep
    // the caller on the stack and take it off the list with Forms::forget before it goes out of
    // scope.
    platform::Forms::load(&caller);
    caller.show();
    // The callback holds a reference to the list, so the list has to outlive the dialog. Since it
    // appends, a second answer would show up as a second entry.
    BrowseForFile({DialogModeFromWord(mode), {&caller}, nullptr, [&answers](const QString &p) { answers.append(p); }});
    return fileDialog();
}

// Returns the captions in the order of the combo box, so one comparison of lists checks the
// wording, the number and the order of the types.
QStringList typeCaptions(FileDialog *d)
{
    auto *combo = d->findChild<QComboBox *>(QStringLiteral("Combo1"));
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown.append(combo->itemText(i));
    return shown;
}

// Builds the whole refusal text, which the tests compare letter for letter. The name has to be
// passed as the dialog quotes it: in lower case under the original limits, as typed when they are
// lifted.
QString cantBeUsed(const QString &name)
{
    return QStringLiteral("The file name (") + name + QStringLiteral(") cant be used.\n\nPlease try again.");
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot of the same stem, which then runs once per row and reads the
// columns with QFETCH. The column names and types there must match those added here. The tests
// write the files they need themselves, so none depends on a file left by another.
class TestFileDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows sit on both sides of the rule. "abcdefgh.htm" is 8 + 1 + 3 = 12 characters and
    // fits. "abcdefg.htmlx" has a base of only 7 but is 7 + 1 + 5 = 13 long and does not. The base
    // is counted up to the first dot, so "ab.cd.htm" has a base of 2 and passes. Wildcards pass
    // too, since patterns are typed in the same box.
    void nameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fits");
        QTest::newRow("eight and three") << "abcdefgh.htm" << true;
        QTest::newRow("short") << "a.h" << true;
        QTest::newRow("wildcard") << "*.txt" << true;
        QTest::newRow("base of nine") << "abcdefghi.htm" << false;
        QTest::newRow("no dot") << "abc" << false;
        QTest::newRow("leading dot") << ".htm" << false;
        QTest::newRow("trailing dot") << "abc." << false;
        QTest::newRow("thirteen") << "abcdefg.htmlx" << false;
        QTest::newRow("second dot counts from the first") << "ab.cd.htm" << true;
    }

    // Calls the rule directly, with no environment, window or dialog, so a failure here points at
    // the rule itself and not at the way the dialog uses it.
    void nameRule()
    {
        QFETCH(QString, name);
        QFETCH(bool, fits);
        QCOMPARE(filedialog::FitsNameRule(name), fits);
    }

    // One row per way of opening the dialog under the original limits. The two letter-coded
    // columns list the exceptions, so an empty string means that nothing is hidden or disabled.
    // "convert" is no mode of its own: it is OpenFile with the convertText mark set, and that
    // changes the title, the types, the name and the buttons.
    void modeSetUp_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hiddenButtons"); // "M" make directory, "H" help
        QTest::addColumn<QString>("disabled");      // "T" types, "F" files, "N" name box
        const QStringList three = {QStringLiteral("HTML Files (*.htm)"), QStringLiteral("Text Files (*.txt)"),
                                   QStringLiteral("All Files (*.*)")};
        QTest::newRow("open") << "OpenFile" << false << "Open File" << three << "*.htm"
                              << "M"
                              << "";
        QTest::newRow("convert") << "OpenFile" << true << "Convert Text File" << QStringList{"Text Files (*.txt)"}
                                 << "*.txt"
                                 << "MH"
                                 << "T";
        QTest::newRow("project") << "OpenProject" << false << "Open Project" << QStringList{"Project Files"} << "*.tsp"
                                 << "M"
                                 << "T";
        QTest::newRow("save as") << "SaveFileAs" << false << "Save File As" << three << "index.htm"
                                 << ""
                                 << "F";
        QTest::newRow("save project as") << "SaveProjectAs" << false << "Save Project As"
                                         << QStringList{"Project Files"} << "site.tsp"
                                         << ""
                                         << "TF";
        QTest::newRow("add") << "AddProjectFile" << false << "Add File" << three << "*.htm"
                             << "MH"
                             << "T";
        // The only row with "N": moving a file asks for a directory, so the types, the file list
        // and the name box are all disabled while the make directory button stays.
        QTest::newRow("move") << "MoveFile" << false << "Browse" << three << "*.htm"
                              << "H"
                              << "TFN";
        QTest::newRow("image") << "Image" << false << "Browse" << QStringList{"GIF Files (*.gif)"} << "*.gif"
                               << "MH"
                               << "T";
        QTest::newRow("browser") << "SetBrowser" << false << "Browse" << QStringList{"EXE Files (*.EXE)"} << "*.exe"
                                 << "MH"
                                 << "T";
        QTest::newRow("merge") << "MergeFiles" << false << "Browse" << three << "*.htm"
                               << "MH"
                               << "";
    }

    // Sets up a document, a project and, for one row, the convert mark, then opens the dialog once
    // and compares its title, types, name, buttons and enabled controls with the row.
    void modeSetUp()
    {
        QFETCH(QString, mode);
        QFETCH(bool, convert);
        QFETCH(QString, title);
        QFETCH(QStringList, types);
        QFETCH(QString, name);
        QFETCH(QString, hiddenButtons);
        QFETCH(QString, disabled);
        TestEnvironment env;
        env.startMainWindow();
        // Neither the document nor the project has an extension, which is what the two save rows
        // look at: "index" must be offered as "index.htm" and "site" as "site.tsp".
        env.writeFile(QStringLiteral("c:\\web\\index"), "x");
        OpenDocumentFile(QStringLiteral("c:\\web\\index"));
        program().project.fileName = QStringLiteral("site");
        // The mark has to be set before the dialog opens, because the dialog's title, types and
        // buttons depend on it.
        if (convert)
            program().marks.convertText = true;
        FileDialog *d = openDialog(mode);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), title);
        auto *combo = d->findChild<QComboBox *>(QStringLiteral("Combo1"));
        QCOMPARE(typeCaptions(d), types);
        QCOMPARE(nameBox(d)->text(), name);
        // The buttons carry an index in their object names. Index 2 is the make directory button
        // and index 3 is help, matching the letters "M" and "H" in the table.
        auto button = [d](int i) { return d->findChild<QPushButton *>(QStringLiteral("Command1(%1)").arg(i)); };
        // isHidden tells whether the button itself was hidden, whatever the state of its parents,
        // so this does not depend on how the dialog is shown.
        QCOMPARE(button(2)->isHidden(), hiddenButtons.contains(QLatin1Char('M')));
        QCOMPARE(button(3)->isHidden(), hiddenButtons.contains(QLatin1Char('H')));
        // The negation turns "enabled" into "disabled" so that both sides mean the same: true when
        // the letter stands in the row. A control disabled without its letter fails just as one
        // left enabled with it.
        QCOMPARE(!combo->isEnabled(), disabled.contains(QLatin1Char('T')));
        QCOMPARE(!d->findChild<QListWidget *>(QStringLiteral("File1"))->isEnabled(),
                 disabled.contains(QLatin1Char('F')));
        QCOMPARE(!nameBox(d)->isEnabled(), disabled.contains(QLatin1Char('N')));
        // The main window's menus are off while the dialog is up.
        QVERIFY(!program().frame.menus.value(QStringLiteral("MenuFile"))->isEnabled());
    }

    // The three rows that fall back differ in why the stored directory is of no use: the folder is
    // missing, the drive is not mapped, or the text has no drive at all. The expected result is
    // the same for them, the root of d:.
    void startsInTheLastDirectoryWhenItExists_data()
    {
        QTest::addColumn<QString>("lastDir");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exists") << "c:\\web"
                                << "c:\\web";
        QTest::newRow("gone") << "c:\\gone"
                              << "d:\\";
        QTest::newRow("unmapped drive") << "q:\\web"
                                        << "d:\\";
        QTest::newRow("not a path") << "web"
                                    << "d:\\";
    }

    void startsInTheLastDirectoryWhenItExists()
    {
        QFETCH(QString, lastDir);
        QFETCH(QString, expected);
        TestEnvironment env;
        // Creates c:\web and nothing else, so "c:\gone" is on a drive that exists but names a
        // folder that does not.
        QDir().mkpath(env.hostC() + QStringLiteral("/web"));
        // The stored directory must be in place before the dialog opens, since that is when the
        // dialog picks its starting point.
        WriteIni(QStringLiteral("Paths"), QStringLiteral("Last Dir"), lastDir);
        env.startMainWindow();
        FileDialog *d = openDialog(QStringLiteral("OpenFile"));
        QCOMPARE(d->directory(), expected);
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("PathLabel"))->text(), expected);
        // The drive box shows the letter and colon only, so "c:\web" is cut to its first two
        // characters, "c:". Label, drive box and directory() have to agree on one place.
        QCOMPARE(d->findChild<QComboBox *>(QStringLiteral("Drive1"))->currentText(), expected.left(2));
        // Falling back is silent: a stored directory that has gone raises no message.
        QCOMPARE(DialogScript::shown().size(), 0);
        d->setDirectory(QStringLiteral("c:\\"));
        d->cancel();
        flushEvents();
        QCOMPARE(GetIni(QStringLiteral("Paths"), QStringLiteral("Last Dir")), QStringLiteral("c:\\"));
        QVERIFY(program().frame.menus.value(QStringLiteral("MenuFile"))->isEnabled());
    }

    // The key goes to the name box and not to the dialog, so this also checks that the box does
    // not swallow Escape. Closing this way must unlock the main window's menus just as Cancel
    // does.
    void escapeCancels()
    {
        TestEnvironment env;
        env.startMainWindow();
        FileDialog *d = openDialog(QStringLiteral("OpenFile"));
        QTest::keyClick(nameBox(d), Qt::Key_Escape);
        flushEvents();
        QVERIFY(!fileDialog());
        QVERIFY(program().frame.menus.value(QStringLiteral("MenuFile"))->isEnabled());
    }

    // Enter on an entry of the lists does what a double click does there and
    // no more: it must not also press OK.
    void enterInTheListsActsOnTheEntryOnly()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\site\\deep\\x.htm"), "x");
        env.startMainWindow();
        // The new document makes a stray OK visible. The save dialog already offers
        // "untitled.htm", so if Enter in the list also pressed OK, that file would appear in the
        // folder.
        NewDocument();
        FileDialog *d = openDialog(QStringLiteral("SaveFileAs"), QStringLiteral("c:\\site"));
        d->show();
        d->activateWindow();
        // Focus and key presses depend on the window being active, and the window system may take
        // a moment to activate it.
        QVERIFY(QTest::qWaitForWindowActive(d));
        auto *dirs = d->findChild<QListWidget *>(QStringLiteral("Dir1"));
        dirs->setFocus();
        // The subfolder is expected in the last row, after the entries for the path itself. The
        // check on the next line guards that assumption, and trimmed() drops any padding around
        // the name.
        dirs->setCurrentRow(dirs->count() - 1);
        QCOMPARE(dirs->currentItem()->text().trimmed(), QStringLiteral("deep"));
        QTest::keyClick(dirs, Qt::Key_Return);
        flushEvents();
        QVERIFY(fileDialog() == d);
        QCOMPARE(d->directory(), QStringLiteral("c:\\site\\deep"));
        // The folder was entered and the dialog is still the same one. With no file written and no
        // message shown, Enter did the work of a double click and nothing besides.
        QVERIFY(!env.fileExists(QStringLiteral("c:\\site\\deep\\untitled.htm")));
        QCOMPARE(DialogScript::shown().size(), 0);
        // In the name box Enter is OK.
        QTest::keyClick(nameBox(d), Qt::Key_Return);
        flushEvents();
        QVERIFY(!fileDialog());
        QVERIFY(env.fileExists(QStringLiteral("c:\\site\\deep\\untitled.htm")));
    }

    // After Ctrl+O the pattern in the name box is typed over, so a name
    // typed at once opens the file.
    void aNameTypedAtOnceReplacesThePattern()
    {
        TestEnvironment env;
        env.startMainWindow();
        env.writeFile(QStringLiteral("c:\\page.htm"), "<P>page</P>");
        // Opens the dialog through the menu action instead of the helper, so that it starts in the
        // state a user meets, with the pattern selected.
        QVERIFY(triggerAction(QStringLiteral("MnuFile(1)")));
        FileDialog *d = fileDialog();
        QVERIFY(d);
        d->setDirectory(QStringLiteral("c:\\"));
        // Changing the directory must leave the pattern selected; otherwise the letters typed next
        // would be added to "*.htm" instead of replacing it.
        QCOMPARE(nameBox(d)->selectedText(), QStringLiteral("*.htm"));
        // Sends single key presses, because setText would replace the content whether or not it
        // was selected and the test would prove nothing.
        QTest::keyClicks(nameBox(d), QStringLiteral("page.htm"));
        QCOMPARE(nameBox(d)->text(), QStringLiteral("page.htm"));
        QTest::keyClick(nameBox(d), Qt::Key_Return);
        flushEvents();
        QVERIFY(!fileDialog());
        QVERIFY(CurrentDocument());
        QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("c:\\page.htm"));
    }

    // The name has a base of nine letters, so it breaks the rule in either case; what is checked
    // is that the message quotes it in lower case. The dialog stays open for another try.
    void namesAreCheckedInLowerCase()
    {
        TestEnvironment env;
        env.startMainWindow();
        FileDialog *d = openDialog(QStringLiteral("OpenFile"), QStringLiteral("c:\\"));
        pressOk(d, QStringLiteral("ABCDEFGHI.HTM"));
        QCOMPARE(DialogScript::lastText(), cantBeUsed(QStringLiteral("abcdefghi.htm")));
        QCOMPARE(fileDialog(), d);
    }

    // Goes through one directory with several dialogs in a row. OK on a pattern only refilters, OK
    // on a listed name opens the file or brings its window forward, and a double click opens a
    // further window even for a file already open. The counts of windows at the end depend on
    // these earlier steps.
    void openFileFiltersOnAPatternAndOpensAListedFile()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "<p>a</p>");
        env.writeFile(QStringLiteral("c:\\web\\Notes.TXT"), "notes");
        env.startMainWindow();
        FileDialog *d = openDialog(QStringLiteral("OpenFile"), QStringLiteral("c:\\web"));
        QCOMPARE(d->fileNames(), QStringList{QStringLiteral("a.htm")});
        pressOk(d, QStringLiteral("*.txt"));
        // Patterns match without regard to case, but the list shows the file's own letters:
        // "*.txt" finds "Notes.TXT".
        QCOMPARE(d->fileNames(), QStringList{QStringLiteral("Notes.TXT")});
        QCOMPARE(DocumentWindows().size(), 0);
        // The name typed in other letters opens the file by its own.
        pressOk(d, QStringLiteral("NOTES.TXT"));
        QVERIFY(!fileDialog());
        QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("c:\\web\\Notes.TXT"));
        QCOMPARE(CurrentText()->text(), QStringLiteral("notes"));
        QVERIFY(!CurrentDocument()->isChanged());
        // The newest file comes first in the list, and its caption starts with its number behind
        // an ampersand, which Qt shows as the menu's shortcut key.
        QCOMPARE(program().frame.recentFiles.at(0)->text(), QStringLiteral("&1 c:\\web\\Notes.TXT"));
        // OK on an open file brings its window forward instead.
        d = openDialog(QStringLiteral("OpenFile"), QStringLiteral("c:\\web"));
        pressOk(d, QStringLiteral("Notes.txt"));
        QCOMPARE(DocumentWindows().size(), 1);
        // A double click has no such check.
        d = openDialog(QStringLiteral("OpenFile"), QStringLiteral("c:\\web"));
        d->doubleClickFile(QStringLiteral("a.htm"));
        flushEvents();
        QVERIFY(!fileDialog());
        d = openDialog(QStringLiteral("OpenFile"), QStringLiteral("c:\\web"));
        d->doubleClickFile(QStringLiteral("a.htm"));
        flushEvents();
        // One window for Notes.TXT, which the second OK did not double, plus two for a.htm, one
        // for each double click, makes three.
        QCOMPARE(DocumentWindows().size(), 3);
    }

    // The limit is inclusive: a file of 63000 bytes opens and one of 63001 does not. The row with
    // size -1 stands for a file whose reported length cannot be used to judge it.
    void openFileLimitIs63000Bytes_data()
    {
        QTest::addColumn<int>("size"); // -1: a link to a /proc file, whose length says 0
        QTest::addColumn<bool>("opens");
        QTest::newRow("at the limit") << 63000 << true;
        QTest::newRow("one byte over") << 63001 << false;
        QTest::newRow("link to /proc/self/pagemap") << -1 << false;
    }

    void openFileLimitIs63000Bytes()
    {
        QFETCH(int, size);
        QFETCH(bool, opens);
        TestEnvironment env;
        if (size < 0) {
            // Since the length reads as 0, it gives no ground for refusing, and only the bytes
            // actually read can show that the content is over the limit. The row needs a host with
            // /proc. The link is made before the dialog lists the directory.
            QVERIFY(QFile::link(QStringLiteral("/proc/self/pagemap"), env.host(QStringLiteral("c:\\big.htm"))));
            env.startMainWindow();
            FileDialog *d = openDialog(QStringLiteral("OpenFile"), QStringLiteral("c:\\"));
            pressOk(d, QStringLiteral("big.htm"));
            QCOMPARE(DocumentWindows().size(), 0);
            QCOMPARE(DialogScript::lastText(),
                     QStringLiteral("The file (c:\\big.htm)\n is to large for and cant be opened by Tagsmith."));
            // This row ends here, so the opening by path at the end of the test is tried only with
            // the files of known size.
            return;
        }
        env.writeFile(QStringLiteral("c:\\big.htm"), QByteArray(size, 'x'));
        env.startMainWindow();
        FileDialog *d = openDialog(QStringLiteral("OpenFile"), QStringLiteral("c:\\"));
        pressOk(d, QStringLiteral("big.htm"));
        // The dialog closes in both rows; a file that is too large is refused with a message and
        // does not leave the dialog up for another choice.
        QVERIFY(!fileDialog());
        QCOMPARE(DocumentWindows().size(), opens ? 1 : 0);
        if (!opens)
            QCOMPARE(DialogScript::lastText(),
                     QStringLiteral("The file (c:\\big.htm)\n is to large for and cant be opened by Tagsmith."));
        // Opening by path allows more.
        OpenDocumentFile(QStringLiteral("c:\\big.htm"));
        // One window is right for both rows. At the limit the file is already open and opening it
        // by path adds no second window; one byte over, no window was open and this call opens the
        // first.
        QCOMPARE(DocumentWindows().size(), 1);
    }

    // A root directory ends in a backslash and other directories do not, so joining with a fixed
    // separator would give "c:\\\\new.htm" for a file in c:\. The title and the file on disk are
    // both checked. The rest of the test covers what saving does to the end of the text.
    void joinedPathsNeverDoubleTheBackslash()
    {
        TestEnvironment env;
        env.startMainWindow();
        NewDocument();
        CurrentText()->setSelText(QStringLiteral("text"));
        FileDialog *d = openDialog(QStringLiteral("SaveFileAs"), QStringLiteral("c:\\"));
        QCOMPARE(d->directory(), QStringLiteral("c:\\"));
        pressOk(d, QStringLiteral("new.htm"));
        QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("c:\\new.htm"));
        // The text had no line break at its end, so saving adds a carriage return and a line feed:
        // "text" becomes 6 bytes on disk.
        QCOMPARE(env.readFile(QStringLiteral("c:\\new.htm")), QByteArray("text\r\n"));
        QVERIFY(!CurrentDocument()->isChanged());
        // There was no earlier file under this name, so the save leaves no .bak beside it.
        QVERIFY(!env.fileExists(QStringLiteral("c:\\new.bak")));
        // A text that already ends with a line break gets no second one.
        CurrentText()->setText(QStringLiteral("line\n"));
        pressOk(openDialog(QStringLiteral("SaveFileAs"), QStringLiteral("c:\\")), QStringLiteral("line.htm"));
        // A bare line feed counts as a line break and is written as it is; it is not turned into a
        // carriage return and line feed.
        QCOMPARE(env.readFile(QStringLiteral("c:\\line.htm")), QByteArray("line\n"));
    }

    // Keeps one dialog open through four attempts: a file that is open in another window, a name
    // with a forbidden character, a replacement that is declined, and the same one accepted. The
    // replies must be queued in that order, one before each attempt that asks.
    void saveAsRefusals()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\other.htm"), "other");
        env.writeFile(QStringLiteral("c:\\taken.htm"), "taken");
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\other.htm"));
        NewDocument();
        CurrentText()->setSelText(QStringLiteral("mine"));
        FileDialog *d = openDialog(QStringLiteral("SaveFileAs"), QStringLiteral("c:\\"));
        // Replacing is asked first; the open window refuses it after.
        DialogScript::answer(Answer::Yes);
        pressOk(d, QStringLiteral("other.htm"));
        QCOMPARE(DialogScript::lastText(),
                 QStringLiteral("The file specification (c:\\other.htm) matches an open file.\n\nPlease try again."));
        // By length this name would pass, with a base of 3 and 7 characters in all, so the refusal
        // rests on the plus sign alone.
        pressOk(d, QStringLiteral("a+b.htm"));
        QCOMPARE(DialogScript::lastText(), cantBeUsed(QStringLiteral("a+b.htm")));
        DialogScript::answer(Answer::No);
        pressOk(d, QStringLiteral("taken.htm"));
        QCOMPARE(DialogScript::lastText(),
                 QStringLiteral("The file (c:\\taken.htm) already exists.\n\nReplace existing file."));
        // Declining the replacement leaves the dialog open and the file as it was, so the user can
        // choose another name.
        QCOMPARE(fileDialog(), d);
        QCOMPARE(env.readFile(QStringLiteral("c:\\taken.htm")), QByteArray("taken"));
        DialogScript::answer(Answer::Yes);
        pressOk(d, QStringLiteral("taken.htm"));
        QVERIFY(!fileDialog());
        QCOMPARE(env.readFile(QStringLiteral("c:\\taken.htm")), QByteArray("mine\r\n"));
    }

    // Save As with the original limits and with them lifted: a long name
    // keeps its case, its spaces and its dots; only what a path cannot hold
    // is refused, and nothing is written then.
    void saveAsNames_data()
    {
        QTest::addColumn<bool>("lifted");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("saved"); // the host's name; empty: refused
        // 250 letters and the 5 characters of ".html" make 255 bytes, the longest name that is
        // accepted. The row with a "b" in front has 256 and is refused.
        const QString longest = QString(250, QLatin1Char('a')) + QStringLiteral(".html");
        // The accented letter takes two bytes in UTF-8, so 126 * 2 + 4 = 256. A check that counted
        // characters would see only 130 and let the name through.
        const QString wide = QString(126, QChar(0xE9)) + QStringLiteral(".htm"); // 256 bytes in 130 characters
        QTest::newRow("8.3") << false << "Index.HTM"
                             << "index.htm";
        QTest::newRow("long") << false << "about-us.html"
                              << "";
        QTest::newRow("8.3, lifted") << true << "Index.HTM"
                                     << "Index.HTM";
        QTest::newRow("long, lifted") << true << "about-us.html"
                                      << "about-us.html";
        QTest::newRow("spaces and dots") << true << "My Page.v2.HTML"
                                         << "My Page.v2.HTML";
        QTest::newRow("no dot") << true << "README"
                                << "README";
        QTest::newRow("255 bytes") << true << longest << longest;
        QTest::newRow("256 bytes") << true << QString(QLatin1Char('b') + longest) << "";
        QTest::newRow("256 bytes of accents") << true << wide << "";
        // The first five hold a character that is refused in a name. The last two contain none,
        // but they stand for a directory and its parent, so they cannot name a file.
        for (const char *bad : {"a:b.htm", "a|b.htm", "a\"b.htm", "a<b.htm", "a>b.htm", "..", "."})
            QTest::newRow(bad) << true << QString::fromLatin1(bad) << "";
        // This row cannot go through the loop above: text held as a plain char pointer ends at the
        // first NUL, and the name would arrive as just "a".
        QTest::newRow("NUL") << true << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b.htm")) << "";
    }
    // Types the row's name into Save As and then looks at the folder on the host, not only at what
    // the program reports. The limits are set before the main window starts.
    void saveAsNames()
    {
        QFETCH(bool, lifted);
        QFETCH(QString, name);
        QFETCH(QString, saved);
        TestEnvironment env;
        env.liftLimits(lifted);
        env.writeFile(QStringLiteral("c:\\web\\keep.txt"), "x");
        env.startMainWindow();
        NewDocument();
        CurrentText()->setSelText(QStringLiteral("mine"));
        FileDialog *d = openDialog(QStringLiteral("SaveFileAs"), QStringLiteral("c:\\web"));
        pressOk(d, name);
        // Lists the real folder, hidden files included, so that a file written under some altered
        // name would also be seen. After a refusal only keep.txt may be there.
        const QStringList files = QDir(env.hostC() + QStringLiteral("/web")).entryList(QDir::Files | QDir::Hidden);
        if (saved.isEmpty()) {
            // Under the original limits the name is put in lower case before it is checked, so the
            // message quotes "about-us.html" that way; with the limits lifted it quotes the name
            // exactly as typed.
            QCOMPARE(DialogScript::lastText(), cantBeUsed(lifted ? name : name.toLower()));
            QCOMPARE(fileDialog(), d);
            QCOMPARE(files, QStringList{QStringLiteral("keep.txt")});
            // The dialog is still open after a refusal and is closed before the environment goes
            // away.
            d->cancel();
            flushEvents();
        } else {
            QVERIFY(!fileDialog());
            QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("c:\\web\\") + saved);
            QVERIFY(files.contains(saved));
            QCOMPARE(env.readFile(QStringLiteral("c:\\web\\") + saved), QByteArray("mine\r\n"));
        }
    }

    // A name typed with a drive or folder, with the limits lifted: Save As
    // writes there, a folder alone moves the dialog into it, and a folder
    // that does not exist is refused with nothing written.
    void typedFolders_data()
    {
        // A row expects one of three outcomes. With "saved" filled the dialog closes and the page
        // is written there. With "saved" empty the dialog stays in "directory", and "refused"
        // tells whether a message was shown or the dialog simply moved.
        QTest::addColumn<bool>("lifted");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");     // the page's path; empty: not saved
        QTest::addColumn<QString>("directory"); // where the dialog stays open
        QTest::addColumn<bool>("refused");
        const QString sub = QStringLiteral("c:\\web\\sub");
        const QString web = QStringLiteral("c:\\web");
        QTest::newRow("full path") << true << sub << "C:\\web\\new.htm"
                                   << "c:\\web\\new.htm"
                                   << "" << false;
        QTest::newRow("up one") << true << sub << "..\\Other Page.htm"
                                << "c:\\web\\Other Page.htm"
                                << "" << false;
        QTest::newRow("from the root") << true << sub << "\\top.htm"
                                       << "c:\\top.htm"
                                       << "" << false;
        QTest::newRow("past the root") << true << web << "sub\\..\\..\\..\\up.htm"
                                       << "c:\\up.htm"
                                       << "" << false;
        // The backslash at the end makes this a folder and not a file name, so there is nothing to
        // save and the dialog moves there.
        QTest::newRow("a folder alone") << true << web << "sub\\"
                                        << "" << sub << false;
        QTest::newRow("up to a folder") << true << sub << "..\\"
                                        << "" << web << false;
        QTest::newRow("no such folder") << true << web << "c:\\nowhere\\new.htm"
                                        << "" << web << true;
        QTest::newRow("no such folder alone") << true << web << "nowhere\\"
                                              << "" << web << true;
        // Without a backslash after the colon the name is refused, although the drive exists and
        // the dialog is already on it.
        QTest::newRow("drive without a root") << true << web << "c:new.htm"
                                              << "" << web << true;
        QTest::newRow("original limits, full path") << false << sub << "c:\\web\\new.htm"
                                                    << "" << sub << true;
        // Going up with ".." works under the original limits too, while a full path with a drive
        // does not. The name is put in lower case, so "Other.htm" is saved as "other.htm".
        QTest::newRow("original limits, up one") << false << sub << "..\\Other.htm"
                                                 << "c:\\web\\other.htm"
                                                 << "" << false;
    }
    // One body serves the three outcomes. Writing keep.txt creates both c:\web and c:\web\sub, the
    // folders from which the rows start.
    void typedFolders()
    {
        QFETCH(bool, lifted);
        QFETCH(QString, from);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(QString, directory);
        QFETCH(bool, refused);
        TestEnvironment env;
        env.liftLimits(lifted);
        env.writeFile(QStringLiteral("c:\\web\\sub\\keep.txt"), "x");
        env.startMainWindow();
        NewDocument();
        CurrentText()->setSelText(QStringLiteral("mine"));
        FileDialog *d = openDialog(QStringLiteral("SaveFileAs"), from);
        pressOk(d, typed);
        if (!saved.isEmpty()) {
            QVERIFY(!fileDialog());
            QCOMPARE(CurrentDocument()->windowTitle(), saved);
            QCOMPARE(env.readFile(saved), QByteArray("mine\r\n"));
            return;
        }
        QCOMPARE(fileDialog(), d);
        QCOMPARE(d->directory(), directory);
        QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("Untitled"));
        if (refused) {
            // The typed text is compared unchanged even though the original limits lower the case,
            // because the one refused row with those limits is already in lower case.
            QCOMPARE(DialogScript::lastText(), cantBeUsed(typed));
        } else {
            QVERIFY(DialogScript::shown().isEmpty());
            // After moving into a folder the box shows the pattern again instead of the typed
            // path. It is the lifted pattern, since both rows that only move have the limits
            // lifted.
            QCOMPARE(nameBox(d)->text(), QStringLiteral("*.htm;*.html"));
        }
        // This is where the page would land if the dialog dropped the folder it could not use and
        // saved the bare name, for instance "new.htm" out of "c:\nowhere\new.htm" while showing
        // c:\web.
        QVERIFY(!env.fileExists(QStringLiteral("c:\\web\\new.htm")));
        QVERIFY(!env.fileExists(QStringLiteral("c:\\web\\sub\\other.htm")));
        d->cancel();
        flushEvents();
    }

    // Another spelling of an open document's file, or a link to it, is that
    // file: saving over it would leave two windows on one file.
    void saveAsRefusesAnOpenFileUnderAnotherName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path"); // as the refusal names it
        QTest::newRow("through ..") << "..\\other.htm"
                                    << "c:\\other.htm";
        // The refusal names the path that was typed, not the file the link leads to, so the two
        // rows expect different paths although both reach c:\other.htm.
        QTest::newRow("through a link") << "link.htm"
                                        << "c:\\web\\link.htm";
    }

    void saveAsRefusesAnOpenFileUnderAnotherName()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\other.htm"), "other");
        env.writeFile(QStringLiteral("c:\\web\\x.htm"), "x");
        // The link is made on the host, from c:\web\link.htm to c:\other.htm. x.htm is written
        // first because the folder that holds the link must exist.
        QVERIFY(QFile::link(env.host(QStringLiteral("c:\\other.htm")), env.host(QStringLiteral("c:\\web\\link.htm"))));
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\other.htm"));
        NewDocument();
        CurrentText()->setSelText(QStringLiteral("mine"));
        FileDialog *d = openDialog(QStringLiteral("SaveFileAs"), QStringLiteral("c:\\web"));
        // Both names reach a file that exists, so the question about replacing comes first. Yes
        // must not be enough: the check for an open file still has to stop the save.
        DialogScript::answer(Answer::Yes); // replace the existing file
        pressOk(d, name);
        QCOMPARE(DialogScript::lastText(), QStringLiteral("The file specification (") + path +
                                               QStringLiteral(") matches an open file.\n\nPlease try again."));
        QCOMPARE(fileDialog(), d);
        QCOMPARE(env.readFile(QStringLiteral("c:\\other.htm")), QByteArray("other"));
        QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("Untitled"));
        d->close();
    }

    // Answering Yes for a document without a name cannot finish at once. close() returns false,
    // the request is kept as a pending action, and the Save As dialog opens. Once the dialog has
    // saved, it carries out that action and clears it.
    void saveAsCarriesOutThePendingClose()
    {
        TestEnvironment env;
        env.startMainWindow();
        NewDocument();
        CurrentText()->setSelText(QStringLiteral("keep me"));
        DialogScript::answer(Answer::Yes); // save the changes?
        QVERIFY(!CurrentDocument()->close());
        // UnloadForm means that a single document is waiting to close. Closing the whole program
        // leaves UnloadMainForm instead, as the tests below show.
        QCOMPARE(PendingCloseAction(), PendingClose::UnloadForm);
        FileDialog *d = fileDialog();
        QVERIFY(d);
        QCOMPARE(d->mode(), DialogMode::SaveFileAs);
        d->setDirectory(QStringLiteral("c:\\"));
        pressOk(d, QStringLiteral("kept.htm"));
        QCOMPARE(env.readFile(QStringLiteral("c:\\kept.htm")), QByteArray("keep me\r\n"));
        QCOMPARE(DocumentWindows().size(), 0);
        QCOMPARE(PendingCloseAction(), PendingClose::None);
    }

    // Closing the program with a changed file, a changed new document and
    // another changed file: the new document's Save As comes in the middle,
    // and once it has saved, the close goes on to the last document.
    // Asked to close again while its Save As is up (the close box pressed
    // again, then the program closed), the page shows that one dialog, whose
    // save then carries out the last request; another page's close leaves
    // the dialog's close alone.
    void aSecondCloseRequestBringsTheSaveDialogForward()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        NewDocument();
        DocumentWindow *doc = CurrentDocument();
        doc->textBox()->setSelText(QStringLiteral("keep"));
        NewDocument();
        DocumentWindow *other = CurrentDocument();
        other->textBox()->setSelText(QStringLiteral("other"));
        // Counts the visible dialogs. fileDialog() stops at the first one, so by itself it could
        // not reveal that a second close request had opened another.
        auto fileDialogs = [] {
            int n = 0;
            for (QWidget *w : platform::Forms::loaded())
                n += qobject_cast<FileDialog *>(w) && w->isVisible() ? 1 : 0;
            return n;
        };
        DialogScript::answer(Answer::Yes);
        QVERIFY(!doc->close());
        FileDialog *d = fileDialog();
        QVERIFY(d);
        DialogScript::answer(Answer::Yes);
        // The second page also answers Yes to saving, but the dialog is taken by the first. No
        // further dialog opens, this page stays, and the pending action remains the one of the
        // first page.
        QVERIFY(!other->close());
        QCOMPARE(fileDialogs(), 1);
        QCOMPARE(PendingCloseAction(), PendingClose::UnloadForm);
        DialogScript::answer(Answer::Yes);
        // Closing the program asks the first page again. Its dialog is already up and stays the
        // same one, while the pending action changes from UnloadForm to UnloadMainForm, so the
        // coming save will carry on closing the program.
        QVERIFY(!main->close());
        QCOMPARE(fileDialogs(), 1);
        QCOMPARE(fileDialog(), d);
        QCOMPARE(PendingCloseAction(), PendingClose::UnloadMainForm);
        d->setDirectory(QStringLiteral("c:\\"));
        // This reply is for the other page. It must be queued before OK, because the save resumes
        // the close of the program within pressOk, and that asks about the remaining page.
        DialogScript::answer(Answer::Yes);
        pressOk(d, QStringLiteral("keep.htm"));
        QCOMPARE(env.readFile(QStringLiteral("c:\\keep.htm")), QByteArray("keep\r\n"));
        // The program goes on closing: the other page is asked again.
        QCOMPARE(DocumentWindows(), QList<DocumentWindow *>{other});
        QCOMPARE(fileDialogs(), 1);
        // The first page is saved and gone. The dialog now on screen is a new request that belongs
        // to the other page, and giving it up stops the close, so the main window stays visible.
        QCOMPARE(fileDialog()->document(), other);
        fileDialog()->cancel();
        flushEvents();
        QVERIFY(main->isVisible());
    }

    // Three changed documents are closed in the order they were opened. The first has a file and
    // is saved and closed at once, the second has no name and stops the close at its Save As, and
    // the third is dealt with only after that dialog has saved.
    void closingTheProgramGoesOnAfterSaveAs()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.writeFile(QStringLiteral("c:\\c.htm"), "c");
        MainWindow *main = env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\a.htm"));
        CurrentText()->setSelText(QStringLiteral("1"));
        NewDocument();
        CurrentText()->setSelText(QStringLiteral("2"));
        OpenDocumentFile(QStringLiteral("c:\\c.htm"));
        CurrentText()->setSelText(QStringLiteral("3"));
        // One Yes for each of the three questions. They are queued together because the third
        // question is asked inside pressOk, after the close has been resumed.
        for (int i = 0; i < 3; ++i)
            DialogScript::answer(Answer::Yes);
        QVERIFY(!main->close());
        // The text was inserted at the start, so "a" became "1a", and the save added the line
        // break. Two documents remain: the one waiting for its name and the one not yet asked
        // about.
        QCOMPARE(env.readFile(QStringLiteral("c:\\a.htm")), QByteArray("1a\r\n"));
        QCOMPARE(DocumentWindows().size(), 2);
        QCOMPARE(PendingCloseAction(), PendingClose::UnloadMainForm);
        FileDialog *d = fileDialog();
        QVERIFY(d);
        d->setDirectory(QStringLiteral("c:\\"));
        pressOk(d, QStringLiteral("b.htm"));
        QCOMPARE(env.readFile(QStringLiteral("c:\\b.htm")), QByteArray("2\r\n"));
        QCOMPARE(env.readFile(QStringLiteral("c:\\c.htm")), QByteArray("3c\r\n"));
        QStringList asked;
        // Keeps only the first line of each box, which names the document. The list then proves
        // both the order of the questions and that no document was asked about twice.
        for (const platform::ShownBox &box : DialogScript::shown())
            asked.append(box.text.section(QLatin1Char('\n'), 0, 0));
        QCOMPARE(asked, (QStringList{"The file (c:\\a.htm) has changed.", "The file (Untitled) has changed.",
                                     "The file (c:\\c.htm) has changed."}));
        QCOMPARE(DocumentWindows().size(), 0);
        QVERIFY(!main->isVisible());
        QCOMPARE(PendingCloseAction(), PendingClose::None);
    }

    // A close waits for its save dialog alone: once that dialog is given up,
    // a later Save As of another document closes nothing.
    void cancellingTheSaveGivesUpThePendingClose_data()
    {
        // The three ways of giving up the dialog; each must drop the pending close, whichever way
        // the dialog is told to go.
        QTest::addColumn<CloseBy>("how");
        QTest::newRow("Cancel") << CloseBy::Cancel;
        QTest::newRow("Escape") << CloseBy::Escape;
        QTest::newRow("close box") << CloseBy::CloseBox;
    }
    void cancellingTheSaveGivesUpThePendingClose()
    {
        QFETCH(CloseBy, how);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\b.htm"), "b");
        env.startMainWindow();
        NewDocument();
        DocumentWindow *untitled = CurrentDocument();
        untitled->textBox()->setSelText(QStringLiteral("keep me"));
        DialogScript::answer(Answer::Yes); // save the changes?
        QVERIFY(!untitled->close());
        FileDialog *d = fileDialog();
        QVERIFY(d);
        closeBy(d, how, QString(), QStringLiteral("Command1(1)"), nameBox(d));
        QVERIFY(!fileDialog());
        QCOMPARE(PendingCloseAction(), PendingClose::None);
        QVERIFY(DocumentWindows().contains(untitled));
        // Giving up the save loses nothing: the document is still open and still counts as
        // changed.
        QVERIFY(untitled->isChanged());

        OpenDocumentFile(QStringLiteral("c:\\b.htm"));
        DocumentWindow *other = CurrentDocument();
        QVERIFY(other && other != untitled);
        // The second half looks for a close left over from the first. If the request had survived,
        // saving this other document would close it, and only one window would remain instead of
        // two.
        StartSaveFileAs();
        d = fileDialog();
        QVERIFY(d);
        d->setDirectory(QStringLiteral("c:\\"));
        pressOk(d, QStringLiteral("copy.htm"));
        QCOMPARE(env.readFile(QStringLiteral("c:\\copy.htm")), QByteArray("b\r\n"));
        QCOMPARE(DocumentWindows().size(), 2);
        QCOMPARE(other->windowTitle(), QStringLiteral("c:\\copy.htm"));
    }

    // The documents stay clickable while the dialog is up: Save As saves the
    // document it was opened for, and the close that waited for it closes
    // that one.
    void saveAsKeepsToTheDocumentItWasOpenedFor()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\b.htm"), "b");
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\b.htm"));
        DocumentWindow *b = CurrentDocument();
        NewDocument();
        DocumentWindow *a = CurrentDocument();
        CurrentText()->setSelText(QStringLiteral("keep me"));
        DialogScript::answer(Answer::Yes); // save the changes?
        QVERIFY(!a->close());
        FileDialog *d = fileDialog();
        QVERIFY(d);
        // Brings the other document to the front while the dialog is up. A save that took the
        // current document at the time of OK would now write the wrong one.
        b->mdiArea()->setActiveSubWindow(b);
        flushEvents();
        QCOMPARE(CurrentDocument(), b);
        d->setDirectory(QStringLiteral("c:\\"));
        pressOk(d, QStringLiteral("kept.htm"));
        QCOMPARE(env.readFile(QStringLiteral("c:\\kept.htm")), QByteArray("keep me\r\n"));
        QCOMPARE(DocumentWindows(), QList<DocumentWindow *>{b});
        QCOMPARE(b->windowTitle(), QStringLiteral("c:\\b.htm"));
        // The content is still "b" without a line break. A save would have added one, so this
        // shows that the file was not written at all.
        QCOMPARE(env.readFile(QStringLiteral("c:\\b.htm")), QByteArray("b"));
    }

    void openProjectLoadsTheProjectBar()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\site\\a.htm"), "a");
        // A project file holds one full path per line. The project bar later shows only the name,
        // so "c:\site\a.htm" appears as "a.htm".
        env.writeFile(QStringLiteral("c:\\site\\site.tsp"), "c:\\site\\a.htm\r\n");
        env.startMainWindow();
        FileDialog *d = openDialog(QStringLiteral("OpenProject"), QStringLiteral("c:\\site"));
        QCOMPARE(d->fileNames(), QStringList{QStringLiteral("site.tsp")});
        // A name that is not listed does nothing.
        pressOk(d, QStringLiteral("other.tsp"));
        // The dialog stays open and no project is loaded, so an unlisted name has no effect here,
        // whereas Save As takes a name that is not in the list.
        QCOMPARE(fileDialog(), d);
        QVERIFY(!ProjectIsOpen());
        pressOk(d, QStringLiteral("site.tsp"));
        QVERIFY(!fileDialog());
        QVERIFY(ProjectIsOpen());
        QCOMPARE(ProjectFileName(), QStringLiteral("site.tsp"));
        QCOMPARE(ProjectDirectory(), QStringLiteral("c:\\site"));
        QCOMPARE(program().frame.projectMembers->itemText(0), QStringLiteral("a.htm"));
        QCOMPARE(program().frame.recentProjects.at(0)->text(), QStringLiteral("&1 c:\\site\\site.tsp"));
        // Once the dialog has done its work the mode goes back to None. Opening a project fills
        // the bar but opens none of its documents.
        QCOMPARE(CurrentDialogMode(), DialogMode::None);
        QCOMPARE(DocumentWindows().size(), 0);
    }

    void saveProjectAsAsksBeforeReplacingMembers()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\new\\a.htm"), "old a");
        env.startMainWindow();
        RunNamedCommand(QStringLiteral("NewProject"));
        // The member is put straight into the project bar. What matters is that its name matches
        // the file already in c:\new, which is what raises the question.
        program().frame.projectMembers->addItem(QStringLiteral("a.htm"));
        StartSaveProjectAs();
        FileDialog *d = fileDialog();
        QVERIFY(d);
        QCOMPARE(nameBox(d)->text(), QStringLiteral("Untitled.tsp"));
        d->setDirectory(QStringLiteral("c:\\new"));
        // No leaves the dialog open and the project keeps its old name. Only after the Yes below
        // do the name and the directory change and the project file appear.
        DialogScript::answer(Answer::No);
        pressOk(d, QStringLiteral("site.tsp"));
        QCOMPARE(DialogScript::lastText(),
                 QStringLiteral("The directory (c:\\new) contains one or more files that "
                                "already exist in the project (site.tsp).\n\nReplace existing files."));
        QCOMPARE(fileDialog(), d);
        QCOMPARE(ProjectFileName(), QStringLiteral("Untitled"));
        DialogScript::answer(Answer::Yes);
        pressOk(d, QStringLiteral("site.tsp"));
        QVERIFY(!fileDialog());
        QCOMPARE(ProjectFileName(), QStringLiteral("site.tsp"));
        QCOMPARE(ProjectDirectory(), QStringLiteral("c:\\new"));
        QVERIFY(env.fileExists(QStringLiteral("c:\\new\\site.tsp")));
    }

    // The name of the new directory comes from an input box whose text is queued in DialogScript.
    // On success the dialog moves into the directory it has made; on failure it stays where it
    // was.
    void makeDirectory()
    {
        TestEnvironment env;
        env.startMainWindow();
        FileDialog *d = openDialog(QStringLiteral("SaveFileAs"), QStringLiteral("c:\\"));
        DialogScript::input(QStringLiteral("site"));
        d->makeDirectory();
        QCOMPARE(DialogScript::shown().last().title, QStringLiteral("New Directory Name"));
        QCOMPARE(d->directory(), QStringLiteral("c:\\site"));
        QVERIFY(QFileInfo(env.hostC() + QStringLiteral("/site")).isDir());
        // An existing directory and a bad name are errors; the dialog stays.
        d->setDirectory(QStringLiteral("c:\\"));
        // "site" now exists because the first half of the test made it, and "a?b" holds a
        // character that is not allowed in a name. Both end in the same kind of message.
        for (const QString &name : {QStringLiteral("site"), QStringLiteral("a?b")}) {
            DialogScript::input(name);
            d->makeDirectory();
            QVERIFY(DialogScript::lastText().startsWith(QStringLiteral("A critical-error has occured.")));
            QCOMPARE(d->directory(), QStringLiteral("c:\\"));
        }
        // The error message must not unlock the main window, since the file dialog is still up
        // beneath it.
        QVERIFY(!program().frame.menus.value(QStringLiteral("MenuFile"))->isEnabled());
        // No name: nothing happens.
        const qsizetype shown = DialogScript::shown().size();
        d->makeDirectory();
        // With no input queued the box returns nothing. The count rises by one for the input box
        // itself, which shows that no error message followed it.
        QCOMPARE(DialogScript::shown().size(), shown + 1);
        QCOMPARE(d->directory(), QStringLiteral("c:\\"));
    }

    void drivesAndDirectoriesThatFail()
    {
        TestEnvironment env;
        // Maps e: to a host folder that does not exist, so the drive is offered in the list but
        // cannot be read. It is mapped before the dialog opens, so that the list includes it.
        platform::DriveMap::instance().setDrive(QLatin1Char('e'), env.hostC() + QStringLiteral("/missing"));
        env.startMainWindow();
        FileDialog *d = openDialog(QStringLiteral("OpenFile"), QStringLiteral("c:\\"));
        auto *drives = d->findChild<QComboBox *>(QStringLiteral("Drive1"));
        const int e = drives->findText(QStringLiteral("e:"));
        QVERIFY(e >= 0);
        // A drive that cannot be read is reported, and then both the directory and the drive box
        // go back to c:. If only one went back, the dialog would show one drive and list another.
        d->chooseDrive(e);
        QVERIFY(DialogScript::lastText().startsWith(QStringLiteral("A critical-error has occured.")));
        QCOMPARE(d->directory(), QStringLiteral("c:\\"));
        QCOMPARE(drives->currentText(), QStringLiteral("c:"));
        // Changing to a drive that can be read still works after the failure and leads to its
        // root.
        d->chooseDrive(drives->findText(QStringLiteral("d:")));
        QCOMPARE(d->directory(), QStringLiteral("d:\\"));
    }

    void typeListSetsThePattern()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.writeFile(QStringLiteral("c:\\b.txt"), "b");
        env.startMainWindow();
        FileDialog *d = openDialog(QStringLiteral("OpenFile"), QStringLiteral("c:\\"));
        // The index counts from 0 in the list of three types, so 2 is "All Files (*.*)". Choosing
        // it puts the pattern in the name box and lists the files again.
        d->chooseType(2);
        QCOMPARE(nameBox(d)->text(), QStringLiteral("*.*"));
        QCOMPARE(d->fileNames(), (QStringList{QStringLiteral("a.htm"), QStringLiteral("b.txt")}));
        // A single click only copies the name into the box; it opens nothing.
        d->clickFile(QStringLiteral("b.txt"));
        QCOMPARE(nameBox(d)->text(), QStringLiteral("b.txt"));
    }

    // Both answers hand the name to the image dialog. The difference is only whether the picture
    // is copied to the directory of the page.
    void imageModeOffersACopy_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("copied");
        QTest::newRow("yes copies") << Answer::Yes << true;
        QTest::newRow("no writes only the name") << Answer::No << false;
    }

    void imageModeOffersACopy()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, copied);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\pics\\logo.gif"), "GIF89a");
        env.writeFile(QStringLiteral("c:\\pics\\photo.png"), "png");
        env.writeFile(QStringLiteral("c:\\web\\index.htm"), "<p>");
        MainWindow *main = env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\web\\index.htm"));
        // The image dialog that opened the browse.
        QDialog image(main);
        auto *box = new QLineEdit(&image);
        platform::Forms::load(&image);
        image.show();
        // The callback writes into a line edit that belongs to the image dialog. The dialog is
        // declared first and outlives the browse, so the copied pointer stays valid.
        BrowseForFile({DialogMode::Image, {&image}, box, [box](const QString &name) { box->setText(name); }});
        FileDialog *d = fileDialog();
        QVERIFY(d);
        d->setDirectory(QStringLiteral("c:\\pics"));
        QCOMPARE(d->fileNames(), QStringList{QStringLiteral("logo.gif")});
        // A pattern shows the pictures it matches, and nothing is asked.
        pressOk(d, QStringLiteral("*.png"));
        QVERIFY(DialogScript::shown().isEmpty());
        QVERIFY(box->text().isEmpty());
        QCOMPARE(d->fileNames(), QStringList{QStringLiteral("photo.png")});
        DialogScript::answer(answer);
        // Typed in capitals, but both the question and the answer use "logo.gif" as the folder
        // holds it. The page lies in c:\web and the picture in c:\pics, and that difference is why
        // the question is asked.
        pressOk(d, QStringLiteral("LOGO.GIF"));
        QCOMPARE(DialogScript::lastText(),
                 QStringLiteral("Do you want Tagsmith to copy (c:\\pics\\logo.gif) to your HTML file directory."));
        QCOMPARE(box->text(), QStringLiteral("logo.gif"));
        QCOMPARE(env.fileExists(QStringLiteral("c:\\web\\logo.gif")), copied);
        // The image dialog keeps the main window disabled.
        QVERIFY(!program().frame.menus.value(QStringLiteral("MenuFile"))->isEnabled());
        // The image dialog lives on the stack, so it is taken off the list of loaded forms before
        // it is destroyed.
        platform::Forms::forget(&image);
    }

    // A file found on disk is handed on as its folder holds it, however the
    // name was typed or the folder given: a browser or a shell on this host
    // finds "Banner.GIF" by its own letters only.
    void foundFilesKeepTheirLetters_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("handedOn");
        // The picture rows expect the bare name, as it is to be used in a page. The browser and
        // merge rows expect the full path, and there the letters of the folder have to be right as
        // well.
        QTest::newRow("picture as listed") << "Image"
                                           << "c:\\pics\\Banner.GIF"
                                           << "c:\\pics"
                                           << "Banner.GIF"
                                           << "Banner.GIF";
        QTest::newRow("picture typed in small letters") << "Image"
                                                        << "c:\\pics\\Banner.GIF"
                                                        << "c:\\pics"
                                                        << "banner.gif"
                                                        << "Banner.GIF";
        QTest::newRow("browser in a folder given in other letters") << "SetBrowser"
                                                                    << "c:\\Tools\\Firefox"
                                                                    << "c:\\tools"
                                                                    << "firefox"
                                                                    << "c:\\Tools\\Firefox";
        QTest::newRow("file to merge") << "MergeFiles"
                                       << "c:\\Web\\Part.HTM"
                                       << "c:\\WEB"
                                       << "part.htm"
                                       << "c:\\Web\\Part.HTM";
    }
    void foundFilesKeepTheirLetters()
    {
        QFETCH(QString, mode);
        QFETCH(QString, file);
        QFETCH(QString, directory);
        QFETCH(QString, typed);
        QFETCH(QString, handedOn);
        TestEnvironment env;
        env.writeFile(file, "GIF89a");
        // On this host a program is a file with execute permission, so the file meant to be the
        // browser is given it.
        if (mode == QLatin1String("SetBrowser"))
            QFile::setPermissions(platform::DriveMap::instance().toHost(file),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.writeFile(QStringLiteral("c:\\site\\index.htm"), "<p>");
        MainWindow *main = env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\site\\index.htm"));
        QDialog caller(main);
        QStringList answers;
        FileDialog *d = browseFrom(caller, mode, answers);
        QVERIFY(d);
        d->setDirectory(directory);
        // The directory must take the letters the folder has on disk, so "c:\WEB" reads as
        // "c:\Web". The expected value comes from the full path handed on; the picture rows hand
        // on a bare name without a backslash, so there it comes from the file that was written.
        QCOMPARE(d->directory(), platform::dosDirectory(handedOn.contains(QLatin1Char('\\')) ? handedOn : file));
        if (mode == QLatin1String("Image"))
            DialogScript::answer(Answer::No); // no copy beside the page
        pressOk(d, typed);
        // Comparing the whole list also shows that the caller was answered exactly once.
        QCOMPARE(answers, QStringList{handedOn});
        if (mode == QLatin1String("Image"))
            QCOMPARE(DialogScript::lastText(), QStringLiteral("Do you want Tagsmith to copy (") + file +
                                                   QStringLiteral(") to your HTML file directory."));
        platform::Forms::forget(&caller);
    }

    // A name with wildcards is a pattern in every mode that takes a name: the
    // list shows what it matches, and nothing is opened, saved or handed on.
    void aPatternFiltersTheListInEveryMode_data()
    {
        QTest::addColumn<QString>("mode");
        // MoveFile is left out because its name box is disabled, so no pattern can be typed there.
        for (const char *mode : {"OpenFile", "OpenProject", "SaveFileAs", "SaveProjectAs", "AddProjectFile", "Image",
                                 "SetBrowser", "MergeFiles"})
            QTest::newRow(mode) << QString::fromLatin1(mode);
    }
    void aPatternFiltersTheListInEveryMode()
    {
        QFETCH(QString, mode);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\index.htm"), "<p>");
        env.writeFile(QStringLiteral("c:\\web\\logo.png"), "png");
        env.writeFile(QStringLiteral("c:\\web\\Photo.PNG"), "png");
        env.writeFile(QStringLiteral("c:\\web\\pic.gif"), "gif");
        MainWindow *main = env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\web\\index.htm"));
        // Kept for the comparison below: a mode that acted on the pattern could change the page
        // that is open, and the number of windows would not show it.
        const QString page = CurrentText()->text();
        QStringList answers;
        QDialog caller(main);
        FileDialog *d = browseFrom(caller, mode, answers);
        QVERIFY(d);
        d->setDirectory(QStringLiteral("c:\\web"));
        pressOk(d, QStringLiteral("*.PNG"));
        QCOMPARE(fileDialog(), d);
        // The capital pattern finds both spellings. The order ignores case too: sorted by
        // character code, "Photo.PNG" would come before "logo.png".
        QCOMPARE(d->fileNames(), (QStringList{QStringLiteral("logo.png"), QStringLiteral("Photo.PNG")}));
        QCOMPARE(nameBox(d)->text(), QStringLiteral("*.png"));
        QVERIFY(DialogScript::shown().isEmpty());
        QVERIFY(answers.isEmpty());
        QCOMPARE(DocumentWindows().size(), 1);
        QCOMPARE(CurrentText()->text(), page);
        // The question mark stands for one character and the star for any number, so "pic.gif"
        // matches. "Photo.PNG" also starts with a p but has no c in third place.
        pressOk(d, QStringLiteral("p?c.*"));
        QCOMPARE(d->fileNames(), QStringList{QStringLiteral("pic.gif")});
        QVERIFY(DialogScript::shown().isEmpty());
        d->cancel();
        flushEvents();
        platform::Forms::forget(&caller);
    }

    // The types each mode lists, with the original limits and with them
    // lifted; the first type's pattern is in the name box and passes OK as
    // a pattern.
    void typesFollowTheLimits_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("lifted");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("typesEnabled");
        QTest::addColumn<QStringList>("listed");
        const QString html = QStringLiteral("HTML Files (*.htm)");
        const QString htmlLifted = QStringLiteral("HTML Files (*.htm;*.html)");
        const QString text = QStringLiteral("Text Files (*.txt)");
        const QString all = QStringLiteral("All Files (*.*)");
        const QString images = QStringLiteral("Image Files (*.gif;*.jpg;*.jpeg;*.png;*.svg;*.webp)");
        const QStringList pages = {QStringLiteral("a.htm")};
        const QStringList pagesLifted = {QStringLiteral("a.htm"), QStringLiteral("about-us.html"),
                                         QStringLiteral("B.HTML")};
        QTest::newRow("open") << "OpenFile" << false << QStringList{html, text, all} << "*.htm" << true << pages;
        QTest::newRow("open, lifted") << "OpenFile" << true << QStringList{htmlLifted, text, all} << "*.htm;*.html"
                                      << true << pagesLifted;
        QTest::newRow("merge, lifted") << "MergeFiles" << true << QStringList{htmlLifted, text, all} << "*.htm;*.html"
                                       << true << pagesLifted;
        // The list starts out wider than the caption says: "old.jpg" is shown although the type
        // and the name box speak of GIF files only. The type list is disabled in this mode.
        QTest::newRow("image") << "Image" << false << QStringList{QStringLiteral("GIF Files (*.gif)")} << "*.gif"
                               << false << QStringList{"logo.gif", "old.jpg"};
        QTest::newRow("image, lifted") << "Image" << true << QStringList{images, all}
                                       << "*.gif;*.jpg;*.jpeg;*.png;*.svg;*.webp" << true
                                       << QStringList{"anim.webp", "icon.svg",  "logo.gif",
                                                      "old.jpg",   "photo.PNG", "pic.jpeg"};
    }
    // Opens the dialog on one folder of mixed files and compares the list twice, first as the
    // dialog fills it and then after OK on the pattern it offered.
    void typesFollowTheLimits()
    {
        QFETCH(QString, mode);
        QFETCH(bool, lifted);
        QFETCH(QStringList, types);
        QFETCH(QString, name);
        QFETCH(bool, typesEnabled);
        QFETCH(QStringList, listed);
        TestEnvironment env;
        // "pic.bmp" matches none of the picture patterns and must not be listed in any row.
        // "B.HTML" and "photo.PNG" check that case matters neither for matching nor for the order.
        for (const char *file : {"a.htm", "about-us.html", "B.HTML", "notes.txt", "anim.webp", "icon.svg", "logo.gif",
                                 "old.jpg", "photo.PNG", "pic.jpeg", "pic.bmp"})
            env.writeFile(QStringLiteral("c:\\web\\") + QLatin1String(file), "x");
        env.liftLimits(lifted);
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\web\\a.htm"));
        FileDialog *d = openDialog(mode, QStringLiteral("c:\\web"));
        QVERIFY(d);
        auto *combo = d->findChild<QComboBox *>(QStringLiteral("Combo1"));
        QCOMPARE(typeCaptions(d), types);
        QCOMPARE(combo->isEnabled(), typesEnabled);
        QCOMPARE(nameBox(d)->text(), name);
        QCOMPARE(d->fileNames(), listed);
        // Passing the offered text back shows that a list of patterns joined by semicolons is
        // taken as a pattern and not refused as a bad name.
        pressOk(d, name);
        QVERIFY(DialogScript::shown().isEmpty());
        QCOMPARE(fileDialog(), d);
        // The GIF box's "*.gif" is narrower than its type's pattern.
        QCOMPARE(d->fileNames(), mode == QLatin1String("Image") && !lifted ? QStringList{"logo.gif"} : listed);
        d->cancel();
        flushEvents();
    }

    // A file the list shows is taken whatever its name, with the limits and
    // without; under the original limits a long name the list does not show
    // is still refused (lifted, it is a name like any other).
    void aListedFileIsTakenWhateverItsName_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("lifted");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("file");
        QTest::newRow("open") << "OpenFile" << false << "*.html"
                              << "About-Us.html";
        QTest::newRow("open, lifted") << "OpenFile" << true << "*.htm;*.html"
                                      << "About-Us.html";
        // Uses "*.*", so the file is found without its type being named; the folder holds only
        // this one file, so the list still has a single entry.
        QTest::newRow("merge") << "MergeFiles" << false << "*.*"
                               << "About-Us.html";
        QTest::newRow("image") << "Image" << false << "*.jpg"
                               << "holiday-photo.jpg";
        QTest::newRow("image, lifted") << "Image" << true << "*.png"
                                       << "holiday-photo.png";
    }
    void aListedFileIsTakenWhateverItsName()
    {
        QFETCH(QString, mode);
        QFETCH(bool, lifted);
        QFETCH(QString, pattern);
        QFETCH(QString, file);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\index.htm"), "<p>");
        // The page and the file lie in different folders, so the image rows do raise the question
        // about copying, to which No is queued below.
        env.writeFile(QStringLiteral("c:\\pics\\") + file, "<p>listed</p>");
        env.liftLimits(lifted);
        MainWindow *main = env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\web\\index.htm"));
        QStringList answers;
        QDialog caller(main);
        FileDialog *d = browseFrom(caller, mode, answers);
        QVERIFY(d);
        d->setDirectory(QStringLiteral("c:\\pics"));
        pressOk(d, pattern);
        QCOMPARE(d->fileNames(), QStringList{file});
        if (!lifted) {
            // The base of this name is longer than eight characters and it is not in the list, so
            // the rule applies. It proves that the listed file passes because it is listed, not
            // because the rule is off.
            pressOk(d, QStringLiteral("not-listed-page.htm"));
            QCOMPARE(DialogScript::lastText(), cantBeUsed(QStringLiteral("not-listed-page.htm")));
            QCOMPARE(fileDialog(), d);
        }
        if (mode == QLatin1String("Image"))
            DialogScript::answer(Answer::No);
        // Picks the name from the list instead of typing it and then calls ok() directly, since
        // pressOk would put its own text in the box.
        d->clickFile(file);
        d->ok();
        flushEvents();
        QVERIFY(!fileDialog());
        if (mode == QLatin1String("OpenFile")) {
            // The name keeps its letters as the list shows them.
            QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("c:\\pics\\") + file);
            QCOMPARE(CurrentText()->text(), QStringLiteral("<p>listed</p>"));
        } else if (mode == QLatin1String("Image")) {
            // The picture is handed on by name only. The branch below covers merging, which gets
            // the full path.
            QCOMPARE(answers, QStringList{file});
        } else {
            QCOMPARE(answers, QStringList{QStringLiteral("c:\\pics\\") + file});
        }
        platform::Forms::forget(&caller);
    }

    // Copying a file onto itself could destroy it. The dialog is given "c:\web" and the page lies
    // in "c:\Web", so the two have to be recognised as one folder in spite of the letters.
    void imageModeNeverCopiesAPictureOntoItself()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\Web\\logo.gif"), "GIF89a");
        env.writeFile(QStringLiteral("c:\\Web\\index.htm"), "<p>");
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\Web\\index.htm"));
        FileDialog *d = openDialog(QStringLiteral("Image"), QStringLiteral("c:\\web"));
        pressOk(d, QStringLiteral("logo.gif"));
        // No question: the picture already is in the page's directory.
        QVERIFY(DialogScript::shown().isEmpty());
        QVERIFY(!fileDialog());
        QCOMPARE(env.readFile(QStringLiteral("c:\\Web\\logo.gif")), QByteArray("GIF89a"));
    }

    // A document without a file has no directory to copy the picture to, so the choice is refused
    // with a message. The dialog closes here, unlike after a bad name.
    void imageModeRefusesAnUnsavedDocument()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\logo.gif"), "GIF89a");
        env.startMainWindow();
        NewDocument();
        FileDialog *d = openDialog(QStringLiteral("Image"), QStringLiteral("c:\\"));
        pressOk(d, QStringLiteral("logo.gif"));
        QCOMPARE(DialogScript::lastText(),
                 QStringLiteral("The file or project (Untitled) has not been saved.\n\nTagsmith cant complete this "
                                "function with an unsaved file or project."));
        QVERIFY(!fileDialog());
    }

    void convertTextFramesTheTextInAnUntitledDocument()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\notes.txt"), "line one\r\nline two");
        env.startMainWindow();
        // Runs the command and not the helper, because the command is what sets the convertText
        // mark that turns OpenFile into a conversion.
        RunNamedCommand(QStringLiteral("ConvertText"));
        FileDialog *d = fileDialog();
        QCOMPARE(d->windowTitle(), QStringLiteral("Convert Text File"));
        d->setDirectory(QStringLiteral("c:\\"));
        pressOk(d, QStringLiteral("notes.txt"));
        DocumentWindow *doc = CurrentDocument();
        // The result is a new untitled document, so saving it cannot overwrite the text file it
        // came from.
        QCOMPARE(doc->windowTitle(), QStringLiteral("Untitled"));
        QCOMPARE(doc->textBox()->text(), QStringLiteral("<HTML>\r\n<HEAD>\r\n</HEAD>\r\n<BODY>\r\nline one\r\nline "
                                                        "two\r\n</BODY>\r\n</HTML>"));
        // The mark is cleared after use; left set, the next ordinary Open File would convert as
        // well.
        QVERIFY(!program().marks.convertText);
        QCOMPARE(env.readFile(QStringLiteral("c:\\notes.txt")), QByteArray("line one\r\nline two"));
    }

    void handsThePathToTheCaller()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        QDialog merge(main);
        auto *path = new QLineEdit(&merge);
        platform::Forms::load(&merge);
        merge.show();
        env.writeFile(QStringLiteral("c:\\b.htm"), "b");
        QStringList answers;
        // The line edit given here is the field that gets the focus back when the dialog closes,
        // which is checked below.
        BrowseForFile({DialogMode::MergeFiles, {&merge}, path, [&answers](const QString &p) { answers.append(p); }});
        FileDialog *d = fileDialog();
        QVERIFY(d);
        d->setDirectory(QStringLiteral("c:\\"));
        pressOk(d, QStringLiteral("b.htm"));
        QCOMPARE(answers, QStringList{QStringLiteral("c:\\b.htm")});
        QVERIFY(!fileDialog());
        // The caller waits on: it keeps the main window and takes the keys.
        QVERIFY(!program().frame.menus.value(QStringLiteral("MenuFile"))->isEnabled());
        QCOMPARE(QApplication::focusWidget(), path);

        // A caller closed while the dialog was up gets nothing, and the main
        // window is free again.
        BrowseForFile({DialogMode::MergeFiles, {&merge}, path, [&answers](const QString &p) { answers.append(p); }});
        d = fileDialog();
        // Hides and forgets the caller while the dialog is still up, which stands for the user
        // closing it.
        merge.hide();
        platform::Forms::forget(&merge);
        d->setDirectory(QStringLiteral("c:\\"));
        pressOk(d, QStringLiteral("b.htm"));
        // Still the single answer from the first browse: the second callback was not called,
        // although a file was chosen and OK pressed.
        QCOMPARE(answers.size(), 1);
        QVERIFY(program().frame.menus.value(QStringLiteral("MenuFile"))->isEnabled());
    }

    // The Merge Files dialog holds the main window's bars and menus disabled
    // until it closes itself, whichever way its browse ends.
    void mergeBrowseLeavesTheMainWindowDisabled_data()
    {
        QTest::addColumn<CloseBy>("ending");
        QTest::newRow("ok") << CloseBy::Ok;
        QTest::newRow("cancel") << CloseBy::Cancel;
        QTest::newRow("escape") << CloseBy::Escape;
    }

    void mergeBrowseLeavesTheMainWindowDisabled()
    {
        QFETCH(CloseBy, ending);
        TestEnvironment env;
        env.startMainWindow();
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.writeFile(QStringLiteral("c:\\b.htm"), "b");
        OpenDocumentFile(QStringLiteral("c:\\a.htm"));
        ShowMergeForm();
        auto *merge = qobject_cast<MergeForm *>(platform::Forms::findByCaption(QStringLiteral("Merge Files")));
        QVERIFY(merge);
        // Button 0 of the merge dialog starts the browse, so the file dialog opens with the merge
        // dialog as its caller.
        merge->press(0);
        FileDialog *d = fileDialog();
        QVERIFY(d);
        d->setDirectory(QStringLiteral("c:\\"));
        // OK needs a file name and goes through pressOk; the other endings give the dialog up and
        // are left to closeBy.
        if (ending == CloseBy::Ok)
            pressOk(d, QStringLiteral("b.htm"));
        else
            closeBy(d, ending, QString(), QStringLiteral("Command1(1)"), nameBox(d));
        QVERIFY(!fileDialog());
        QVERIFY(merge->isVisible());
        QMenu *file = program().frame.menus.value(QStringLiteral("MenuFile"));
        // The menu is still disabled although the file dialog is gone, because the merge dialog is
        // open. It is enabled again only after that dialog has closed too.
        QVERIFY(!file->isEnabled());
        merge->close();
        flushEvents();
        QVERIFY(file->isEnabled());
    }

    // A message over the file dialog is no reason to give the main window
    // its menus back, and with no document open the housekeeping tick keeps
    // the document menus hidden under it.
    void aMessageOverTheDialogKeepsTheMainWindowLocked()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        FileDialog *d = openDialog(QStringLiteral("OpenFile"));
        QVERIFY(d);
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        QMenu *file = program().frame.menus.value(QStringLiteral("MenuFile"));
        QMenu *edit = program().frame.menus.value(QStringLiteral("MenuEdit"));
        QVERIFY(!file->isEnabled());

        // A real message box is built here instead of a scripted one, because it has to stay on
        // the screen, active and above the dialog, while the main window does its periodic work.
        auto *box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Tagsmith Message"), cantBeUsed("x"),
                                    QMessageBox::Ok, d);
        box->show();
        box->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(box));
        // Called directly, so the test does not have to wait for a timer. This is the moment at
        // which the main window could wrongly take itself for free.
        main->housekeepingTick();
        flushEvents();
        QVERIFY(!file->isEnabled());
        QVERIFY(!edit->menuAction()->isVisible());
        // Removes the box before the dialog is activated again. The menus must stay disabled
        // through this change of window as well, and only Cancel gives them back.
        delete box;
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        QVERIFY(!file->isEnabled());
        d->cancel();
        flushEvents();
        QVERIFY(file->isEnabled());
    }

    // Asks for help twice in the same dialog: first with no browser set, which only gives a
    // message, then with one stored in the settings. The setting is therefore read when help is
    // asked for and not when the dialog opens.
    void helpNeedsABrowser()
    {
        TestEnvironment env;
        env.startMainWindow();
        FileDialog *d = openDialog(QStringLiteral("OpenFile"));
        d->help();
        QCOMPARE(DialogScript::lastText(),
                 QStringLiteral(
                     "The browser path has not been set.\n\nSet the browser path in the Run menu and try again."));
        env.writeFile(QStringLiteral("c:\\browser.exe"), "");
        // The browser is an empty file with read and execute permission. That is enough here, as
        // the test looks only at the command line: the browser's path, a space and the help page
        // on d:.
        QFile::setPermissions(env.host(QStringLiteral("c:\\browser.exe")), QFile::ReadOwner | QFile::ExeOwner);
        WriteIni(QStringLiteral("Paths"), QStringLiteral("Browser"), QStringLiteral("c:\\browser.exe"));
        d->help();
        QCOMPARE(platform::ProgramStarts::commandLines(),
                 QStringList{QStringLiteral("c:\\browser.exe d:\\menubar.htm")});
    }

    void listsFiveThousandFilesInOrder()
    {
        TestEnvironment env;
        const QString dir = env.hostC() + QStringLiteral("/many");
        QDir().mkpath(dir);
        for (int i = 0; i < 5000; ++i) {
            // The number is padded with zeros to four digits so that the order of the names is the
            // order of the numbers; without padding "f10" would come before "f2". The file object
            // closes itself at the end of each turn, so the handles do not pile up.
            QFile f(dir + QStringLiteral("/f%1.htm").arg(i, 4, 10, QLatin1Char('0')));
            f.open(QIODevice::WriteOnly);
        }
        env.startMainWindow();
        FileDialog *d = openDialog(QStringLiteral("OpenFile"), QStringLiteral("c:\\many"));
        const QStringList names = d->fileNames();
        // The count together with the first and last name shows that no entry is dropped from a
        // long list and that it runs from f0000 to f4999.
        QCOMPARE(names.size(), 5000);
        QCOMPARE(names.first(), QStringLiteral("f0000.htm"));
        QCOMPARE(names.last(), QStringLiteral("f4999.htm"));
    }
};

// Supplies main(), creates the application object the widgets need and runs the tests of the
// class. The .moc file is included below because the class with Q_OBJECT is declared in a source
// file and not in a header.
QTEST_MAIN(TestFileDialog)
#include "test_file_dialog.moc"
