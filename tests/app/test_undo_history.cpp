// Edit > Undo/Redo, Edit > Redo and their keys, under the original limits
// (one step that toggles) and with them lifted (a history of units).

#include "core/commands.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/text_box.h"
#include "documents/undo_step.h"
#include "tests/support/test_environment.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

namespace {

// Three commands, each one unit: Insert > Form > Submit Form Button, Clear
// Form Button, and Submit again.
const QString kSubmit = QStringLiteral("<INPUT TYPE=\"submit\" VALUE=\"Submit Form\">");
const QString kClear = QStringLiteral("<INPUT TYPE=\"reset\" VALUE=\"Clear Form\">");

TextBox *threeCommands(TestEnvironment &env)
{
    TextBox *box = openDocument(env);
    for (const char *item : {"MnuForm(9)", "MnuForm(10)", "MnuForm(9)"}) {
        if (!triggerAction(QLatin1String(item)))
            return nullptr;
    }
    return box;
}

// What the page holds after the first k of the three commands.
QString after(int k)
{
    return QStringList{QString(), kSubmit, kSubmit + kClear, kSubmit + kClear + kSubmit}.value(k);
}

// The Redo item as the user finds it: the Edit menu dropped down.
QAction *redoItem()
{
    QAction *a = MenuItem(QStringLiteral("MnuEdit"), 12);
    if (QMenu *edit = program().frame.menus.value(QStringLiteral("MenuEdit")))
        Q_EMIT edit->aboutToShow();
    return a;
}

void press(TextBox *box, const QString &keys)
{
    const QKeySequence k(keys);
    QTest::keyClick(box, k[0].key(), k[0].keyboardModifiers());
    flushEvents();
}

} // namespace

class TestUndoHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each step names the menu item or key; `texts` are what the page holds
    // after each step, as counts of the three commands.
    void stepsThroughTheMenuAndKeys_data()
    {
        QTest::addColumn<bool>("lifted");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("texts");
        const QStringList menu = {"MnuEdit(0)", "MnuEdit(0)", "MnuEdit(0)", "MnuEdit(12)", "MnuEdit(12)"};
        QTest::newRow("menu, toggle") << false << menu.mid(0, 3) << QList<int>{2, 3, 2};
        QTest::newRow("menu, history") << true << menu << QList<int>{2, 1, 0, 1, 2};
        const QStringList keys = {"Ctrl+Z", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Z", "Ctrl+Z", "Ctrl+Y", "Ctrl+Y"};
        QTest::newRow("keys, history") << true << keys << QList<int>{2, 1, 2, 1, 0, 1, 2};
        QTest::newRow("keys, toggle") << false << keys.mid(0, 2) << QList<int>{2, 3};
        // Forward past the newest and back past the oldest change nothing.
        QTest::newRow("ends of the history")
            << true << QStringList{"Ctrl+Y", "Ctrl+Z", "Ctrl+Z", "Ctrl+Z", "Ctrl+Z", "MnuEdit(0)"}
            << QList<int>{3, 2, 1, 0, 0, 0};
    }
    void stepsThroughTheMenuAndKeys()
    {
        QFETCH(bool, lifted);
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, texts);
        TestEnvironment env;
        env.liftLimits(lifted);
        TextBox *box = threeCommands(env);
        QVERIFY(box);
        QCOMPARE(box->text(), after(3));
        QAction *redo = redoItem();
        QVERIFY(redo);
        QCOMPARE(redo->isVisible(), lifted);
        QCOMPARE(redo->text(), QStringLiteral("Red&o"));
        for (qsizetype i = 0; i < steps.size(); ++i) {
            if (steps[i].startsWith(QLatin1String("Mnu")))
                QVERIFY(triggerAction(steps[i]));
            else
                press(box, steps[i]);
            QVERIFY2(box->text() == after(texts[i]), qPrintable(QString::number(i) + QLatin1Char(' ') + steps[i]));
        }
    }

    // The option is read as the key is pressed and as the menu drops down:
    // lifting the limits mid-session gives the history at once.
    void followsTheOptionAsItChanges()
    {
        TestEnvironment env;
        TextBox *box = threeCommands(env);
        QVERIFY(box);
        QVERIFY(!redoItem()->isVisible());
        program().options.limits = Limits::Lifted;
        QVERIFY(redoItem()->isVisible());
        press(box, QStringLiteral("Ctrl+Z"));
        press(box, QStringLiteral("Ctrl+Z"));
        QCOMPARE(box->text(), after(1));
        program().options.limits = Limits::Original;
        QVERIFY(!redoItem()->isVisible());
        // Back to the toggle: it redoes what the last undo took.
        press(box, QStringLiteral("Ctrl+Z"));
        QCOMPARE(box->text(), after(2));
    }

    // The history holds the newest 1000 units: the first commands stay.
    void keepsTheNewestThousandUnits()
    {
        TestEnvironment env;
        env.liftLimits();
        TextBox *box = openDocument(env);
        const int commands = TextBox::MaxUndoUnits + 5;
        for (int i = 0; i < commands; ++i) {
            CommandUndoStep step;
            box->setSelText(QStringLiteral("x"));
        }
        QCOMPARE(box->length(), commands);
        for (int i = 0; i < commands; ++i)
            box->undoUnit();
        QCOMPARE(box->text(), QString(5, QLatin1Char('x')));
        for (int i = 0; i < commands; ++i)
            box->redoUnit();
        QCOMPARE(box->length(), commands);
        // A new unit after undoing drops what was undone, not the oldest kept.
        for (int i = 0; i < 10; ++i)
            box->undoUnit();
        {
            CommandUndoStep step;
            box->setSelText(QStringLiteral("y"));
        }
        QCOMPARE(box->text(), QString(commands - 10, QLatin1Char('x')) + QLatin1Char('y'));
        for (int i = 0; i < commands; ++i)
            box->undoUnit();
        QCOMPARE(box->text(), QString(5, QLatin1Char('x')));
    }
};

QTEST_MAIN(TestUndoHistory)
#include "test_undo_history.moc"
