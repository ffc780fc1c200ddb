#include "app/main_window.h"
#include "app/menus.h"
#include "builders/body_form.h"
#include "builders/form_builder_form.h"
#include "builders/list_form.h"
#include "builders/table_template_form.h"
#include "core/command_names.h"
#include "core/dialog_mode.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/text_box.h"
#include "platform/forms.h"
#include "tests/support/test_environment.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// What a screen reader announces for a control: its accessible name as the
// accessibility layer gives it (a button's caption, a box's buddy label or
// the name the program set).
QString spokenName(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

// What it announces as the control's value.
QString spokenValue(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Value) : QString();
}

bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QAbstractScrollArea *>(w);
}

// The controls of a window a screen reader cannot name, the picture buttons
// whose tooltip is not their name, and the combo boxes that do not tell
// their caption, their entry, or (editable) a name for their text part.
QStringList unnamedControls(QWidget *window)
{
    QStringList faults;
    const QString where = window->windowTitle() + QLatin1Char('/');
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!isControl(w) || !w->isVisibleTo(window))
            continue;
        // The parts Qt builds inside a control (a combo box's line edit, a
        // scroll area's bars) are announced with the control.
        if (qobject_cast<QLineEdit *>(w) && qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        if (qobject_cast<QAbstractSlider *>(w) && w->parentWidget() &&
            qobject_cast<QAbstractScrollArea *>(w->parentWidget()->parentWidget()))
            continue;
        const QString name = spokenName(w);
        const QString id =
            where + (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
        if (name.isEmpty()) {
            faults.append(id + QStringLiteral(" has no name"));
            continue;
        }
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            const QString entry = c->isEditable() ? c->lineEdit()->text() : c->currentText();
            if (!c->accessibleName().isEmpty() && name != c->accessibleName())
                faults.append(id + QStringLiteral(" is read as \"") + name +
                              QStringLiteral("\", not by its caption \"") + c->accessibleName() + QLatin1Char('"'));
            if (spokenValue(c) != entry)
                faults.append(id + QStringLiteral(" tells \"") + spokenValue(c) +
                              QStringLiteral("\" for its entry \"") + entry + QLatin1Char('"'));
            if (c->isEditable() && spokenName(c->lineEdit()).isEmpty())
                faults.append(id + QStringLiteral("'s text part has no name"));
        }
        if (auto *b = qobject_cast<QAbstractButton *>(w);
            b && b->text().isEmpty() && !b->icon().isNull() && b->toolTip().trimmed() != name)
            faults.append(id + QStringLiteral(" is named \"") + name + QStringLiteral("\" but its tooltip says \"") +
                          b->toolTip() + QLatin1Char('"'));
    }
    return faults;
}

// The buttons and one-line labels of a window that are narrower than their
// caption, so that part of it is cut off.
QStringList cutCaptions(QWidget *window)
{
    QStringList faults;
    const QString where = window->windowTitle() + QLatin1Char('/');
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        QString text;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        else if (auto *l = qobject_cast<QLabel *>(w); l && !l->wordWrap())
            text = l->text();
        if (text.isEmpty() || w->width() >= w->sizeHint().width())
            continue;
        faults.append(where + text + QStringLiteral(" (%1 of %2 pixels)").arg(w->width()).arg(w->sizeHint().width()));
    }
    return faults;
}

QSet<QWidget *> shownWindows()
{
    QSet<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !qobject_cast<QMenu *>(w))
            windows.insert(w);
    }
    return windows;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every dialog a menu item opens ("...") names each of its controls for
    // a screen reader, and the main window's bars do too; closed with its
    // close box, it leaves no window behind and the main window unlocked.
    void everyControlHasAName()
    {
        QStringList faults;
        visitEveryDialog([&](QWidget *w) { faults += unnamedControls(w); });
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The dialogs keep their fixed sizes, so a caption that grew (or a font
    // wider than the original's) can be cut off: none is.
    void everyCaptionIsShownWhole()
    {
        QStringList faults;
        visitEveryDialog([&](QWidget *w) {
            faults += cutCaptions(w);
            // The pages a dialog shows one at a time, each in turn.
            for (QStackedWidget *pages : w->findChildren<QStackedWidget *>()) {
                const int shown = pages->currentIndex();
                for (int i = 0; i < pages->count(); ++i) {
                    pages->setCurrentIndex(i);
                    flushEvents();
                    faults += cutCaptions(w);
                }
                pages->setCurrentIndex(shown);
            }
        });
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

private:
    // Opens every dialog a menu item opens ("...") and hands each window it
    // shows, and the main window, to `visit`; closed with its close box, a
    // dialog leaves no window behind and the main window unlocked.
    void visitEveryDialog(const std::function<void(QWidget *)> &visit)
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        env.writeFile(QStringLiteral("c:\\page.htm"), "<HTML>\r\n<BODY>\r\nText\r\n</BODY>\r\n</HTML>\r\n");
        OpenDocumentFile(QStringLiteral("c:\\page.htm"));
        main->housekeepingTick();
        flushEvents();

        visit(main);
        const QSet<QWidget *> before = shownWindows();
        int opened = 0;
        const auto &arrays = program().frame.menuItems;
        for (auto it = arrays.cbegin(); it != arrays.cend(); ++it) {
            for (int i = 0; i < it->size(); ++i) {
                QAction *a = it->at(i);
                if (!a || a->isSeparator() || !a->text().endsWith(QLatin1String("...")) || a->menu())
                    continue;
                if (!a->isVisible() || !MenuItemEnabledNow(it.key(), i))
                    continue;
                a->trigger();
                flushEvents();
                const QSet<QWidget *> now = shownWindows();
                for (QWidget *w : now - before) {
                    ++opened;
                    visit(w);
                }
                // Close what the item opened, a dialog it chained to first.
                for (int round = 0; round < 3 && shownWindows() != before; ++round) {
                    for (QWidget *w : shownWindows() - before)
                        w->close();
                    flushEvents();
                }
                QVERIFY2(shownWindows() == before, qPrintable(a->text() + QStringLiteral(" left a window open")));
                // However a dialog closes, the main window is not left locked.
                QVERIFY2(program().frame.menus.value(QStringLiteral("MenuFile"))->isEnabled(),
                         qPrintable(a->text() + QStringLiteral(" left the main window locked")));
            }
        }
        QVERIFY2(opened > 20, qPrintable(QStringLiteral("only %1 dialogs opened").arg(opened)));
    }

private Q_SLOTS:
    // The values a screen reader reads besides the names: a page's text box
    // by the page, the macro buttons by their macro, and the value boxes
    // (spins, the colour picker's RGB and hex, the templates' Value box, the
    // form's order slots) by their caption with what they show as value.
    void valuesAreRead()
    {
        TestEnvironment env;
        WriteIni(ini::Macro, QStringLiteral("MacroButton1"), QStringLiteral("SIGNATURE"));
        env.startMainWindow();
        NewDocument();
        QCOMPARE(spokenName(CurrentText()), QStringLiteral("Untitled"));
        env.openFile(QStringLiteral("c:\\page.htm"), "<BODY>");
        QCOMPARE(spokenName(CurrentText()), QStringLiteral("c:\\page.htm"));

        auto *first = qobject_cast<QToolButton *>(program().frame.macroButtons.value(0).data());
        auto *second = qobject_cast<QToolButton *>(program().frame.macroButtons.value(1).data());
        QVERIFY(first && second);
        QCOMPARE(spokenName(first), QStringLiteral("Assigned Macro Button: SIGNATURE"));
        QCOMPARE(first->toolTip(), QStringLiteral("Assigned Macro Button: SIGNATURE"));
        QCOMPARE(spokenName(second), QStringLiteral("Assigned Macro Button."));
        QCOMPARE(program().frame.macroButtons.size(), 15);

        ListForm *list = openForm<ListForm>(cmd::ListForm);
        QVERIFY(list);
        child<QRadioButton>(list, QStringLiteral("ListOption(0)"))->click();
        click(list, QStringLiteral("SpinUp(0)"), 3);
        auto *start = child<QLabel>(list, QStringLiteral("Label1(0)"));
        QCOMPARE(spokenValue(start), QStringLiteral("3"));
        QVERIFY(!spokenName(start).isEmpty() && spokenName(start) != QStringLiteral("3"));
        list->reject();
        flushEvents();

        BodyForm *body = openForm<BodyForm>(cmd::BodyTag);
        QVERIFY(body);
        child<QScrollBar>(body, QStringLiteral("HScroll1(0)"))->setValue(255);
        child<QScrollBar>(body, QStringLiteral("HScroll1(1)"))->setValue(128);
        QCOMPARE(spokenValue(child<QLabel>(body, QStringLiteral("Label1(5)"))), QStringLiteral("255"));
        QCOMPARE(spokenValue(child<QLabel>(body, QStringLiteral("Label1(9)"))), QStringLiteral("FF8000"));
        QVERIFY(!spokenName(child<QLabel>(body, QStringLiteral("Label1(9)"))).isEmpty());
        // A caption is not read twice as its own value.
        QCOMPARE(spokenValue(child<QLabel>(body, QStringLiteral("Label1(8)"))), QString());
        body->reject();
        flushEvents();

        QVERIFY(triggerAction(QStringLiteral("MnuInsert(2)")));
        auto *templates = loaded<TableTemplateForm>();
        QVERIFY(templates);
        child<QScrollBar>(templates, QStringLiteral("HScroll1(4)"))->setValue(50);
        auto *value = child<QLabel>(templates, QStringLiteral("Label1(4)"));
        QCOMPARE(spokenName(value), QStringLiteral("Value"));
        QCOMPARE(spokenValue(value), QStringLiteral("50"));
        templates->reject();
        flushEvents();

        SetDialogMode(DialogMode::None);
        FormBuilderForm *form = openForm<FormBuilderForm>(cmd::FormBuilder);
        QVERIFY(form);
        auto *slot = child<QLabel>(form, QStringLiteral("TableOrder(0)"));
        QCOMPARE(spokenName(slot), QStringLiteral("1st"));
        QCOMPARE(spokenValue(slot), QString());
        // What the order page puts there once a group is placed (the boxes
        // open only for groups the wizard filled).
        slot->setText(QStringLiteral("Text Input Fields"));
        QCOMPARE(spokenValue(slot), QStringLiteral("Text Input Fields"));
        QCOMPARE(spokenName(slot), QStringLiteral("1st"));
        form->reject();
        flushEvents();
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
