#include "documents/status_bar.h"

#include "core/program.h"

#include <QAccessible>
#include <QLabel>

void SetStatusMessage(const QString &text)
{
    if (QLabel *label = program().frame.statLabel[0]) {
        label->setText(text);
        // The label is read by its text: a screen reader hears the message
        // as it appears.
        QAccessibleEvent changed(label, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}
