/*
 * Turns Enter and Escape into button clicks, builds the buttons of a row and closes windows found
 * by caption, keeping no state between calls.
 */
#include "documents/tool_window.h"

#include "platform/forms.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QString>
#include <QWidget>

bool PressDialogButtonForKey(QKeyEvent *event, QAbstractButton *defaultButton, QAbstractButton *cancelButton)
{
    if (event->key() == Qt::Key_Escape && cancelButton) {
        cancelButton->click();
        return true;
    }
    // With no default button, or a disabled one, the key is not taken and false leaves it to the
    // caller.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && defaultButton &&
        defaultButton->isEnabled()) {
        defaultButton->click();
        return true;
    }
    return false;
}

QPushButton *AddCommandButton(QWidget *dialog, QBoxLayout *row, int index, const char *caption)
{
    auto *b = new QPushButton(QLatin1String(caption), dialog);
    b->setObjectName(QStringLiteral("Command1(%1)").arg(index));
    b->setAccessibleName(QLatin1String(caption));
    // Inside a QDialog a push button starts out auto-default and would take Enter whenever it had
    // the focus.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

void CloseEarlierToolWindow(std::initializer_list<QString> captions)
{
    for (const QString &caption : captions) {
        if (QWidget *open = platform::Forms::findByCaption(caption))
            open->close();
    }
}
