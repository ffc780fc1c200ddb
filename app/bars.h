#pragma once

#include <QString>

class MainWindow;

// The five bars of the main window: the button bar, the tool bar and the
// project bar along the top, the macro bar and the status bar along the
// bottom. Building them publishes their controls in program().frame.
void BuildBars(MainWindow *mainForm);

// The bars' handlers, one per control array, dispatching on the index.
void ButtonsClick(int index);                        // `Buttons_Click`
void ToolButtonClick(int index);                     // `ToolButton_Click`
void HScroll1Change(int value);                      // the tag category
void ToolComboClick(int list, const QString &entry); // lists 0, 2 and 5
void Combo3Click(const QString &url);
void MacroBarButtonClick();
void MacroButtonClick(int index);
void Combo2Click(const QString &macro);
