// The shortcut keys of the menu tree act on the state at the moment they are
// pressed, not on the state their menu had when it was last opened.

#include "app/main_window.h"
#include "app/menus.h"
#include "core/commands.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/clipboard.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/printer.h"
#include "platform/program_start.h"
#include "tests/support/test_environment.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include <functional>

using platform::DialogScript;

namespace {

// A non-owning view of the running program that is handed to each step and check. The
// TestEnvironment must outlive it, so the test declares its env before its World.
struct World {
    TestEnvironment &env;
    MainWindow *main;
};

using Step = std::function<void(World &)>;
using Check = std::function<bool(World &)>;

// One row: the state the menu was last opened in, what changed since, the
// key, where the focus is when it is pressed, and what must have happened.
struct Row {
    const char *name;
    Step before;
    QString menu; // dropped down after `before`; empty: never opened
    Step after;
    QKeySequence key;
    // Focus falls back to the main window when there is no current text box, so a row may set this
    // without a document being certain.
    bool inText; // pressed in the current text box, else on the main window
    // Called after the key's events have been flushed and before the windows are closed, so it can
    // look at open dialogs, the clipboard and the written files.
    Check done;
};

// The file has to exist before OpenDocumentFile is called. The default path matters to the F5 row,
// which expects c:\a.htm at the end of the browser's command line.
DocumentWindow *open(World &w, const QByteArray &text, const QString &path = QStringLiteral("c:\\a.htm"))
{
    w.env.writeFile(path, text);
    OpenDocumentFile(path);
    return CurrentDocument();
}

// Needs an open document, because the current text box is used without a null check. Positions
// count from 0: on "hello", a start of 1 and a length of 2 select "el".
void select(int start, int length)
{
    CurrentText()->setSelStart(start);
    CurrentText()->setSelLength(length);
}

void openProject(World &)
{
    ShowProject({true, QStringLiteral("site.tsp"), QStringLiteral("c:\\proj")});
}

// Passes an empty value where openProject passes true, a project name and a folder. Both take an
// unused World so that they fit Step.
void closeProject(World &)
{
    ShowProject({});
}

void closeDocuments(World &w)
{
    // The changed flag is cleared before closing so that no question about saving comes up; the F5
    // row that uses this step requires that no dialog was shown.
    for (DocumentWindow *doc : DocumentWindows()) {
        doc->setChanged(false);
        doc->close();
    }
    // Events are flushed first so that the tick already finds the documents gone.
    flushEvents();
    w.main->housekeepingTick();
}

// Hidden windows with the same name are passed over. The result is null when none matches, so
// callers must test it before reading the title.
QWidget *shownWindow(const QString &objectName)
{
    for (QWidget *w : platform::Forms::loaded()) {
        if (w->objectName() == objectName && w->isVisible())
            return w;
    }
    return nullptr;
}

// The one form allowed is the main window, so this fails for a new document as well as for a
// dialog or a message box.
bool nothingShown()
{
    return DialogScript::shown().isEmpty() && platform::Forms::count() == 1;
}

QString &linkMode()
{
    static QString mode;
    return mode;
}

const Step nothing = [](World &) {};

// Builds the whole table anew on each call. The data function and the test both call it and meet
// only through the index, so the order must not depend on anything that changes between calls.
QList<Row> rows()
{
    // With no document this gives an empty string, which matches none of the expected texts, so
    // the check fails instead of dereferencing null.
    const auto text = [] { return CurrentText() ? CurrentText()->text() : QString(); };
    // The returned check keeps only the pointer, so the mode has to be a string literal or
    // something else that outlives the table.
    const auto linkDialog = [](const char *mode) {
        return [mode](World &) { return linkMode() == QLatin1String(mode); };
    };
    const auto openDocument = [](World &w) { open(w, "abc"); };
    // Each row needs a check that would fail if the key did nothing or used the earlier state.
    // Form counts include the main window and the documents: the 3 expected for Ctrl+B is those
    // two and one window opened by the key.
    return {
        {"Ctrl+N after the project closed", openProject, QStringLiteral("MenuFile"), closeProject,
         QKeySequence(QStringLiteral("Ctrl+N")), false, [](World &) { return DocumentWindows().size() == 1; }},
        {"Ctrl+N in a project", nothing, QStringLiteral("MenuFile"), openProject,
         QKeySequence(QStringLiteral("Ctrl+N")), false, [](World &) { return nothingShown(); }},
        {"Ctrl+O after the project closed", openProject, QStringLiteral("MenuFile"), closeProject,
         QKeySequence(QStringLiteral("Ctrl+O")), false,
         [](World &) {
             // Opening and saving both show a window named FileDialog, so the title has to tell
             // them apart.
             const QWidget *d = shownWindow(QStringLiteral("FileDialog"));
             return d && d->windowTitle() == QLatin1String("Open File");
         }},
        {"Ctrl+S on a new page asks for its name", nothing, QString(),
         [](World &) {
             // A page that was never saved has no file to write to. The check wants the Save File
             // As window directly, with no message box before it.
             NewDocument();
             CurrentText()->setSelText(QStringLiteral("typed"));
         },
         QKeySequence(QStringLiteral("Ctrl+S")), true,
         [](World &) {
             const QWidget *d = shownWindow(QStringLiteral("FileDialog"));
             return DialogScript::shown().isEmpty() && d && d->windowTitle() == QLatin1String("Save File As");
         }},
        {"Ctrl+S once Save As has named the page", [](World &) { NewDocument(); }, QStringLiteral("MenuFile"),
         [](World &) {
             // Setting the title stands in for Save As, since a document's title holds its path.
             // The check uses startsWith because saving can add a line end after the text.
             CurrentDocument()->setWindowTitle(QStringLiteral("c:\\named.htm"));
             CurrentText()->setSelText(QStringLiteral("more"));
         },
         QKeySequence(QStringLiteral("Ctrl+S")), true,
         [](World &w) { return w.env.readFile(QStringLiteral("c:\\named.htm")).startsWith("more"); }},
        {"Ctrl+P once a document is open", nothing, QStringLiteral("MenuFile"), openDocument,
         QKeySequence(QStringLiteral("Ctrl+P")), false,
         [](World &) { return platform::printer::Recorder::jobs().size() == 1; }},
        {"Ctrl+Z once a document is open", nothing, QStringLiteral("MenuEdit"),
         [](World &w) {
             open(w, "abc");
             // Makes an edit to undo: the text no longer reads "abc" until Ctrl+Z brings it back.
             CurrentText()->setSelText(QStringLiteral("x"));
         },
         QKeySequence(QStringLiteral("Ctrl+Z")), false, [text](World &) { return text() == QLatin1String("abc"); }},
        {"Ctrl+X once two characters are selected",
         [](World &w) {
             open(w, "hello");
             // One character is selected when the menu opens and two when the key is pressed.
             // Cutting the present selection puts "he" on the clipboard and leaves "llo".
             select(0, 1);
         },
         QStringLiteral("MenuEdit"), [](World &) { select(0, 2); }, QKeySequence(QStringLiteral("Ctrl+X")), false,
         [text](World &) {
             return text() == QLatin1String("llo") && platform::clipboard::text() == QLatin1String("he");
         }},
        {"Ctrl+C once two characters are selected",
         [](World &w) {
             open(w, "hello");
             select(0, 1);
         },
         QStringLiteral("MenuEdit"), [](World &) { select(1, 2); }, QKeySequence(QStringLiteral("Ctrl+C")), false,
         [](World &) { return platform::clipboard::text() == QLatin1String("el"); }},
        {"Ctrl+C once only one character is selected",
         [](World &w) {
             open(w, "hello");
             // The reverse case: two characters when the menu opens, one at the key press. A
             // single character is not copied, so the clipboard must still hold the text the test
             // put there.
             select(0, 2);
         },
         QStringLiteral("MenuEdit"), [](World &) { select(1, 1); }, QKeySequence(QStringLiteral("Ctrl+C")), false,
         [](World &) { return platform::clipboard::text() == QLatin1String("unchanged"); }},
        {"Ctrl+V once the clipboard holds text",
         [](World &w) {
             open(w, "abc");
             // The clipboard is empty while the Edit menu opens, so there is nothing to paste at
             // that time.
             platform::clipboard::setText(QString());
         },
         QStringLiteral("MenuEdit"),
         [](World &) {
             platform::clipboard::setText(QStringLiteral("xy"));
             // Puts the caret behind "abc" with nothing selected, so pasting "xy" appends and
             // gives "abcxy".
             select(3, 0);
         },
         QKeySequence(QStringLiteral("Ctrl+V")), false, [text](World &) { return text() == QLatin1String("abcxy"); }},
        {"Del once a document is open", nothing, QStringLiteral("MenuEdit"),
         [](World &w) {
             open(w, "abc");
             // With no selection and the caret at 0, Del removes the character after the caret,
             // which turns "abc" into "bc".
             select(0, 0);
         },
         QKeySequence(QStringLiteral("Del")), false, [text](World &) { return text() == QLatin1String("bc"); }},
        {"Ctrl+F once a document is open", nothing, QStringLiteral("MenuEdit"), openDocument,
         QKeySequence(QStringLiteral("Ctrl+F")), false,
         [](World &) { return shownWindow(QStringLiteral("FindForm")) && CurrentDialogMode() == DialogMode::Find; }},
        {"Ctrl+R once a document is open", nothing, QStringLiteral("MenuEdit"), openDocument,
         QKeySequence(QStringLiteral("Ctrl+R")), false,
         [](World &) { return shownWindow(QStringLiteral("FindForm")) && CurrentDialogMode() == DialogMode::Replace; }},
        {"Ctrl+B once a document is open", nothing, QStringLiteral("MenuEdit"), openDocument,
         QKeySequence(QStringLiteral("Ctrl+B")), false, [](World &) { return platform::Forms::count() == 3; }},
        {"F3 once two characters are selected",
         [](World &w) {
             // The search must ignore case and start after the selection: for "ab" at 0 the next
             // match is "AB" at 6.
             open(w, "ab cd AB");
             select(0, 1);
         },
         QStringLiteral("MenuEdit"), [](World &) { select(0, 2); }, QKeySequence(QStringLiteral("F3")), false,
         [](World &) { return CurrentText()->selStart() == 6 && CurrentText()->selLength() == 2; }},
        {"F5 on the saved page",
         [](World &) { WriteIni(ini::Paths, ini::Browser, QStringLiteral("c:\\web\\browser.exe")); },
         QStringLiteral("MenuRun"), openDocument, QKeySequence(QStringLiteral("F5")), true,
         [](World &) {
             return platform::ProgramStarts::commandLines() ==
                    QStringList{QStringLiteral("c:\\web\\browser.exe c:\\a.htm")};
         }},
        {"F5 once the last document closed", openDocument, QStringLiteral("MenuRun"), closeDocuments,
         QKeySequence(QStringLiteral("F5")), false,
         [](World &) { return nothingShown() && platform::ProgramStarts::commandLines().isEmpty(); }},
        {"F6 once a document is open", nothing, QStringLiteral("MenuInsert"), openDocument,
         QKeySequence(QStringLiteral("F6")), true, linkDialog("WWW")},
        {"F7 once a document is open", nothing, QStringLiteral("MenuInsert"), openDocument,
         QKeySequence(QStringLiteral("F7")), true, linkDialog("ExAnchor")},
        {"F8 once a document is open", nothing, QStringLiteral("MenuInsert"), openDocument,
         QKeySequence(QStringLiteral("F8")), true, linkDialog("InAnchor")},
        {"F9 once a document is open", nothing, QStringLiteral("MenuInsert"), openDocument,
         QKeySequence(QStringLiteral("F9")), true, linkDialog("HyperName")},
    };
}

} // namespace

// The table test takes each key through a change of state; the other tests cover focus on the menu
// bar, the keys shown in the menus and a disabled main window.
class TestShortcuts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keysActOnThePresentState_data()
    {
        // Only the index travels through the data table, because Row holds functions and is not a
        // type that QTest can store.
        QTest::addColumn<int>("row");
        const QList<Row> all = rows();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all.at(i).name) << i;
    }

    void keysActOnThePresentState()
    {
        QFETCH(int, row);
        // A copy is needed: rows() returns a temporary list, and a reference to its element would
        // dangle after this line.
        const Row r = rows().at(row);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\browser.exe"), "#!/bin/sh\n");
        QFile::setPermissions(env.host(QStringLiteral("c:\\web\\browser.exe")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The hyperlink dialog stands in as a recorder of the mode it is opened in.
        linkMode().clear();
        RegisterCommands({{QStringLiteral("HyperLinkForm"), [] { linkMode() = DialogModeWord(CurrentDialogMode()); }}});
        World w{env, env.startMainWindow()};
        // Set before the row's first step, so that a row can replace it. The Ctrl+C row with one
        // character relies on finding this text untouched.
        platform::clipboard::setText(QStringLiteral("unchanged"));
        r.before(w);
        if (!r.menu.isEmpty()) {
            // As when the user last opened that menu.
            MenuDropDown(r.menu);
            w.main->housekeepingTick();
        }
        r.after(w);
        // A second tick, now in the changed state, lets housekeeping catch up before the key is
        // pressed.
        w.main->housekeepingTick();
        // The cast gives both branches of the conditional one type; a text box pointer and a
        // MainWindow pointer do not convert to each other.
        QWidget *target = r.inText && CurrentText() ? static_cast<QWidget *>(CurrentText()) : w.main;
        QTest::keySequence(target, r.key);
        flushEvents();
        // On failure this prints the text of the last message box, which often tells why the
        // command refused. It also returns at once, so the closing line below is skipped.
        QVERIFY2(r.done(w), qPrintable(DialogScript::lastText()));
        env.closeAllWindows();
    }

    // A key answers once, wherever the focus is in the main window: the
    // menu bar keeps it after a menu was used with the keys.
    void aKeyWithTheFocusOnTheMenuBar()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        main->menuBar()->setFocus();
        QTest::keySequence(main->menuBar(), QKeySequence(QStringLiteral("Ctrl+N")));
        // Exactly one: if both the menu bar and the main window answered the key, there would be
        // two documents.
        QCOMPARE(DocumentWindows().size(), 1);
        env.closeAllWindows();
    }

    // The menu still shows each item's key.
    void itemsShowTheirKeys()
    {
        TestEnvironment env;
        env.startMainWindow();
        QCOMPARE(MenuItem(QStringLiteral("MnuFile"), 4)->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(MenuItem(QStringLiteral("MnuRun"), 6)->shortcut(), QKeySequence(QStringLiteral("F5")));
    }

    // A key does nothing while a dialog has disabled the main window's menus.
    void keysWaitForTheDialog()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        DisableMainWindow();
        QTest::keySequence(main, QKeySequence(QStringLiteral("Ctrl+N")));
        QVERIFY(DocumentWindows().isEmpty());
        EnableMainWindow();
        // The same key has to work after enabling; otherwise the empty list above could just mean
        // that the key never arrived.
        QTest::keySequence(main, QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(DocumentWindows().size(), 1);
    }
};

// Supplies main() for this test program. The .moc include after it is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TestShortcuts)
#include "test_shortcuts.moc"
