/*
 * Checks which external program starts, and with what command line, when a page, a help topic, a
 * user tool or an accessory is opened, and which message appears when nothing can start. Each test
 * sets up an environment that maps DOS paths such as c:\bin\browser to host files, acts through a
 * command or a direct call, and then reads the recorded starts, the recorded boxes and, where it
 * matters, the browser history d:\browser.fle. Ini values and the fields of program() are shared
 * with the code under test, so they must be set before the command runs. Tests with two rounds
 * clear the recorded starts in between, because the records add up.
 */
#include "app/browser.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/message_box.h"
#include "platform/program_directory.h"
#include "platform/program_start.h"
#include "projects/projects.h"
#include "tests/support/test_environment.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using platform::DialogScript;
using platform::ProgramStarts;

namespace {

// The fixture installs a program at this DOS path and sets it in the ini, so it is also the start
// of most expected command lines.
const QString kBrowser = QStringLiteral("c:\\bin\\browser");
// These texts are compared character for character with the box shown, line breaks and spelling
// included.
const QString kNotSaved = QStringLiteral("The current file has not been saved and cant be viewed in the browser.\n\n"
                                         "Please save your file or project and try again.");
const QString kNoBrowser =
    QStringLiteral("The browser path has not been set.\n\nSet the browser path in the Run menu and try again.");
// Expected for the help contents, the dialog help and a web address; the page menubar.htm gives
// the shorter text above instead.
const QString kNoHelpBrowser =
    QStringLiteral("The browser path has not been set.\n\nTagsmith help is in HTML file format and "
                   "needs a browser.\n\nSet your browser path in the Run menu and try again.");

// Puts a small script at a DOS path. With executable set to false the file exists but may not be
// run, which is what the "not executable" row below needs to tell error 75 from error 53.
void makeProgram(TestEnvironment &env, const QString &dosPath, bool executable = true)
{
    env.writeFile(dosPath, "#!/bin/sh\n");
    // setPermissions replaces the whole set of rights, so reading and writing have to be named
    // again beside the right to execute.
    QFile::setPermissions(env.host(dosPath), executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                        : QFile::ReadOwner | QFile::WriteOwner);
}

// A main window with the browser installed and set, and one saved page open.
struct Fixture {
    // Belongs to the fixture, so the mapped drives last exactly as long as the test that declares
    // it.
    TestEnvironment env;
    Fixture()
    {
        makeProgram(env, kBrowser);
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "<HTML>");
        env.startMainWindow();
        // Tests overwrite this same key after the window has started and expect the very next
        // command to follow the new value.
        WriteIni(ini::Paths, ini::Browser, kBrowser);
    }
    // Kept out of the constructor because some tests need an untitled document, a project or no
    // document at all. The result is whatever document is current once the page has been opened.
    DocumentWindow *openPage()
    {
        OpenDocumentFile(QStringLiteral("c:\\web\\a.htm"));
        return CurrentDocument();
    }
};

// One string for each start in the order recorded, with the program, a blank and its argument,
// such as c:\bin\browser c:\web\a.htm. An empty list means that nothing was started.
QStringList starts()
{
    return ProgramStarts::commandLines();
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table for the
// slot of the same name, which then runs once for each row and reads its columns with QFETCH.
class TestBrowser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savedPageOpensInTheBrowserAndTheBrowserIsRecorded()
    {
        Fixture f;
        // One older entry is there beforehand, so the test can tell a new line put on top from a
        // file that was simply overwritten.
        f.env.writeFile(QStringLiteral("d:\\browser.fle"), "c:\\old\\one.exe\r\n");
        f.openPage();
        RunNamedCommand(cmd::ViewInBrowser);
        QCOMPARE(starts(), QStringList{kBrowser + QStringLiteral(" c:\\web\\a.htm")});
        QCOMPARE(f.env.readFile(QStringLiteral("d:\\browser.fle")),
                 QByteArray("c:\\bin\\browser\r\nc:\\old\\one.exe\r\n"));
        // Starting the default browser also stores it as the request. Since a request wins over
        // the ini, a later change of the ini alone would not take effect.
        QCOMPARE(program().browserRequest, kBrowser);
        QCOMPARE(DialogScript::shown().size(), 0);
    }

    // The ini still names c:\bin\browser here, so only the request can explain a start of the
    // other program. The browser that really ran is also the one recorded.
    void browserRequestWinsOverTheDefault()
    {
        Fixture f;
        const QString other = QStringLiteral("c:\\netscape\\netscape.exe");
        makeProgram(f.env, other);
        f.openPage();
        program().browserRequest = other;
        ViewInBrowser();
        QCOMPARE(starts(), QStringList{other + QStringLiteral(" c:\\web\\a.htm")});
        QVERIFY(f.env.readFile(QStringLiteral("d:\\browser.fle")).startsWith("c:\\netscape\\netscape.exe\r\n"));
    }

    // Each row removes just one condition: the first has a valid browser but no saved file, the
    // second a saved page but an empty browser path. The message therefore shows which check
    // refused.
    void nothingStartsWithoutASavedPageOrABrowser_data()
    {
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<QString>("browser");
        QTest::addColumn<QString>("message");
        QTest::newRow("untitled document") << true << kBrowser << kNotSaved;
        QTest::newRow("no browser set") << false << QString() << kNoBrowser;
    }
    void nothingStartsWithoutASavedPageOrABrowser()
    {
        QFETCH(bool, untitled);
        QFETCH(QString, browser);
        QFETCH(QString, message);
        Fixture f;
        // Replaces the path set by the fixture, and in the second row empties it.
        WriteIni(ini::Paths, ini::Browser, browser);
        if (untitled)
            NewDocument();
        else
            f.openPage();
        RunNamedCommand(cmd::ViewInBrowser);
        QCOMPARE(starts(), QStringList());
        // Exactly one box is expected, so a second message following the first would fail here.
        QCOMPARE(DialogScript::shown().size(), 1);
        QCOMPARE(DialogScript::shown().first().text, message);
        QCOMPARE(DialogScript::shown().first().icon, platform::Icon::Information);
        QCOMPARE(DialogScript::shown().first().title, QStringLiteral("Tagsmith Message"));
        // The history may only name browsers that were started, so the file must not even be
        // created.
        QVERIFY(!f.env.fileExists(QStringLiteral("d:\\browser.fle")));
    }

    // Without a browser of its own the editor uses the desktop's; one set in
    // the Run menu always wins.
    void desktopBrowserServesWhenNoneIsSet_data()
    {
        // The page is the argument given to the command and stays empty for commands that need
        // none. The last column is the DOS path that the started program should receive.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("argument");
        // The QString around the command gives the value the type of its column, which Qt Test
        // checks when the row is filled.
        QTest::newRow("F5") << QString(cmd::ViewInBrowser) << ""
                            << "c:\\web\\a.htm";
        QTest::newRow("contents") << QString(cmd::ShowHelpPage) << "contents.htm"
                                  << "d:\\contents.htm";
        QTest::newRow("dialog help") << QString(cmd::ShowDialogHelp) << ""
                                     << "d:\\dialoghp.htm";
        QTest::newRow("file dialog help") << QString(cmd::ShowHelpPage) << "menubar.htm"
                                          << "d:\\menubar.htm";
    }
    void desktopBrowserServesWhenNoneIsSet()
    {
        QFETCH(QString, command);
        QFETCH(QString, page);
        QFETCH(QString, argument);
        Fixture f;
        f.openPage();
        makeProgram(f.env, QStringLiteral("c:\\desktop\\xdg-open"));
        // The search path holds only this folder, so the program found is the one made above and
        // not one installed on the machine running the test.
        platform::setProgramSearchPath({f.env.hostC() + QStringLiteral("/desktop")});

        // First round: a browser is set and the desktop's is available too, so this shows that the
        // set one wins.
        RunNamedCommand(command, page);
        QCOMPARE(starts(), QStringList{kBrowser + QLatin1Char(' ') + argument});
        // Whatever the first round left is the reference for the end of the test. Viewing a page
        // records the browser, while opening help does not.
        const QByteArray history = f.env.readFile(QStringLiteral("d:\\browser.fle"));

        ProgramStarts::clear();
        // Viewing a page in the first round stored c:\bin\browser as the request. Without clearing
        // it, that browser would win again and the desktop's would never be tried.
        program().browserRequest.clear();
        WriteIni(ini::Paths, ini::Browser, QString());
        RunNamedCommand(command, page);
        // The boxes are not cleared between the rounds, so a count of zero covers both of them.
        QCOMPARE(DialogScript::shown().size(), 0);
        QCOMPARE(ProgramStarts::commands().size(), 1);
        // Commands are compared here in host form. A desktop program knows nothing of drive
        // letters, so both its own path and the page must have been translated, c:\web\a.htm
        // becoming the host file behind it.
        QCOMPARE(ProgramStarts::commands().first().program, f.env.hostC() + QStringLiteral("/desktop/xdg-open"));
        QCOMPARE(ProgramStarts::commands().first().arguments, QStringList{f.env.host(argument)});
        // The history keeps the browsers the user chose.
        QCOMPARE(f.env.readFile(QStringLiteral("d:\\browser.fle")), history);
    }

    // The expected bytes tell whether the save took place: the typed x and a final line break
    // appear on disk only after saving.
    void autoBrowserSavesFirstOnlyWhenYes_data()
    {
        QTest::addColumn<QString>("autoBrowser");
        QTest::addColumn<QByteArray>("onDisk");
        QTest::newRow("Yes") << "Yes" << QByteArray("x<HTML>\r\n");
        QTest::newRow("No") << "No" << QByteArray("<HTML>");
        // The option is compared with its case, so a lower-case "yes" counts as no.
        QTest::newRow("yes is not Yes") << "yes" << QByteArray("<HTML>");
    }
    void autoBrowserSavesFirstOnlyWhenYes()
    {
        QFETCH(QString, autoBrowser);
        QFETCH(QByteArray, onDisk);
        Fixture f;
        program().options.autoBrowser = autoBrowser;
        DocumentWindow *doc = f.openPage();
        // The insertion point of a freshly opened page is at its start, so the x lands in front of
        // the existing text.
        doc->textBox()->setSelText(QStringLiteral("x"));
        // Without an unsaved change the rows could not differ, so this condition is checked before
        // going on.
        QVERIFY(doc->isChanged());
        ViewInBrowser();
        QCOMPARE(f.env.readFile(QStringLiteral("c:\\web\\a.htm")), onDisk);
        // The browser starts in every row. An unsaved change does not stop the page from being
        // viewed; it then shows what is on disk.
        QCOMPARE(starts().size(), 1);
    }

    // An empty page keeps the title of the opened document. The first four rows break the browser
    // path, the last one the page path.
    void browserThatCannotStartIsReported_data()
    {
        QTest::addColumn<QString>("browser");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing program") << "c:\\bin\\none"
                                         << ""
                                         << "Error 53, File not found.";
        // The path exists but is a folder, so the error differs from that of a missing file.
        QTest::newRow("directory") << "c:\\bin"
                                   << ""
                                   << "Error 75, Path/File access error.";
        QTest::newRow("not executable") << "c:\\bin\\plain"
                                        << ""
                                        << "Error 75, Path/File access error.";
        QTest::newRow("program on an unmapped drive") << "q:\\bin\\browser"
                                                      << ""
                                                      << "Error 68, Device unavailable.";
        // The browser itself is fine in this row; the start fails because the drive of its
        // argument cannot be mapped.
        QTest::newRow("page on an unmapped drive") << "c:\\bin\\browser"
                                                   << "q:\\web\\a.htm"
                                                   << "Error 68, Device unavailable.";
    }
    void browserThatCannotStartIsReported()
    {
        QFETCH(QString, browser);
        QFETCH(QString, page);
        QFETCH(QString, error);
        Fixture f;
        // Made in every row although only the "not executable" row names it.
        makeProgram(f.env, QStringLiteral("c:\\bin\\plain"), false);
        WriteIni(ini::Paths, ini::Browser, browser);
        DocumentWindow *doc = f.openPage();
        // For a saved page the window title serves as its path, so changing the title is enough to
        // place the page on drive q without a file there.
        if (!page.isEmpty())
            doc->setWindowTitle(page);
        RunNamedCommand(cmd::ViewInBrowser);
        QCOMPARE(starts(), QStringList());
        QCOMPARE(DialogScript::lastText(), QStringLiteral("A critical-error has occured.\n\n") + error);
        QCOMPARE(DialogScript::shown().last().title, QStringLiteral("Tagsmith Error Message"));
        // The browser is recorded only after a successful start, so a path that failed must not
        // enter the history.
        QVERIFY(!f.env.fileExists(QStringLiteral("d:\\browser.fle")));
        // The error must leave the open document in place.
        QCOMPARE(DocumentWindows().size(), 1);
    }

    // A member's title is the bare name a.htm, so the full path has to be built from the project's
    // directory, here c:\web and a.htm.
    void projectMemberIsShownFromTheProjectDirectory()
    {
        Fixture f;
        f.env.writeFile(QStringLiteral("c:\\web\\site.tsp"), "c:\\web\\a.htm\r\n");
        OpenDocumentFile(QStringLiteral("c:\\web\\site.tsp"));
        // The entry is selected first and the click handler called by hand afterwards, in the
        // order a user's choice would produce.
        program().frame.projectMembers->setCurrentIndex(0);
        ProjectListClick();
        QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("a.htm"));
        ViewInBrowser();
        QCOMPARE(starts(), QStringList{kBrowser + QStringLiteral(" c:\\web\\a.htm")});
    }

    void projectInTheRootDirectoryGivesASingleBackslash()
    {
        Fixture f;
        f.env.writeFile(QStringLiteral("c:\\a.htm"), "<HTML>");
        f.env.writeFile(QStringLiteral("c:\\root.tsp"), "c:\\a.htm\r\n");
        OpenDocumentFile(QStringLiteral("c:\\root.tsp"));
        QCOMPARE(ProjectDirectory(), QStringLiteral("c:\\"));
        ProjectListClick();
        ViewInBrowser();
        QCOMPARE(starts(), QStringList{kBrowser + QStringLiteral(" c:\\a.htm")});
    }

    void unsavedProjectCannotBeViewed()
    {
        Fixture f;
        NewProject();
        // The answer is queued before the call, because a new document inside a project asks for
        // its name at once.
        DialogScript::input(QStringLiteral("new.htm"));
        NewDocument();
        // The document has a name but its project has no directory yet, so the refusal cannot come
        // from an untitled window.
        QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("new.htm"));
        // Drops the boxes shown while naming the document, so the last text below can only come
        // from the viewing.
        DialogScript::clear();
        ViewInBrowser();
        QCOMPARE(starts(), QStringList());
        QCOMPARE(DialogScript::lastText(), kNotSaved);
    }

    // A page name is placed in the program directory d:\, while a web address is passed on
    // unchanged. The last column is the message expected once no browser is set.
    void helpPagesOpenFromTheProgramDirectory_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("withoutBrowser");
        QTest::newRow("contents") << QString(cmd::ShowHelpPage) << "contents.htm"
                                  << "d:\\contents.htm" << kNoHelpBrowser;
        QTest::newRow("dialog help") << QString(cmd::ShowDialogHelp) << ""
                                     << "d:\\dialoghp.htm" << kNoHelpBrowser;
        // Uses the same command as the contents row yet expects the shorter message, so the text
        // depends on the page asked for.
        QTest::newRow("file dialog help") << QString(cmd::ShowHelpPage) << "menubar.htm"
                                          << "d:\\menubar.htm" << kNoBrowser;
        QTest::newRow("web address") << QString(cmd::ShowHelpPage) << "http://www.tagsmith.com/"
                                     << "http://www.tagsmith.com/" << kNoHelpBrowser;
    }
    void helpPagesOpenFromTheProgramDirectory()
    {
        QFETCH(QString, command);
        QFETCH(QString, page);
        QFETCH(QString, argument);
        QFETCH(QString, withoutBrowser);
        Fixture f;
        // The request of the Run menu does not choose the help browser.
        program().browserRequest = QStringLiteral("c:\\other\\browser");
        RunNamedCommand(command, page);
        QCOMPARE(starts(), QStringList{kBrowser + QLatin1Char(' ') + argument});
        // Opening help leaves no trace in the browser history, unlike viewing a page.
        QVERIFY(!f.env.fileExists(QStringLiteral("d:\\browser.fle")));

        ProgramStarts::clear();
        // Second round: no browser is set and this test provides none on the search path, so a
        // message must appear instead of a start.
        WriteIni(ini::Paths, ini::Browser, QString());
        RunNamedCommand(command, page);
        QCOMPARE(starts(), QStringList());
        QCOMPARE(DialogScript::lastText(), withoutBrowser);
        QCOMPARE(DialogScript::shown().last().icon, platform::Icon::Information);
    }

    void helpPagesAreSeededAndRealPages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("contents") << "contents.htm";
        QTest::newRow("dialogs") << "dialoghp.htm";
        QTest::newRow("menus") << "menubar.htm";
    }
    void helpPagesAreSeededAndRealPages()
    {
        QFETCH(QString, page);
        TestEnvironment env;
        // Fills the host folder behind d:\, which is why the page can be read back through its DOS
        // path.
        platform::seedProgramDirectory(env.hostApp());
        const QByteArray html = env.readFile(QStringLiteral("d:\\") + page);
        QVERIFY(html.startsWith("<!DOCTYPE html>") || html.startsWith("<HTML>"));
        QVERIFY(html.contains("</html>") || html.contains("</HTML>"));
        // A nearly empty page could pass the two checks above, so a minimum size is asked for as
        // well.
        QVERIFY(html.size() > 2000);
    }

    // "<b>Menu, Item</b>" in a help page names a command the user can find.
    void helpPagesNameRealMenuItems()
    {
        TestEnvironment env;
        env.startMainWindow();
        platform::seedProgramDirectory(env.hostApp());
        // Brings a caption to the form used in the help text by dropping the shortcut mark and a
        // trailing ellipsis: "&Open..." becomes "Open".
        auto plain = [](QString caption) {
            caption.remove(QLatin1Char('&'));
            if (caption.endsWith(QLatin1String("...")))
                caption.chop(3);
            return caption.trimmed();
        };
        // Holds each menu entry as "Menu, Item", the same form the help pages use, so a lookup is
        // one comparison.
        QSet<QString> items;
        for (const QPointer<QMenu> &menu : program().frame.menus) {
            for (const QAction *a : menu->actions())
                items.insert(plain(menu->title()) + QStringLiteral(", ") + plain(a->text()));
        }
        // The first group takes a single word as the menu and the second everything up to the next
        // tag, so bold text without such a comma is passed over.
        const QRegularExpression pair(QStringLiteral("<b>(\\w+), ([^<]+)</b>"));
        int named = 0;
        for (const QString &page : {QStringLiteral("contents.htm"), QStringLiteral("menubar.htm")}) {
            // Simplifying turns line breaks and runs of blanks into one blank, so a name wrapped
            // in the page source still matches its caption.
            const QString html = QString::fromUtf8(env.readFile(QStringLiteral("d:\\") + page)).simplified();
            for (const QRegularExpressionMatch &m : pair.globalMatch(html)) {
                ++named;
                QVERIFY2(items.contains(m.captured(1) + QStringLiteral(", ") + m.captured(2)),
                         qPrintable(page + QStringLiteral(": ") + m.captured(0)));
            }
        }
        // Were the pattern to match nothing, the loop would pass without checking anything; this
        // makes sure that it had work to do.
        QVERIFY(named > 5);
    }

    // A tool that cannot be found is passed over without a message, in contrast to an accessory,
    // which reports error 53 in the last test.
    void userToolsStartOnlyWhenTheirProgramExists_data()
    {
        QTest::addColumn<QString>("toolPath");
        QTest::addColumn<QStringList>("started");
        QTest::newRow("installed") << "c:\\tools\\lint" << QStringList{"c:\\tools\\lint"};
        QTest::newRow("deleted after setup") << "c:\\tools\\gone" << QStringList();
        QTest::newRow("not set") << "" << QStringList();
    }
    void userToolsStartOnlyWhenTheirProgramExists()
    {
        QFETCH(QString, toolPath);
        QFETCH(QStringList, started);
        Fixture f;
        makeProgram(f.env, QStringLiteral("c:\\tools\\lint"));
        // The number in the key is the argument given to the command below, so the two have to
        // agree.
        WriteIni(ini::Tools, QStringLiteral("Tool Path 7"), toolPath);
        RunNamedCommand(cmd::RunUserTool, QStringLiteral("7"));
        QCOMPARE(starts(), started);
        QCOMPARE(DialogScript::shown().size(), 0);
    }

    void aLinkAtTheMappedPathMakesAnAccessory()
    {
        TestEnvironment env;
        makeProgram(env, QStringLiteral("c:\\bin\\calculator"));
        // Creating a link does not create its folder, so the folder must exist first.
        QDir().mkpath(env.host(QStringLiteral("c:\\windows")));
        QVERIFY(QFile::link(env.host(QStringLiteral("c:\\bin\\calculator")),
                            env.hostC() + QStringLiteral("/windows/calc.exe")));
        // Started only after the link exists, since the visibility of the Tools entries is checked
        // without any further refresh.
        env.startMainWindow();
        QVERIFY(MenuItem(QStringLiteral("MnuTools"), 0)->isVisible());
        QVERIFY(!MenuItem(QStringLiteral("MnuTools"), 5)->isVisible());
        MenuItem(QStringLiteral("MnuTools"), 0)->trigger();
        // The start uses the accessory's own path and capitals, neither the name of the link on
        // disk nor the program it points to.
        QCOMPARE(starts(), QStringList{QStringLiteral("c:\\windows\\Calc.exe")});
    }

    // The file on disk is calc.exe but the command asks for Calc.exe: the program is found in
    // spite of the case, and the start keeps the spelling asked for.
    void accessoryStartsAtItsLaunchPath()
    {
        Fixture f;
        makeProgram(f.env, QStringLiteral("c:\\windows\\calc.exe"));
        RunNamedCommand(cmd::RunProgram, QStringLiteral("c:\\windows\\Calc.exe"));
        QCOMPARE(starts(), QStringList{QStringLiteral("c:\\windows\\Calc.exe")});
        ProgramStarts::clear();
        // This file was never made, so the second start has to fail with a message.
        RunNamedCommand(cmd::RunProgram, QStringLiteral("c:\\windows\\notepad.exe"));
        QCOMPARE(starts(), QStringList());
        QCOMPARE(DialogScript::lastText(),
                 QStringLiteral("A critical-error has occured.\n\nError 53, File not found."));
    }
};

// Supplies main with an application object. The moc output is included after it because a class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestBrowser)
#include "test_browser.moc"
