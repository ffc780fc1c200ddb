#include "app/main_window.h"
#include "app/start_form.h"
#include "core/program.h"
#include "core/settings.h"
#include "custom/startup_password.h"
#include "platform/forms.h"
#include "platform/password_digest.h"
#include "tests/support/test_environment.h"

#include <QLineEdit>
#include <QtTest>

namespace {
PasswordPrompt *prompt()
{
    for (QWidget *w : platform::Forms::loaded()) {
        if (auto *p = qobject_cast<PasswordPrompt *>(w))
            return p;
    }
    return nullptr;
}
} // namespace

class TestStartupPassword : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theStoredValueIsASaltedDigest()
    {
        TestEnvironment env;
        StorePassword(QStringLiteral("secret  "));
        const QString stored = GetIni(ini::Options, ini::PW);
        QVERIFY(platform::password::isDigest(stored));
        QVERIFY(!stored.contains(QLatin1String("SECRET"), Qt::CaseInsensitive));
        StorePassword(QStringLiteral("secret"));
        QVERIFY(GetIni(ini::Options, ini::PW) != stored); // a new salt each time
    }

    void entriesMatchWithoutCaseOrTrailingBlanks_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("matches");
        QTest::newRow("as set") << "secret" << true;
        QTest::newRow("upper") << "SECRET" << true;
        QTest::newRow("mixed with blanks") << "SeCrEt   " << true;
        QTest::newRow("short") << "secre" << false;
        QTest::newRow("leading blank") << " secret" << false;
        QTest::newRow("empty") << "" << false;
    }
    void entriesMatchWithoutCaseOrTrailingBlanks()
    {
        QFETCH(QString, entry);
        QFETCH(bool, matches);
        TestEnvironment env;
        StorePassword(QStringLiteral("secret"));
        QCOMPARE(PasswordMatches(entry), matches);
    }

    void anOlderPlainValueIsUpgraded()
    {
        TestEnvironment env;
        WriteIni(ini::Options, ini::PW, QStringLiteral("SECRET"));
        QVERIFY(!PasswordMatches(QStringLiteral("wrong")));
        QCOMPARE(GetIni(ini::Options, ini::PW), QStringLiteral("SECRET"));
        QVERIFY(PasswordMatches(QStringLiteral("secret")));
        QVERIFY(platform::password::isDigest(GetIni(ini::Options, ini::PW)));
        QVERIFY(PasswordMatches(QStringLiteral("Secret")));
    }

    void theRecoveryCodeIsASetting()
    {
        TestEnvironment env;
        StorePassword(QStringLiteral("secret"));
        QVERIFY(!PasswordMatches(QStringLiteral("rescue")));
        WriteIni(ini::Options, ini::Recovery, platform::password::digest(QStringLiteral("RESCUE")));
        QVERIFY(PasswordMatches(QStringLiteral("rescue ")));
        QVERIFY(!PasswordMatches(QString()));
    }

    void thePromptComesBeforeTheMainWindow()
    {
        TestEnvironment env;
        StorePassword(QStringLiteral("secret"));
        auto *start = new StartForm;
        QVERIFY(start->load());
        start->timerFired();
        flushEvents();
        QVERIFY(!program().frame.mainForm);
        PasswordPrompt *p = prompt();
        QVERIFY(p);
        QCOMPARE(p->windowTitle(), QStringLiteral("Please Enter Your Password"));
        QCOMPARE(p->field()->maxLength(), 20);
        QCOMPARE(p->field()->echoMode(), QLineEdit::Password);
        p->field()->setText(QStringLiteral("secre"));
        QVERIFY(!program().frame.mainForm);
        p->field()->setText(QStringLiteral("SECRET"));
        flushEvents();
        QVERIFY(program().frame.mainForm);
        QVERIFY(!prompt());
    }

    void noPasswordNoPrompt()
    {
        TestEnvironment env;
        WriteIni(ini::Options, ini::PW, QString());
        auto *start = new StartForm;
        QVERIFY(start->load());
        start->timerFired();
        flushEvents();
        QVERIFY(program().frame.mainForm);
        QVERIFY(!prompt());
    }
};

QTEST_MAIN(TestStartupPassword)
#include "test_startup_password.moc"
