#include "documents/long_line_painter.h"
#include "documents/text_box.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QtTest>

namespace {

// A line of hand-written HTML of about `length` characters, without breaks.
QString htmlLine(int length, const QString &cell = QStringLiteral("Item"))
{
    QString line;
    for (int row = 0; line.size() < length; ++row)
        line += QStringLiteral("<TR><TD ALIGN=\"left\"><A HREF=\"item%1.htm\">%2 %1</A></TD><TD>&copy;</TD></TR>")
                    .arg(row)
                    .arg(cell);
    return line;
}

// The box's first line laid out as its paint lays it out.
QTextBlock laidOut(TextBox &box)
{
    box.resize(600, 300);
    box.show();
    QTest::qWait(0);
    box.viewport()->repaint();
    return box.document()->firstBlock();
}

} // namespace

class TestLongLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each character sits where the line's own layout puts it, to the
    // exact fixed-point step.
    void charactersSitWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("html") << htmlLine(12000);
        QTest::newRow("latin-1 and extended letters")
            << htmlLine(12000, QStringLiteral("Caf\u00e9 \u00c6\u0153\u0141\u00df"));
        QTest::newRow("spaces at the end") << htmlLine(12000) + QStringLiteral("     ");
        QTest::newRow("punctuation, digits, no-break space")
            << QStringLiteral("{}[]()|~`^_@#$%&*+=-:;'\",.<>/?\\!0123456789\u00a0").repeated(300);
    }
    void charactersSitWhereTheLayoutPutsThem()
    {
        QFETCH(QString, line);
        TextBox box;
        box.setText(line);
        const QTextBlock block = laidOut(box);
        LongLinePainter painter;
        painter.setFont(box.document()->defaultFont(), box.viewport());
        const std::vector<double> places = painter.placesOf(block);
        QCOMPARE(places.size(), size_t(line.size() + 1));
        const QTextLine whole = block.layout()->lineAt(0);
        for (int i = 0; i <= line.size(); i += (i < 200 || i > line.size() - 200) ? 1 : 97)
            QCOMPARE(whole.x() + places[size_t(i)], whole.cursorToX(i));
    }

    // What the sum of advances cannot place is left to the layout.
    void linesItCannotPlaceAreLeftToTheLayout_data()
    {
        QTest::addColumn<QString>("odd");
        QTest::newRow("tab") << QStringLiteral("\t");
        QTest::newRow("soft hyphen") << QStringLiteral("\u00ad");
        QTest::newRow("combining accent") << QStringLiteral("e\u0301");
        QTest::newRow("chinese") << QStringLiteral("\u4e2d\u6587");
        QTest::newRow("arabic") << QStringLiteral("\u0645\u0631\u062d\u0628\u0627");
        QTest::newRow("emoji") << QStringLiteral("\U0001F600");
        QTest::newRow("nul") << QString(QChar(0));
    }
    void linesItCannotPlaceAreLeftToTheLayout()
    {
        QFETCH(QString, odd);
        TextBox box;
        box.setText(htmlLine(6000) + odd + htmlLine(6000));
        const QTextBlock block = laidOut(box);
        LongLinePainter painter;
        painter.setFont(box.document()->defaultFont(), box.viewport());
        QVERIFY(painter.placesOf(block).empty());
    }

    // The window hands its font on to the box more than once; the same
    // font again must not lay every line out anew, which on long lines
    // costs as much as opening the page.
    void theSameFontAgainKeepsTheLinesLaidOut()
    {
        TextBox box;
        box.setText(htmlLine(12000) + QStringLiteral("\nshort"));
        const QTextBlock block = box.document()->firstBlock();
        box.document()->documentLayout()->blockBoundingRect(block);
        QCOMPARE(block.layout()->lineCount(), 1);
        QEvent fontChange(QEvent::FontChange);
        QApplication::sendEvent(&box, &fontChange);
        QCOMPARE(block.layout()->lineCount(), 1);
        // A font of another size does lay them out again.
        QFont larger = box.font();
        larger.setPointSize(larger.pointSize() + 4);
        box.setFont(larger);
        QCOMPARE(block.layout()->lineCount(), 0);
    }

    // The box draws its long lines as the plain widget draws them, pixel
    // for pixel: scrolled anywhere along them, beside short lines, with the
    // selection and marks reaching into them, the caret in them, and after
    // an edit.
    void longLinesLookAsTheWidgetDrawsThem_data()
    {
        QTest::addColumn<double>("scrolled");
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<int>("selectTo");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("rightToLeft");
        // Positions: a short line at 0, the long one from 11, another short
        // one and a second long line after it.
        QTest::newRow("start") << 0.0 << -1 << -1 << false << false << false << false;
        QTest::newRow("middle") << 0.5 << -1 << -1 << false << false << false << false;
        QTest::newRow("end") << 1.0 << -1 << -1 << false << false << false << false;
        QTest::newRow("selection from a short line") << 0.0 << 3 << 400 << false << false << false << false;
        QTest::newRow("selection in sight, middle") << 0.5 << 6000 << 6400 << true << false << false << false;
        QTest::newRow("selection past both long lines") << 0.25 << 20 << 25000 << false << false << false << false;
        // Scrolled -1: where the caret puts the view.
        QTest::newRow("caret in the middle") << -1.0 << 6100 << 6100 << false << false << true << false;
        QTest::newRow("after an edit") << -1.0 << 6100 << 6100 << true << true << true << false;
        QTest::newRow("right to left") << 0.5 << 6000 << 6400 << true << false << false << true;
    }
    void longLinesLookAsTheWidgetDrawsThem()
    {
        QFETCH(double, scrolled);
        QFETCH(int, selectFrom);
        QFETCH(int, selectTo);
        QFETCH(bool, marked);
        QFETCH(bool, edited);
        QFETCH(bool, focused);
        QFETCH(bool, rightToLeft);
        QApplication::setCursorFlashTime(0);
        const QString text = QStringLiteral("short line\n") + htmlLine(12000) + QStringLiteral("\nshort\n") +
                             htmlLine(13000, QStringLiteral("Caf\u00e9")) + QStringLiteral("\nlast");
        TextBox box;
        QPlainTextEdit plain;
        plain.setLineWrapMode(QPlainTextEdit::NoWrap);
        plain.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        plain.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        plain.setFont(box.font());
        plain.document()->setDefaultFont(box.document()->defaultFont());
        box.setText(text);
        plain.setPlainText(text);
        QList<QImage> looks;
        for (QPlainTextEdit *edit : {static_cast<QPlainTextEdit *>(&box), &plain}) {
            edit->resize(600, 200);
            if (rightToLeft)
                edit->setLayoutDirection(Qt::RightToLeft);
            edit->show();
            QTest::qWait(0);
            QTextCursor c(edit->document());
            if (edited) {
                c.setPosition(6000);
                c.insertText(QStringLiteral("<B>x</B>"));
            }
            if (selectFrom >= 0) {
                c.setPosition(selectFrom);
                c.setPosition(selectTo, QTextCursor::KeepAnchor);
            }
            edit->setTextCursor(c);
            if (marked) {
                QTextCursor m(edit->document());
                m.setPosition(5990);
                m.setPosition(6030, QTextCursor::KeepAnchor);
                QTextCharFormat format;
                format.setBackground(Qt::yellow);
                edit->setExtraSelections({{m, format}});
            }
            if (focused) {
                edit->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(edit));
                edit->setFocus();
            }
            QScrollBar *across = edit->horizontalScrollBar();
            if (scrolled >= 0)
                across->setValue(int(across->maximum() * scrolled));
            QTest::qWait(0);
            looks.append(edit->viewport()->grab().toImage());
            edit->hide();
        }
        // The box drew both long lines itself.
        LongLinePainter painter;
        painter.setFont(box.document()->defaultFont(), box.viewport());
        for (int line : {1, 3})
            QVERIFY(!painter.placesOf(box.document()->findBlockByNumber(line)).empty());
        QCOMPARE(looks.at(0).size(), looks.at(1).size());
        QVERIFY(looks.at(0) == looks.at(1));
    }
};

QTEST_MAIN(TestLongLines)
#include "test_long_lines.moc"
