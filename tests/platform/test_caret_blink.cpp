/*
 * Checks that a caret stops blinking after a spell without input and starts again at a key press
 * or a click. Blinking is watched in two ways: by counting paints of the widget that draws the
 * text, and by reading the application's cursor flash time, where 0 means no blinking. The flash
 * time is shared by the whole application, so it is set before the limit is built and read again
 * after the limit is gone.
 */
#include "platform/caret_blink.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// Starts the count afresh, then keeps the event loop running for ms milliseconds, without which
// neither the blink timer nor the paints would be delivered.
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
    // Every kind of text box the program uses: one-line fields and the
    // plain and rich text areas.
    void theCaretRestsWhenNothingHappensAndBlinksAgainAtTheNextKey_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("one line") << QStringLiteral("QLineEdit");
        QTest::newRow("plain text") << QStringLiteral("QPlainTextEdit");
        QTest::newRow("rich text") << QStringLiteral("QTextEdit");
    }
    void theCaretRestsWhenNothingHappensAndBlinksAgainAtTheNextKey()
    {
        QFETCH(QString, kind);
        // The flash time covers a whole cycle, so at 400 the caret changes every 200 ms and a wait
        // of 500 ms should see at least two paints.
        QApplication::setCursorFlashTime(400);
        std::unique_ptr<QWidget> box;
        // The filter must sit on the widget that gets the paint events: the line edit itself, but
        // the viewport of the two scrolling text areas.
        QWidget *painted = nullptr;
        if (kind == QLatin1String("QLineEdit")) {
            box = std::make_unique<QLineEdit>();
            painted = box.get();
        } else if (kind == QLatin1String("QPlainTextEdit")) {
            auto *area = new QPlainTextEdit;
            box.reset(area);
            painted = area->viewport();
        } else {
            auto *area = new QTextEdit;
            box.reset(area);
            painted = area->viewport();
        }
        QWidget &text = *box;
        text.show();
        text.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&text));
        text.setFocus();
        Paints paints;
        painted->installEventFilter(&paints);
        {
            // The enclosing block ends the limit's life before the last check of the flash time.
            const CaretBlinkLimit limit(600);
            QVERIFY(paintsWithin(paints, 500) >= 2);
            QTRY_VERIFY(!limit.blinking());
            QCOMPARE(QApplication::cursorFlashTime(), 0);
            // One paint is allowed, for a last repaint that comes after the blinking has stopped.
            QVERIFY(paintsWithin(paints, 700) <= 1);
            QTest::keyClick(&text, Qt::Key_A);
            QVERIFY(limit.blinking());
            QCOMPARE(QApplication::cursorFlashTime(), 400);
            QVERIFY(paintsWithin(paints, 500) >= 2);
            // A click counts as input too.
            QTRY_VERIFY(!limit.blinking());
            QTest::mouseClick(painted, Qt::LeftButton);
            QVERIFY(limit.blinking());
            QTRY_VERIFY(!limit.blinking());
        }
        // Gone, it leaves the desktop's flash time.
        QCOMPARE(QApplication::cursorFlashTime(), 400);
    }
};

QTEST_MAIN(TestCaretBlink)
#include "test_caret_blink.moc"
