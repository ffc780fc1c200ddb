#pragma once

#include <QObject>
#include <QTimer>

// Stops the text caret blinking after a while without input, as the
// desktop's own text fields do: a blinking caret repaints twice a second for
// as long as the program sits idle. The next key or mouse click makes it
// blink again. One for the application, installed at start-up.
class CaretBlinkLimit : public QObject {
public:
    static constexpr int DefaultIdleMs = 10000;

    explicit CaretBlinkLimit(int idleMs = DefaultIdleMs, QObject *parent = nullptr);
    ~CaretBlinkLimit() override;

    bool blinking() const { return m_stopped == false; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stop();
    void resume();

    QTimer m_idle;
    int m_flashTime;
    bool m_stopped = false;
};
