/*
 * Tests the user tools from three sides: the path and save functions called directly, the form
 * that edits the tools, and the submenu that starts them. The ini file is the state they share, so
 * tests store or save entries and then read them back or look at the form and the menu. Ini keys,
 * field names and menu items number the slots from 2, while the array passed to the save function
 * starts at 0, so index i stands for slot i + 2. Tests with a window need the TestEnvironment
 * before the main window, and run pending events before they check that a form is gone.
 */
#include "core/command_names.h"
#include "core/commands.h"
#include "core/program.h"
#include "core/settings.h"
#include "custom/user_tool_form.h"
#include "custom/user_tools.h"
#include "documents/document_services.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/program_start.h"
#include "tests/support/test_environment.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QtTest>

namespace {

// Reads the caption straight from the ini file, past ReadUserTools and the form, so a test sees
// what was really written. A slot that was cleared or not written reads as an empty string.
QString caption(int n)
{
    return GetIni(ini::Tools, QStringLiteral("Caption %1").arg(n));
}

QString toolPath(int n)
{
    return GetIni(ini::Tools, QStringLiteral("Tool Path %1").arg(n));
}

// Writes a slot without the rules of SaveUserTools, so a test can set up a state such as slot 6
// below, which has a path but no caption. In the window tests it runs before startMainWindow,
// because the submenu shows the stored tools as soon as the window is up.
void store(int n, const QString &c, const QString &p)
{
    WriteIni(ini::Tools, QStringLiteral("Caption %1").arg(n), c);
    WriteIni(ini::Tools, QStringLiteral("Tool Path %1").arg(n), p);
}

// Finds a line edit by its object name, built from kind and slot as in ToolPath(5). A name that is
// not on the form is logged and gives null.
QLineEdit *field(QWidget *form, const QString &kind, int n)
{
    // Chained arg calls fill the lowest-numbered marker still left, so kind must not contain a
    // marker such as %1 itself.
    auto *e = form->findChild<QLineEdit *>(QStringLiteral("%1(%2)").arg(kind).arg(n));
    if (!e)
        qWarning("no field %s(%d)", qPrintable(kind), n);
    return e;
}

// The index is the slot number of the ini keys, not the array index: item 2 shows what tools[0]
// holds.
QAction *menuItem(int n)
{
    return MenuItem(QStringLiteral("MnuToolsUser"), n);
}

} // namespace

// Qt Test runs the private slots one by one, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. The tests that touch settings or windows build their
// own TestEnvironment, so the order of the slots does not matter.
class TestUserTools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows fix the rule for tidying: letters go to lower case and trailing blanks are dropped,
    // but a leading blank is kept. A path of blanks alone becomes empty, which saving then treats
    // as no path.
    void tidyPath_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("upper case, trailing space") << "C:\\WINDOWS\\PBRUSH.EXE "
                                                    << "c:\\windows\\pbrush.exe";
        QTest::newRow("leading space stays") << " c:\\a.exe  "
                                             << " c:\\a.exe";
        QTest::newRow("only spaces") << "   "
                                     << "";
    }
    void tidyPath()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(TidyToolPath(typed), stored);
    }

    // The path goes into the message exactly as given. The form test further down expects the same
    // wording around a path that was tidied first.
    void message()
    {
        QCOMPARE(MissingToolMessage(QStringLiteral("c:\\x.exe")),
                 QStringLiteral("The file (c:\\x.exe) does not exist.\n\nPlease try again."));
    }

    // Covers the four outcomes for a slot: caption and path are written, a missing path leaves the
    // stored pair alone, a missing caption clears both entries, and a caption alone in an empty
    // slot stores nothing.
    void saveRulesPerSlot()
    {
        TestEnvironment env;
        store(3, QStringLiteral("Old"), QStringLiteral("c:\\old.exe"));
        store(4, QStringLiteral("Gone"), QStringLiteral("c:\\gone.exe"));
        UserTools tools = ReadUserTools();
        QCOMPARE(tools[1].caption, QStringLiteral("Old"));
        QCOMPARE(tools[1].path, QStringLiteral("c:\\old.exe"));
        tools[0] = {QStringLiteral("&Paint"), QStringLiteral("C:\\WINDOWS\\PBRUSH.EXE ")};
        tools[1] = {QStringLiteral("New caption"), QString()};  // no path: left as stored
        tools[2] = {QString(), QStringLiteral("c:\\gone.exe")}; // no caption: cleared
        tools[5] = {QStringLiteral("Fresh"), QString()};        // no path, slot was empty
        const QSet<QString> existing = {QStringLiteral("c:\\windows\\pbrush.exe")};
        // The set holds the lower-case path without its blank, so the result 0 shows that paths
        // are tidied before the lookup. c:\gone.exe is not in the set and still stops nothing,
        // because a slot without a caption is cleared with no file check.
        QCOMPARE(SaveUserTools(tools, [&](const QString &p) { return existing.contains(p); }), 0);
        // Saving also writes the tidied path back into the caller's array, which is how a caller
        // can show the stored spelling.
        QCOMPARE(tools[0].path, QStringLiteral("c:\\windows\\pbrush.exe"));
        QCOMPARE(caption(2), QStringLiteral("&Paint"));
        QCOMPARE(toolPath(2), QStringLiteral("c:\\windows\\pbrush.exe"));
        QCOMPARE(caption(3), QStringLiteral("Old"));
        QCOMPARE(toolPath(3), QStringLiteral("c:\\old.exe"));
        QCOMPARE(caption(4), QString());
        QCOMPARE(toolPath(4), QString());
        QCOMPARE(caption(7), QString());
    }

    // Saving works through the slots in order and returns the slot number of the first missing
    // file, not its index: tools[3] gives 5. Slots before it stay written and later ones are not
    // reached.
    void saveStopsAtTheFirstMissingFile()
    {
        TestEnvironment env;
        UserTools tools;
        tools[0] = {QStringLiteral("Two"), QStringLiteral("c:\\two.exe")};
        tools[3] = {QStringLiteral("Five"), QStringLiteral("c:\\five.exe /x")};
        tools[6] = {QStringLiteral("Eight"), QStringLiteral("c:\\eight.exe")};
        // Refuses just the path of slot 5. Slot 8 would pass, so its empty caption afterwards
        // proves that saving stopped rather than skipped one slot.
        const auto exists = [](const QString &p) { return p != QLatin1String("c:\\five.exe /x"); };
        QCOMPARE(SaveUserTools(tools, exists), 5);
        QCOMPARE(caption(2), QStringLiteral("Two"));
        QCOMPARE(caption(5), QString());
        QCOMPARE(caption(8), QString());
    }

    // Follows the stored entries into the form, then checks that the document area is disabled
    // while the form is up and enabled again once it has closed.
    void dialogShowsTheStoredTools()
    {
        TestEnvironment env;
        store(2, QStringLiteral("&Paint"), QStringLiteral("c:\\paint.exe"));
        store(6, QString(), QStringLiteral("c:\\orphan.exe")); // no caption: the row stays empty
        env.startMainWindow();
        QPointer<UserToolForm> form = openForm<UserToolForm>(cmd::UserTools);
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("User Tools"));
        QVERIFY(!program().frame.mdi->isEnabled());
        QCOMPARE(field(form, QStringLiteral("ToolCaption"), 2)->text(), QStringLiteral("&Paint"));
        QCOMPARE(field(form, QStringLiteral("ToolPath"), 2)->text(), QStringLiteral("c:\\paint.exe"));
        QCOMPARE(field(form, QStringLiteral("ToolPath"), 6)->text(), QString());
        // The length limits are read from row 11, which has no stored tool, so they hold for empty
        // rows as well.
        QCOMPARE(field(form, QStringLiteral("ToolCaption"), 11)->maxLength(), 15);
        QCOMPARE(field(form, QStringLiteral("ToolPath"), 11)->maxLength(), 75);
        // Row by row, caption before path.
        QCOMPARE(field(form, QStringLiteral("ToolCaption"), 2)->nextInFocusChain(),
                 field(form, QStringLiteral("ToolPath"), 2));
        QCOMPARE(field(form, QStringLiteral("ToolPath"), 2)->nextInFocusChain(),
                 field(form, QStringLiteral("ToolCaption"), 3));
        // The click closes the form, but the object goes away only when pending events run. The
        // QPointer turning null shows that it was really destroyed.
        form->findChild<QPushButton *>(QStringLiteral("Command1(1)"))->click();
        flushEvents();
        QVERIFY(form.isNull());
        QVERIFY(program().frame.mdi->isEnabled());
    }

    // Goes the whole way from typed text through the ini file to the submenu and the started
    // program, with one slot added and another cleared in the same OK.
    void okUpdatesTheSubmenu()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\tools\\paint.exe"), "#!/bin/sh\n");
        // The owner's execute permission is set because the menu item is triggered below and the
        // host has to accept the file as a program.
        QFile::setPermissions(env.host(QStringLiteral("c:\\tools\\paint.exe")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        store(3, QStringLiteral("Old"), QStringLiteral("c:\\tools\\paint.exe"));
        env.startMainWindow();
        QVERIFY(menuItem(3)->isVisible());
        QPointer<UserToolForm> form = openForm<UserToolForm>(cmd::UserTools);
        field(form, QStringLiteral("ToolCaption"), 2)->setText(QStringLiteral("&Paint"));
        field(form, QStringLiteral("ToolPath"), 2)->setText(QStringLiteral("C:\\TOOLS\\PAINT.EXE "));
        // Clearing the caption is enough to empty the slot. The path is still in its field, but
        // the menu item must vanish all the same.
        field(form, QStringLiteral("ToolCaption"), 3)->clear();
        form->findChild<QPushButton *>(QStringLiteral("Command1(0)"))->click();
        flushEvents();
        QVERIFY(form.isNull());
        // An empty list of shown boxes means that the save met no missing file.
        QVERIFY(platform::DialogScript::shown().isEmpty());
        QVERIFY(program().frame.mdi->isEnabled());
        QCOMPARE(toolPath(2), QStringLiteral("c:\\tools\\paint.exe"));
        QVERIFY(menuItem(2)->isVisible());
        QCOMPARE(menuItem(2)->text(), QStringLiteral("&Paint"));
        QVERIFY(!menuItem(3)->isVisible());

        // The new item starts the program; one whose file went away does nothing.
        platform::ProgramStarts::clear();
        menuItem(2)->trigger();
        QCOMPARE(platform::ProgramStarts::commandLines().size(), 1);
        QVERIFY(platform::ProgramStarts::commandLines().first().contains(QStringLiteral("paint.exe")));
        QFile::remove(env.host(QStringLiteral("c:\\tools\\paint.exe")));
        // The count stays at 1 because the file is looked for again at the moment of the click,
        // not just when the tool was saved.
        menuItem(2)->trigger();
        QCOMPARE(platform::ProgramStarts::commandLines().size(), 1);
    }

    // A tool found on disk is stored as its folder holds it, however it was
    // typed: the host starts it by its own letters only.
    void aFoundToolKeepsItsLetters()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\Tools\\WebLint"), "#!/bin/sh\n");
        QFile::setPermissions(env.host(QStringLiteral("c:\\Tools\\WebLint")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.startMainWindow();
        QPointer<UserToolForm> form = openForm<UserToolForm>(cmd::UserTools);
        field(form, QStringLiteral("ToolCaption"), 2)->setText(QStringLiteral("&Lint"));
        // Tidying alone would give c:\tools\weblint. The file is found regardless of case, and the
        // spelling on disk, c:\Tools\WebLint, is what gets stored.
        field(form, QStringLiteral("ToolPath"), 2)->setText(QStringLiteral("C:\\TOOLS\\WEBLINT "));
        form->findChild<QPushButton *>(QStringLiteral("Command1(0)"))->click();
        flushEvents();
        QVERIFY(form.isNull());
        QCOMPARE(toolPath(2), QStringLiteral("c:\\Tools\\WebLint"));
        platform::ProgramStarts::clear();
        menuItem(2)->trigger();
        QCOMPARE(platform::ProgramStarts::commandLines().size(), 1);
    }

    // Checks the failing OK in the form: slot 2 is saved, slot 5 is reported and slot 8 is left
    // out, while the form stays open with the bad path ready to be typed over.
    void missingFileIsReportedAndSelected()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\two.exe"), "MZ");
        env.writeFile(QStringLiteral("c:\\eight.exe"), "MZ");
        env.startMainWindow();
        QPointer<UserToolForm> form = openForm<UserToolForm>(cmd::UserTools);
        field(form, QStringLiteral("ToolCaption"), 2)->setText(QStringLiteral("Two"));
        field(form, QStringLiteral("ToolPath"), 2)->setText(QStringLiteral("c:\\two.exe"));
        field(form, QStringLiteral("ToolCaption"), 5)->setText(QStringLiteral("Five"));
        QLineEdit *five = field(form, QStringLiteral("ToolPath"), 5);
        // c:\two.exe exists, but the argument counts as part of the file name, so the lookup is
        // for "c:\two.exe /a" and fails.
        five->setText(QStringLiteral("C:\\TWO.EXE /A "));
        field(form, QStringLiteral("ToolCaption"), 8)->setText(QStringLiteral("Eight"));
        field(form, QStringLiteral("ToolPath"), 8)->setText(QStringLiteral("c:\\eight.exe"));
        form->pressOk();
        flushEvents();
        QVERIFY(form);
        QCOMPARE(platform::DialogScript::shown().size(), 1);
        const platform::ShownBox shown = platform::DialogScript::shown().first();
        QCOMPARE(shown.text, QStringLiteral("The file (c:\\two.exe /a) does not exist.\n\nPlease try again."));
        QCOMPARE(shown.title, QStringLiteral("Tagsmith Message"));
        QCOMPARE(shown.buttons, platform::Buttons::Ok);
        QCOMPARE(shown.icon, platform::Icon::Stop);
        QCOMPARE(five->text(), QStringLiteral("c:\\two.exe /a"));
        // The whole tidied path is selected, so the next key typed replaces it.
        QCOMPARE(five->selectedText(), five->text());
        QCOMPARE(caption(2), QStringLiteral("Two"));
        QCOMPARE(caption(5), QString());
        QCOMPARE(caption(8), QString());
        QVERIFY(!menuItem(2)->isVisible()); // the submenu is reloaded only after a full OK
        // The form survived the failed OK, so the test closes it itself and then checks that the
        // document area is released on this way out too.
        form->reject();
        flushEvents();
        QVERIFY(program().frame.mdi->isEnabled());
    }
};

// The class is declared in a source file, so the code that moc generates for it has to be included
// here, after the full class definition.
QTEST_MAIN(TestUserTools)
#include "test_user_tools.moc"
