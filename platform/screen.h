#pragma once

#include <QStringList>

class QWidget;

// The screen as a whole: the mouse pointer, window placement, pending events
// and the fonts it offers.
namespace platform::screen {

// The hourglass for the whole screen, and back to the normal pointer. Setting
// the hourglass twice and restoring once gives the normal pointer again.
void showHourglass();
void restorePointer();
bool hourglassShown();

// Lets pending events run (timers, repaints, posted events).
void doEvents();

void centre(QWidget *window);
// Keeps the window above all normal windows, without moving or resizing it.
void makeTopmost(QWidget *window);

// The font names the screen provides, in the platform's order.
QStringList fonts();

// A RAII guard for the hourglass: shown while it lives.
class Hourglass {
public:
    Hourglass() { showHourglass(); }
    ~Hourglass() { restorePointer(); }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
};

} // namespace platform::screen
