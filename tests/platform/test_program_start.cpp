#include "platform/program_start.h"
#include "platform/run_error.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QtTest>

using platform::ProgramStarts;
using platform::RunError;

namespace {

// A small program that writes each argument it gets on a line of its own.
void makeRecorder(TestEnvironment &env, const QString &dosPath, const QString &record)
{
    env.writeFile(dosPath, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.part'\n"
                                          "mv '%1.part' '%1'\n")
                               .arg(record)
                               .toUtf8());
    QFile::setPermissions(env.host(dosPath), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray waitForRecord(const QString &record)
{
    QFile f(record);
    for (int i = 0; i < 500 && !f.exists(); ++i)
        QTest::qWait(10);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("(nothing recorded)");
    return f.readAll();
}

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
        QTest::newRow("shell signs in a page path") << "c:\\bin\\rec c:\\web\\a;b $(touch x) `id` 'q' \"d\" & | > .htm"
                                                    << "%1/web/a;b $(touch x) `id` 'q' \"d\" & | > .htm\n";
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
        QCOMPARE(ProgramStarts::commandLines(), QStringList());
    }

    void blanksInTheProgramPathStayInIt()
    {
        TestEnvironment env;
        const QString record = env.hostC() + QStringLiteral("/record.txt");
        makeRecorder(env, QStringLiteral("c:\\my tools\\rec"), record);
        ProgramStarts::capture(false);
        platform::startProgram(QStringLiteral("c:\\my tools\\rec"), QStringLiteral("c:\\my web\\a.htm"));
        QCOMPARE(QString::fromUtf8(waitForRecord(record)), env.hostC() + QStringLiteral("/my web/a.htm\n"));
    }
};

QTEST_MAIN(TestProgramStart)
#include "test_program_start.moc"
