/*
 * Turns Escape and Enter into clicks on a dialog's buttons.
 */
#include "documents/dialog_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>

bool PressDialogButtonForKey(QKeyEvent *event, QAbstractButton *defaultButton, QAbstractButton *cancelButton)
{
    if (event->key() == Qt::Key_Escape && cancelButton) {
        cancelButton->click();
        return true;
    }
    // With the default button disabled, Enter is reported as not taken, so the caller can pass it
    // on.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && defaultButton
        && defaultButton->isEnabled()) {
        defaultButton->click();
        return true;
    }
    return false;
}
