/*
 * Checks that a failure thrown inside an event handler ends in a message box while the program
 * keeps running, and that the program icon has the six listed sizes.
 */
#include "app/application.h"
#include "platform/message_box.h"
#include "platform/run_error.h"

#include <QTimer>
#include <QtTest>

// A handler that fails in the middle of the event loop.
class Failing : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw platform::RunError(platform::ErrDiskFull);
        return QObject::event(e);
    }
};

class TestApplication : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anEscapedErrorIsReportedAndTheProgramGoesOn()
    {
        platform::DialogScript::enable();
        Failing failing;
        QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        // The text and number 61 come from the thrown ErrDiskFull; the script answers the box, so
        // no user is needed.
        QCOMPARE(platform::DialogScript::lastText(),
                 QStringLiteral("A critical-error has occured.\n\nError 61, Disk full."));
        QCOMPARE(platform::DialogScript::shown().last().title, QStringLiteral("Tagsmith Error Message"));
        // Still running: the next event is delivered.
        bool ran = false;
        QTimer::singleShot(0, &failing, [&ran] { ran = true; });
        QTRY_VERIFY(ran);
    }

    void theProgramIconComesInEverySize()
    {
        const QIcon icon = ProgramIcon();
        // Ratio 1.0 keeps the expected pixels independent of the screen's density; an icon lacking
        // a size would return a smaller picture.
        for (const int size : {16, 32, 48, 64, 128, 256})
            QCOMPARE(icon.pixmap(QSize(size, size), 1.0).size(), QSize(size, size));
    }
};

int main(int argc, char **argv)
{
    // Must precede the Application, whose constructor picks the display platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_application.moc"
