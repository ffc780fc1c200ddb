/*
 * Checks how the program starts and how its main window runs afterwards, from the start window and
 * the settings file to housekeeping, auto-save and the clock. Nearly every test creates a
 * TestEnvironment first, then writes the files and settings it needs, and only then starts the
 * program, because options are read at the start. Some tests go through StartForm, others open the
 * main window directly through the environment. Results are read from the shared program() state,
 * the form list, the recorded dialogs and the files on the mapped drives. Periodic work is mostly
 * driven by calling the tick methods directly, so few tests wait for real time.
 */
#include "app/main_window.h"
#include "app/start_form.h"
#include "app/startup.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/wait_form.h"
#include "custom/startup_password.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/clock.h"
#include "platform/dos_path.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/password_digest.h"
#include "tests/support/test_environment.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using platform::DialogScript;

namespace {

// Asks for the menu's entry in the menu bar, not whether the menu is dropped down. The name must
// be a key of the map, since the result is dereferenced unchecked.
bool menuShown(const char *name)
{
    return program().frame.menus.value(QLatin1String(name))->menuAction()->isVisible();
}

// The index must be within the button list; the tests here use 0 to 10.
bool buttonEnabled(int i)
{
    return program().frame.buttons.at(i)->isEnabled();
}

// Runs the start window as the program does, up to the main window.
MainWindow *startProgram()
{
    // Not deleted here. Once the main window has come up the start window goes away by itself, as
    // theStartWindowGoesOn checks through a QPointer.
    auto *start = new StartForm;
    if (!start->load())
        return nullptr;
    // Calls the timer's handler directly instead of waiting five seconds for it.
    start->timerFired();
    flushEvents();
    // Gives null when no main window was loaded, so a caller's single QVERIFY covers a refused
    // start and a start that stopped before the main window.
    return qobject_cast<MainWindow *>(program().frame.mainForm.data());
}

} // namespace

// Each test builds its own environment, so tests do not depend on their order. The exception is
// theClock, which calls a plain function and needs none.
class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStartCreatesTheTemplateAndSettings()
    {
        TestEnvironment env;
        MainWindow *main = startProgram();
        QVERIFY(main);
        // The environment maps the program's folder to the root of drive D, which is why the
        // template and the settings are looked for there.
        QCOMPARE(program().appDir, QStringLiteral("d:\\"));
        QCOMPARE(program().iniFile, QStringLiteral("d:\\tagsm.ini"));
        QCOMPARE(env.readFile(QStringLiteral("d:\\default.fle")),
                 QByteArray("<HTML>\r\n<HEAD>\r\n</HEAD>\r\n<BODY>\r\n\r\n\r\n</BODY>\r\n</HTML>\r\n"));
        // The space before the line end belongs to the stored version text. Only this part is
        // compared, so other settings may stand around it.
        QVERIFY(env.readFile(QStringLiteral("d:\\tagsm.ini")).contains("[General]\r\nVersion=Version 2.2 2 \r\n"));
        QCOMPARE(main->windowTitle(), QStringLiteral("Tagsmith"));
        QVERIFY(main->isVisible());
    }

    void theStartWindowWaitsFiveSecondsExactly()
    {
        TestEnvironment env;
        auto *start = new StartForm;
        // load() alone has to arm the timer; the window is neither shown nor given time to run
        // here.
        QVERIFY(start->load());
        // A coarse timer would move the main window by up to 250 ms.
        QVERIFY(start->timer()->isActive());
        QVERIFY(start->timer()->isSingleShot());
        QCOMPARE(start->timer()->interval(), 5000);
        QCOMPARE(start->timer()->timerType(), Qt::PreciseTimer);
        // Closed before the timer can fire, so this test never brings up the main window.
        start->close();
        flushEvents();
    }

    // The start window as the program shows it: left alone it waits its
    // five seconds; a click or a key goes on at once; with the limits
    // lifted it goes as soon as the main window is there.
    void theStartWindowGoesOn_data()
    {
        // An empty value means that no settings file is written at all, which has to act like
        // "Original": both wait unless there is input.
        QTest::addColumn<QString>("limits");
        QTest::addColumn<QString>("input"); // "", "click", "key"
        QTest::addColumn<bool>("mainAtOnce");
        QTest::newRow("left alone") << "" << "" << false;
        QTest::newRow("a click") << "" << "click" << true;
        QTest::newRow("a key") << "Original" << "key" << true;
        QTest::newRow("lifted, left alone") << "Lifted" << "" << true;
        QTest::newRow("lifted, a click") << "Lifted" << "click" << true;
    }
    void theStartWindowGoesOn()
    {
        QFETCH(QString, limits);
        QFETCH(QString, input);
        QFETCH(bool, mainAtOnce);
        TestEnvironment env;
        if (!limits.isEmpty())
            env.writeFile(QStringLiteral("d:\\tagsm.ini"), "[Options]\r\nLimits=" + limits.toLatin1() + "\r\n");
        // The QPointer turns null when the window deletes itself, and that is how the test sees
        // that the start window has gone.
        QPointer<StartForm> start = new StartForm;
        QVERIFY(start->load());
        start->show();
        if (input == QLatin1String("click"))
            QTest::mouseClick(start, Qt::LeftButton);
        else if (input == QLatin1String("key"))
            QTest::keyClick(start, Qt::Key_Space);
        // Long enough for a start that goes on at once, yet far below the five seconds, so a
        // window left alone must still be waiting.
        QTest::qWait(200);
        flushEvents();
        QCOMPARE(bool(program().frame.mainForm), mainAtOnce);
        // Exactly one of the two windows may exist at this point: the start window gives way to
        // the main window.
        QCOMPARE(bool(start), !mainAtOnce);
        if (start) {
            QVERIFY(start->timer()->isActive());
            // About 4800 ms should be left after the wait of 200 ms. The limit of 4000 leaves room
            // for a slow machine and still shows that the wait was not cut short.
            QVERIFY(start->timer()->remainingTime() > 4000);
            start->close();
            flushEvents();
        } else {
            QVERIFY(program().frame.mainForm->isVisible());
            // Going on early must not skip the work of a normal start, such as writing the version
            // to the settings.
            QVERIFY(env.readFile(QStringLiteral("d:\\tagsm.ini")).contains("Version=Version 2.2 2 \r\n"));
        }
    }

    void anExistingTemplateIsNeverRewritten()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("d:\\default.fle"), "mine");
        env.writeFile(QStringLiteral("d:\\tagsm.ini"), "[General]\r\nVersion=old\r\n");
        QVERIFY(startProgram());
        QCOMPARE(env.readFile(QStringLiteral("d:\\default.fle")), QByteArray("mine"));
        // The old version is replaced in place. Comparing the whole file also shows that such a
        // start adds no other settings.
        QCOMPARE(env.readFile(QStringLiteral("d:\\tagsm.ini")), QByteArray("[General]\r\nVersion=Version 2.2 2 \r\n"));
    }

    void aProgramInADriveRootUsesOneBackslash()
    {
        TestEnvironment env;
        QVERIFY(startProgram());
        // The literal is two backslashes. The folder "d:\" already ends in one, so joining a file
        // name to it must not add another.
        QVERIFY(!program().iniFile.contains(QLatin1String("\\\\")));
        QCOMPARE(ProgramFile(QStringLiteral("history.fle")), QStringLiteral("d:\\history.fle"));
    }

    void aProgramFolderOutsideTheDrivesGetsADriveOfItsOwn()
    {
        // Without one, tagsm.ini could be neither read nor written: the
        // start-up password was skipped and every setting lost.
        TestEnvironment env;
        // Must be written while D still maps to the program's folder; after the new mapping below
        // the same file is reached through another letter.
        env.writeFile(QStringLiteral("d:\\tagsm.ini"), "[Options]\r\nPW=SECRET\r\n");
        // Both drives now point into the folder of drive C, so no drive covers the program's
        // folder any more. C and D are taken, so the folder is expected to get E.
        qputenv("TAGSMITH_DRIVES", QStringLiteral("c=%1;d=%2/c").arg(env.hostC(), env.hostC()).toLocal8Bit());
        platform::DriveMap::instance().loadFromEnvironment();
        auto *start = new StartForm;
        QVERIFY(start->load());
        QCOMPARE(program().appDir, QStringLiteral("e:\\"));
        QCOMPARE(program().iniFile, QStringLiteral("e:\\tagsm.ini"));
        start->timerFired();
        flushEvents();
        // The password in the settings holds the start back. If the settings could not be read
        // through the new drive, the main window would already be there.
        QVERIFY(!program().frame.mainForm);
        QWidget *prompt = nullptr;
        // The prompt is found by its object name among the top-level windows. Only a visible one
        // counts, and the loop leaves null if there is none.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("Password") && w->isVisible())
                prompt = w;
        }
        QVERIFY(prompt);
        prompt->close();
        flushEvents();
    }

    void aSecondStartRefusesAndLeavesTheFirstAlone()
    {
        TestEnvironment env;
        QLockFile other(env.hostApp() + QStringLiteral("/tagsmith.lck"));
        // Holds the program's lock file as a first running copy would. A timeout of 0 means that
        // it does not wait, and the lock is released when the object goes out of scope.
        QVERIFY(other.tryLock(0));
        auto *start = new StartForm;
        QVERIFY(!start->load());
        QCOMPARE(DialogScript::lastText(), QStringLiteral("Tagsmith is already running"));
        flushEvents();
        // The refusal has to come before anything is written: neither the template nor the
        // settings file of the first copy may be touched.
        QVERIFY(!env.fileExists(QStringLiteral("d:\\default.fle")));
        QVERIFY(!env.fileExists(QStringLiteral("d:\\tagsm.ini")));
        QVERIFY(!program().frame.mainForm);
    }

    void theMainWindowStartsWithNoDocument()
    {
        TestEnvironment env;
        env.startMainWindow();
        // Run stays for its Set default Browser Path, which the messages
        // about a missing browser point to.
        for (const char *shown : {"MenuFile", "MenuProject", "MenuRun", "MenuHelp"})
            QVERIFY2(menuShown(shown), shown);
        for (const char *hidden : {"MenuEdit", "MenuView", "MenuInsert", "MenuFormat", "MenuTools", "MenuOptions"})
            QVERIFY2(!menuShown(hidden), hidden);
        // With no document only buttons 0, 1 and 10 are enabled; 2 to 9 need one.
        for (int i = 0; i <= 10; ++i)
            QCOMPARE(buttonEnabled(i), i < 2 || i == 10);
        // isHidden() tells whether the bar itself was hidden, whatever the state of the windows
        // around it.
        QVERIFY(program().frame.toolBar->isHidden());
        QVERIFY(program().frame.projectBar->isHidden());
        QVERIFY(program().frame.macroBar->isHidden());
        QVERIFY(!program().frame.statusBar->isHidden());
    }

    void optionsAreReadWithTheirConventions()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("d:\\tagsm.ini"),
                      "[Options]\r\nAutosave=Yes\r\nAutotime=abc\r\nFontsize=12pt\r\nBackup=1\r\nFont=Courier\r\n"
                      "ButtonBar=Off\r\nToolBar=No\r\nStatusBar=No\r\n");
        env.startMainWindow();
        // Numbers are read from the leading digits: "12pt" gives 12 and "abc" gives 0. Values such
        // as Backup=1 stay the text that stands in the file.
        const SharedOptions &o = program().options;
        QCOMPARE(o.autoSave, QStringLiteral("Yes"));
        QCOMPARE(o.autoSavePeriod, 0);
        QCOMPARE(o.fontSize, 12);
        QCOMPARE(o.backup, QStringLiteral("1"));
        QCOMPARE(o.fontName, QStringLiteral("Courier"));
        // ButtonBar=Off does not hide the bar, while StatusBar=No hides the status bar. The checks
        // of the View items follow the same rule.
        QVERIFY(!program().frame.buttonBar->isHidden());
        QVERIFY(program().frame.statusBar->isHidden());
        QVERIFY(!MenuItem(QStringLiteral("MnuView"), 1)->isChecked());
        QVERIFY(!MenuItem(QStringLiteral("MnuView"), 2)->isChecked());
        QVERIFY(MenuItem(QStringLiteral("MnuView"), 0)->isChecked());
    }

    void theStartupFileOpens()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\home.htm"), "<P>home</P>");
        env.writeFile(QStringLiteral("d:\\tagsm.ini"), "[Options]\r\nStartup=c:\\web\\home.htm\r\nFontsize=14\r\n");
        env.startMainWindow();
        DocumentWindow *doc = CurrentDocument();
        QVERIFY(doc);
        QCOMPARE(doc->windowTitle(), QStringLiteral("c:\\web\\home.htm"));
        // The font size from the settings must already apply to the document opened during the
        // start.
        QCOMPARE(doc->textBox()->font().pointSize(), 14);
        QVERIFY(DialogScript::shown().isEmpty());
    }

    void aStartupFileLinkedToAProcFileIsRefused()
    {
        TestEnvironment env;
        QVERIFY(QDir().mkpath(env.host(QStringLiteral("c:\\web"))));
        // A proc file reports a size of zero however much reading it yields, so the size alone
        // cannot refuse it. The folder is made first because creating a link does not create it.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/pagemap"), env.host(QStringLiteral("c:\\web\\home.htm"))));
        env.writeFile(QStringLiteral("d:\\tagsm.ini"), "[Options]\r\nStartup=c:\\web\\home.htm\r\n");
        env.startMainWindow();
        QVERIFY(DocumentWindows().isEmpty());
        // The refusal names the path from the settings, not the target of the link.
        QCOMPARE(DialogScript::lastText(), QStringLiteral("The file (c:\\web\\home.htm) is to big for Tagsmith."));
    }

    void aMissingStartupFileIsSkippedSilently()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("d:\\tagsm.ini"), "[Options]\r\nStartup=c:\\none.htm\r\n");
        env.startMainWindow();
        QVERIFY(DocumentWindows().isEmpty());
        // No document and no message: a startup file that has gone missing must not hold up the
        // start.
        QVERIFY(DialogScript::shown().isEmpty());
    }

    void theLastBrowserFoundWins()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\mosaic\\airmos.exe"), "");
        env.writeFile(QStringLiteral("c:\\netscape\\netscape.exe"), "");
        env.startMainWindow();
        // Both programs exist and no browser was set, so the start has to choose one and store it
        // in the settings.
        QCOMPARE(GetIni(ini::Paths, ini::Browser), QStringLiteral("c:\\netscape\\netscape.exe"));
    }

    void browserItemsShowOnlyWhenTheirProgramExists()
    {
        TestEnvironment env;
        // The path is written in another case than the one theLastBrowserFoundWins expects, so
        // finding it must not depend on upper and lower case.
        env.writeFile(QStringLiteral("c:\\NETSCAPE\\Netscape.exe"), "");
        env.writeFile(QStringLiteral("c:\\progra~1\\micros~1\\iexplore.exe"), "");
        env.startMainWindow();
        QList<int> shown;
        for (int i = 0; i <= 6; ++i) {
            if (MenuItem(QStringLiteral("MnuRun"), i)->isVisible())
                shown.append(i);
        }
        // Comparing the whole list checks both sides at once: items 1, 5 and 6 are visible, and 0,
        // 2, 3 and 4 are not.
        QCOMPARE(shown, (QList<int>{1, 5, 6}));
    }

    void aSetBrowserIsKept()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\netscape\\netscape.exe"), "");
        env.writeFile(QStringLiteral("d:\\tagsm.ini"), "[Paths]\r\nBrowser=z:\\usr\\bin\\firefox\r\n");
        env.startMainWindow();
        // A browser named in the settings wins over the one found on drive C, even though the test
        // never creates the named file.
        QCOMPARE(GetIni(ini::Paths, ini::Browser), QStringLiteral("z:\\usr\\bin\\firefox"));
    }

    void housekeepingSwitchesTheWindowStates()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("d:\\tagsm.ini"), "[Options]\r\nToolBar=No\r\n");
        MainWindow *main = env.startMainWindow();
        NewDocument();
        // The states are checked after an explicit tick, because it is housekeeping that brings
        // the menus and buttons in line with the open windows.
        main->housekeepingTick();
        QVERIFY(menuShown("MenuEdit"));
        QVERIFY(buttonEnabled(5));
        // View > Tool Bar is unchecked: the tool bar stays hidden.
        QVERIFY(program().frame.toolBar->isHidden());
        CurrentDocument()->close();
        main->housekeepingTick();
        QVERIFY(!menuShown("MenuEdit"));
        QVERIFY(!buttonEnabled(5));
    }

    // With nothing changed since the last tick a tick does no work: it does
    // not let events run and does not set the menus and buttons again.
    void anIdleTickDoesNothing()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        NewDocument();
        main->housekeepingTick();
        QVERIFY(menuShown("MenuEdit"));
        int ran = 0;
        // A probe for event handling: a timer of 0 ms fires as soon as events are processed, so
        // ran stays 0 only if the tick lets none run.
        QTimer::singleShot(0, main, [&ran] { ++ran; });
        // Hides the menu without housekeeping knowing. If the idle tick set the states again, the
        // menu would come back and the check below would fail.
        program().frame.menus.value(QStringLiteral("MenuEdit"))->menuAction()->setVisible(false);
        main->housekeepingTick();
        QCOMPARE(ran, 0);
        QVERIFY(!menuShown("MenuEdit"));
        // A change of the windows brings the states back.
        CurrentDocument()->close();
        // This tick sees the state without a document. The next one then finds a real change and
        // shows the menu that was hidden by hand.
        main->housekeepingTick();
        NewDocument();
        main->housekeepingTick();
        QVERIFY(menuShown("MenuEdit"));
        flushEvents();
        // The probe was still waiting or has run by now. It is a single shot, so it counts exactly
        // one.
        QCOMPARE(ran, 1);
    }

    // The running timer rests once a tick has found nothing changed, and a
    // change of the windows wakes it: closing the last document and opening
    // one still switch the states a tick later.
    void theHousekeepingTimerRestsUntilTheWindowsChange()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        QTimer *timer = main->housekeepingTimer();
        // A short interval keeps the test quick. The QTRY checks below run the event loop and
        // repeat until they hold or time out.
        timer->setInterval(100);
        timer->start();
        NewDocument();
        QTRY_VERIFY(menuShown("MenuEdit"));
        QTRY_VERIFY(!timer->isActive());
        CurrentDocument()->close();
        // Checked with no event loop in between, so the closing itself has to wake the timer.
        QVERIFY(timer->isActive());
        QTRY_VERIFY(!menuShown("MenuEdit"));
        QTRY_VERIFY(!timer->isActive());
        // A key press wakes it too: the command it runs may load a window.
        QTest::keyClick(main, Qt::Key_Shift);
        QVERIFY(timer->isActive());
        NewDocument();
        QTRY_VERIFY(menuShown("MenuEdit"));
        QTRY_VERIFY(!timer->isActive());
    }

    // The main window opens where and as large as it was left; a settings
    // file without the section opens it as before.
    void theWindowKeepsItsPlace()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        const QSize first = main->size();
        QCOMPARE(first, QSize(1000, 720));
        main->setGeometry(QRect(40, 50, 1100, 760));
        // The geometry is read back because the window system may not grant exactly what was asked
        // for; the saved values are compared with what was really set.
        const QRect placed = main->geometry();
        QVERIFY(main->close());
        flushEvents();
        QCOMPARE(GetIni(ini::Window, QStringLiteral("Width")), QString::number(placed.width()));
        QCOMPARE(GetIni(ini::Window, QStringLiteral("Maximized")), QStringLiteral("No"));
        env.closeAllWindows();
        // Changed by hand after the window saved its state, so the second start has to combine the
        // saved size with a maximized window.
        WriteIni(ini::Window, QStringLiteral("Maximized"), QStringLiteral("Yes"));
        main = env.startMainWindow();
        // normalGeometry() is the size the window returns to when restored. The plain size of a
        // maximized window would be that of the screen.
        QCOMPARE(main->normalGeometry().size(), placed.size());
        QVERIFY(main->windowState() & Qt::WindowMaximized);
        env.closeAllWindows();
    }

    void housekeepingShowsTheToolBarWhenChecked()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        NewDocument();
        main->housekeepingTick();
        // The counterpart of housekeepingSwitchesTheWindowStates: no ToolBar setting is written
        // here, so the tool bar appears together with the first document.
        QVERIFY(!program().frame.toolBar->isHidden());
        QVERIFY(program().frame.toolBar->isEnabled());
    }

    void housekeepingUnloadsHiddenWindows()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        NewDocument();
        auto *dialog = new QWidget;
        dialog->setWindowTitle(QStringLiteral("Some Dialog"));
        platform::Forms::load(dialog);
        dialog->show();
        // Shown and then hidden, the dialog is still loaded but no longer visible, which is the
        // state housekeeping unloads.
        dialog->hide();
        QPointer<QWidget> guard(dialog);
        main->housekeepingTick();
        // The QPointer is checked only after the events have run, so a deletion that was put off
        // also counts.
        flushEvents();
        QVERIFY(guard.isNull());
        // The main window and the new document remain.
        QCOMPARE(platform::Forms::count(), 2);
    }

    // Minimized and maximized documents are not hidden windows: the tick
    // leaves them, and their text, alone.
    void housekeepingKeepsMinimizedAndMaximizedDocuments()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        QList<QPointer<DocumentWindow>> docs;
        for (int i = 0; i < 3; ++i) {
            NewDocument();
            // Each document gets an unsaved edit, so an attempt to unload one would show up as a
            // question or as a lost changed flag.
            CurrentText()->setSelText(QStringLiteral("edit"));
            docs.append(CurrentDocument());
        }
        docs.at(0)->showMinimized();
        docs.at(1)->showMaximized();
        main->housekeepingTick();
        flushEvents();
        QVERIFY(platform::DialogScript::shown().isEmpty());
        for (const QPointer<DocumentWindow> &doc : docs)
            QVERIFY(doc && doc->isChanged());
        // Minimizing the main window takes its documents out of sight too, and that must not count
        // as hiding them either.
        main->setWindowState(Qt::WindowMinimized);
        main->housekeepingTick();
        flushEvents();
        for (const QPointer<DocumentWindow> &doc : docs)
            QVERIFY(doc);
        QVERIFY(platform::DialogScript::shown().isEmpty());
    }

    void housekeepingClosesAMergeDialogLeftAlone()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        auto *merge = new QWidget;
        merge->setWindowTitle(QStringLiteral("Merge Files"));
        platform::Forms::load(merge);
        merge->show();
        // The dialog is visible, so the rule for hidden windows does not explain its closing: it
        // goes because no document is open beside it. Only the main window is left.
        main->housekeepingTick();
        QCOMPARE(platform::Forms::count(), 1);
        QVERIFY(!menuShown("MenuEdit"));
    }

    // Any page with a file is saved, also one whose long name has no dot.
    void autoSaveEveryPeriod_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("a.htm") << "c:\\a.htm";
        QTest::newRow("a name without a dot") << "c:\\web\\readme";
    }
    void autoSaveEveryPeriod()
    {
        QFETCH(QString, path);
        TestEnvironment env;
        env.writeFile(path, "a");
        env.writeFile(QStringLiteral("d:\\tagsm.ini"), "[Options]\r\nAutosave=Yes\r\nAutotime=2\r\n");
        MainWindow *main = env.startMainWindow();
        OpenDocumentFile(path);
        CurrentText()->setSelText(QStringLiteral("1"));
        // With a period of 2 the first tick only counts and leaves the file alone; the second one
        // saves.
        main->autoSaveTick();
        QCOMPARE(env.readFile(path), QByteArray("a"));
        main->autoSaveTick();
        // The typed "1" stands before the old "a", as the caret is at the start after opening, and
        // saving ends the line with a line break.
        QCOMPARE(env.readFile(path), QByteArray("1a\r\n"));
        QCOMPARE(program().frame.statLabel[0]->text(), QStringLiteral("Auto Saving File."));
        // The count starts again from zero after a save, so the next one is a full period away.
        QCOMPARE(main->autoSaveMinutes(), 0);
    }

    // The page is not saved behind a question: answering No to saving it
    // must leave its file as it was. The save waits for the next tick.
    void autoSaveWaitsWhileAQuestionIsUp()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.writeFile(QStringLiteral("d:\\tagsm.ini"), "[Options]\r\nAutosave=Yes\r\nAutotime=1\r\n");
        MainWindow *main = env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\a.htm"));
        CurrentText()->setSelText(QStringLiteral("1"));
        // A real box, so that the timers run while it waits for its answer.
        DialogScript::disable();
        QByteArray underTheQuestion;
        // Queued before the box opens, because messageBox() does not return until it is answered.
        // The lambda then runs inside the box's own event loop.
        QTimer::singleShot(0, main, [main, &env, &underTheQuestion] {
            main->autoSaveTick();
            underTheQuestion = env.readFile(QStringLiteral("c:\\a.htm"));
            // Without this the box would wait for an answer forever and the test would hang.
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
        platform::messageBox(QStringLiteral("The file (c:\\a.htm) has changed.\n\nDo you wish to save changes."),
                             platform::Buttons::Ok, platform::Icon::Question, QStringLiteral("Tagsmith Message"));
        DialogScript::enable();
        // Compared out here because a failing QCOMPARE only returns from the function it stands
        // in; inside the lambda it would leave the box open.
        QCOMPARE(underTheQuestion, QByteArray("a"));
        // The save that was held back is made by the very next tick, now that no question is up.
        main->autoSaveTick();
        QCOMPARE(env.readFile(QStringLiteral("c:\\a.htm")), QByteArray("1a\r\n"));
    }

    void noAutoSaveWithoutAPeriodOrATitle()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.writeFile(QStringLiteral("d:\\tagsm.ini"), "[Options]\r\nAutosave=Yes\r\n");
        MainWindow *main = env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\a.htm"));
        CurrentText()->setSelText(QStringLiteral("1"));
        // A missing Autotime reads as a period of 0, which must mean no saving at all rather than
        // a save at every tick.
        for (int i = 0; i < 100; ++i)
            main->autoSaveTick();
        QCOMPARE(env.readFile(QStringLiteral("c:\\a.htm")), QByteArray("a"));
        // Set directly in the shared options, so only the title can now keep the new page from
        // being saved.
        program().options.autoSavePeriod = 1;
        NewDocument(); // "Untitled" does not look like a file name
        main->autoSaveTick();
        QVERIFY(DialogScript::shown().isEmpty());
    }

    void anUnwritableProgramDirectoryIsNoError()
    {
        TestEnvironment env;
        // Points the program at a folder that does not exist. This has to come after the
        // environment is created and before anything is written.
        program().appDir = QStringLiteral("d:\\gone");
        program().iniFile = QStringLiteral("d:\\gone\\tagsm.ini");
        IgnoreErrors([] { CreateDefaultTemplate(); });
        WriteIni(ini::Options, ini::Backup, QStringLiteral("Yes"));
        // The setting could not be stored, so reading it gives an empty string and no message.
        QCOMPARE(GetIni(ini::Options, ini::Backup), QString());
        env.startMainWindow();
        NewDocument();
        // With no template to load, a new page starts empty.
        QCOMPARE(CurrentText()->text(), QString());
        QVERIFY(DialogScript::shown().isEmpty());
    }

    void aDisabledMainWindowIgnoresItsShortcuts()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        DisableMainWindow();
        QTest::keyClick(main, Qt::Key_N, Qt::ControlModifier);
        flushEvents();
        QVERIFY(DocumentWindows().isEmpty());
        EnableMainWindow();
        // The same key press after enabling opens exactly one document, which shows that the
        // disabled state was what stopped the first.
        QTest::keyClick(main, Qt::Key_N, Qt::ControlModifier);
        flushEvents();
        QCOMPARE(DocumentWindows().size(), 1);
    }

    void theWaitWindowComesAndGoes()
    {
        TestEnvironment env;
        env.startMainWindow();
        {
            // The constructor shows the window and the destructor removes it, so the inner block
            // decides how long it stays.
            WaitWindow wait;
            QWidget *form = platform::Forms::loaded().last();
            QCOMPARE(form->objectName(), QStringLiteral("WaitForm"));
            QVERIFY(form->isVisible());
            QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
            QCOMPARE(platform::Forms::count(), 2);
        }
        // No events are flushed before this check, so the destructor itself has to take the window
        // off the list of forms.
        QCOMPARE(platform::Forms::count(), 1);
    }

    void theClock_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("text");
        // The rows cover the edges of the format: hour 0 and hour 12 both show as 12, minutes keep
        // two digits while hours are not padded, and 11 and 13 take "th" although 1 and 3 take
        // "st" and "rd".
        QTest::newRow("afternoon") << QDateTime(QDate(1996, 12, 23), QTime(15, 5))
                                   << "3:05PM Monday December 23rd 1996";
        QTest::newRow("midnight") << QDateTime(QDate(1996, 12, 1), QTime(0, 0)) << "12:00AM Sunday December 1st 1996";
        QTest::newRow("noon") << QDateTime(QDate(2026, 2, 22), QTime(12, 30)) << "12:30PM Sunday February 22nd 2026";
        QTest::newRow("eleventh") << QDateTime(QDate(2026, 3, 11), QTime(9, 9)) << "9:09AM Wednesday March 11th 2026";
        QTest::newRow("31st") << QDateTime(QDate(2026, 12, 31), QTime(23, 59)) << "11:59PM Thursday December 31st 2026";
        QTest::newRow("13th") << QDateTime(QDate(2026, 1, 13), QTime(1, 0)) << "1:00AM Tuesday January 13th 2026";
    }
    void theClock()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, text);
        QCOMPARE(ClockText(when), text);
    }

    void theClockTicks()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        // Set after the main window has started and before the tick, which then has to show this
        // time and not that of the machine.
        platform::clock::setFixed(QDateTime(QDate(1996, 12, 21), QTime(15, 5)));
        main->clockTick();
        QCOMPARE(program().frame.statLabel[1]->text(), QStringLiteral("3:05PM Saturday December 21st 1996"));
    }

    // The clock shows minutes: first ten seconds after start-up, then each
    // tick aims the next one just after the next minute begins.
    void theClockTicksAtEachNewMinute()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        QTimer *timer = main->clockTimer();
        QCOMPARE(timer->interval(), 10000);
        const QDate day(1996, 12, 21);
        platform::clock::setFixed(QDateTime(day, QTime(15, 5, 40, 250)));
        main->clockTick();
        // From 40.250 seconds to the full minute it is 60000 - 40250 = 19750 ms. The added delay
        // makes the tick land just after the minute and not just before it.
        QCOMPARE(timer->interval(), 19750 + MainWindow::ClockLateMs);
        platform::clock::setFixed(QDateTime(day, QTime(15, 6, 0, MainWindow::ClockLateMs)));
        main->clockTick();
        QCOMPARE(program().frame.statLabel[1]->text(), QStringLiteral("3:06PM Saturday December 21st 1996"));
        // The clock stands ClockLateMs past the minute, so the rest of the minute plus the same
        // delay is exactly 60000 ms. Ticks that come on time therefore do not drift.
        QCOMPARE(timer->interval(), 60000);
        // A tick that comes a little early shows the old minute once more and
        // comes back just after the new one.
        platform::clock::setFixed(QDateTime(day, QTime(15, 6, 59, 990)));
        main->clockTick();
        QCOMPARE(program().frame.statLabel[1]->text(), QStringLiteral("3:06PM Saturday December 21st 1996"));
        // At 59.990 seconds only 10 ms of the minute are left, so the next tick follows almost at
        // once and shows the new minute.
        QCOMPARE(timer->interval(), 10 + MainWindow::ClockLateMs);
    }
};

// Supplies main() with a QApplication, which the widgets in these tests need before they can be
// created.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
