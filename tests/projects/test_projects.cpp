/*
 * Follows a project through the running program: reading its file, opening members from the bar's
 * list, saving, saving under another name, and closing it alone or with the program. A test queues
 * its answers in DialogScript before the command that asks for them, and clears the record between
 * steps so that only the new boxes are compared. Results are read from the windows' change marks,
 * the bar and the bytes on disk. Failures are set up with real files, such as a directory that
 * bears a member's name or a link to an endless file.
 */
#include "app/bars.h"
#include "app/main_window.h"
#include "core/commands.h"
#include "core/settings.h"
#include "projects/project_model.h"
#include "tests/projects/project_fixture.h"
#include "tests/support/read_only.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QtTest>

using platform::Answer;
using platform::DialogScript;

class TestProjects : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void projectFileLines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QStringList>("messages");
        // The message gives the path just as the line has it, so a test must expect the line's own
        // letters and form.
        const QString gone = missingMessage(QStringLiteral("c:\\web\\gone.htm"), QStringLiteral("site.tsp"));
        QTest::newRow("two members") << QByteArray("c:\\web\\a.htm\r\nc:\\web\\b.htm\r\n")
                                     << QStringList{"a.htm", "b.htm"} << QStringList();
        QTest::newRow("empty file") << QByteArray() << QStringList() << QStringList();
        QTest::newRow("missing member") << QByteArray("c:\\web\\gone.htm\r\nc:\\web\\b.htm\r\n") << QStringList{"b.htm"}
                                        << QStringList{gone};
        QTest::newRow("blank lines") << QByteArray("\r\nc:\\web\\a.htm\r\n\r\n  \r\nc:\\web\\b.htm\r\n\r\n")
                                     << QStringList{"a.htm", "b.htm"} << QStringList();
        // Covers two things at once: lines ended by a line feed alone, and a last line with no
        // line break at all.
        QTest::newRow("line feeds only") << QByteArray("c:\\web\\a.htm\nc:\\web\\b.htm")
                                         << QStringList{"a.htm", "b.htm"} << QStringList();
        // The file on disk is a.htm; it is found without regard to case, and the member keeps the
        // capitals of its line.
        QTest::newRow("written in capitals")
            << QByteArray("C:\\WEB\\A.HTM\r\n") << QStringList{"A.HTM"} << QStringList();
        // Although a.htm does exist in the project directory, a line without a folder is not
        // looked up there and counts as missing.
        QTest::newRow("no backslash") << QByteArray("a.htm\r\n") << QStringList()
                                      << QStringList{
                                             missingMessage(QStringLiteral("a.htm"), QStringLiteral("site.tsp"))};
        // The folder c:\web\sub exists, so being present on disk is not enough; a member has to be
        // a file.
        QTest::newRow("a directory") << QByteArray("c:\\web\\sub\r\nc:\\web\\a.htm\r\n") << QStringList{"a.htm"}
                                     << QStringList{
                                            missingMessage(QStringLiteral("c:\\web\\sub"), QStringLiteral("site.tsp"))};
        QTest::newRow("unmapped drive") << QByteArray("q:\\web\\a.htm\r\n") << QStringList()
                                        << QStringList{missingMessage(QStringLiteral("q:\\web\\a.htm"),
                                                                      QStringLiteral("site.tsp"))};
        // The literal is split in two on purpose: a hex escape runs on over further hex digits, so
        // the c of c:\web would otherwise be read as part of the last byte.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF"
                                                       "c:\\web\\a.htm\r\nc:\\web\\b.htm\r\n")
                                         << QStringList{"a.htm", "b.htm"} << QStringList();
        // A member is known by its file name without regard to case or folder. Lines three and
        // four are therefore a.htm again and are dropped without a message.
        QTest::newRow("the same member twice")
            << QByteArray("c:\\web\\a.htm\r\nc:\\web\\b.htm\r\nC:\\WEB\\A.HTM\r\nc:\\other\\a.htm\r\n")
            << QStringList{"a.htm", "b.htm"} << QStringList();
        // A project that lists itself would have its own file opened and saved as a page, so that
        // line is left out, again without a message.
        QTest::newRow("the project file itself")
            << QByteArray("c:\\web\\SITE.TSP\r\nc:\\web\\a.htm\r\n") << QStringList{"a.htm"} << QStringList();
        QTest::newRow("member of another directory")
            << QByteArray("c:\\other\\a.htm\r\n") << QStringList{"a.htm"} << QStringList();
    }
    void projectFileLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, members);
        QFETCH(QStringList, messages);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "a");
        env.writeFile(QStringLiteral("c:\\web\\b.htm"), "b");
        env.writeFile(QStringLiteral("c:\\other\\a.htm"), "other");
        // This makes the real folder that the row "a directory" names; without it the row would
        // only repeat the missing file.
        QDir().mkpath(env.host(QStringLiteral("c:\\web\\sub")));
        env.writeFile(QStringLiteral("c:\\web\\site.tsp"), content);
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\web\\site.tsp"));
        QVERIFY(projectBarShown());
        QCOMPARE(ProjectMembers(), members);
        QCOMPARE(shownTexts(), messages);
        QCOMPARE(projectLabel(3), QStringLiteral("site.tsp"));
        QCOMPARE(projectLabel(4), QStringLiteral("c:\\web"));
        // Nothing is opened by filling the list.
        QCOMPARE(DocumentWindows().size(), 0);
        // A filled list stands on its first member, an empty one on -1, which is Qt's value for no
        // selection.
        QCOMPARE(program().frame.projectMembers->currentIndex(), members.isEmpty() ? -1 : 0);
    }

    void memberOfAnotherDirectoryOpensFromTheProjectDirectory()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\other\\a.htm"), "other");
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "mine");
        env.writeFile(QStringLiteral("c:\\web\\site.tsp"), "c:\\other\\a.htm\r\n");
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\web\\site.tsp"));
        // The line names c:\other, but only the file name is kept, so the pick reads a.htm from
        // the project's own directory and shows "mine".
        pickMember(QStringLiteral("a.htm"));
        QCOMPARE(CurrentText()->text(), QStringLiteral("mine"));
    }

    void oversizedProjectFileIsRefused_data()
    {
        QTest::addColumn<bool>("procLink");
        QTest::newRow("64001 bytes") << false;
        QTest::newRow("link to /proc/self/pagemap") << true;
    }
    void oversizedProjectFileIsRefused()
    {
        QFETCH(bool, procLink);
        TestEnvironment env;
        if (procLink) {
            // QFile::link does not create folders, and no file has been written into c:\web in
            // this row, so the folder is made first.
            QVERIFY(QDir().mkpath(env.host(QStringLiteral("c:\\web"))));
            QVERIFY(QFile::link(QStringLiteral("/proc/self/pagemap"), env.host(QStringLiteral("c:\\web\\big.tsp"))));
        } else {
            // One row is refused by its plain length, the other by what can be read, since a /proc
            // file reports a size of 0.
            env.writeFile(QStringLiteral("c:\\web\\big.tsp"), QByteArray(64001, 'x'));
        }
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\web\\big.tsp"));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("The file (c:\\web\\big.tsp) is to big for Tagsmith.")});
        QVERIFY(!projectBarShown());
        DialogScript::clear();
        // The general way of opening is tried first and then the project's own, because either
        // could be called with such a file; both have to refuse it and leave the bar hidden.
        OpenProjectFile(QStringLiteral("c:\\web\\big.tsp"));
        QCOMPARE(shownTexts().size(), 1);
        QVERIFY(!projectBarShown());
    }

    void openingFromTheDialogPutsTheProjectOnTopOfTheRecentList()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "a");
        env.writeFile(QStringLiteral("c:\\web\\site.tsp"), "c:\\web\\a.htm\r\n");
        env.startMainWindow();
        // The mode has to be set before the dialog is shown, because it decides what OK does with
        // the chosen file.
        SetDialogMode(DialogMode::OpenProject);
        ShowDialog(QStringLiteral("FileDialog"));
        FileDialog *d = visibleFileDialog();
        QVERIFY(d);
        pressOk(d, QStringLiteral("c:\\web"), QStringLiteral("site.tsp"));
        QVERIFY(projectBarShown());
        QCOMPARE(ProjectMembers(), QStringList{"a.htm"});
        QCOMPARE(CurrentDialogMode(), DialogMode::None);
        QCOMPARE(DocumentWindows().size(), 0);
        // The ampersand makes the digit the menu's shortcut key, so it is part of the text that is
        // compared.
        QCOMPARE(program().frame.recentProjects.first()->text(), QStringLiteral("&1 c:\\web\\site.tsp"));
    }

    void projectInTheRootDirectory()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.writeFile(QStringLiteral("c:\\root.tsp"), "c:\\a.htm\r\n");
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\root.tsp"));
        // The root keeps its backslash while other folders are shown without one, so code that
        // joins a name to it must not add a second.
        QCOMPARE(projectLabel(4), QStringLiteral("c:\\"));
        // A project in the root has a directory like any other and must not be taken for one that
        // was never saved.
        QVERIFY(ProjectIsSaved());
        pickMember(QStringLiteral("a.htm"));
        CurrentText()->setSelText(QStringLiteral("x"));
        SaveCurrentProject();
        QCOMPARE(env.readFile(QStringLiteral("c:\\a.htm")), QByteArray("xa\r\n"));
        QCOMPARE(env.readFile(QStringLiteral("c:\\root.tsp")), QByteArray("c:\\a.htm\r\n"));
    }

    void savingWritesOpenMembersAndRewritesTheProjectFile()
    {
        ProjectFixture f;
        program().options.backup = QStringLiteral("Yes");
        // Written after the project was opened, so the list still holds a.htm and b.htm. The old
        // folder and the extra c.htm must both be gone after the save, which shows that the file
        // is made anew from the list.
        f.env.writeFile(QStringLiteral("c:\\web\\site.tsp"), "c:\\old\\a.htm\r\nc:\\old\\b.htm\r\nc:\\old\\c.htm\r\n");
        DocumentWindow *a = f.openMember(QStringLiteral("a.htm"));
        a->textBox()->setSelText(QStringLiteral("new "));
        QVERIFY(a->isChanged());
        RunCommand([] { SaveCurrentProject(); });
        QVERIFY(!a->isChanged());
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\a.htm")), QByteArray("new <P>a\r\n"));
        // This member has no window, so its file is left alone; had it been written, a line break
        // would have been added at its end.
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\b.htm")), QByteArray("<P>b"));
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\site.tsp")),
                 QByteArray("c:\\web\\a.htm\r\nc:\\web\\b.htm\r\n"));
        // Backups are switched on above, yet saving a project makes no .bak file for its members.
        QVERIFY(!f.env.fileExists(QStringLiteral("c:\\web\\a.bak")));
        // Called directly to test the root again: the directory already ends in a backslash and
        // gets no second one.
        QCOMPARE(ProjectFileBytes(QStringLiteral("c:\\"), {QStringLiteral("x.htm")}), QByteArray("c:\\x.htm\r\n"));
    }

    void savingAnEmptyProjectLeavesNoProjectFile()
    {
        ProjectFixture f;
        // With no members left, the save deletes the project file instead of writing an empty one;
        // the members' own files stay.
        program().frame.projectMembers->clear();
        SaveCurrentProject();
        QVERIFY(!f.env.fileExists(QStringLiteral("c:\\web\\site.tsp")));
        QVERIFY(f.env.fileExists(QStringLiteral("c:\\web\\a.htm")));
        SaveCurrentProject(); // and again, with no file to delete
        QVERIFY(DialogScript::shown().isEmpty());
    }

    void aFailedSaveKeepsTheEditsAndTheFiles_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("read-only directory") << "read-only";
        QTest::newRow("a member's name taken by a directory") << "directory";
    }
    void aFailedSaveKeepsTheEditsAndTheFiles()
    {
        QFETCH(QString, failure);
        ProjectFixture f;
        // The fixture has already opened the project with two members, so the third is put into
        // the file here and into the list below to make the two agree.
        f.env.writeFile(QStringLiteral("c:\\web\\site.tsp"), "c:\\web\\a.htm\r\nc:\\web\\b.htm\r\nc:\\web\\c.htm\r\n");
        f.env.writeFile(QStringLiteral("c:\\web\\c.htm"), "<P>c");
        // A mode in which the list ignores picks is held while the item is added, so that the
        // change cannot open a window.
        SetDialogMode(DialogMode::OpenProject);
        program().frame.projectMembers->addItem(QStringLiteral("c.htm"));
        SetDialogMode(DialogMode::None);
        DocumentWindow *a = f.openMember(QStringLiteral("a.htm"));
        DocumentWindow *c = f.openMember(QStringLiteral("c.htm"));
        a->textBox()->setSelText(QStringLiteral("A"));
        c->textBox()->setSelText(QStringLiteral("C"));
        const QString web = f.env.host(QStringLiteral("c:\\web"));
        if (failure == QLatin1String("read-only")) {
            // The save runs inside this block because the folder has to be locked while it writes;
            // the comparisons below need no lock.
            const ReadOnly locked(f.env.hostRoot(), {web});
            QVERIFY(locked.ok());
            RunCommand([] { SaveCurrentProject(); });
        } else {
            // A directory now stands where c.htm was, so writing that member must fail, while
            // a.htm, which comes before it, can still be written.
            QFile::remove(web + QStringLiteral("/c.htm"));
            QDir().mkpath(web + QStringLiteral("/c.htm"));
            // What stands there now is not the file c.htm was read from:
            // asked first, and told to write over it anyway.
            DialogScript::choose(QStringLiteral("Overwrite"));
            RunCommand([] { SaveCurrentProject(); });
        }
        QVERIFY(DialogScript::lastText().startsWith(QStringLiteral("A critical-error has occured.")));
        QCOMPARE(DialogScript::shown().last().title, QStringLiteral("Tagsmith Error Message"));
        // What was not written keeps its text and its mark; no file is cut short.
        QVERIFY(c->isChanged());
        QCOMPARE(c->textBox()->text(), QStringLiteral("C<P>c"));
        // The mark has to follow what was really written. With the folder locked a.htm fails too
        // and stays changed; in the other row it was saved before c.htm failed, so its mark is
        // gone and its file holds the new text.
        QCOMPARE(a->isChanged(), failure == QLatin1String("read-only"));
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\a.htm")),
                 failure == QLatin1String("read-only") ? QByteArray("<P>a") : QByteArray("A<P>a\r\n"));
        // The three lines are there in both rows, so the failed save has neither emptied the
        // project file nor dropped a member from it.
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\site.tsp")),
                 QByteArray("c:\\web\\a.htm\r\nc:\\web\\b.htm\r\nc:\\web\\c.htm\r\n"));
        QCOMPARE(DocumentWindows().size(), 2);
    }

    void aProjectFileIsNeverNamedLikeAMember()
    {
        // Saving would write the member and then the project file over it.
        ProjectFixture f;
        f.openMember(QStringLiteral("a.htm"))->textBox()->setSelText(QStringLiteral("A"));
        StartSaveProjectAs();
        FileDialog *d = visibleFileDialog();
        QVERIFY(d);
        pressOk(d, QStringLiteral("c:\\web"), QStringLiteral("A.HTM"));
        // The comparison ignores case: A.HTM was entered, and the member a.htm is the one it
        // collides with.
        QCOMPARE(shownTexts(), QStringList{"The file name (a.htm) already exists in this project."});
        // The refusal comes before anything is written or renamed, so the dialog stays for another
        // name and the project keeps its own.
        QCOMPARE(visibleFileDialog(), d);
        QCOMPARE(projectLabel(3), QStringLiteral("site.tsp"));
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\a.htm")), QByteArray("<P>a"));
        d->close();
        flushEvents();
    }

    void saveProjectAsWritesOpenMembersIntoTheNewDirectory()
    {
        ProjectFixture f;
        // The target folder is made beforehand, so the save has a place to write into.
        QDir().mkpath(f.env.host(QStringLiteral("c:\\copy")));
        DocumentWindow *a = f.openMember(QStringLiteral("a.htm"));
        a->textBox()->setSelText(QStringLiteral("A"));
        StartSaveProjectAs();
        FileDialog *d = visibleFileDialog();
        QVERIFY(d);
        pressOk(d, QStringLiteral("c:\\copy"), QStringLiteral("new.tsp"));
        QVERIFY(!visibleFileDialog());
        QCOMPARE(projectLabel(3), QStringLiteral("new.tsp"));
        QCOMPARE(projectLabel(4), QStringLiteral("c:\\copy"));
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\copy\\a.htm")), QByteArray("A<P>a\r\n"));
        // Only members with a window are written to the new place; b.htm was not open, so its file
        // is not copied, while the project file lists both names under the new folder.
        QVERIFY(!f.env.fileExists(QStringLiteral("c:\\copy\\b.htm")));
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\copy\\new.tsp")),
                 QByteArray("c:\\copy\\a.htm\r\nc:\\copy\\b.htm\r\n"));
        // The edit belongs to the copy alone, and the page in the old directory keeps its bytes.
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\a.htm")), QByteArray("<P>a"));
        QVERIFY(!a->isChanged());
        QCOMPARE(program().frame.recentProjects.first()->text(), QStringLiteral("&1 c:\\copy\\new.tsp"));
    }

    void aFailedSaveProjectAsLeavesTheProjectWhereItWas()
    {
        ProjectFixture f;
        DocumentWindow *a = f.openMember(QStringLiteral("a.htm"));
        DocumentWindow *b = f.openMember(QStringLiteral("b.htm"));
        a->textBox()->setSelText(QStringLiteral("A"));
        b->textBox()->setSelText(QStringLiteral("B"));
        // a.htm can be written there, b.htm cannot.
        QDir().mkpath(f.env.host(QStringLiteral("c:\\copy")) + QStringLiteral("/b.htm"));
        StartSaveProjectAs();
        FileDialog *d = visibleFileDialog();
        QVERIFY(d);
        pressOk(d, QStringLiteral("c:\\copy"), QStringLiteral("new.tsp"));
        QVERIFY(DialogScript::lastText().startsWith(QStringLiteral("A critical-error has occured.")));
        QCOMPARE(visibleFileDialog(), d);
        QCOMPARE(projectLabel(3), QStringLiteral("site.tsp"));
        QCOMPARE(projectLabel(4), QStringLiteral("c:\\web"));
        // Even a.htm keeps its mark, though its text could be written to c:\copy: the project is
        // still in c:\web, where that edit has not been saved.
        QVERIFY(a->isChanged());
        QVERIFY(b->isChanged());
        QCOMPARE(program().frame.recentProjects.first()->text(), QStringLiteral("&1 c:\\web\\site.tsp"));
        d->cancel();
        flushEvents();
        // Proves that the project still points at its old directory: both edits land in c:\web,
        // which would not happen if a name or a mark had already been moved on.
        SaveCurrentProject();
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\a.htm")), QByteArray("A<P>a\r\n"));
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\b.htm")), QByteArray("B<P>b\r\n"));
    }

    void closingAsksOnceAndSavesEveryMember_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("Yes") << Answer::Yes;
        QTest::newRow("No") << Answer::No;
    }
    void closingAsksOnceAndSavesEveryMember()
    {
        QFETCH(Answer, answer);
        ProjectFixture f;
        DocumentWindow *a = f.openMember(QStringLiteral("a.htm"));
        DocumentWindow *b = f.openMember(QStringLiteral("b.htm"));
        a->textBox()->setSelText(QStringLiteral("A"));
        b->textBox()->setSelText(QStringLiteral("B"));
        // Cut down to one line after the project was opened, so the file itself tells whether it
        // was rewritten: two lines after Yes, one line after No.
        f.env.writeFile(QStringLiteral("c:\\web\\site.tsp"), "c:\\web\\b.htm\r\n");
        DialogScript::answer(answer);
        RunNamedCommand(QStringLiteral("CloseProject"));
        flushEvents();
        // Two pages are changed but one question is shown. The answer for the project has to
        // settle its pages too, so that closing their windows does not ask again.
        QCOMPARE(shownTexts(),
                 QStringList{QStringLiteral("The project (site.tsp) has changed.\n\nDo you wish to save changes.")});
        QCOMPARE(DialogScript::shown().first().buttons, platform::Buttons::YesNoEscapeCancels);
        const bool yes = answer == Answer::Yes;
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\a.htm")), yes ? QByteArray("A<P>a\r\n") : QByteArray("<P>a"));
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\b.htm")), yes ? QByteArray("B<P>b\r\n") : QByteArray("<P>b"));
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\site.tsp")),
                 yes ? QByteArray("c:\\web\\a.htm\r\nc:\\web\\b.htm\r\n") : QByteArray("c:\\web\\b.htm\r\n"));
        QCOMPARE(DocumentWindows().size(), 0);
        QVERIFY(!projectBarShown());
        QCOMPARE(ProjectMembers(), QStringList());
        QCOMPARE(projectLabel(3), QString());
        QCOMPARE(projectLabel(4), QString());
        // The mark that a close is under way has to be cleared at its end, whichever answer was
        // given.
        QVERIFY(!ProjectClosing());
    }

    // The project's close question taken back leaves the project and its
    // pages open, changed and unsaved.
    void takingTheProjectCloseBackKeepsTheProject()
    {
        ProjectFixture f;
        DocumentWindow *a = f.openMember(QStringLiteral("a.htm"));
        a->textBox()->setSelText(QStringLiteral("A"));
        DialogScript::answer(Answer::Cancel);
        // Goes through the menu rather than the command's name, so that the way a user closes a
        // project is covered as well.
        QVERIFY(triggerAction(QStringLiteral("MnuProject(18)")));
        flushEvents();
        QCOMPARE(shownTexts(),
                 QStringList{QStringLiteral("The project (site.tsp) has changed.\n\nDo you wish to save changes.")});
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\a.htm")), QByteArray("<P>a"));
        QCOMPARE(DocumentWindows(), QList<DocumentWindow *>{a});
        QVERIFY(a->isChanged());
        QVERIFY(projectBarShown());
        // A mark left set after Cancel would make the project look as if it were still closing.
        QVERIFY(!ProjectClosing());
    }

    void closingTheProgramAsksTheProjectQuestionOnce_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("Yes saves every member") << Answer::Yes;
        QTest::newRow("No saves nothing") << Answer::No;
    }
    void closingTheProgramAsksTheProjectQuestionOnce()
    {
        QFETCH(Answer, answer);
        ProjectFixture f;
        f.openMember(QStringLiteral("a.htm"))->textBox()->setSelText(QStringLiteral("A"));
        f.openMember(QStringLiteral("b.htm"))->textBox()->setSelText(QStringLiteral("B"));
        DialogScript::answer(answer);
        // The close must be accepted by the main window and still ask a single question, though
        // two pages are changed and their windows go with it.
        QVERIFY(program().frame.mainForm->close());
        QCOMPARE(shownTexts(),
                 QStringList{QStringLiteral("The project (site.tsp) has changed.\n\nDo you wish to save changes.")});
        const bool yes = answer == Answer::Yes;
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\a.htm")), yes ? QByteArray("A<P>a\r\n") : QByteArray("<P>a"));
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\b.htm")), yes ? QByteArray("B<P>b\r\n") : QByteArray("<P>b"));
    }

    void autoSaveSavesOnlyASavedProject()
    {
        ProjectFixture f;
        program().options.autoSave = QStringLiteral("Yes");
        program().options.autoSavePeriod = 1;
        auto *main = static_cast<MainWindow *>(program().frame.mainForm.data());
        // Old folders and one line only, so that a rewritten project file can be told from an
        // untouched one.
        f.env.writeFile(QStringLiteral("c:\\web\\site.tsp"), "c:\\old\\a.htm\r\n");
        DocumentWindow *a = f.openMember(QStringLiteral("a.htm"));
        a->textBox()->setSelText(QStringLiteral("A"));
        // The tick is called directly, so the test does not have to wait for a timer to run out.
        main->autoSaveTick();
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\a.htm")), QByteArray("A<P>a\r\n"));
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\site.tsp")),
                 QByteArray("c:\\web\\a.htm\r\nc:\\web\\b.htm\r\n"));
        QVERIFY(!a->isChanged());

        // A project that has no directory yet waits for Save Project As.
        CloseCurrentProject();
        flushEvents();
        // The new project has a bar and a member but no directory, so there is no place to which a
        // page could be saved without asking.
        NewProject();
        DialogScript::input(QStringLiteral("new.htm"));
        NewDocument();
        CurrentText()->setSelText(QStringLiteral("x"));
        DialogScript::clear();
        // The tick must stay quiet here: no dialog in the middle of the user's work, and the mark
        // stays so that the edit is still known to be unsaved.
        main->autoSaveTick();
        QVERIFY(DialogScript::shown().isEmpty());
        QVERIFY(CurrentDocument()->isChanged());
    }

    void closingAnUnchangedProjectAsksNothing()
    {
        ProjectFixture f;
        f.openMember(QStringLiteral("a.htm"));
        CloseCurrentProject();
        flushEvents();
        // Opening a page is no change, so neither the project nor the page has anything to ask.
        QVERIFY(DialogScript::shown().isEmpty());
        QCOMPARE(DocumentWindows().size(), 0);
        QVERIFY(!projectBarShown());
    }

    void closingANewProjectGoesThroughSaveProjectAs()
    {
        TestEnvironment env;
        // This template has no final line break, so a break found in the saved page further down
        // was added by the save.
        env.writeFile(QStringLiteral("d:\\default.fle"), "<HTML>");
        QDir().mkpath(env.host(QStringLiteral("c:\\site")));
        env.startMainWindow();
        RunNamedCommand(QStringLiteral("NewProject"));
        DialogScript::input(QStringLiteral("index.htm"));
        NewDocument();
        CurrentText()->setSelText(QStringLiteral("x"));

        // Cancelled: the project stays open, and a changed document asks again.
        DialogScript::clear();
        // Yes cannot save at once, because the project has no directory. The close stops there,
        // and the file dialog takes over to ask for one.
        DialogScript::answer(Answer::Yes);
        CloseCurrentProject();
        FileDialog *d = visibleFileDialog();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Save Project As"));
        d->cancel();
        flushEvents();
        // Cancelling the dialog takes back the whole close. If the mark stayed set, later closes
        // could be treated as part of it and the page would not ask, which the next step checks.
        QVERIFY(!ProjectClosing());
        QVERIFY(projectBarShown());
        QCOMPARE(documentTitles(), QStringList{"index.htm"});
        DialogScript::clear();
        CurrentDocument()->close(); // answered No by the script
        flushEvents();
        QCOMPARE(shownTexts(), QStringList{QStringLiteral(
                                   "The project file (index.htm) has changed.\n\nDo you wish to save changes.")});

        // Saved: the close goes on where it stopped.
        DialogScript::input(QStringLiteral("main.htm"));
        // The window of index.htm is closed, but the name is still a member; main.htm joins as the
        // second and is the one page with text to save.
        NewDocument();
        CurrentText()->setSelText(QStringLiteral("y"));
        DialogScript::clear();
        DialogScript::answer(Answer::Yes);
        CloseCurrentProject();
        d = visibleFileDialog();
        QVERIFY(d);
        // OK does two things here: it saves the project to c:\site and then carries on with the
        // close, so no window and no bar are left after it.
        pressOk(d, QStringLiteral("c:\\site"), QStringLiteral("site.tsp"));
        flushEvents();
        QCOMPARE(env.readFile(QStringLiteral("c:\\site\\main.htm")), QByteArray("y<HTML>\r\n"));
        // The page index.htm had no window when the project was saved, so it has no file, while
        // its name still stands in the project file.
        QVERIFY(!env.fileExists(QStringLiteral("c:\\site\\index.htm")));
        QCOMPARE(env.readFile(QStringLiteral("c:\\site\\site.tsp")),
                 QByteArray("c:\\site\\index.htm\r\nc:\\site\\main.htm\r\n"));
        QVERIFY(!projectBarShown());
        QCOMPARE(DocumentWindows().size(), 0);
        QVERIFY(!ProjectClosing());
    }

    void theSaveButtonSavesANewProjectUnderAName()
    {
        TestEnvironment env;
        env.startMainWindow();
        NewProject();
        DialogScript::input(QStringLiteral("index.htm"));
        NewDocument();
        CurrentText()->setSelText(QStringLiteral("x"));
        DialogScript::clear();
        // Save turns into Save Project As when the project has no directory, and it does so
        // straight away, with no question first.
        PressBarButton(BarButton::Save);
        FileDialog *d = visibleFileDialog();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Save Project As"));
        QVERIFY(DialogScript::shown().isEmpty());
        // Showing the dialog saves nothing by itself, so the mark stays until a name is given.
        QVERIFY(CurrentDocument()->isChanged());
        d->cancel();
        flushEvents();
    }

    void aMemberClosesWithTheProjectQuestions_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("Yes saves the project") << Answer::Yes;
        QTest::newRow("No clears every mark") << Answer::No;
    }
    void aMemberClosesWithTheProjectQuestions()
    {
        QFETCH(Answer, answer);
        ProjectFixture f;
        DocumentWindow *a = f.openMember(QStringLiteral("a.htm"));
        DocumentWindow *b = f.openMember(QStringLiteral("b.htm"));
        a->textBox()->setSelText(QStringLiteral("A"));
        b->textBox()->setSelText(QStringLiteral("B"));
        DialogScript::answer(answer);
        // Closing one changed page asks about that page, but the answer holds for the project: Yes
        // writes b.htm too, and either answer clears its mark.
        a->close();
        flushEvents();
        QCOMPARE(shownTexts(),
                 QStringList{QStringLiteral("The project file (a.htm) has changed.\n\nDo you wish to save changes.")});
        QCOMPARE(documentTitles(), QStringList{"b.htm"});
        QVERIFY(!b->isChanged());
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\b.htm")),
                 answer == Answer::Yes ? QByteArray("B<P>b\r\n") : QByteArray("<P>b"));
        DialogScript::clear();
        // The mark of b.htm went with the first answer, so its own close has nothing left to ask.
        b->close();
        flushEvents();
        QVERIFY(DialogScript::shown().isEmpty());
    }

    void pickingAMember()
    {
        ProjectFixture f;
        DocumentWindow *a = f.openMember(QStringLiteral("a.htm"));
        QVERIFY(a);
        QCOMPARE(a->textBox()->text(), QStringLiteral("<P>a"));
        QVERIFY(!a->isChanged());
        DocumentWindow *b = f.openMember(QStringLiteral("b.htm"));
        QCOMPARE(CurrentDocument(), b);
        // An open member comes to the front; no second window.
        pickMember(QStringLiteral("a.htm"));
        // Had the second pick of a.htm opened the page again, its title would stand here twice;
        // the window is only brought forward.
        QCOMPARE(documentTitles(), (QStringList{"a.htm", "b.htm"}));
        QCOMPARE(program().frame.mdi->activeSubWindow(), a);
    }

    void theBarsListOpensWhatTheUserPicks()
    {
        ProjectFixture f;
        QComboBox *list = program().frame.projectMembers;
        list->setFocus();
        // The key press needs a list that has the focus, and the window system may grant it late,
        // so this waits instead of checking once.
        QTRY_VERIFY(list->hasFocus());
        // The list starts on a.htm, its first member, with no window open, so Down moves to b.htm
        // and opens that alone.
        QTest::keyClick(list, Qt::Key_Down);
        flushEvents();
        QCOMPARE(documentTitles(), QStringList{"b.htm"});
        // The new window selects its own name without opening anything more.
        QCOMPARE(list->currentText(), QStringLiteral("b.htm"));
        // The window that has just opened took the focus, so it is given back to the list before
        // the next key.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Up);
        flushEvents();
        // The titles stand in the order the windows were opened, not in the order of the list.
        QCOMPARE(documentTitles(), (QStringList{"b.htm", "a.htm"}));
        QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("a.htm"));
    }

    void pickingIsIgnoredWhileANameIsAskedOrTheListIsLocked_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("lock");
        QTest::newRow("new file") << "NewFile"
                                  << "";
        QTest::newRow("open project") << "OpenProject"
                                      << "";
        QTest::newRow("list lock") << ""
                                   << "ChangeCombo";
    }
    void pickingIsIgnoredWhileANameIsAskedOrTheListIsLocked()
    {
        QFETCH(QString, mode);
        QFETCH(QString, lock);
        ProjectFixture f;
        SetDialogMode(DialogModeFromWord(mode));
        // The third row sets no mode and uses the lock instead, so the two reasons for ignoring a
        // pick are tested apart.
        program().marks.projectListLock = lock == QLatin1String("ChangeCombo");
        pickMember(QStringLiteral("a.htm"));
        QCOMPARE(DocumentWindows().size(), 0);
        // The lock holds for one pick: the pick it stopped also clears it, and the next one works
        // without further help.
        QVERIFY(!program().marks.projectListLock);
        SetDialogMode(DialogMode::None);
        // The index is already on a.htm, so nothing changes in the list; it is the direct call in
        // pickMember that opens the page this time.
        pickMember(QStringLiteral("a.htm"));
        QCOMPARE(DocumentWindows().size(), 1);
    }

    void pickingAMissingOrOversizedMember_data()
    {
        QTest::addColumn<bool>("procLink");
        QTest::newRow("64001 bytes") << false;
        QTest::newRow("link to /proc/self/pagemap") << true;
    }
    void pickingAMissingOrOversizedMember()
    {
        QFETCH(bool, procLink);
        ProjectFixture f;
        // Removed after the project was opened, so the list still has a name whose file is gone,
        // which a project file read now would no longer give.
        QFile::remove(f.env.host(QStringLiteral("c:\\web\\a.htm")));
        if (procLink) {
            // A link cannot be made over an existing name, so the fixture's b.htm has to go first.
            QFile::remove(f.env.host(QStringLiteral("c:\\web\\b.htm")));
            QVERIFY(QFile::link(QStringLiteral("/proc/self/pagemap"), f.env.host(QStringLiteral("c:\\web\\b.htm"))));
        } else {
            f.env.writeFile(QStringLiteral("c:\\web\\b.htm"), QByteArray(64001, 'b'));
        }
        pickMember(QStringLiteral("a.htm"));
        QCOMPARE(shownTexts(),
                 QStringList{missingMessage(QStringLiteral("c:\\web\\a.htm"), QStringLiteral("site.tsp"))});
        // A missing file costs the member its place in the list, as the message says.
        QCOMPARE(ProjectMembers(), QStringList{"b.htm"});
        QCOMPARE(DocumentWindows().size(), 0);
        DialogScript::clear();
        pickMember(QStringLiteral("b.htm"));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("This file (c:\\web\\b.htm) is to big for Tagsmith.")});
        QCOMPARE(DocumentWindows().size(), 0);
        // A file that is too big is still there, so unlike the missing one it stays a member and
        // only fails to open.
        QCOMPARE(ProjectMembers(), QStringList{"b.htm"});
    }

    void newProject()
    {
        TestEnvironment env;
        env.startMainWindow();
        RunNamedCommand(QStringLiteral("NewProject"));
        QVERIFY(projectBarShown());
        QCOMPARE(projectLabel(3), QStringLiteral("Untitled"));
        // The leading space belongs to the label's text. The label normally shows the directory,
        // so this wording stands in for a folder and must not be used as a path.
        QCOMPARE(projectLabel(4), QStringLiteral(" PROJECT NOT SAVED."));
        QVERIFY(!ProjectIsSaved());
        QCOMPARE(ProjectMembers(), QStringList());
        // Picking in an unsaved project opens nothing.
        program().frame.projectMembers->addItem(QStringLiteral("a.htm"));
        // The name is in the list, but without a project directory no path can be made from it, so
        // the pick ends without a window or a message.
        pickMember(QStringLiteral("a.htm"));
        QCOMPARE(DocumentWindows().size(), 0);
        QVERIFY(DialogScript::shown().isEmpty());
    }

    void noNewProjectOverLooseDocuments()
    {
        TestEnvironment env;
        env.startMainWindow();
        NewDocument();
        // A page that belongs to no project is open, so the new project is turned down: the bar
        // stays hidden and the page keeps its window.
        NewProject();
        QVERIFY(!projectBarShown());
        QCOMPARE(documentTitles(), QStringList{"Untitled"});
    }
};

QTEST_MAIN(TestProjects)
#include "test_projects.moc"
