/*
 * Keeps one process-wide list of weak window pointers: a window destroyed without forget() becomes
 * a null entry, which is pruned before the list is read.
 */
#include "platform/forms.h"

#include <QApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {
QList<QPointer<QWidget>> &registry()
{
    static QList<QPointer<QWidget>> list;
    return list;
}

void prune()
{
    registry().removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
}
} // namespace

void Forms::load(QWidget *window)
{
    prune();
    for (const auto &w : registry()) {
        if (w == window)
            return;
    }
    registry().append(window);
}

void Forms::forget(QWidget *window)
{
    registry().removeIf([window](const QPointer<QWidget> &w) { return w.isNull() || w == window; });
}

QList<QWidget *> Forms::loaded()
{
    prune();
    // A separate list of plain pointers, so a caller can unload windows while walking it.
    QList<QWidget *> windows;
    for (const auto &w : registry())
        windows.append(w.data());
    return windows;
}

int Forms::count() { return int(loaded().size()); }

bool Forms::unload(QWidget *window)
{
    if (!window)
        return true;
    // close() may destroy the window, so only the guard can tell whether it still exists; a
    // destroyed window counts as closed.
    QPointer<QWidget> guard(window);
    const bool closed = window->close();
    if (!closed || guard.isNull())
        return closed || guard.isNull();
    // Deferred deletion would leave the window counted until the event loop runs.
    forget(window);
    if (!window->testAttribute(Qt::WA_DeleteOnClose))
        window->deleteLater();
    return true;
}

QWidget *Forms::active()
{
    const QList<QWidget *> windows = loaded();
    // A parent may be an inner widget, so each step climbs to that parent's top-level window.
    for (QWidget *w = QApplication::activeWindow(); w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (windows.contains(w))
            return w;
    }
    return nullptr;
}

QWidget *Forms::findByCaption(const QString &caption)
{
    for (QWidget *w : loaded()) {
        if (w->windowTitle() == caption)
            return w;
    }
    return nullptr;
}

} // namespace platform
