/*
 * Checks that programs and the desktop browser are started with exactly the arguments meant for
 * them, and that failed starts are reported. Tests that need a real process install a small
 * recording script, call ProgramStarts::capture(false) after building the environment, start the
 * script and wait for the file it writes. The others leave capturing as the environment has it and
 * look at the commands ProgramStarts collected.
 */
#include "platform/program_start.h"
#include "platform/run_error.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using platform::ProgramStarts;
using platform::RunError;

namespace {

// A small program that writes each argument it gets on a line of its own.
void makeRecorder(TestEnvironment &env, const QString &dosPath, const QString &record)
{
    // The script writes to a .part file and renames it at the end, so the record appears under its
    // final name only when complete. A single arg() fills all three %1, and the %s for printf is
    // no place marker to it. Without arguments the loop still creates an empty record.
    env.writeFile(dosPath, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.part'\n"
                                          "mv '%1.part' '%1'\n")
                               .arg(record)
                               .toUtf8());
    // The execute bit decides whether the file counts as a program; the row "not executable" below
    // uses a file without it.
    QFile::setPermissions(env.host(dosPath), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray waitForRecord(const QString &record)
{
    QFile f(record);
    // The started program runs on its own, so its record is polled for: 500 waits of 10 ms, about
    // five seconds at most.
    for (int i = 0; i < 500 && !f.exists(); ++i)
        QTest::qWait(10);
    // This text differs from an empty record, so the row without an argument can tell a program
    // that ran from one that never did.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("(nothing recorded)");
    return f.readAll();
}

// Gives 0 when nothing is thrown, so a start that wrongly succeeds does not match the number its
// row expects.
int errorOf(const QString &program, const QString &argument)
{
    try {
        platform::startProgram(program, argument);
    } catch (const RunError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

class TestProgramStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void argumentsReachTheProgramAsWritten_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("expected"); // %1 is the host folder of c:
        QTest::newRow("page path") << "c:\\bin\\rec c:\\web\\a.htm"
                                   << "%1/web/a.htm\n";
        // Everything after the program is one argument, blanks and quotes included; only the drive
        // and the backslashes are translated for the host.
        QTest::newRow("shell signs in a page path") << "c:\\bin\\rec c:\\web\\a;b $(touch x) `id` 'q' \"d\" & | > .htm"
                                                    << "%1/web/a;b $(touch x) `id` 'q' \"d\" & | > .htm\n";
        // A web address is no drive path and reaches the program unchanged.
        QTest::newRow("web address") << "c:\\bin\\rec http://x/?a=1&b=$(id);`ls`"
                                     << "http://x/?a=1&b=$(id);`ls`\n";
        QTest::newRow("no argument") << "c:\\bin\\rec"
                                     << "";
    }
    void argumentsReachTheProgramAsWritten()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, expected);
        TestEnvironment env;
        const QString record = env.hostC() + QStringLiteral("/record.txt");
        makeRecorder(env, QStringLiteral("c:\\bin\\rec"), record);
        ProgramStarts::capture(false);
        platform::startProgram(commandLine);
        // The replacement works on a copy and accepts rows without %1, where arg() would print a
        // warning.
        QCOMPARE(QString::fromUtf8(waitForRecord(record)), QString(expected).replace(QLatin1String("%1"), env.hostC()));
        // Nothing a shell would have run.
        QVERIFY(!QFile::exists(env.hostC() + QStringLiteral("/x")));
    }

    void programsThatCannotStartAreErrors_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("error");
        QTest::newRow("missing") << "c:\\bin\\none"
                                 << "" << 53;
        QTest::newRow("directory") << "c:\\bin"
                                   << "" << 75;
        QTest::newRow("not executable") << "c:\\bin\\plain"
                                        << "" << 75;
        QTest::newRow("program on an unmapped drive") << "q:\\bin\\rec"
                                                      << "" << 68;
        // The program itself exists and could run here, so only the drive of the argument stops
        // the start.
        QTest::newRow("argument on an unmapped drive") << "c:\\bin\\rec"
                                                       << "q:\\web\\a.htm" << 68;
        QTest::newRow("empty") << ""
                               << "" << 53;
    }
    void programsThatCannotStartAreErrors()
    {
        QFETCH(QString, program);
        QFETCH(QString, argument);
        QFETCH(int, error);
        TestEnvironment env;
        makeRecorder(env, QStringLiteral("c:\\bin\\rec"), env.hostC() + QStringLiteral("/record.txt"));
        env.writeFile(QStringLiteral("c:\\bin\\plain"), "#!/bin/sh\n");
        QCOMPARE(errorOf(program, argument), error);
        // An error must come before anything is started: nothing may have been collected.
        QCOMPARE(ProgramStarts::commandLines(), QStringList());
    }

    // $BROWSER is read as a list of commands, never by a shell: whatever the
    // page holds, it reaches the browser as one argument.
    void desktopBrowserGetsThePageAsOneArgument_data()
    {
        QTest::addColumn<QString>("browser"); // %1 is the recorder's folder
        QTest::addColumn<QString>("expected");
        QTest::newRow("a program") << "%1/rec"
                                   << "%2\n";
        // Entries are separated by colons and the first one that exists is used. Its command has
        // no %s, so the page is added as the last argument.
        QTest::newRow("first of a list that exists") << "/no/such/browser:%1/rec --new-window"
                                                     << "--new-window\n%2\n";
        // Here %s takes the page inside a word, so it is not added again at the end, and %% stands
        // for one percent sign.
        QTest::newRow("page in a word") << "%1/rec --url=%s --50%%"
                                        << "--url=%2\n--50%\n";
        // The semicolon and $HOME arrive as plain text: blanks split the command into words and
        // nothing else is interpreted.
        QTest::newRow("shell signs in the command") << "%1/rec ;touch $HOME/x %s"
                                                    << ";touch\n$HOME/x\n%2\n";
    }
    void desktopBrowserGetsThePageAsOneArgument()
    {
        QFETCH(QString, browser);
        QFETCH(QString, expected);
        TestEnvironment env;
        const QString record = env.hostC() + QStringLiteral("/record.txt");
        makeRecorder(env, QStringLiteral("c:\\bin\\rec"), record);
        // The page name holds a %s and a line break of its own. The name must not be searched for
        // %s again after it is put in, and the break must not divide the argument.
        const QString page = QStringLiteral("c:\\web\\a b;$(touch x) 'q' \"d\" %s\nnext.htm");
        qputenv("BROWSER", browser.arg(env.hostC() + QStringLiteral("/bin")).toLocal8Bit());
        ProgramStarts::capture(false);
        QVERIFY(platform::startDesktopBrowser(page));
        qunsetenv("BROWSER");
        // The lowest marker in the expected text is %2, so one arg() is enough to fill it.
        QCOMPARE(QString::fromUtf8(waitForRecord(record)), expected.arg(env.host(page)));
        QVERIFY(!QFile::exists(env.hostC() + QStringLiteral("/x")));
    }

    void desktopBrowserIsBrowserElseXdgOpen_data()
    {
        QTest::addColumn<QString>("browser");
        QTest::addColumn<QStringList>("programs"); // in the search path
        QTest::addColumn<QString>("started");      // "" for none
        QTest::newRow("xdg-open without BROWSER") << "" << QStringList{"xdg-open", "firefox"} << "xdg-open";
        QTest::newRow("BROWSER by name") << "firefox" << QStringList{"xdg-open", "firefox"} << "firefox";
        QTest::newRow("BROWSER missing, xdg-open") << "gone:also-gone" << QStringList{"xdg-open"} << "xdg-open";
        // Empty entries between the colons are skipped and do not end the search.
        QTest::newRow("BROWSER empty entries") << "::firefox:" << QStringList{"firefox"} << "firefox";
        QTest::newRow("nothing at all") << "gone" << QStringList{} << "";
        // The prefix plain: makes the loop below write the file without its execute bit, so
        // xdg-open is present but cannot be used.
        QTest::newRow("not executable") << "" << QStringList{"plain:xdg-open"} << "";
    }
    void desktopBrowserIsBrowserElseXdgOpen()
    {
        QFETCH(QString, browser);
        QFETCH(QStringList, programs);
        QFETCH(QString, started);
        TestEnvironment env;
        QDir().mkpath(env.hostBin());
        for (const QString &p : programs) {
            const bool plain = p.startsWith(QLatin1String("plain:"));
            // Skips the six characters of plain: when the prefix is there.
            const QString path = env.hostBin() + QLatin1Char('/') + p.mid(plain ? 6 : 0);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.close();
            if (!plain)
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // An empty column leaves BROWSER unset instead of setting it to an empty string.
        if (!browser.isEmpty())
            qputenv("BROWSER", browser.toLocal8Bit());
        const bool found = platform::startDesktopBrowser(QStringLiteral("c:\\a.htm"));
        // Removed before the comparisons, because a failing one returns from the slot and would
        // leave the variable set for the next row.
        qunsetenv("BROWSER");
        QCOMPARE(found, !started.isEmpty());
        if (started.isEmpty()) {
            QCOMPARE(ProgramStarts::commands().size(), 0);
            return;
        }
        QCOMPARE(ProgramStarts::commands().size(), 1);
        // The command holds the full path found in the search path, not the bare name from
        // BROWSER.
        QCOMPARE(ProgramStarts::commands().first().program, env.hostBin() + QLatin1Char('/') + started);
        QCOMPARE(ProgramStarts::commands().first().arguments, QStringList{env.hostC() + QStringLiteral("/a.htm")});
    }

    void blanksInTheProgramPathStayInIt()
    {
        TestEnvironment env;
        const QString record = env.hostC() + QStringLiteral("/record.txt");
        makeRecorder(env, QStringLiteral("c:\\my tools\\rec"), record);
        ProgramStarts::capture(false);
        // Program and argument are passed separately, so neither may be divided at its blank: the
        // record has to be a single line.
        platform::startProgram(QStringLiteral("c:\\my tools\\rec"), QStringLiteral("c:\\my web\\a.htm"));
        QCOMPARE(QString::fromUtf8(waitForRecord(record)), env.hostC() + QStringLiteral("/my web/a.htm\n"));
    }
};

QTEST_MAIN(TestProgramStart)
#include "test_program_start.moc"
