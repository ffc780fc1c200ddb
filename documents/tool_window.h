#pragma once

#include <Qt>

#include <initializer_list>

class QAbstractButton;
class QKeyEvent;
class QString;

// What the program's tool windows (find, bookmarks, merge, the change dialog,
// the history window) have in common.

// A title bar with a close box only.
inline constexpr Qt::WindowFlags ToolWindowFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Enter presses a dialog's default button (when it is enabled) and Escape its
// cancel button, as in any dialog of the desktop. Returns whether the key was
// taken.
bool PressDialogButtonForKey(QKeyEvent *event, QAbstractButton *defaultButton, QAbstractButton *cancelButton);

// A tool window opens once: an earlier one with any of these captions closes.
void CloseEarlierToolWindow(std::initializer_list<QString> captions);
