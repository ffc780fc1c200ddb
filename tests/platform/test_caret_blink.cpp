#include "platform/caret_blink.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// Counts the paints of a widget: a blinking caret repaints its box.
class Paints : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

int paintsWithin(Paints &paints, int ms)
{
    paints.count = 0;
    QTest::qWait(ms);
    return paints.count;
}

} // namespace

class TestCaretBlink : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theCaretRestsWhenNothingHappensAndBlinksAgainAtTheNextKey()
    {
        QApplication::setCursorFlashTime(400);
        QPlainTextEdit text;
        text.show();
        text.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&text));
        text.setFocus();
        Paints paints;
        text.viewport()->installEventFilter(&paints);
        {
            const CaretBlinkLimit limit(600);
            QVERIFY(paintsWithin(paints, 500) >= 2);
            QTRY_VERIFY(!limit.blinking());
            QCOMPARE(QApplication::cursorFlashTime(), 0);
            QVERIFY(paintsWithin(paints, 700) <= 1);
            QTest::keyClick(&text, Qt::Key_A);
            QVERIFY(limit.blinking());
            QCOMPARE(QApplication::cursorFlashTime(), 400);
            QVERIFY(paintsWithin(paints, 500) >= 2);
            // A click counts as input too.
            QTRY_VERIFY(!limit.blinking());
            QTest::mouseClick(text.viewport(), Qt::LeftButton);
            QVERIFY(limit.blinking());
            QTRY_VERIFY(!limit.blinking());
        }
        // Gone, it leaves the desktop's flash time.
        QCOMPARE(QApplication::cursorFlashTime(), 400);
    }
};

QTEST_MAIN(TestCaretBlink)
#include "test_caret_blink.moc"
