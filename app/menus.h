#pragma once

#include <QList>
#include <QString>

class MainWindow;
class TextBox;

// The menu bar: ten top-level menus (MenuFile ... MenuHelp), each with its
// indexed item array (MnuFile ... MnuHelp; submenus MnuFont, MnuForm,
// MnuToolsUser) published in program().frame. The tree is the data file
// :/data/menus.json; each item names the command it runs.
void BuildMenus(MainWindow *mainForm);

// The click handler of item `index` of a menu item array ("MnuFile", 4): sets
// the dialog mode and requests the item asks for and runs its command.
void RunMenuCommand(const QString &array, int index);

// The command an item runs ("" for a separator or an unknown index).
QString MenuCommand(const QString &array, int index);

// The drop-down handler of a top-level menu ("MenuFile"): enables and
// disables its items. Runs when the menu opens.
void MenuDropDown(const QString &menu);

// Runs the drop-down rule of one item now and tells whether it can be
// chosen: its menu is on the menu bar and enabled, the item visible and
// enabled.
bool MenuItemEnabledNow(const QString &array, int index);

// The shortcut key of an item is being pressed: runs its rule on the state
// of this moment, so that the key runs the item only when that enables it.
// Save File on a page without a file (Ctrl+S) runs Save File As instead;
// true when it did so.
bool MenuShortcut(const QString &array, int index);

// Tools > User Tools items 2 to 11 from `Caption 2` ... `Caption 11`
// (section Tools): visible with that caption, hidden when it is empty.
void LoadUserToolItems();

// Find Next on a text: the 0-based start of the next match of `term`,
// ignoring letter case, searching from the last character of the selection
// that starts at `selStart`; -1 when there is none.
int FindNextPosition(const QString &text, int selStart, const QString &term);
// The same in a text box (TextBox::findText).
int FindNextPosition(const TextBox *text, int selStart, const QString &term);
