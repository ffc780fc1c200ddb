/*
 * Checks the menus of the main window against the running program: captions, shortcuts, which
 * items are enabled in which state, and what choosing an item does. A test that needs the window
 * first builds a TestEnvironment, writes any settings the start has to find, and then calls
 * startMainWindow. The state under test lives in program().frame, whose menuItems map holds the
 * actions of each menu array by index. Enabled states are worked out when a menu drops down, so a
 * test calls MenuDropDown with the menu's name and then reads the items. Commands run through
 * RunMenuCommand, and message boxes are read back from DialogScript.
 */
#include "app/main_window.h"
#include "app/menus.h"
#include "core/commands.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/change_dialog.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/clipboard.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "tests/support/test_environment.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using platform::DialogScript;

namespace {

QAction *item(const QString &array, int index)
{
    return MenuItem(array, index);
}

// A missing item counts as disabled here, so a negative check alone does not prove that the item
// exists. The tests pair it with a positive check in another state, or rely on the caption table
// to find the item.
bool enabled(const QString &array, int index)
{
    QAction *a = item(array, index);
    return a && a->isEnabled();
}

// The indices of an array that are enabled, separators and hidden items
// (the empty recent-list entries) left out.
QList<int> enabledItems(const QString &array)
{
    QList<int> list;
    // An unknown array name yields an empty list rather than a failure, so a misspelt name shows
    // up as a difference from the expected indices. The actions are held by QPointer, which turns
    // null once an action is deleted, hence the null test in the loop.
    const QList<QPointer<QAction>> items = program().frame.menuItems.value(array);
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i) && !items.at(i)->isSeparator() && items.at(i)->isVisible() && items.at(i)->isEnabled())
            list.append(i);
    }
    return list;
}

// Puts the frame into the state of an open project without reading a project file from disk. The
// member list is emptied after ShowProject, so it ends up holding exactly the given files whatever
// was in it before.
void openProject(const QString &name, const QStringList &files)
{
    MainFrame &f = program().frame;
    ShowProject({true, name, QStringLiteral("c:\\proj")});
    f.projectMembers->clear();
    f.projectMembers->addItems(files);
}

} // namespace

class TestMenus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void itemsHaveTheirCaptionsAndShortcuts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        // The name is the object name of the action, array name and index together, and it also
        // serves as the name of the data row. An empty shortcut means the item must have none. The
        // ampersands are part of the caption, since they choose the mnemonic letter.
        const struct {
            const char *name, *caption, *shortcut;
        } rows[] = {
            {"MnuFile(0)", "&New File", "Ctrl+N"},
            {"MnuFile(1)", "&Open File...", "Ctrl+O"},
            {"MnuFile(4)", "&Save File", "Ctrl+S"},
            {"MnuFile(6)", "Save Al&l", ""},
            {"MnuFile(12)", "&Print File", "Ctrl+P"},
            {"MnuFile(21)", "E&xit", ""},
            {"MnuProject(8)", "R&ename File...", ""},
            {"MnuProject(18)", "&Close Project", ""},
            {"MnuEdit(0)", "&Undo/Redo", "Ctrl+Z"},
            {"MnuEdit(2)", "Cu&t", "Ctrl+X"},
            {"MnuEdit(3)", "&Copy", "Ctrl+C"},
            {"MnuEdit(4)", "&Paste", "Ctrl+V"},
            {"MnuEdit(5)", "&Delete", "Del"},
            {"MnuEdit(7)", "&Find...", "Ctrl+F"},
            {"MnuEdit(8)", "Find &Next", "F3"},
            {"MnuEdit(9)", "&Replace...", "Ctrl+R"},
            {"MnuEdit(11)", "&Bookmark...", "Ctrl+B"},
            {"MnuView(4)", "&Font Size", ""},
            {"MnuFont(3)", "14", ""},
            {"MnuRun(6)", "&Default Browser...", "F5"},
            {"MnuRun(8)", "&Set default Browser Path...", ""},
            {"MnuInsert(8)", "Thumb Nail Image...", ""},
            {"MnuInsert(10)", "&External HyperLink...", "F6"},
            {"MnuInsert(11)", "External &Anchor HyperLink...", "F7"},
            {"MnuInsert(12)", "I&nternal Anchor HyperLink...", "F8"},
            {"MnuInsert(13)", "Internal Anchor &Location...", "F9"},
            {"MnuForm(9)", "Submit Form &Button", ""},
            {"MnuForm(10)", "Clear Form Button", ""},
            {"MnuFormat(3)", "&Font...", ""},
            {"MnuTools(9)", "Convert &Text...", ""},
            {"MnuTools(20)", "Use&r Tools", ""},
            {"MnuTools(22)", "Check &HTML", ""},
            {"MnuTools(23)", "Check &Links", ""},
            {"MnuToolsUser(0)", "&User Tools Setup...", ""},
            {"MnuOptions(3)", "&General...", ""},
            {"MnuHelp(4)", "&About Tagsmith...", ""},
            {"MnuHelp(5)", "&Download Tagsmith", ""},
        };
        for (const auto &r : rows)
            QTest::newRow(r.name) << QString::fromLatin1(r.name) << QString::fromLatin1(r.caption)
                                  << QString::fromLatin1(r.shortcut);
    }

    void itemsHaveTheirCaptionsAndShortcuts()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        // The action is looked up by object name through the widget tree instead of through
        // menuItems, so this also proves that the actions carry their indexed names and belong to
        // the main window.
        auto *a = main->findChild<QAction *>(name);
        QVERIFY2(a, qPrintable(name));
        QCOMPARE(a->text(), caption);
        // A QKeySequence made from an empty string is empty and equals the shortcut of an action
        // that has none, so rows without a shortcut need no case of their own.
        QCOMPARE(a->shortcut(), QKeySequence(shortcut));
    }

    void separatorsKeepTheirIndicesAndDesignStates()
    {
        TestEnvironment env;
        env.startMainWindow();
        // Separators take up an index like any other item. Code that addresses items by number
        // depends on this: leaving out the one at 3 would move Save All from 6 to 5.
        for (int i : {3, 7, 11, 13, 18, 20})
            QVERIFY(item(QStringLiteral("MnuFile"), i)->isSeparator());
        // The sizes pin the end of each array. With 22 entries the last file item is 21, which is
        // Exit; with 19 the last project item is 18, Close Project.
        QCOMPARE(program().frame.menuItems.value(QStringLiteral("MnuFile")).size(), 22);
        QCOMPARE(program().frame.menuItems.value(QStringLiteral("MnuProject")).size(), 19);
        // The checks come after the original's items, which keep their indices.
        QCOMPARE(program().frame.menuItems.value(QStringLiteral("MnuTools")).size(), 24);
        QVERIFY(item(QStringLiteral("MnuTools"), 21)->isSeparator());
        for (int i = 0; i < 3; ++i)
            QVERIFY(item(QStringLiteral("MnuView"), i)->isChecked());
        // Nothing is installed in the test's drive c:.
        for (int i = 0; i <= 5; ++i)
            QVERIFY(!item(QStringLiteral("MnuRun"), i)->isVisible());
        for (int i : {0, 5, 13, 18})
            QVERIFY(!item(QStringLiteral("MnuTools"), i)->isVisible());
        // Items 2 to 11 are the ten places for the user's own tools. They exist from the start but
        // stay hidden until the settings give them a caption.
        for (int i = 2; i <= 11; ++i)
            QVERIFY(!item(QStringLiteral("MnuToolsUser"), i)->isVisible());
        QCOMPARE(program().frame.recentFiles.size(), 4);
        QCOMPARE(program().frame.recentProjects.size(), 4);
        // The recent entries are the same actions as the menu items, not copies. The first recent
        // project is item 13 of its array, so a change made through either list shows in both.
        QCOMPARE(program().frame.recentProjects.at(0).data(), item(QStringLiteral("MnuProject"), 13));
    }

    // Every command the menu tree names is registered, unless it is one of
    // those not built yet; and those really are not registered.
    void menuCommandsAreRegistered()
    {
        TestEnvironment env;
        env.startMainWindow();
        for (auto it = program().frame.menuItems.cbegin(); it != program().frame.menuItems.cend(); ++it) {
            for (int i = 0; i < it->size(); ++i) {
                const QString command = MenuCommand(it.key(), i);
                // Items without a command have nothing to register and are passed over. Those on
                // the list of commands not built yet are left to the second loop, which checks the
                // opposite, so a command that gets built must also be taken off that list.
                if (command.isEmpty() || kNotBuiltYet.contains(command))
                    continue;
                QVERIFY2(CommandAvailable(command),
                         qPrintable(it.key() + QString::number(i) + QLatin1Char(' ') + command));
            }
        }
        for (const QString &command : kNotBuiltYet)
            QVERIFY2(!CommandAvailable(command),
                     qPrintable(command + QStringLiteral(" is built: take it off the list")));
    }

    // Every dialog mode the menu tree sets is one the dialogs know.
    void menuModesAreKnownWords()
    {
        // A resource that cannot be opened gives an empty array, which the next check turns into a
        // failure instead of a test that passes with nothing read.
        const QByteArray json = [] {
            QFile f(QStringLiteral(":/data/menus.json"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(!json.isEmpty());
        // The modes are picked out of the raw text rather than by parsing the JSON, so they are
        // found at whatever depth of the tree they stand. The one captured group is the word
        // between the quotes.
        const QRegularExpression mode(QStringLiteral("\"mode\"\\s*:\\s*\"([^\"]*)\""));
        int seen = 0;
        for (auto it = mode.globalMatch(QString::fromUtf8(json)); it.hasNext(); ++seen) {
            const QString word = it.next().captured(1);
            // The word is turned into a mode and back. A word the dialogs do not know would come
            // back as some other text, so the comparison fails and shows both.
            QCOMPARE(DialogModeWord(DialogModeFromWord(word)), word);
        }
        // If the pattern stopped matching the file, the loop would run zero times and check
        // nothing; the count guards against that.
        QVERIFY(seen > 0);
    }

    // An item whose command no feature offers is never a silent no-op.
    void itemsWithoutTheirCommandAreDisabled()
    {
        TestEnvironment env;
        env.startMainWindow();
        // With a page open, items that merely need a document are not disabled for that reason, so
        // what is left disabled says more about the missing command.
        env.openFile(QStringLiteral("c:\\a.htm"), "text");
        // The menus are dropped before the items are read, because it is the drop that settles the
        // enabled states. Without it the loop below would see the states from the start.
        for (auto it = program().frame.menus.cbegin(); it != program().frame.menus.cend(); ++it)
            MenuDropDown(it.key());
        for (auto it = program().frame.menuItems.cbegin(); it != program().frame.menuItems.cend(); ++it) {
            for (int i = 0; i < it->size(); ++i) {
                const QString command = MenuCommand(it.key(), i);
                if (command.isEmpty() || CommandAvailable(command))
                    continue;
                QVERIFY2(!it->at(i)->isEnabled(), qPrintable(it->at(i)->objectName()));
            }
        }
        // The commands of the menus themselves are always there.
        for (const char *name : {"FileDialog", "ChangeDialog", "History", "FindNext", "FontSize", "About"})
            QVERIFY(CommandAvailable(QLatin1String(name)));
    }

    // Each row names a state and the exact indices left enabled in it, so an item that is wrongly
    // on fails the test just as one that is wrongly off. Going from untitled to titled adds 4, 6,
    // 8, 9 and 10, and also 15, because opening the file fills the second recent entry. With a
    // project open only Exit, 21, remains.
    void fileMenuRules_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QList<int>>("expected");
        // The first recent file holds an entry (and the opened file makes a
        // second); the others are empty.
        QTest::newRow("no document") << "none" << QList<int>{0, 1, 14, 19, 21};
        QTest::newRow("untitled") << "untitled" << QList<int>{0, 1, 2, 5, 12, 14, 19, 21};
        QTest::newRow("titled") << "titled" << QList<int>{0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 14, 15, 19, 21};
        QTest::newRow("project") << "project" << QList<int>{21};
    }

    void fileMenuRules()
    {
        QFETCH(QString, state);
        QFETCH(QList<int>, expected);
        TestEnvironment env;
        // The recent entry is written before the start, so that the list is filled when the window
        // comes up. It is what puts index 14 among the expected items of the first three rows.
        WriteIni(QStringLiteral("Paths"), QStringLiteral("File1"), QStringLiteral("c:\\old.htm"));
        env.startMainWindow();
        if (state == QLatin1String("untitled"))
            NewDocument();
        else if (state == QLatin1String("titled"))
            env.openFile(QStringLiteral("c:\\a.htm"), "text");
        else if (state == QLatin1String("project"))
            openProject(QStringLiteral("site.tsp"), {QStringLiteral("a.htm")});
        // The menu and its item array have different names: MenuFile is dropped, MnuFile is read.
        // The user tools are an exception, as MnuToolsUser names both the submenu and its items.
        MenuDropDown(QStringLiteral("MenuFile"));
        QCOMPARE(enabledItems(QStringLiteral("MnuFile")), expected);
    }

    // The recent project, index 13, can be chosen only while nothing is open; a loose document is
    // enough to turn the whole menu off. An untitled project without members offers 5, 6 and 18,
    // and a saved one with a document open adds 2, 3, 7, 8, 10 and 11.
    void projectMenuRules_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("nothing open") << "none" << QList<int>{0, 1, 13};
        QTest::newRow("loose documents") << "documents" << QList<int>{};
        QTest::newRow("untitled empty project") << "untitled" << QList<int>{5, 6, 18};
        QTest::newRow("saved project with a document") << "saved" << QList<int>{2, 3, 5, 6, 7, 8, 10, 11, 18};
    }

    void projectMenuRules()
    {
        QFETCH(QString, state);
        QFETCH(QList<int>, expected);
        TestEnvironment env;
        WriteIni(QStringLiteral("Paths"), QStringLiteral("Project1"), QStringLiteral("c:\\old\\old.tsp"));
        env.startMainWindow();
        if (state == QLatin1String("documents"))
            NewDocument();
        else if (state == QLatin1String("untitled"))
            openProject(QStringLiteral("Untitled"), {});
        else if (state == QLatin1String("saved")) {
            openProject(QStringLiteral("site.tsp"), {QStringLiteral("a.htm")});
            // In a project a new file asks for its name.
            platform::DialogScript::input(QStringLiteral("b.htm"));
            // The answer has to be queued before this call, since the question is asked and
            // answered inside it.
            NewDocument();
        }
        MenuDropDown(QStringLiteral("MenuProject"));
        QCOMPARE(enabledItems(QStringLiteral("MnuProject")), expected);
    }

    // Cut, Copy and Find Next come on from two selected characters. One is not enough, so the row
    // with length 1 marks the boundary between off and on.
    void editMenuFollowsTheSelection_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("cutCopyFindNext");
        QTest::newRow("nothing") << 0 << false;
        QTest::newRow("one character") << 1 << false;
        QTest::newRow("two characters") << 2 << true;
    }

    void editMenuFollowsTheSelection()
    {
        QFETCH(int, length);
        QFETCH(bool, cutCopyFindNext);
        TestEnvironment env;
        env.startMainWindow();
        TextBox *text = env.openFile(QStringLiteral("c:\\a.htm"), "abcdef")->textBox();
        text->setSelStart(1);
        text->setSelLength(length);
        // The clipboard is emptied first so that Paste starts out disabled whatever an earlier
        // test left there.
        platform::clipboard::setText(QString());
        MenuDropDown(QStringLiteral("MenuEdit"));
        for (int i : {2, 3, 8})
            QCOMPARE(enabled(QStringLiteral("MnuEdit"), i), cutCopyFindNext);
        QVERIFY(enabled(QStringLiteral("MnuEdit"), 0));
        QVERIFY(!enabled(QStringLiteral("MnuEdit"), 4));
        platform::clipboard::setText(QStringLiteral("x"));
        // A change of the clipboard does not by itself reach the item in this test; the menu is
        // dropped a second time so that Paste is worked out anew from the text now there.
        MenuDropDown(QStringLiteral("MenuEdit"));
        QVERIFY(enabled(QStringLiteral("MnuEdit"), 4));
    }

    void documentMenusNeedADocument()
    {
        TestEnvironment env;
        env.startMainWindow();
        // Dropping these menus with no document open must also simply work, since their rules look
        // at a current document that is not there.
        for (const char *menu : {"MenuView", "MenuRun", "MenuInsert", "MenuFormat", "MenuEdit"})
            MenuDropDown(QLatin1String(menu));
        QVERIFY(!enabled(QStringLiteral("MnuView"), 4));
        QVERIFY(!enabled(QStringLiteral("MnuInsert"), 3));
        QVERIFY(!enabled(QStringLiteral("MnuEdit"), 0));
        NewDocument();
        for (const char *menu : {"MenuView", "MenuInsert", "MenuEdit"})
            MenuDropDown(QLatin1String(menu));
        QVERIFY(enabled(QStringLiteral("MnuView"), 4));
        QVERIFY(enabled(QStringLiteral("MnuInsert"), 3));
        QVERIFY(enabled(QStringLiteral("MnuEdit"), 0));
        // A document is still open at this point, so Convert Text is disabled by the project and
        // not by the lack of a page.
        openProject(QStringLiteral("site.tsp"), {});
        MenuDropDown(QStringLiteral("MenuTools"));
        QVERIFY(!enabled(QStringLiteral("MnuTools"), 9));
    }

    // With no page open the Run menu offers only what needs none.
    void theRunMenuWithoutADocument()
    {
        TestEnvironment env;
        env.startMainWindow();
        QVERIFY(program().frame.menus.value(QStringLiteral("MenuRun"))->menuAction()->isVisible());
        MenuDropDown(QStringLiteral("MenuRun"));
        // Item 6 starts the browser on the current page and so needs one, while item 8 sets the
        // browser's path, which makes sense without a page.
        QVERIFY(!MenuItem(QStringLiteral("MnuRun"), 6)->isEnabled());
        QVERIFY(MenuItem(QStringLiteral("MnuRun"), 8)->isEnabled());
    }

    void findNextIgnoresCaseAndReportsTheEnd()
    {
        TestEnvironment env;
        env.startMainWindow();
        TextBox *text = env.openFile(QStringLiteral("c:\\a.htm"), "ab cd AB ef")->textBox();
        text->setSelStart(0);
        text->setSelLength(2);
        // The search term is the selected text. The search runs from the last character of the
        // selection, index 1, ignores case, and so finds AB at 6 and selects it.
        RunMenuCommand(QStringLiteral("MnuEdit"), 8);
        QCOMPARE(text->selStart(), 6);
        QCOMPARE(text->selText(), QStringLiteral("AB"));
        RunMenuCommand(QStringLiteral("MnuEdit"), 8);
        QCOMPARE(DialogScript::lastText(), QStringLiteral("Cant find (AB).\n\nPlease try a different search term."));
        QCOMPARE(DialogScript::shown().last().icon, platform::Icon::Exclamation);
        // After a failed search the selection collapses to its end: AB stood at 6 with length 2,
        // which leaves the caret at 8. The message quotes the term as it was last selected, in
        // capitals.
        QCOMPARE(text->selStart(), 8);
        QCOMPARE(text->selLength(), 0);
    }

    // The search begins at selStart plus the length of the term minus one. For "aaaa" from 0 with
    // "aa" that is 1, so the overlapping copy at 1 is found; for "abc" from 0 with "ab" it is also
    // 1, where no copy follows, hence -1. Positions count a line break as two characters, CR and
    // LF, so AB in "ab\r\ncd AB" stands at 7.
    void findNextPosition_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<QString>("term");
        QTest::addColumn<int>("found");
        QTest::newRow("later copy") << "xab ab" << 1 << "ab" << 4;
        // The search starts at the selection's last character.
        QTest::newRow("overlapping") << "aaaa" << 0 << "aa" << 1;
        QTest::newRow("none") << "abc" << 0 << "ab" << -1;
        QTest::newRow("empty term") << "abc" << 1 << "" << -1;
        QTest::newRow("a later line") << "ab\r\ncd AB" << 0 << "ab" << 7;
        QTest::newRow("over a line break") << "xyzab\r\ncd" << 0 << "b\r\nc" << 4;
        QTest::newRow("on the LF of a break") << "ab\r\nab" << 2 << "ab" << 4;
        QTest::newRow("a blank is no no-break space") << "ab x\u00a0y x y" << 0 << "x y" << 7;
        QTest::newRow("a no-break space") << "ab x y x\u00a0y" << 0 << "x\u00a0y" << 7;
        QTest::newRow("past the end") << "abc" << 5 << "c" << -1;
        // A page of a few long lines is searched line by line.
        const QString x(600, u'x');
        QTest::newRow("long line") << x + "ab" << 0 << "AB" << 600;
        QTest::newRow("a later long line") << x + "\r\n" + x + "ab\r\n" << 0 << "ab" << 1202;
        QTest::newRow("later in the same long line") << "ab" + x + "ab\r\n" + x << 0 << "ab" << 602;
        QTest::newRow("from the middle of a long line") << x + "\r\nab" + x + "ab" << 700 << "ab" << 1204;
        QTest::newRow("none in long lines") << x + "\r\n" + x << 0 << "ab" << -1;
    }

    void findNextPosition()
    {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(QString, term);
        QFETCH(int, found);
        QCOMPARE(FindNextPosition(text, selStart, term), found);
        // In a text box, line by line where the term has no break.
        TextBox box;
        box.setText(text);
        // The same expected value is used for the plain string and for the text box, so both ways
        // of searching must agree, also on how line breaks are counted.
        QCOMPARE(FindNextPosition(&box, selStart, term), found);
    }

    void editCommandsActOnTheCurrentText()
    {
        TestEnvironment env;
        env.startMainWindow();
        TextBox *text = env.openFile(QStringLiteral("c:\\a.htm"), "hello")->textBox();
        text->setSelStart(1);
        text->setSelLength(2);
        RunMenuCommand(QStringLiteral("MnuEdit"), 2); // Cut
        QCOMPARE(text->text(), QStringLiteral("hlo"));
        QCOMPARE(platform::clipboard::text(), QStringLiteral("el"));
        // Cutting "el" from "hello" leaves "hlo", whose end is 3. Setting the caret there makes
        // the paste append, giving "hloel".
        text->setSelStart(3);
        RunMenuCommand(QStringLiteral("MnuEdit"), 4); // Paste
        QCOMPARE(text->text(), QStringLiteral("hloel"));
        text->setSelStart(0);
        RunMenuCommand(QStringLiteral("MnuEdit"), 5); // Delete after the caret
        QCOMPARE(text->text(), QStringLiteral("loel"));
        text->setSelStart(4);
        RunMenuCommand(QStringLiteral("MnuEdit"), 5); // at the end: nothing
        QCOMPARE(text->text(), QStringLiteral("loel"));
        // The delete at the end changed nothing and must leave no step to undo, so this takes back
        // the earlier delete and restores the h. The same item run again redoes it, as it switches
        // between the two states.
        RunMenuCommand(QStringLiteral("MnuEdit"), 0); // Undo
        QCOMPARE(text->text(), QStringLiteral("hloel"));
        RunMenuCommand(QStringLiteral("MnuEdit"), 0); // and Redo
        QCOMPARE(text->text(), QStringLiteral("loel"));
    }

    void fontSizeChangesEveryDocument()
    {
        TestEnvironment env;
        env.startMainWindow();
        NewDocument();
        NewDocument();
        // Item 3 of the font menu is the one captioned 14. Two documents are open, so the check
        // shows that the size reaches the one in the background as well as the current one.
        RunMenuCommand(QStringLiteral("MnuFont"), 3);
        const QList<DocumentWindow *> docs = DocumentWindows();
        QCOMPARE(docs.size(), 2);
        for (DocumentWindow *doc : docs)
            QCOMPARE(doc->textBox()->font().pointSize(), 14);
    }

    void formButtonsReplaceTheSelection()
    {
        TestEnvironment env;
        env.startMainWindow();
        TextBox *text = env.openFile(QStringLiteral("c:\\a.htm"), "a XX b")->textBox();
        text->setSelStart(2);
        text->setSelLength(2);
        RunMenuCommand(QStringLiteral("MnuForm"), 9);
        QCOMPARE(text->text(), QStringLiteral("a <INPUT TYPE=\"submit\" VALUE=\"Submit Form\"> b"));
        // The first button replaced the two selected letters and left nothing selected, so the
        // second goes in right behind it. The expected text shows the two tags touching, with no
        // blank between.
        RunMenuCommand(QStringLiteral("MnuForm"), 10);
        QVERIFY(text->text().contains(
            QStringLiteral("\"submit\" VALUE=\"Submit Form\"><INPUT TYPE=\"reset\" VALUE=\"Clear Form\"> b")));
    }

    void recentFileItemOpensItsPath()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\two.htm"), "two");
        // The number in the settings key decides the place: File2 belongs to item 15, the one
        // after 14, and its caption starts with &2. It keeps that place although no File1 is set.
        WriteIni(QStringLiteral("Paths"), QStringLiteral("File2"), QStringLiteral("c:\\web\\two.htm"));
        env.startMainWindow();
        QAction *second = item(QStringLiteral("MnuFile"), 15);
        QCOMPARE(second->text(), QStringLiteral("&2 c:\\web\\two.htm"));
        QVERIFY(second->isVisible());
        // Triggering the action itself, not RunMenuCommand, shows that the item is connected to
        // its command as a click would need.
        second->trigger();
        QVERIFY(CurrentDocument());
        QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("c:\\web\\two.htm"));
    }

    void itemsSetTheDialogModeOfTheirDialog()
    {
        TestEnvironment env;
        env.startMainWindow();
        env.openFile(QStringLiteral("c:\\a.htm"), "x");
        RunMenuCommand(QStringLiteral("MnuFile"), 9);
        // The dialog is still there after the command returned, so it is looked up by its caption,
        // which carries the file name without the folder. A different kind of form under that
        // caption would make the cast give null.
        auto *dialog =
            qobject_cast<ChangeDialog *>(platform::Forms::findByCaption(QStringLiteral("Rename File (a.htm)")));
        QVERIFY(dialog);
        QCOMPARE(dialog->mode(), DialogMode::RenameFile);
    }

    void viewItemsToggleTheBars()
    {
        TestEnvironment env;
        env.startMainWindow();
        NewDocument();
        QWidget *status = program().frame.statusBar;
        // isHidden tells whether the bar itself was hidden, independent of whether its parent is
        // on the screen. The check mark must follow the bar in both directions.
        QVERIFY(!status->isHidden());
        RunMenuCommand(QStringLiteral("MnuView"), 2);
        QVERIFY(status->isHidden());
        QVERIFY(!item(QStringLiteral("MnuView"), 2)->isChecked());
        RunMenuCommand(QStringLiteral("MnuView"), 2);
        QVERIFY(!status->isHidden());
        QVERIFY(item(QStringLiteral("MnuView"), 2)->isChecked());
    }

    void userToolItemsComeFromTheSettings()
    {
        TestEnvironment env;
        // The number in the key is the index of the item, so Caption 3 fills item 3 and leaves
        // item 2 hidden. A gap before a used place is allowed.
        WriteIni(QStringLiteral("Tools"), QStringLiteral("Caption 3"), QStringLiteral("My Tool"));
        env.startMainWindow();
        QVERIFY(!item(QStringLiteral("MnuToolsUser"), 2)->isVisible());
        QVERIFY(item(QStringLiteral("MnuToolsUser"), 3)->isVisible());
        QCOMPARE(item(QStringLiteral("MnuToolsUser"), 3)->text(), QStringLiteral("My Tool"));
    }

    // The user's tools sit below a line, apart from User Tools Setup.
    void aLineSeparatesTheUserTools()
    {
        TestEnvironment env;
        env.startMainWindow();
        NewDocument();
        QMenu *tools = program().frame.menus.value(QStringLiteral("MnuToolsUser"));
        QVERIFY(tools);
        // The menu is shown once before any tool exists, so that it has already been laid out
        // without one. The second popup then has to lay it out again with the new item and its
        // line.
        tools->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(tools));
        tools->hide();
        WriteIni(QStringLiteral("Tools"), QStringLiteral("Caption 2"), QStringLiteral("Tidy"));
        // The settings changed after the start, so the items have to be loaded again before the
        // menu can show the new caption.
        LoadUserToolItems();
        tools->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(tools));
        // The first item is highlighted, as when the menu is opened with the keys.
        tools->setActiveAction(item(QStringLiteral("MnuToolsUser"), 0));
        const QRect setup = tools->actionGeometry(item(QStringLiteral("MnuToolsUser"), 0));
        const QRect line = tools->actionGeometry(item(QStringLiteral("MnuToolsUser"), 1));
        const QRect tool = tools->actionGeometry(item(QStringLiteral("MnuToolsUser"), 2));
        QVERIFY(setup.bottom() < line.top() && line.bottom() < tool.top());
        // The line is drawn apart from the highlight above it and the item below.
        const QImage image = tools->grab().toImage();
        // Gathers the colours along one row of pixels, taking only the middle half of the width so
        // that the frame and the edges of the items stay out of it.
        const auto row = [&image](int y) {
            QSet<QRgb> colours;
            for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x)
                colours.insert(image.pixel(x, y));
            return colours;
        };
        // The top and bottom rows of the separator must be one and the same plain colour. If the
        // highlight above reached into the top row, that row would differ from the bottom one.
        const QSet<QRgb> background = row(line.top());
        QCOMPARE(background.size(), 1);
        QCOMPARE(row(line.bottom()), background);
        bool drawn = false;
        // Some row strictly between the two must look different from the background; that is the
        // line itself. Without this check an invisible separator would pass.
        for (int y = line.top() + 1; y < line.bottom(); ++y)
            drawn = drawn || row(y) != background;
        QVERIFY(drawn);
        tools->hide();
    }

    void aboutShowsTheVersion()
    {
        TestEnvironment env;
        // The version shown comes from the settings, so the test sets one of its own and expects
        // exactly that in the text.
        WriteIni(QStringLiteral("General"), QStringLiteral("Version"), QStringLiteral("2.1"));
        env.startMainWindow();
        RunMenuCommand(QStringLiteral("MnuHelp"), 4);
        QCOMPARE(DialogScript::shown().last().title, QStringLiteral("About Tagsmith"));
        QCOMPARE(DialogScript::lastText(), QStringLiteral("Tagsmith 2.1"));
        QCOMPARE(DialogScript::shown().last().icon, platform::Icon::Information);
    }
};

// Supplies a main function that creates the application object and runs the slots. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestMenus)
#include "test_menus.moc"
