/*
 * Runs page-changing commands through the menus, forms and macro bar a user meets, then checks
 * that undo treats each result as one step. The name of a data row is also the command string that
 * runCommand branches on. Undo here is a toggle: a second one brings back what the first took
 * away, so two saved texts, one from before the command and one from after it, are enough to check
 * every press. A failed QVERIFY leaves only the helper it stands in, so both tests ask
 * currentTestFailed before they go on.
 */
#include "builders/font_form.h"
#include "builders/table_form.h"
#include "documents/document_services.h"
#include "documents/find_form.h"
#include "documents/merge_form.h"
#include "documents/text_box.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "tests/support/test_environment.h"

#include <QLineEdit>
#include <QPointer>
#include <QtTest>

using platform::Answer;
using platform::DialogScript;

namespace {

void pressUndo(TextBox *box)
{
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
}

// Plays the keys as macro M from the first button of the macro bar.
void playFromTheMacroBar(const TestEnvironment &env, const QByteArray &keys)
{
    // Both files are on disk before the bar is opened: the first defines macro M, the second ties
    // M to the bar's first button.
    env.writeFile(QStringLiteral("d:\\macro.fle"), "M|" + keys + "\r\n");
    env.writeFile(QStringLiteral("d:\\tagsm.ini"), "[Macro]\r\nMacroButton1=M\r\n");
    QVERIFY(triggerAction(QStringLiteral("MacroBarButton")));
    QVERIFY(triggerAction(QStringLiteral("MacroButton(0)")));
    flushEvents();
}

// Runs one command on the page through the widgets the user meets.
void runCommand(const TestEnvironment &env, const QString &command, TextBox *box)
{
    if (command == QLatin1String("font")) {
        QVERIFY(triggerAction(QStringLiteral("MnuFormat(3)")));
        QPointer<FontForm> form = loaded<FontForm>();
        QVERIFY(form);
        form->pressOk();
    } else if (command == QLatin1String("table")) {
        QVERIFY(triggerAction(QStringLiteral("MnuInsert(1)")));
        QPointer<TableForm> form = loaded<TableForm>();
        QVERIFY(form);
        click(form, QStringLiteral("Command1(0)"));
    } else if (command == QLatin1String("macro")) {
        // Text, line breaks and a caret move in one macro: the single undo step has to span more
        // than one run of typing.
        playFromTheMacroBar(env, "<P>{Enter}one{Enter}two{Left 3}");
    } else if (command == QLatin1String("list from selection")) {
        box->setSelStart(0);
        box->setSelLength(box->length());
        QVERIFY(triggerAction(QStringLiteral("ToolButton(3)")));
    } else if (command.startsWith(QLatin1String("Replace All"))) {
        // Both Replace All rows come through this branch; the end of the name tells them apart and
        // later picks the button.
        const bool asking = command.endsWith(QLatin1String("asking at each hit"));
        QVERIFY(triggerAction(QStringLiteral("MnuEdit(9)")));
        auto *form = loaded<FindForm>();
        QVERIFY(form);
        // The page holds two hits, one in "one" and one in "two". The replacement is longer than
        // the hit, so the second hit moves: the page becomes <I>00ne</I> and tw00.
        child<QLineEdit>(form, QStringLiteral("Text1(0)"))->setText(QStringLiteral("o"));
        child<QLineEdit>(form, QStringLiteral("Text1(1)"))->setText(QStringLiteral("00"));
        // Verify asks at both hits of the page; both are replaced.
        if (asking) {
            DialogScript::answer(Answer::Yes);
            DialogScript::answer(Answer::Yes);
        }
        click(form, asking ? QStringLiteral("Command1(2)") : QStringLiteral("Command1(0)"));
    } else if (command == QLatin1String("merge Insert All")) {
        env.writeFile(QStringLiteral("c:\\other.htm"), "<B>\r\n</B>\r\n");
        QVERIFY(triggerAction(QStringLiteral("MnuTools(8)")));
        auto *form = loaded<MergeForm>();
        QVERIFY(form);
        child<QLineEdit>(form, QStringLiteral("Text1"))->setText(QStringLiteral("c:\\other.htm"));
        click(form, QStringLiteral("Button(2)"));
        click(form, QStringLiteral("Button(4)"));
    } else if (command == QLatin1String("tag stripper")) {
        box->setSelStart(0);
        box->setSelLength(box->length());
        // Queued before the menu item is triggered, because the question comes up while the
        // command runs.
        DialogScript::answer(Answer::Yes);
        QVERIFY(triggerAction(QStringLiteral("MnuTools(7)")));
    }
    flushEvents();
}

} // namespace

class TestCommandUndo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Everything one command puts into the page is one undo step: Ctrl+Z
    // takes all of it back, the next Ctrl+Z brings all of it again, and
    // Edit > Undo/Redo does the same.
    void oneCommandIsOneUndoStep_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *c : {"font", "table", "macro", "list from selection", "Replace All",
                              "Replace All asking at each hit", "merge Insert All", "tag stripper"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void oneCommandIsOneUndoStep()
    {
        QFETCH(QString, command);
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("<I>one</I>\r\ntwo"), QStringLiteral("c:\\a.htm"));
        // Offset 4 is between the "o" and the "n" of "one", so commands that insert at the caret
        // do so in the middle of a word and of an element.
        box->setSelStart(4);
        const QString before = box->text();
        runCommand(env, command, box);
        // Without this the comparisons below would run on a page the command never reached, and
        // report a second, misleading failure.
        if (QTest::currentTestFailed())
            return;
        const QString after = box->text();
        // A command that changed nothing would pass all the undo checks below, since both texts
        // would be equal.
        QVERIFY2(after != before, qPrintable(after));
        // The command may have left the focus in a form or on a bar.
        box->setFocus();
        pressUndo(box);
        QCOMPARE(box->text(), before);
        pressUndo(box);
        QCOMPARE(box->text(), after);
        // The page is back at its changed state here, so the menu item goes through the same round
        // trip as the keys did.
        QVERIFY(triggerAction(QStringLiteral("MnuEdit(0)")));
        QCOMPARE(box->text(), before);
        QVERIFY(triggerAction(QStringLiteral("MnuEdit(0)")));
        QCOMPARE(box->text(), after);
    }

    // The keys a macro types are the macro's step, not part of what the user
    // typed just before or just after it.
    void typingAroundAMacroStaysItsOwnStep()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QString(), QStringLiteral("c:\\a.htm"));
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("ab"));
        playFromTheMacroBar(env, "mac");
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(box->text(), QStringLiteral("abmac"));
        // If the macro's keys had joined the typing before them, this would empty the page instead
        // of leaving "ab".
        pressUndo(box);
        QCOMPARE(box->text(), QStringLiteral("ab"));
        pressUndo(box);
        QCOMPARE(box->text(), QStringLiteral("abmac"));
        // Typed right after the macro's step was brought back. Had "cd" joined that step, the undo
        // below would go back to "ab".
        QTest::keyClicks(box, QStringLiteral("cd"));
        pressUndo(box);
        QCOMPARE(box->text(), QStringLiteral("abmac"));
    }
};

QTEST_MAIN(TestCommandUndo)
#include "test_command_undo.moc"
