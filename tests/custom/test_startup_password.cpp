/*
 * Exercises the startup password from stored setting to opened main window. Some tests call
 * StorePassword and PasswordMatches directly and read the setting back, to pin down how entries
 * are compared and when a plain value becomes a digest. Others drive PasswordCheck with a checker
 * they can hold up, which makes the order of overlapping checks predictable. The rest type into a
 * real PasswordPrompt or start from StartForm, then run the event loop until the match arrives.
 * Tests that touch the settings create a TestEnvironment before anything else.
 */
#include "app/main_window.h"
#include "app/start_form.h"
#include "core/program.h"
#include "core/settings.h"
#include "custom/password_check.h"
#include "custom/startup_password.h"
#include "platform/forms.h"
#include "platform/password_digest.h"
#include "tests/support/test_environment.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <mutex>

namespace {
// A checker the test holds up: each check waits until the test lets it go,
// and records which texts it was given.
struct HeldChecker {
    // Starts with no permits, so a check blocks until the test calls release; one permit lets one
    // check finish.
    QSemaphore go;
    // Guards seen, which the checker appends to while the test polls it through texts().
    std::mutex mutex;
    QStringList seen;

    // The returned function keeps a pointer to this object, so the HeldChecker has to outlive the
    // PasswordCheck using it. The tests declare it first, which destroys it last.
    PasswordCheck::Checker checker()
    {
        return [this](const QString &text) {
            {
                std::lock_guard lock(mutex);
                seen.append(QString(text.constData(), text.size())); // the text is wiped after

            }
            // The lock is already released here, so texts() can report a check that is still held
            // up. After ten seconds the wait gives up and the check goes on, so a failed test
            // cannot hang for good.
            go.tryAcquire(1, 10000);
            return PasswordCheckResult{text == QLatin1String("SECRET"), {}};
        };
    }
    QStringList texts()
    {
        std::lock_guard lock(mutex);
        return seen;
    }
};

// Finds the first loaded form that is a PasswordPrompt, or null if there is none, so the tests
// also use it to ask whether the prompt has gone.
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
        // The two entries differ only in trailing blanks, which matching ignores, so the changed
        // value shows the salt at work.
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
        // A failed match must leave the plain value as it was; only a successful one replaces it
        // with a digest.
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
        // The digest is made from the upper-case text, yet "rescue " matches it below: the entry
        // loses its trailing blank and its case before it is compared.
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
        // Called directly, so the test need not wait for the form's timer.
        start->timerFired();
        flushEvents();
        QVERIFY(!program().frame.mainForm);
        PasswordPrompt *p = prompt();
        QVERIFY(p);
        QCOMPARE(p->windowTitle(), QStringLiteral("Please Enter Your Password"));
        QCOMPARE(p->field()->maxLength(), 20);
        QCOMPARE(p->field()->echoMode(), QLineEdit::Password);
        p->field()->setText(QStringLiteral("secre"));
        // Gives a wrong match time to show up before the main form is checked for.
        QTest::qWait(20);
        QVERIFY(!program().frame.mainForm);
        p->field()->setText(QStringLiteral("SECRET"));
        QTRY_VERIFY(program().frame.mainForm);
        flushEvents();
        QVERIFY(!prompt());
    }

    void onlyTheLatestTextIsCheckedAndTheKeysNeverWait()
    {
        HeldChecker held;
        PasswordCheck check(held.checker());
        QSignalSpy matched(&check, &PasswordCheck::matched);
        check.check(QStringLiteral("S"));
        // Waits until "S" is inside the checker. Without this, a later text could replace "S"
        // before its check began, and the expected list would be wrong.
        QTRY_COMPARE(held.texts(), QStringList{QStringLiteral("S")});
        // The first check is held up; these return at once all the same.
        for (const char *text : {"SE", "SEC", "SECR", "SECRE", "SECRET"})
            check.check(QString::fromLatin1(text));
        // One permit for "S" and one for "SECRET". The four texts between were replaced while "S"
        // was held up, so they never reach the checker.
        held.go.release(2);
        QTRY_COMPARE(matched.size(), 1);
        QCOMPARE(held.texts(), (QStringList{QStringLiteral("S"), QStringLiteral("SECRET")}));
    }

    void aMatchForATextThatChangedSinceIsDropped()
    {
        HeldChecker held;
        PasswordCheck check(held.checker());
        QSignalSpy matched(&check, &PasswordCheck::matched);
        check.check(QStringLiteral("SECRET"));
        QTRY_COMPARE(held.texts().size(), 1);
        check.check(QStringLiteral("SECRETX")); // typed while "SECRET" is checked
        held.go.release(2);
        QTRY_COMPARE(held.texts().size(), 2);
        // Both checks have begun by now and "SECRET" yields a match, but the current text is
        // "SECRETX". The pause lets a late signal arrive before the count is taken.
        QTest::qWait(50);
        QCOMPARE(matched.size(), 0);
    }

    // At the real cost a digest takes a tenth of a second: keys typed into
    // the prompt must not wait for one each.
    void typingInThePromptNeverWaitsForADigest()
    {
        TestEnvironment env;
        // Switches to the full digest cost so that the timings mean something; the minimum cost is
        // restored once the prompt has opened.
        platform::password::useMinimumCost(false);
        QElapsedTimer digestTime;
        digestTime.start();
        StorePassword(QStringLiteral("secret"));
        // Storing a password serves as the yardstick, so the limit below adapts to the speed of
        // the machine.
        const qint64 oneDigest = digestTime.elapsed();
        bool opened = false;
        auto *p = new PasswordPrompt([&opened] { opened = true; });
        p->show();
        QElapsedTimer typing;
        typing.start();
        QTest::keyClicks(p->field(), QStringLiteral("wrongwro"));
        const qint64 eightKeys = typing.elapsed();
        p->field()->clear();
        QTest::keyClicks(p->field(), QStringLiteral("secret"));
        QTRY_VERIFY_WITH_TIMEOUT(opened, 10000);
        platform::password::useMinimumCost(true);
        flushEvents();
        QVERIFY(!prompt());
        // If one digest took 100 ms, waiting for each of the eight keys would take about 800 ms,
        // well over the limit of 200 ms.
        QVERIFY2(eightKeys < 2 * oneDigest,
                 qPrintable(QStringLiteral("eight keys took %1 ms, one digest %2 ms").arg(eightKeys).arg(oneDigest)));
    }

    void theTypedPasswordIsWipedWhenThePromptCloses()
    {
        TestEnvironment env;
        StorePassword(QStringLiteral("secret"));
        auto *p = new PasswordPrompt([] {});
        p->show();
        QTest::keyClicks(p->field(), QStringLiteral("secret"));
        // A copy sharing the field's memory sees what becomes of it.
        const QString typed = p->field()->text();
        // Compared before the event loop runs again, while the text is still whole.
        QCOMPARE(typed, QStringLiteral("secret"));
        QTRY_VERIFY(!prompt());
        // The length stays six but each character is now zero, so the wipe wrote into the shared
        // memory instead of detaching from it first.
        QCOMPARE(typed, QString(6, QChar(0)));
    }

    void anOlderPlainValueOpensThePromptAndIsUpgraded()
    {
        TestEnvironment env;
        WriteIni(ini::Options, ini::PW, QStringLiteral("Secret"));
        bool opened = false;
        auto *p = new PasswordPrompt([&opened] { opened = true; });
        p->show();
        QTest::keyClicks(p->field(), QStringLiteral("secrex"));
        QTest::qWait(20);
        QVERIFY(!opened);
        QCOMPARE(GetIni(ini::Options, ini::PW), QStringLiteral("Secret"));
        // Backspace turns "secrex" into "secre", and the "T" makes it "secreT", which matches
        // "Secret" because case is ignored.
        QTest::keyClick(p->field(), Qt::Key_Backspace);
        QTest::keyClicks(p->field(), QStringLiteral("T"));
        QTRY_VERIFY(opened);
        QVERIFY(platform::password::isDigest(GetIni(ini::Options, ini::PW)));
        QVERIFY(PasswordMatches(QStringLiteral("secret")));
        flushEvents();
    }

    void wipingATextWipesEveryCopySharingIt()
    {
        // Joining two parts at run time gives a writable buffer; a single literal would refer to
        // read-only data.
        QString secret = QStringLiteral("sec") + QStringLiteral("ret"); // memory of its own
        QString shared = secret;
        secret.chop(2); // detaches: a copy of its own, with room past its end
        QString sharedAgain = secret;
        // At this point secret and sharedAgain share the four characters "secr", while shared
        // still holds the full six in the earlier buffer.
        platform::password::wipe(secret);
        QVERIFY(secret.isEmpty());
        QCOMPARE(sharedAgain, QString(4, QChar(0)));
        QCOMPARE(shared, QStringLiteral("secret")); // another buffer: left alone
        QByteArray bytes = QByteArray("pass") + "word";
        const QByteArray copy = bytes;
        platform::password::wipe(bytes);
        QCOMPARE(copy, QByteArray(8, '\0'));
    }

    void noPasswordNoPrompt()
    {
        TestEnvironment env;
        WriteIni(ini::Options, ini::PW, QString());
        auto *start = new StartForm;
        QVERIFY(start->load());
        start->timerFired();
        flushEvents();
        // The same steps as in the prompt test, but here the main form appears without any entry.
        QVERIFY(program().frame.mainForm);
        QVERIFY(!prompt());
    }
};

// Supplies main() with the application object that the widgets need. The moc output is included
// after it because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestStartupPassword)
#include "test_startup_password.moc"
