/*
 * Checks the reading and writing of INI settings through GetPrivateProfileString and
 * WritePrivateProfileString. The tests place d:\tagsm.ini in a fresh TestEnvironment, then look at
 * it from two sides: through the helper that reads one key, and as raw bytes, which also show line
 * ends, order and untouched lines. The environment has to be built first, because the helper
 * always reads that one path. Failures are expected as an empty value or a false result, not as an
 * exception.
 */
#include "platform/profile.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>

using namespace platform;

namespace {
// The default passed on is empty, so a missing file, section or key and a key with an empty value
// all look the same to the caller.
QString read(const QString &section, const QString &key, int size = 255)
{
    QString out;
    GetPrivateProfileString(section, key, QString(), out, size, QStringLiteral("d:\\tagsm.ini"));
    return out;
}
} // namespace

class TestProfile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsWhatTheFileSays_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The blanks round "Autotime = 10 " belong to neither the key nor the value: the lookup by
        // AUTOTIME has to give 10.
        const QByteArray ini = "[Options]\r\nBackup=Yes\r\nAutotime = 10 \r\n[Paths]\r\nLast Dir=c:\\web\r\n";
        QTest::newRow("plain") << ini << "Options" << "Backup" << "Yes";
        QTest::newRow("key case") << ini << "options" << "AUTOTIME" << "10";
        QTest::newRow("key with blank") << ini << "Paths" << "Last Dir" << "c:\\web";
        QTest::newRow("missing key") << ini << "Options" << "Font" << "";
        QTest::newRow("missing section") << ini << "Tools" << "Backup" << "";
        QTest::newRow("wrong section") << ini << "Paths" << "Backup" << "";
        QTest::newRow("empty file") << QByteArray() << "Options" << "Backup" << "";
        // A key that stands before any section header belongs to no section and cannot be found.
        QTest::newRow("no brackets") << QByteArray("Backup=Yes\r\n") << "Options" << "Backup" << "";
        // The first of two equal keys wins.
        QTest::newRow("duplicate keys") << QByteArray("[O]\nk=1\nk=2\n") << "O" << "k" << "1";
        QTest::newRow("cr only lines") << QByteArray("[O]\rk=1\rj=2\r") << "O" << "j" << "2";
        // The length keeps the NULs in the literal. The unreadable first line is skipped, what
        // follows the closing bracket is ignored, and the value keeps both its bytes, with FF read
        // as the character of that number.
        QTest::newRow("binary") << QByteArray("\x00\xff\n[O]\x01\nk=\xff\x00", 12) << "O" << "k" << QString::fromLatin1("\xff") + QChar(0);
        QTest::newRow("empty value") << QByteArray("[O]\nk=\n") << "O" << "k" << "";
        // The mark stands directly before the bracket; if it counted as part of the line, the
        // first section would not be recognised.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Options]\r\nPW=x\r\n") << "Options" << "PW" << "x";
    }
    void readsWhatTheFileSays()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        TestEnvironment env;
        env.writeFile(QStringLiteral("d:\\tagsm.ini"), file);
        QCOMPARE(read(section, key), value);
    }

    void missingFileReadsEmpty()
    {
        TestEnvironment env;
        QCOMPARE(read(QStringLiteral("Options"), QStringLiteral("Backup")), QString());
    }

    void readsAreCutAt254()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("d:\\tagsm.ini"), "[O]\nk=" + QByteArray(1024 * 1024, 'x') + "\n");
        // The size counts a closing NUL, as in the Windows call, so 255 leaves room for 254
        // characters and the size 10 below for nine.
        QCOMPARE(read(QStringLiteral("O"), QStringLiteral("k")).size(), 254);
        QCOMPARE(read(QStringLiteral("O"), QStringLiteral("k"), 10), QStringLiteral("xxxxxxxxx"));
    }

    void writesKeepEveryOtherLine()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("d:\\tagsm.ini"), "; comment\n[Options]\nBackup=No\n\n[Paths]\nBrowser=x\n");
        const QString file = QStringLiteral("d:\\tagsm.ini");
        // Section and key are found without regard to case. The header keeps its own letters, but
        // the key line is rewritten with those of the caller: Backup=No becomes backup=Yes.
        QVERIFY(WritePrivateProfileString(QStringLiteral("options"), QStringLiteral("backup"), QStringLiteral("Yes"), file));
        // A new key goes below the last key of its section and above the blank line that separates
        // it from the next one.
        QVERIFY(WritePrivateProfileString(QStringLiteral("Options"), QStringLiteral("Font"), QStringLiteral("Arial"), file));
        // A new section is added at the end after a blank line, and the blank that closes the
        // value is written too.
        QVERIFY(WritePrivateProfileString(QStringLiteral("General"), QStringLiteral("Version"), QStringLiteral("V "), file));
        // The file came in with bare line feeds; every line goes out with a carriage return as
        // well, even those no call changed.
        QCOMPARE(env.readFile(file), QByteArray("; comment\r\n[Options]\r\nbackup=Yes\r\nFont=Arial\r\n\r\n[Paths]\r\n"
                                                "Browser=x\r\n\r\n[General]\r\nVersion=V \r\n"));
        QCOMPARE(read(QStringLiteral("Options"), QStringLiteral("BACKUP")), QStringLiteral("Yes"));
    }

    void aByteOrderMarkIsKeptAndTheSectionFound()
    {
        TestEnvironment env;
        const QString file = QStringLiteral("d:\\tagsm.ini");
        env.writeFile(file, "\xEF\xBB\xBF[Options]\r\nPW=\r\nBackup=No\r\n");
        QVERIFY(WritePrivateProfileString(QStringLiteral("Options"), QStringLiteral("Backup"), QStringLiteral("Yes"), file));
        QVERIFY(WritePrivateProfileString(QStringLiteral("Options"), QStringLiteral("PW"), QStringLiteral("h"), file));
        // One mark and one section remain: had the header not been recognised behind the mark, a
        // second [Options] would have been added. PW was present but empty and is filled where it
        // stands.
        QCOMPARE(env.readFile(file), QByteArray("\xEF\xBB\xBF[Options]\r\nPW=h\r\nBackup=Yes\r\n"));
    }

    void firstWriteCreatesTheFile()
    {
        TestEnvironment env;
        // A null string is written as an empty value, giving the line PW=.
        QVERIFY(WritePrivateProfileString(QStringLiteral("Options"), QStringLiteral("PW"), QString(),
                                          QStringLiteral("d:\\tagsm.ini")));
        QCOMPARE(env.readFile(QStringLiteral("d:\\tagsm.ini")), QByteArray("[Options]\r\nPW=\r\n"));
    }

    void failedWriteIsReportedAndChangesNothing()
    {
        TestEnvironment env;
        // The drive is mapped but the folder does not exist; the second call has no drive at all.
        // Both have to end in false and not in a RunError.
        QVERIFY(!WritePrivateProfileString(QStringLiteral("O"), QStringLiteral("k"), QStringLiteral("v"),
                                           QStringLiteral("d:\\missing\\tagsm.ini")));
        QVERIFY(!WritePrivateProfileString(QStringLiteral("O"), QStringLiteral("k"), QStringLiteral("v"),
                                           QStringLiteral("q:\\tagsm.ini")));
    }

    void aValueNeverWritesLinesOfItsOwn_data()
    {
        QTest::addColumn<QString>("value");
        // Written as it is, this value would end its own line and add a [Tools] section with a key
        // of its own.
        QTest::newRow("lf") << QStringLiteral("c:\\a\n[Tools]\nTool Path 2=z:\\bin\\sh");
        QTest::newRow("cr lf") << QStringLiteral("c:\\a\r\nBrowser=z:\\bin\\sh");
        QTest::newRow("cr") << QStringLiteral("c:\\a\rBrowser=z:\\bin\\sh");
    }
    void aValueNeverWritesLinesOfItsOwn()
    {
        QFETCH(QString, value);
        TestEnvironment env;
        env.writeFile(QStringLiteral("d:\\tagsm.ini"), "[Paths]\r\nLast Dir=c:\\web\r\n");
        // The write is refused as a whole, not cut at the line break, so the former value stays.
        QVERIFY(!WritePrivateProfileString(QStringLiteral("Paths"), QStringLiteral("Last Dir"), value,
                                           QStringLiteral("d:\\tagsm.ini")));
        QCOMPARE(env.readFile(QStringLiteral("d:\\tagsm.ini")), QByteArray("[Paths]\r\nLast Dir=c:\\web\r\n"));
        QCOMPARE(read(QStringLiteral("Tools"), QStringLiteral("Tool Path 2")), QString());
        QCOMPARE(read(QStringLiteral("Paths"), QStringLiteral("Browser")), QString());
    }

    // Settings that cannot be read are never replaced by a file holding the
    // one key written.
    void anUnreadableFileIsNeverReplaced()
    {
        TestEnvironment env;
        const QString host = env.hostApp() + QStringLiteral("/tagsm.ini");
        // A FIFO exists but is no regular file, and opening one to read normally waits for a
        // writer. The read therefore has to give up without blocking.
        QVERIFY(::mkfifo(QFile::encodeName(host).constData(), 0600) == 0);
        QCOMPARE(read(QStringLiteral("Options"), QStringLiteral("PW")), QString());
        QVERIFY(!WritePrivateProfileString(QStringLiteral("General"), QStringLiteral("Version"),
                                           QStringLiteral("Version 2.2 2 "), QStringLiteral("d:\\tagsm.ini")));
        const QFileInfo info(host);
        // Still present and still no regular file: a write that renamed a new file over it would
        // have changed that.
        QVERIFY(info.exists() && !info.isFile());
    }
};

QTEST_MAIN(TestProfile)
#include "test_profile.moc"
