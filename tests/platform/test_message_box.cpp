#include "platform/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using namespace platform;

namespace {

// Presses Escape in the box that comes up, then, if it is still there, the
// button with the given text.
void escapeThenPress(const QString &button, bool *stillShownAfterEscape)
{
    QTimer::singleShot(0, qApp, [button, stillShownAfterEscape] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        QTest::keyClick(box, Qt::Key_Escape);
        *stillShownAfterEscape = box->isVisible();
        if (!box->isVisible())
            return;
        for (QAbstractButton *b : box->buttons()) {
            if (b->text().remove(QLatin1Char('&')) == button)
                b->click();
        }
    });
}

} // namespace

class TestMessageBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only a box with Cancel, a question that can be taken back (or a single
    // OK) gives way to Escape; a plain Yes/No question waits for one of its
    // buttons.
    void escapeAnswersOnlyWhereThereIsACancel_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes/No") << int(Buttons::YesNo) << true << int(Answer::Yes);
        QTest::newRow("Yes/No/Cancel") << int(Buttons::YesNoCancel) << false << int(Answer::Cancel);
        QTest::newRow("OK/Cancel") << int(Buttons::OkCancel) << false << int(Answer::Cancel);
        QTest::newRow("Yes/No, Escape cancels") << int(Buttons::YesNoEscapeCancels) << false << int(Answer::Cancel);
    }
    void escapeAnswersOnlyWhereThereIsACancel()
    {
        QFETCH(int, buttons);
        QFETCH(bool, stays);
        QFETCH(int, answer);
        QVERIFY(!DialogScript::enabled());
        bool stillShown = false;
        escapeThenPress(QStringLiteral("Yes"), &stillShown);
        const Answer got = messageBox(QStringLiteral("The file (c:\\a.htm) has changed.\n\nDo you wish to save changes."),
                                      Buttons(buttons), Icon::Question, QStringLiteral("Tagsmith Message"));
        QCOMPARE(stillShown, stays);
        QCOMPARE(int(got), answer);
    }

    // A one-line message is no reason to cut the box's title: the box leaves
    // room for it and for the frame's icon and three buttons, each about a
    // line high.
    void theBoxIsAsWideAsItsTitle()
    {
        const QString title = QStringLiteral("Tagsmith Message");
        int width = 0;
        int titleWidth = 0;
        QTimer::singleShot(0, qApp, [&width, &titleWidth, &title] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            QFont bold = box->font();
            bold.setBold(true);
            titleWidth = QFontMetrics(bold).horizontalAdvance(title);
            width = box->width();
            box->accept();
        });
        messageBox(QStringLiteral("Search complete."), Buttons::Ok, Icon::Information, title);
        QVERIFY(titleWidth > 0);
        QVERIFY2(width >= titleWidth + 4 * QFontMetrics(QApplication::font()).height(),
                 qPrintable(QStringLiteral("%1 for a title of %2").arg(width).arg(titleWidth)));
    }
};

QTEST_MAIN(TestMessageBox)
#include "test_message_box.moc"
