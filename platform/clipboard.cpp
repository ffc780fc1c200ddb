/*
 * Passes plain text to and from the clipboard; without a clipboard, reading gives an empty string
 * and writing does nothing.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform::clipboard {

QString text()
{
    const QClipboard *c = QGuiApplication::clipboard();
    return c ? c->text() : QString();
}

void setText(const QString &text)
{
    if (QClipboard *c = QGuiApplication::clipboard())
        c->setText(text);
}

} // namespace platform::clipboard
