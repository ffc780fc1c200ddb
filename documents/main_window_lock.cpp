/*
 * Switches the main frame's bars and menus off and on together while a dialog is up, and the tool
 * bar by itself. Disabling and enabling both go through one helper with a flag, so they cover the
 * same widgets. Nothing is counted: one enable undoes however many disables came before it.
 */
#include "documents/main_window_lock.h"

#include "core/program.h"

#include <QMenu>
#include <QStringList>
#include <QWidget>

namespace {

QList<QWidget *> menusNamed(const QStringList &names)
{
    QList<QWidget *> list;
    for (const QString &n : names) {
        if (QMenu *m = program().frame.menus.value(n))
            list.append(m);
    }
    return list;
}

void setMainWindowEnabled(bool enabled)
{
    MainFrame &f = program().frame;
    for (QWidget *bar : {f.toolBar.data(), f.buttonBar.data(), f.projectBar.data(), f.macroBar.data()}) {
        if (bar)
            bar->setEnabled(enabled);
    }
    const QStringList names = {
        QStringLiteral("MenuFile"),   QStringLiteral("MenuProject"), QStringLiteral("MenuEdit"),
        QStringLiteral("MenuFormat"), QStringLiteral("MenuInsert"),  QStringLiteral("MenuOptions"),
        QStringLiteral("MenuRun"),    QStringLiteral("MenuTools"),   QStringLiteral("MenuView")};
    for (QWidget *w : menusNamed(names)) {
        auto *menu = static_cast<QMenu *>(w);
        // The menu's action is its entry in the menu bar, so this greys the title and keeps the
        // menu from being opened there.
        menu->menuAction()->setEnabled(enabled);
        // A disabled menu must not answer its shortcut keys either.
        menu->setEnabled(enabled);
    }
}

} // namespace

void DisableMainWindow()
{
    setMainWindowEnabled(false);
}

void EnableMainWindow()
{
    setMainWindowEnabled(true);
}

void SetToolBarEnabled(bool enabled)
{
    if (QWidget *bar = program().frame.toolBar)
        bar->setEnabled(enabled);
}
