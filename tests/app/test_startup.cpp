#include "app/main_window.h"
#include "tests/support/test_environment.h"

#include <QtTest>

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mainWindowStartsEmpty()
    {
        TestEnvironment env;
        MainForm *main = env.startMainWindow();
        QCOMPARE(main->windowTitle(), QStringLiteral("Tagsmith"));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
