/*
 * Checks how names and files get into a project and out again: reading project lines, judging a
 * name, then adding, removing and renaming members. The tests that run a command queue their typed
 * names first; the command takes them in order and gets an empty name, which means Cancel, once
 * they run out. Afterwards the tests compare the places that have to agree: the list in the
 * project bar, the document windows and the files on disk. Several go on to SaveCurrentProject,
 * because a new member's text reaches the project directory only then.
 */
#include "core/commands.h"
#include "projects/project_model.h"
#include "tests/projects/project_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using platform::Answer;
using platform::DialogScript;

namespace {

// The wording is compared letter for letter with the prompt the program shows, so the spelling
// here has to stay as the program writes it.
QString newFilePrompt()
{
    return QStringLiteral(
        "Enter a name for your new file.\n\nExample: newfile.htm\n\nNote: You should use a file name with a "
        "maximum of eight characters, with a \".htm\" exstension.");
}

} // namespace

class TestProjectFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Even where every line's file seemed to exist, a member is a file of
    // the project directory: no name leads out of it or names the folder.
    void projectLinesNameOnlyFilesOfTheDirectory()
    {
        // Seven lines: a good one behind a byte order mark, four whose last part is empty, a dot
        // name or a path with slashes, a blank one, and a good one from another directory.
        const QStringList lines = {QStringLiteral("\uFEFFc:\\web\\a.htm"), QStringLiteral("c:\\web\\"),
                                   QStringLiteral("c:\\web\\.."),          QStringLiteral("c:\\web\\."),
                                   QStringLiteral("c:\\web\\x/../../etc"), QStringLiteral("  "),
                                   QStringLiteral("c:\\other\\b.htm")};
        const ProjectLines read = ReadProjectLines(lines, [](const QString &) { return true; });
        QCOMPARE(read.members, (QStringList{QStringLiteral("a.htm"), QStringLiteral("b.htm")}));
        QCOMPARE(read.missing, lines.mid(1, 4));
        // Now nothing exists, so the two good lines are missing as well: seven lines less the
        // blank one gives 6.
        const ProjectLines none = ReadProjectLines(lines, [](const QString &) { return false; });
        QVERIFY(none.members.isEmpty());
        QCOMPARE(none.missing.size(), 6);
    }

    void nameChecks_data()
    {
        QTest::addColumn<QString>("name");
        // An empty refusal means that the name is accepted.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("already a member")
            << "index.htm"
            << "The file name (index.htm) already exists in this project.\n\nPlease use another file name.";
        QTest::newRow("no .htm") << "index.txt"
                                 << "The file name format (index.txt) cant be used.\n\nPlease try again.";
        QTest::newRow("nothing before .htm") << ".htm"
                                             << "The file name format (.htm) cant be used.\n\nPlease try again.";
        // Nine letters and .htm make 13 characters, one too many; the row further down with eight
        // letters makes 12 and passes.
        QTest::newRow("thirteen characters") << "abcdefghi.htm"
                                             << "The file name (abcdefghi.htm) is to long.\n\nPlease try again.";
        QTest::newRow("a blank")
            << "a b.htm"
            << "The file name (a b.htm) contains charachers that cant be used.\n\nPlease try again.";
        QTest::newRow("a plus")
            << "a+b.htm"
            << "The file name (a+b.htm) contains charachers that cant be used.\n\nPlease try again.";
        QTest::newRow("a backslash")
            << "..\\a.htm"
            << "The file name (..\\a.htm) contains charachers that cant be used.\n\nPlease try again.";
        QTest::newRow("a drive")
            << "c:a.htm"
            << "The file name (c:a.htm) contains charachers that cant be used.\n\nPlease try again.";
        // The member list given to the check holds OLD.HTM, so old.htm is refused only if letters
        // are compared without regard to case.
        QTest::newRow("a member written in capitals")
            << "old.htm"
            << "The file name (old.htm) already exists in this project.\n\nPlease use another file name.";
        QTest::newRow(".html") << "a.html"
                               << "";
        QTest::newRow("twelve characters") << "abcdefgh.htm"
                                           << "";
        // The name needs .htm somewhere after its first character, not at its end, so a.html and
        // a.htm.bak both pass while index.txt and .htm do not.
        QTest::newRow("anything after .htm") << "a.htm.bak"
                                             << "";
    }
    void nameChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        QCOMPARE(MemberNameRefusal(name, {QStringLiteral("index.htm"), QStringLiteral("OLD.HTM")}), refusal);
    }

    void newFileAsksUntilTheNameIsGood()
    {
        ProjectFixture f;
        // Adding to the bar's list is enough to make index.htm a member, since the list is where
        // ProjectMembers gets its names; no file or window is needed.
        program().frame.projectMembers->addItem(QStringLiteral("index.htm"));
        // Typed names are put into small letters before they are judged: INDEX.HTM is refused as
        // index.htm, and New.Htm joins as new.htm.
        DialogScript::input(QStringLiteral("INDEX.HTM"));
        DialogScript::input(QStringLiteral("New.Htm"));
        RunNamedCommand(QStringLiteral("NewFile"));
        flushEvents();
        const QList<platform::ShownBox> &shown = DialogScript::shown();
        // The prompt, the refusal of the first name and the prompt again make three boxes.
        QCOMPARE(shown.size(), 3);
        QVERIFY(shown[0].isInput);
        QCOMPARE(shown[0].title, QStringLiteral("New File"));
        QCOMPARE(shown[0].text, newFilePrompt());
        QCOMPARE(shown[1].text,
                 QStringLiteral(
                     "The file name (index.htm) already exists in this project.\n\nPlease use another file name."));
        QCOMPARE(shown[1].title, QStringLiteral("Tagsmith Message"));
        QVERIFY(shown[2].isInput);
        QCOMPARE(ProjectMembers(), (QStringList{"a.htm", "b.htm", "index.htm", "new.htm"}));
        QCOMPARE(program().frame.projectMembers->currentText(), QStringLiteral("new.htm"));
        DocumentWindow *doc = CurrentDocument();
        QCOMPARE(doc->windowTitle(), QStringLiteral("new.htm"));
        // The text comes from d:\default.fle, which the fixture wrote as the template for new
        // pages.
        QCOMPARE(doc->textBox()->text(), QStringLiteral("<HTML>\r\n</HTML>\r\n"));
        // A new page starts without a change mark although it has no file yet, so the save below
        // must not go by the mark alone.
        QVERIFY(!doc->isChanged());
        QCOMPARE(CurrentDialogMode(), DialogMode::None);
        QVERIFY(!f.env.fileExists(QStringLiteral("c:\\web\\new.htm")));
        // The template already ends in a line break, so the saved bytes equal it; text without a
        // final break gets one when saved, as the other tests show.
        SaveCurrentProject();
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\new.htm")), QByteArray("<HTML>\r\n</HTML>\r\n"));
    }

    void aMemberListedInCapitalsIsTheSameFile()
    {
        // Two members for one file would let one window's save overwrite the other's.
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\index.htm"), "<P>i");
        env.writeFile(QStringLiteral("c:\\web\\site.tsp"), "C:\\WEB\\INDEX.HTM\r\n");
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\web\\site.tsp"));
        // A member keeps the letters of its line in the project file, even where the file on disk
        // is written differently.
        QCOMPARE(ProjectMembers(), QStringList{"INDEX.HTM"});
        DialogScript::input(QStringLiteral("index.htm"));
        // The only queued name is refused and the next prompt gets an empty one, so the command
        // ends without opening a window.
        RunNamedCommand(QStringLiteral("NewFile"));
        QCOMPARE(shownTexts().value(1),
                 QStringLiteral(
                     "The file name (index.htm) already exists in this project.\n\nPlease use another file name."));
        QCOMPARE(DocumentWindows().size(), 0);
        DialogScript::clear();
        // The second way into the list has to make the same comparison, or the file could still
        // join twice through the file dialog.
        QVERIFY(!AddProjectFile(QStringLiteral("c:\\web"), QStringLiteral("index.htm")));
        QCOMPARE(ProjectMembers(), QStringList{"INDEX.HTM"});
    }

    void givingUpChangesNothing()
    {
        ProjectFixture f;
        DialogScript::input(QStringLiteral("bad"));
        RunNamedCommand(QStringLiteral("NewFile")); // then the script gives "" (Cancel)
        // "bad" has no .htm, so it is refused: prompt, refusal and second prompt make three boxes,
        // and the empty answer to the last ends the command.
        QCOMPARE(DialogScript::shown().size(), 3);
        QCOMPARE(ProjectMembers(), (QStringList{"a.htm", "b.htm"}));
        QCOMPARE(DocumentWindows().size(), 0);
        QCOMPARE(CurrentDialogMode(), DialogMode::None);
    }

    void aNameThatExistsInTheDirectoryAsksToReplace_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("Yes") << Answer::Yes;
        QTest::newRow("No") << Answer::No;
    }
    void aNameThatExistsInTheDirectoryAsksToReplace()
    {
        QFETCH(Answer, answer);
        ProjectFixture f;
        f.env.writeFile(QStringLiteral("c:\\web\\old.htm"), "old");
        DialogScript::input(QStringLiteral("old.htm"));
        // The typed name and the button are queued separately: the name goes to the prompt, the
        // button to the question that follows it.
        DialogScript::answer(answer);
        RunNamedCommand(QStringLiteral("NewFile"));
        flushEvents();
        // Box 0 is the name prompt, so the replace question is box 1. The name is no member, only
        // a file in the project directory, and that is why it is asked about and not refused.
        QCOMPARE(DialogScript::shown().at(1).text,
                 QStringLiteral(
                     "The file name (old.htm) already exists in the project directory.\n\nReplace existing file."));
        QCOMPARE(DialogScript::shown().at(1).buttons, platform::Buttons::YesNo);
        // The file is replaced when the project is saved, not before.
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\old.htm")), QByteArray("old"));
        if (answer == Answer::No) {
            QCOMPARE(DialogScript::shown().size(), 3); // asked again, then given up
            QCOMPARE(DocumentWindows().size(), 0);
            return;
        }
        QCOMPARE(documentTitles(), QStringList{"old.htm"});
        // Only now does the template text take the place of "old", which is what the Yes agreed
        // to.
        SaveCurrentProject();
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\old.htm")), QByteArray("<HTML>\r\n</HTML>\r\n"));
    }

    void anUnsavedProjectHasNoDirectoryToAsk()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\old.htm"), "old");
        env.startMainWindow();
        NewProject();
        DialogScript::input(QStringLiteral("old.htm"));
        NewDocument();
        QCOMPARE(DialogScript::shown().size(), 1);
        QCOMPARE(documentTitles(), QStringList{"old.htm"});
    }

    void addFile_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Answer>("answer");
        // The messages are complete, so an empty list also states that no question was asked. In
        // rows without the replace question the answer column is not used.
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("added");
        const QString replace =
            QStringLiteral("The file (c.htm) already exists in the project directory.\n\nReplace existing file.");
        QTest::newRow("from elsewhere") << "c:\\other"
                                        << "d.htm" << Answer::No << QStringList() << true;
        // Here the chosen file is the very file in the project directory, so nothing would be
        // replaced and no question is due.
        QTest::newRow("already in the project directory") << "c:\\web"
                                                          << "c.htm" << Answer::No << QStringList() << true;
        QTest::newRow("replace, Yes") << "c:\\other"
                                      << "c.htm" << Answer::Yes << QStringList{replace} << true;
        QTest::newRow("replace, No") << "c:\\other"
                                     << "c.htm" << Answer::No << QStringList{replace} << false;
        QTest::newRow("already a member")
            << "c:\\other"
            << "a.htm" << Answer::No << QStringList{"The file name (a.htm) already exists in this project."} << false;
        QTest::newRow("a member in other letters")
            << "c:\\other"
            << "A.htm" << Answer::No << QStringList{"The file name (A.htm) already exists in this project."} << false;
        // The project file's own name counts as taken, because saving a member under it would
        // collide with the project file.
        QTest::newRow("the project file itself")
            << "c:\\web"
            << "site.tsp" << Answer::No << QStringList{"The file name (site.tsp) already exists in this project."}
            << false;
        QTest::newRow("missing") << "c:\\other"
                                 << "none.htm" << Answer::No << QStringList{"Cant find file (c:\\other\\none.htm)."}
                                 << false;
        // Files under /proc report a size of 0 however much can be read from them, so a limit that
        // trusted the reported size would let this one through.
        QTest::newRow("a link to a /proc file")
            << "c:\\other"
            << "p.htm" << Answer::No << QStringList{"The file (c:\\other\\p.htm) is to big for Tagsmith."} << false;
    }
    void addFile()
    {
        QFETCH(QString, directory);
        QFETCH(QString, name);
        QFETCH(Answer, answer);
        QFETCH(QStringList, messages);
        QFETCH(bool, added);
        ProjectFixture f;
        f.env.writeFile(QStringLiteral("c:\\other\\c.htm"), "other c");
        f.env.writeFile(QStringLiteral("c:\\other\\d.htm"), "other d");
        f.env.writeFile(QStringLiteral("c:\\other\\a.htm"), "other a");
        f.env.writeFile(QStringLiteral("c:\\web\\c.htm"), "web c");
        // The link is made after the files above, whose writing has put the folder c:\other in
        // place; QFile::link does not create folders.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/pagemap"), f.env.host(QStringLiteral("c:\\other\\p.htm"))));
        // Only the replace question takes an answer.
        if (messages.value(0).endsWith(QLatin1String("Replace existing file.")))
            DialogScript::answer(answer);
        QCOMPARE(AddProjectFile(directory, name), added);
        QCOMPARE(shownTexts(), messages);
        // The rows for a.htm and A.htm are refused, yet the name is found in the list because the
        // first member is there. The second half allows for that: added is false, the name in
        // small letters is a.htm, so true is expected.
        QCOMPARE(ProjectMembers().contains(name, Qt::CaseInsensitive),
                 added || name.toLower() == QLatin1String("a.htm"));
        if (!added) {
            QCOMPARE(DocumentWindows().size(), 0);
            return;
        }
        DocumentWindow *doc = CurrentDocument();
        QCOMPARE(doc->windowTitle(), name);
        QVERIFY(!doc->isChanged());
        // Read before the save, because in the row for c:\web the source and the saved file are
        // one and the same. For "replace, Yes" this is "other c", which shows that the window took
        // the chosen file and not the one it will replace.
        const QByteArray source = f.env.readFile(JoinPath(directory, name));
        QCOMPARE(doc->textBox()->text(), QString::fromLatin1(source));
        QCOMPARE(ProjectMembers().last(), name);
        SaveCurrentProject();
        // The sources have no final line break, so the save adds one: "other d" is written as
        // "other d" and a line break.
        QCOMPARE(f.env.readFile(JoinPath(QStringLiteral("c:\\web"), name)), source + "\r\n");
    }

    void addFileThroughTheDialog()
    {
        ProjectFixture f;
        f.env.writeFile(QStringLiteral("c:\\other\\d.htm"), "other d");
        // The one file dialog serves several purposes, and the mode tells it which. It has to be
        // set before the dialog is shown, and is set again for each later showing.
        SetDialogMode(DialogMode::AddProjectFile);
        ShowDialog(QStringLiteral("FileDialog"));
        FileDialog *d = visibleFileDialog();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Add File"));
        // The name a.htm is already a member, and c:\other holds no such file, so the addition
        // cannot go through.
        pressOk(d, QStringLiteral("c:\\other"), QStringLiteral("a.htm"));
        QCOMPARE(visibleFileDialog(), d); // refused: the dialog stays
        // The member takes the letters of the file on disk, not those typed: D.HTM joins as d.htm.
        pressOk(d, QStringLiteral("c:\\other"), QStringLiteral("D.HTM"));
        QVERIFY(!visibleFileDialog());
        QCOMPARE(documentTitles(), QStringList{"d.htm"});
        QCOMPARE(ProjectMembers(), (QStringList{"a.htm", "b.htm", "d.htm"}));
        // A name typed with a folder joins by its own name: a member named
        // "..\\e.htm" would be saved outside the project directory.
        f.env.writeFile(QStringLiteral("c:\\other\\e.htm"), "e");
        // The file itself is never used; writing it makes the folder c:\other\sub exist for the
        // dialog to stand in.
        f.env.writeFile(QStringLiteral("c:\\other\\sub\\keep.txt"), "x");
        SetDialogMode(DialogMode::AddProjectFile);
        ShowDialog(QStringLiteral("FileDialog"));
        d = visibleFileDialog();
        QVERIFY(d);
        pressOk(d, QStringLiteral("c:\\other\\sub"), QStringLiteral("..\\e.htm"));
        QVERIFY(!visibleFileDialog());
        QCOMPARE(ProjectMembers(), (QStringList{"a.htm", "b.htm", "d.htm", "e.htm"}));
        // A file in letters of its own joins, and is saved, by those letters.
        f.env.writeFile(QStringLiteral("c:\\other\\Contact.HTM"), "contact");
        SetDialogMode(DialogMode::AddProjectFile);
        ShowDialog(QStringLiteral("FileDialog"));
        d = visibleFileDialog();
        QVERIFY(d);
        pressOk(d, QStringLiteral("c:\\other"), QStringLiteral("contact.htm"));
        QVERIFY(!visibleFileDialog());
        QCOMPARE(ProjectMembers(), (QStringList{"a.htm", "b.htm", "d.htm", "e.htm", "Contact.HTM"}));
        SaveCurrentProject();
        // Looks at the host's own path, where the letters matter, since Contact.HTM and
        // contact.htm can be two different files there.
        QVERIFY(QFileInfo::exists(f.env.hostC() + QStringLiteral("/web/Contact.HTM")));
    }

    void removeFileClosesTheMemberAndKeepsTheFile()
    {
        ProjectFixture f;
        f.openMember(QStringLiteral("a.htm"));
        // Opened last, so b.htm is the current document, and that is the one RemoveProjectFile
        // acts on.
        DocumentWindow *b = f.openMember(QStringLiteral("b.htm"));
        b->textBox()->setSelText(QStringLiteral("B"));
        RunNamedCommand(QStringLiteral("RemoveProjectFile")); // the close question is answered No
        flushEvents();
        QCOMPARE(shownTexts(),
                 QStringList{QStringLiteral("The project file (b.htm) has changed.\n\nDo you wish to save changes.")});
        QCOMPARE(documentTitles(), QStringList{"a.htm"});
        QCOMPARE(ProjectMembers(), QStringList{"a.htm"});
        QVERIFY(f.env.fileExists(QStringLiteral("c:\\web\\b.htm")));
        // Taking a member off the list does not touch the disk; the project file loses its line
        // only with this save.
        SaveCurrentProject();
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\site.tsp")), QByteArray("c:\\web\\a.htm\r\n"));
    }

    void removeFileOfAMemberWithoutAWindowDoesNothing()
    {
        ProjectFixture f;
        f.openMember(QStringLiteral("a.htm"));
        // A mode in which a name is being asked makes the list ignore a change of selection. So
        // b.htm can be selected without its window opening, which leaves the list on b.htm and the
        // only window on a.htm.
        SetDialogMode(DialogMode::NewFile);
        program().frame.projectMembers->setCurrentIndex(1);
        SetDialogMode(DialogMode::None);
        // With the list and the window naming different members, neither may go: b.htm stays
        // listed and a.htm stays open.
        RemoveProjectFile();
        QCOMPARE(ProjectMembers(), (QStringList{"a.htm", "b.htm"}));
        QCOMPARE(documentTitles(), QStringList{"a.htm"});
    }

    void renameFileThenSave()
    {
        ProjectFixture f;
        DocumentWindow *a = f.openMember(QStringLiteral("a.htm"));
        // The first name belongs to another member and is refused, so the prompt comes back for
        // the second: three boxes in all.
        DialogScript::input(QStringLiteral("b.htm"));
        DialogScript::input(QStringLiteral("Home.htm"));
        RunNamedCommand(QStringLiteral("RenameProjectFile"));
        const QList<platform::ShownBox> &shown = DialogScript::shown();
        QCOMPARE(shown.first().title, QStringLiteral("Rename File"));
        QVERIFY(shown.first().text.startsWith(
            QStringLiteral("Enter a new name for the file (a.htm).\n\nExample: newfile.htm")));
        QCOMPARE(shown.size(), 3);
        QCOMPARE(a->windowTitle(), QStringLiteral("home.htm"));
        // The renamed member moves to the end of the list, and the project file follows that order
        // when it is saved.
        QCOMPARE(ProjectMembers(), (QStringList{"b.htm", "home.htm"}));
        QCOMPARE(program().frame.projectMembers->currentText(), QStringLiteral("home.htm"));
        QCOMPARE(CurrentDialogMode(), DialogMode::None);
        SaveCurrentProject();
        // The window is written under its new name although nothing was typed into it, and the
        // file with the old name stays as it was.
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\home.htm")), QByteArray("<P>a\r\n"));
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\a.htm")), QByteArray("<P>a"));
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\site.tsp")),
                 QByteArray("c:\\web\\b.htm\r\nc:\\web\\home.htm\r\n"));
    }

    // With the limits lifted a member renamed to its name in other letters
    // is renamed, its file too; under the original limits that name is
    // the member's own and refused.
    void renameToNewLetters_data()
    {
        QTest::addColumn<bool>("lifted");
        QTest::newRow("lifted") << true;
        QTest::newRow("original limits") << false;
    }
    void renameToNewLetters()
    {
        QFETCH(bool, lifted);
        ProjectFixture f;
        program().options.limits = lifted ? Limits::Lifted : Limits::Original;
        DocumentWindow *a = f.openMember(QStringLiteral("a.htm"));
        a->textBox()->setSelText(QStringLiteral("new"));
        // Under the original limits the typed name becomes a.htm, which is already in the list;
        // lifted, its capital A is kept.
        DialogScript::input(QStringLiteral("A.htm"));
        RunNamedCommand(QStringLiteral("RenameProjectFile"));
        if (!lifted) {
            QCOMPARE(shownTexts().at(1),
                     QStringLiteral(
                         "The file name (a.htm) already exists in this project.\n\nPlease use another file name."));
            QCOMPARE(a->windowTitle(), QStringLiteral("a.htm"));
            return;
        }
        QCOMPARE(shownTexts().size(), 1); // the name's question alone
        QCOMPARE(a->windowTitle(), QStringLiteral("A.htm"));
        QCOMPARE(ProjectMembers(), (QStringList{"b.htm", "A.htm"}));
        QCOMPARE(program().frame.projectMembers->currentText(), QStringLiteral("A.htm"));
        SaveCurrentProject();
        // Three names and no more: the old a.htm must not be left beside A.htm. The folder is
        // listed on the host because only its real letters can show that.
        QCOMPARE(QDir(f.env.hostC() + QStringLiteral("/web")).entryList(QDir::Files),
                 (QStringList{"A.htm", "b.htm", "site.tsp"}));
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\A.htm")), QByteArray("new<P>a\r\n"));
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\site.tsp")),
                 QByteArray("c:\\web\\b.htm\r\nc:\\web\\A.htm\r\n"));
    }

    void cancelledRenameLeavesTheListWorking()
    {
        ProjectFixture f;
        DocumentWindow *a = f.openMember(QStringLiteral("a.htm"));
        // No name is queued, so the prompt gets an empty one, which counts as Cancel.
        RenameProjectFile(); // Cancel
        QCOMPARE(a->windowTitle(), QStringLiteral("a.htm"));
        QCOMPARE(CurrentDialogMode(), DialogMode::None);
        QCOMPARE(ProjectMembers(), (QStringList{"a.htm", "b.htm"}));
        // A dialog mode left behind by the cancelled rename could make the list ignore this pick,
        // so a second window proves that the mode was given back.
        pickMember(QStringLiteral("b.htm"));
        QCOMPARE(documentTitles(), (QStringList{"a.htm", "b.htm"}));
    }
};

QTEST_MAIN(TestProjectFiles)
#include "test_project_files.moc"
