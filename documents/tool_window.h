#pragma once

#include <Qt>

#include <initializer_list>

class QAbstractButton;
class QBoxLayout;
class QKeyEvent;
class QPushButton;
class QString;
class QWidget;

// What the program's tool windows (find, bookmarks, merge, the change dialog,
// the history window) have in common.

// A title bar with a close box only.
inline constexpr Qt::WindowFlags ToolWindowFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Enter presses a dialog's default button (when it is enabled) and Escape its
// cancel button, as in any dialog of the desktop. Returns whether the key was
// taken.
bool PressDialogButtonForKey(QKeyEvent *event, QAbstractButton *defaultButton, QAbstractButton *cancelButton);

// A push button of a dialog's row of buttons, named "Command1(index)" and read
// by its caption, added to `row`. Only the button made the default takes Enter.
QPushButton *AddCommandButton(QWidget *dialog, QBoxLayout *row, int index, const char *caption);

// A tool window opens once: an earlier one with any of these captions closes.
void CloseEarlierToolWindow(std::initializer_list<QString> captions);
