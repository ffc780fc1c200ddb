#include "documents/tool_window.h"

#include "platform/forms.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

bool PressDialogButtonForKey(QKeyEvent *event, QAbstractButton *defaultButton, QAbstractButton *cancelButton)
{
    if (event->key() == Qt::Key_Escape && cancelButton) {
        cancelButton->click();
        return true;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && defaultButton &&
        defaultButton->isEnabled()) {
        defaultButton->click();
        return true;
    }
    return false;
}

void CloseEarlierToolWindow(std::initializer_list<QString> captions)
{
    for (const QString &caption : captions) {
        if (QWidget *open = platform::Forms::findByCaption(caption))
            open->close();
    }
}
