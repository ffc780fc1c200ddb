#pragma once

class QAbstractButton;
class QKeyEvent;

// Enter presses a dialog's default button (when it is enabled) and Escape its
// cancel button, as in any dialog of the desktop. Returns whether the key was
// taken.
bool PressDialogButtonForKey(QKeyEvent *event, QAbstractButton *defaultButton, QAbstractButton *cancelButton);
