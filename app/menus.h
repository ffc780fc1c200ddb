#pragma once

#include <QString>

class MainForm;

// The menu bar: ten top-level menus (MenuFile ... MenuHelp), each with its
// indexed item array (MnuFile ... MnuHelp) published in program().frame.
void BuildMenus(MainForm *mainForm);

// The click handler of item `index` of a menu item array ("MnuFile", 4).
void RunMenuCommand(const QString &array, int index);
