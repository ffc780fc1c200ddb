/*
 * Shows and clears the wait cursor, places windows, runs pending events and lists fonts. A single
 * process-wide flag, not a counter, backs the pointer functions, so one restorePointer() undoes
 * repeated showHourglass() calls. The window functions ignore a null window.
 */
#include "platform/screen.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform::screen {

namespace {
bool &busy()
{
    static bool value = false;
    return value;
}
} // namespace

void showHourglass()
{
    if (busy())
        return;
    busy() = true;
    // Without a GUI application only the flag changes.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void restorePointer()
{
    if (!busy())
        return;
    busy() = false;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Qt stacks override cursors; the loop empties the stack, including cursors set by other
        // code.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
}

bool hourglassShown() { return busy(); }

void doEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void centre(QWidget *window)
{
    if (!window)
        return;
    const QScreen *s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    const QSize size = window->frameGeometry().size().isValid() ? window->frameGeometry().size() : window->size();
    // An 800 x 600 window on a 1920 x 1040 area at (0, 0) moves to (560, 220).
    window->move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

void makeTopmost(QWidget *window)
{
    if (!window)
        return;
    const bool visible = window->isVisible();
    const QRect geometry = window->geometry();
    // Changing a window flag hides a visible window in Qt, hence the saved geometry and the show()
    // below.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->setGeometry(geometry);
    if (visible)
        window->show();
}

QStringList fonts() { return QFontDatabase::families(); }

} // namespace platform::screen
