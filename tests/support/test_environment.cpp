/*
 * Builds a separate world for each test in a temporary folder and provides the helpers that drive
 * the program's windows as a user would. The constructor points the environment variables and the
 * drive map at that folder and resets the program's shared state; the destructor closes the
 * windows, reports what is left over and resets again. The free functions work on the same global
 * program state and on Qt's top-level windows, so they need a living environment. Failures are
 * reported through QTest::qFail, which does not stop the caller: a helper returns after it and the
 * test runs on.
 */
#include "tests/support/test_environment.h"

#include "app/app_commands.h"
#include "app/main_window.h"
#include "core/commands.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/dos_path.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/password_digest.h"
#include "platform/printer.h"
#include "platform/program_directory.h"
#include "platform/program_start.h"
#include "platform/screen.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <algorithm>

void flushEvents()
{
    // A DeferredDelete event is sent explicitly because processEvents alone does not deliver it
    // outside a running event loop. Handling events can post new ones, hence several passes.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

TestEnvironment::TestEnvironment()
{
    // Taken before the test opens anything, so checkNothingLeftOver can tell older windows from
    // leaked ones. The QPointers turn null when a window dies, so a new window at a reused address
    // does not pass for an old one.
    for (QWidget *w : QApplication::topLevelWidgets())
        m_windowsBefore.append(w);
    platform::installAccessibleInterfaces();
    QDir().mkpath(m_dir.path() + QStringLiteral("/c"));
    QDir().mkpath(m_dir.path() + QStringLiteral("/app"));
    qputenv("TAGSMITH_APPDIR", (m_dir.path() + QStringLiteral("/app")).toLocal8Bit());
    // A runtime folder of the test's own, for the socket second starts use.
    QDir().mkpath(m_dir.path() + QStringLiteral("/run"));
    // The XDG rules want the runtime folder open to its owner alone, mode 0700.
    QFile::setPermissions(m_dir.path() + QStringLiteral("/run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", (m_dir.path() + QStringLiteral("/run")).toLocal8Bit());
    // Both places of %1 take the folder: with /tmp/t the value is "c=/tmp/t/c;d=/tmp/t/app". It
    // must be set before the drive map loads it on the next line.
    qputenv("TAGSMITH_DRIVES", QStringLiteral("c=%1/c;d=%1/app").arg(m_dir.path()).toLocal8Bit());
    platform::DriveMap::instance().loadFromEnvironment();
    resetProgram();
    // Every test starts from the program's own commands; stubs a test
    // registers last until the next test.
    ClearCommands();
    registerAllCommands();
    program().appDir = appDir();
    program().iniFile = QStringLiteral("d:\\tagsm.ini");
    platform::DialogScript::enable();
    platform::DialogScript::clear();
    platform::ProgramStarts::capture(true);
    platform::ProgramStarts::clear();
    // The desktop's browser is whatever the test puts in its own bin folder.
    qunsetenv("BROWSER");
    platform::setProgramSearchPath({hostBin()});
    platform::password::useMinimumCost(true);
    platform::clock::clearFixed();
    // No test ever reaches a real printer.
    platform::printer::Recorder::enable();
}

TestEnvironment::~TestEnvironment()
{
    closeAllWindows();
    // Runs after closeAllWindows, so only windows that call did not reach count as leaks, and
    // before the script is cleared, which would lose the count of unused answers.
    checkNothingLeftOver();
    platform::releaseInstanceLocks();
    platform::setProgramSearchPath({});
    platform::screen::restorePointer();
    platform::DialogScript::setWhileShown(nullptr);
    platform::DialogScript::clear();
    platform::printer::Recorder::enable();
    resetProgram();
}

QString TestEnvironment::hostC() const
{
    return m_dir.path() + QStringLiteral("/c");
}
QString TestEnvironment::hostApp() const
{
    return m_dir.path() + QStringLiteral("/app");
}

QString TestEnvironment::hostBin() const
{
    return m_dir.path() + QStringLiteral("/bin");
}

QString TestEnvironment::host(const QString &dosPath) const
{
    return platform::DriveMap::instance().toHost(dosPath);
}

void TestEnvironment::liftLimits(bool lifted) const
{
    // False writes nothing, so it does not take back an earlier lift.
    if (lifted)
        WriteIni(ini::Options, ini::Limits, QStringLiteral("Lifted"));
}

void TestEnvironment::writeFile(const QString &dosPath, const QByteArray &bytes) const
{
    const QString path = host(dosPath);
    // QFile creates a file but not its folders. An existing file is truncated by the open below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

QByteArray TestEnvironment::readFile(const QString &dosPath) const
{
    QFile f(host(dosPath));
    // A file that cannot be opened reads the same as an empty one; fileExists tells a missing file
    // apart.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool TestEnvironment::fileExists(const QString &dosPath) const
{
    return QFileInfo::exists(host(dosPath));
}

MainWindow *TestEnvironment::startMainWindow()
{
    m_main = new MainWindow;
    m_main->show();
    m_main->activateWindow();
    // A window that stays inactive only gives a warning; loading goes on.
    if (!QTest::qWaitForWindowActive(m_main))
        qWarning("main window did not become active");
    m_main->load();
    // The timers stay with the test: it fires them itself.
    m_main->housekeepingTimer()->stop();
    m_main->autoSaveTimer()->stop();
    m_main->clockTimer()->stop();
    return m_main;
}

void TestEnvironment::checkNothingLeftOver()
{
    // A test that is failing already says enough.
    const bool failing = QTest::currentTestFailed();
    if (const int left = platform::DialogScript::pendingAnswers(); left > 0 && !failing)
        QTest::qFail(qPrintable(QStringLiteral("%1 scripted answer(s) were never asked for").arg(left)), __FILE__,
                     __LINE__);
    QStringList leaked;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const bool before = std::any_of(m_windowsBefore.cbegin(), m_windowsBefore.cend(),
                                        [w](const QPointer<QWidget> &p) { return p == w; });
        // Qt's own tooltip window comes and goes by itself.
        if (before || w->inherits("QTipLabel"))
            continue;
        leaked << QStringLiteral("%1 \"%2\"").arg(QLatin1String(w->metaObject()->className()), w->objectName());
        // Deleted even when the test is failing already, so the window does not live on into the
        // next test.
        delete w;
    }
    flushEvents();
    if (!leaked.isEmpty() && !failing)
        QTest::qFail(qPrintable(QStringLiteral("windows outlived the test: ") + leaked.join(QStringLiteral(", "))),
                     __FILE__, __LINE__);
}

bool triggerAction(const QString &name)
{
    QObject *found = nullptr;
    // The first match wins: within each top-level window, the window itself, then its actions,
    // then its buttons. A window that matches but is no button fails at the cast further down.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name) {
            found = top;
            break;
        }
        if ((found = top->findChild<QAction *>(name)) || (found = top->findChild<QAbstractButton *>(name)))
            break;
    }
    if (!found) {
        QTest::qFail(qPrintable(QStringLiteral("no action or button named ") + name), __FILE__, __LINE__);
        return false;
    }
    if (auto *action = qobject_cast<QAction *>(found)) {
        // A menu computes its items' states as it drops down: drop down the
        // menus that hold the item, outermost first, as the user would.
        QList<QMenu *> menus;
        // Climbs from the menu holding the item to its parent menus and stops at the first parent
        // that is no menu. Prepending puts the outermost first: an item in a submenu of File gives
        // File, then the submenu.
        for (QObject *o : action->associatedObjects()) {
            for (auto *m = qobject_cast<QMenu *>(o); m; m = qobject_cast<QMenu *>(m->parentWidget()))
                menus.prepend(m);
        }
        for (QMenu *m : menus)
            Q_EMIT m->aboutToShow();
        // Checked only after aboutToShow, whose handlers may change the state. Triggering a
        // disabled action would do nothing, and the test would not notice.
        if (!action->isEnabled()) {
            QTest::qFail(qPrintable(name + QStringLiteral(" is disabled")), __FILE__, __LINE__);
            return false;
        }
        action->trigger();
        return true;
    }
    auto *button = qobject_cast<QAbstractButton *>(found);
    // isVisibleTo asks whether the button would show if its window did, so a window not yet on
    // screen does not count against it.
    if (!button || !button->isEnabled() || !button->isVisibleTo(button->window())) {
        QTest::qFail(qPrintable(name + QStringLiteral(" is disabled or hidden")), __FILE__, __LINE__);
        return false;
    }
    button->click();
    return true;
}

TextBox *openDocument(TestEnvironment &env, const QString &text, const QString &title)
{
    // A title with a backslash, such as "c:\web\a.htm", is taken as a path; "Untitled" creates no
    // file.
    if (title.contains(QLatin1Char('\\')))
        env.writeFile(title, QByteArray());
    auto *main = qobject_cast<MainWindow *>(program().frame.mainForm.data());
    if (!main)
        main = env.startMainWindow();
    NewDocument();
    DocumentWindow *doc = CurrentDocument();
    doc->setWindowTitle(title);
    doc->textBox()->setText(text);
    doc->textBox()->setSelStart(int(text.size()));
    // Called by hand because startMainWindow stopped the timer that would do it.
    main->housekeepingTick();
    FocusCurrentDocument();
    return doc->textBox();
}

DocumentWindow *TestEnvironment::openFile(const QString &dosPath, const QByteArray &bytes) const
{
    writeFile(dosPath, bytes);
    OpenDocumentFile(dosPath);
    return CurrentDocument();
}

DocumentWindow *loadDocument(const QString &title, const QByteArray &bytes)
{
    DocumentWindow *doc = CreateDocumentWindow();
    doc->setDocument(title, bytes);
    return doc;
}

void runDialogCommand(const QString &command)
{
    ShowDialog(command);
    flushEvents();
}

void click(QWidget *in, const QString &name, int times)
{
    // A button the user could not press fails the test, as triggerAction does.
    auto *button = in ? in->findChild<QAbstractButton *>(name) : nullptr;
    if (!button || !button->isEnabled() || !button->isVisibleTo(button->window())) {
        QTest::qFail(qPrintable(name + QStringLiteral(": no such button, or disabled or hidden")), __FILE__, __LINE__);
        return;
    }
    for (int i = 0; i < times; ++i)
        button->click();
    flushEvents();
}

void closeBy(QWidget *dialog, CloseBy how, const QString &ok, const QString &cancel, QWidget *keys)
{
    // The two button cases return at once because click has flushed the events already; the others
    // flush below.
    switch (how) {
    case CloseBy::Ok:
        click(dialog, ok);
        return;
    case CloseBy::Cancel:
        click(dialog, cancel);
        return;
    case CloseBy::CloseBox:
        dialog->close();
        break;
    case CloseBy::Escape:
        QTest::keyClick(keys ? keys : dialog, Qt::Key_Escape);
        break;
    }
    flushEvents();
}

void TestEnvironment::closeAllWindows()
{
    // Closing without questions: every document counts as unchanged.
    // A window deleted takes the windows inside it along (a main window that
    // the start window showed, its documents).
    QList<QPointer<QWidget>> windows;
    // Copied into QPointers because deleting one window can delete others in the list; those
    // entries turn null and are skipped.
    for (QWidget *w : platform::Forms::loaded())
        windows.append(w);
    for (QWidget *w : windows) {
        // The main window is left for last, after the loop.
        if (w && w != m_main) {
            if (auto *doc = qobject_cast<DocumentWindow *>(w))
                doc->setOnTop(false);
            platform::Forms::forget(w);
            delete w;
        }
    }
    if (m_main) {
        platform::Forms::forget(m_main);
        delete m_main;
        // Tests may call this themselves and the destructor calls it again; the null keeps the
        // main window from being deleted twice.
        m_main = nullptr;
    }
    flushEvents();
}
