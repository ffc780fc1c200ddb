#include "platform/caret_blink.h"

#include <QApplication>
#include <QEvent>

CaretBlinkLimit::CaretBlinkLimit(int idleMs, QObject *parent)
    : QObject(parent), m_flashTime(QApplication::cursorFlashTime())
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleMs);
    connect(&m_idle, &QTimer::timeout, this, &CaretBlinkLimit::stop);
    qApp->installEventFilter(this);
    m_idle.start();
}

CaretBlinkLimit::~CaretBlinkLimit()
{
    if (qApp)
        qApp->removeEventFilter(this);
    if (m_stopped)
        QApplication::setCursorFlashTime(m_flashTime);
}

bool CaretBlinkLimit::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod:
        // Every event goes through here: only the first of a burst does more
        // than restart the timer.
        if (m_stopped)
            resume();
        m_idle.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretBlinkLimit::stop()
{
    if (m_stopped || m_flashTime <= 0)
        return;
    m_stopped = true;
    // The text boxes follow the flash time at once and leave the caret shown.
    QApplication::setCursorFlashTime(0);
}

void CaretBlinkLimit::resume()
{
    m_stopped = false;
    QApplication::setCursorFlashTime(m_flashTime);
}
