#include "app/main_window.h"
#include "app/menus.h"
#include "core/program.h"
#include "documents/document_services.h"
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
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QtTest>

namespace {

// What a screen reader announces for a control: its accessible name as the
// accessibility layer gives it (a button's caption, a box's buddy label or
// the name the program set).
QString spokenName(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QAbstractScrollArea *>(w);
}

// The controls of a window a screen reader cannot name, and the picture
// buttons whose tooltip is not their name.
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
        if (auto *b = qobject_cast<QAbstractButton *>(w);
            b && b->text().isEmpty() && !b->icon().isNull() && b->toolTip().trimmed() != name)
            faults.append(id + QStringLiteral(" is named \"") + name + QStringLiteral("\" but its tooltip says \"") +
                          b->toolTip() + QLatin1Char('"'));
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
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        env.writeFile(QStringLiteral("c:\\page.htm"), "<HTML>\r\n<BODY>\r\nText\r\n</BODY>\r\n</HTML>\r\n");
        OpenDocumentFile(QStringLiteral("c:\\page.htm"));
        main->housekeepingTick();
        flushEvents();

        QStringList faults = unnamedControls(main);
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
                    faults += unnamedControls(w);
                }
                // Close what the item opened, a dialog it chained to first.
                for (int round = 0; round < 3 && shownWindows() != before; ++round) {
                    for (QWidget *w : shownWindows() - before)
                        w->close();
                    flushEvents();
                }
                QVERIFY2(shownWindows() == before, qPrintable(a->text() + QStringLiteral(" left a window open")));
                // However a dialog closes, the main window is not left locked.
                if (!program().frame.menus.value(QStringLiteral("MenuFile"))->isEnabled())
                    faults.append(a->text() + QStringLiteral(" left the main window locked"));
            }
        }
        QVERIFY2(opened > 20, qPrintable(QStringLiteral("only %1 dialogs opened").arg(opened)));
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
