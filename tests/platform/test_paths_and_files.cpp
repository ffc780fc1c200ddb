/*
 * Checks how typed drive-letter paths are resolved, how they map onto host folders, how files are
 * read, written and compared through them, and how page bytes turn into text and back. A test that
 * touches files first builds a TestEnvironment, writes its files under c:, calls the platform
 * function with a DOS path and then compares the result with the host side. DriveMap::instance()
 * is shared by the whole process, so the environment has to exist before a test maps, adds or
 * reloads drives. Slots ending in _data fill a table, and QtTest runs the slot of the same name
 * once for each row. The codec and path resolving tests need no files and work on values alone.
 */
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/run_error.h"
#include "platform/text_codec.h"
#include "tests/support/read_only.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <functional>

using namespace platform;

class TestPathsAndFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty string in the last column means the typed text cannot be resolved against that
    // base; no exception is expected.
    void resolvingATypedPath_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("path");
        QTest::newRow("a name") << "c:\\web"
                                << "a.htm"
                                << "c:\\web\\a.htm";
        QTest::newRow("in a root") << "c:\\"
                                   << "a.htm"
                                   << "c:\\a.htm";
        // A full path makes the base irrelevant. The drive letter comes back in lower case and the
        // single dot drops out, while the other letters stay as typed.
        QTest::newRow("a full path") << "c:\\web"
                                     << "D:\\x\\.\\a.htm"
                                     << "d:\\x\\a.htm";
        // A leading backslash keeps only the drive of the base, so both web and sub are dropped.
        QTest::newRow("from the root") << "c:\\web\\sub"
                                       << "\\a.htm"
                                       << "c:\\a.htm";
        QTest::newRow("up") << "c:\\web\\sub"
                            << "..\\..\\a.htm"
                            << "c:\\a.htm";
        QTest::newRow("never above the root") << "c:\\web"
                                              << "..\\..\\..\\a.htm"
                                              << "c:\\a.htm";
        QTest::newRow("a folder") << "c:\\web"
                                  << "sub\\"
                                  << "c:\\web\\sub";
        QTest::newRow("the root") << "c:\\web"
                                  << ".."
                                  << "c:\\";
        QTest::newRow("doubled backslashes") << "c:\\web"
                                             << "sub\\\\a.htm"
                                             << "c:\\web\\sub\\a.htm";
        // Without a backslash after the colon the name depends on a current directory of drive d:,
        // which the base on c: cannot supply, so nothing is resolved.
        QTest::newRow("a drive's own directory") << "c:\\web"
                                                 << "d:a.htm"
                                                 << "";
        QTest::newRow("a colon further on") << "c:\\web"
                                            << "a:b.htm"
                                            << "";
        // A bare name needs a base to stand on; with an empty one the result is empty rather than
        // a relative path.
        QTest::newRow("no base") << ""
                                 << "a.htm"
                                 << "";
    }
    void resolvingATypedPath()
    {
        QFETCH(QString, base);
        QFETCH(QString, typed);
        QFETCH(QString, path);
        QCOMPARE(resolveDosPath(base, typed), path);
    }

    void toHostFindsNamesWithoutRegardToCase()
    {
        TestEnvironment env;
        // The file is stored in mixed case and asked for in lower case. The host path expected
        // below has the letters the folder holds, since a host file system that tells case apart
        // would not find the name as asked for.
        env.writeFile(QStringLiteral("c:\\Web\\Index.HTM"), "x");
        const QString host = DriveMap::instance().toHost(QStringLiteral("c:\\web\\index.htm"));
        QCOMPARE(host, env.hostC() + QStringLiteral("/Web/Index.HTM"));
        // A new name under an existing folder keeps the folder's real case.
        QCOMPARE(DriveMap::instance().toHost(QStringLiteral("C:\\WEB\\new.htm")),
                 env.hostC() + QStringLiteral("/Web/new.htm"));
        env.writeFile(QStringLiteral("c:\\Web\\page.htm"), "x");
        // The name is stored with a capital umlaut and asked for with a small one, so the
        // comparison has to fold letters outside ASCII too.
        env.writeFile(QStringLiteral("c:\\Web\\\u00C4rger.htm"), "x");
        QCOMPARE(DriveMap::instance().toHost(QStringLiteral("c:\\web\\PAGE.HTM")),
                 env.hostC() + QStringLiteral("/Web/page.htm"));
        QCOMPARE(DriveMap::instance().toHost(QStringLiteral("c:\\web\\\u00E4RGER.htm")),
                 env.hostC() + QStringLiteral("/Web/\u00C4rger.htm"));
    }

    // The name the program writes for a file it found: each existing part as
    // its folder holds it, the rest as given; errors give the path back.
    void nameOnDiskKeepsTheFoldersLetters_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("onDisk");
        QTest::newRow("file") << "c:\\web\\index.htm"
                              << "c:\\Web\\Index.HTM";
        // The drive letter is not read from any folder; it is always expected in lower case here.
        QTest::newRow("drive in capitals") << "C:\\WEB\\INDEX.HTM"
                                           << "c:\\Web\\Index.HTM";
        // A closing backslash has to survive, unlike in resolveDosPath, which removes it.
        QTest::newRow("folder with its backslash") << "c:\\web\\"
                                                   << "c:\\Web\\";
        QTest::newRow("new name in a found folder") << "c:\\WEB\\New.htm"
                                                    << "c:\\Web\\New.htm";
        // Once a folder is not found, nothing below it can be looked up. INDEX.HTM therefore keeps
        // its capitals, although a file Index.HTM exists in c:\Web.
        QTest::newRow("missing folder keeps the rest") << "c:\\gone\\INDEX.HTM"
                                                       << "c:\\gone\\INDEX.HTM";
        // The two dots stay in the name instead of being resolved away, and the folder is
        // corrected on both sides of them.
        QTest::newRow("up and back") << "c:\\web\\..\\WEB\\index.htm"
                                     << "c:\\Web\\..\\Web\\Index.HTM";
        QTest::newRow("unmapped drive") << "q:\\web\\index.htm"
                                        << "q:\\web\\index.htm";
        QTest::newRow("not a path") << "index.htm"
                                    << "index.htm";
    }
    void nameOnDiskKeepsTheFoldersLetters()
    {
        QFETCH(QString, given);
        QFETCH(QString, onDisk);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\Web\\Index.HTM"), "x");
        QCOMPARE(platform::fs::nameOnDisk(given), onDisk);
    }

    void toHostRefusesWhatItCannotName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("error");
        // A well-formed path on a drive without a mapping has an error of its own; the other rows
        // are refused for their form.
        QTest::newRow("unmapped drive") << QStringLiteral("q:\\a.htm") << int(ErrDeviceUnavailable);
        QTest::newRow("relative") << QStringLiteral("web\\a.htm") << int(ErrBadFileName);
        QTest::newRow("network") << QStringLiteral("\\\\server\\a.htm") << int(ErrBadFileName);
        // The slash is an ordinary character of the DOS name but a separator on the host, where
        // the path would turn into b.htm inside a folder a.
        QTest::newRow("slash in a name") << QStringLiteral("c:\\a/b.htm") << int(ErrBadFileName);
    }
    void toHostRefusesWhatItCannotName()
    {
        QFETCH(QString, path);
        QFETCH(int, error);
        TestEnvironment env;
        try {
            DriveMap::instance().toHost(path);
            // Reached only when toHost returns instead of throwing; without it a path that was
            // wrongly accepted would pass unnoticed.
            QFAIL("no error");
        } catch (const RunError &e) {
            QCOMPARE(e.number(), error);
        }
    }

    void dotDotNeverLeavesTheDrive()
    {
        TestEnvironment env;
        // Going up stops at the root of the drive, so the two steps vanish and the rest is placed
        // under the folder of c:, not at the root of the host.
        QCOMPARE(DriveMap::instance().toHost(QStringLiteral("c:\\..\\..\\etc\\passwd")),
                 env.hostC() + QStringLiteral("/etc/passwd"));
    }

    void toDosPicksTheClosestDrive()
    {
        TestEnvironment env;
        DriveMap::instance().setDrive(QLatin1Char('z'), QStringLiteral("/"));
        QCOMPARE(DriveMap::instance().toDos(env.hostC() + QStringLiteral("/web/a.htm")).value(),
                 QStringLiteral("c:\\web\\a.htm"));
        // The mapped folder itself becomes the root of the drive, with its backslash.
        QCOMPARE(DriveMap::instance().toDos(env.hostC()).value(), QStringLiteral("c:\\"));
        QCOMPARE(DriveMap::instance().toDos(QStringLiteral("/usr/bin")).value(), QStringLiteral("z:\\usr\\bin"));
        // Loading replaces the whole map, so the z: added by hand is gone and /usr/bin lies under
        // no drive any more.
        DriveMap::instance().loadFromEnvironment();
        QVERIFY(!DriveMap::instance().toDos(QStringLiteral("/usr/bin")).has_value());
    }

    void environmentReplacesTheMap()
    {
        TestEnvironment env;
        // Four entries, of which two count: C is stored as c, x is taken as it is, "bad" has no
        // equals sign and 1 is no drive letter. The unusable ones are skipped without spoiling
        // their neighbours.
        qputenv("TAGSMITH_DRIVES", "C=/tmp;x=/srv/web;bad;1=/x");
        DriveMap::instance().loadFromEnvironment();
        QCOMPARE(DriveMap::instance().drives(), (QList<QChar>{QLatin1Char('c'), QLatin1Char('x')}));
        // The lookup ignores case as well: the entry was given as x and is asked for as X.
        QCOMPARE(DriveMap::instance().hostRoot(QLatin1Char('X')).value(), QStringLiteral("/srv/web"));
    }

    void existsIsADirectorySearchForFiles()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "x");
        QVERIFY(fs::exists(QStringLiteral("c:\\web\\a.htm")));
        QVERIFY(fs::exists(QStringLiteral("c:\\WEB\\A.HTM")));
        // A pattern counts as existing when at least one file matches it.
        QVERIFY(fs::exists(QStringLiteral("c:\\web\\*.htm")));
        QVERIFY(!fs::exists(QStringLiteral("c:\\web\\*.txt")));
        // A folder is no match for exists, even with its exact name; directoryExists is the call
        // that answers for folders.
        QVERIFY(!fs::exists(QStringLiteral("c:\\web")));
        QVERIFY(fs::directoryExists(QStringLiteral("c:\\web")));
        // An unmapped drive has to give false here. The same path makes toHost throw, so exists
        // must not let that error out to its caller.
        QVERIFY(!fs::exists(QStringLiteral("q:\\a.htm")));
        QVERIFY(!fs::exists(QStringLiteral("")));
    }

    void readLinesAcceptsEveryLineEnd()
    {
        TestEnvironment env;
        // A carriage return followed by a line feed ends one line, not two. The doubled pair after
        // "four" therefore leaves exactly one empty line, and "last" counts although nothing ends
        // it.
        env.writeFile(QStringLiteral("c:\\l.fle"), "one\r\ntwo\nthree\rfour\r\n\r\nlast");
        QCOMPARE(fs::readLines(QStringLiteral("c:\\l.fle")), (QStringList{"one", "two", "three", "four", "", "last"}));
        // No bytes means no lines, not one empty line.
        env.writeFile(QStringLiteral("c:\\e.fle"), "");
        QVERIFY(fs::readLines(QStringLiteral("c:\\e.fle")).isEmpty());
    }

    // Reads stop one byte past their limit, so a file whose length says
    // nothing (a /proc file reports 0 and holds gigabytes) is refused at once.
    void readsStopPastTheLimit_data()
    {
        QTest::addColumn<QString>("target"); // empty: a plain file of `size` bytes
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("refused");
        // The limit is inclusive: 64000 bytes still pass with fs::MaxPageBytes, and the next row
        // shows that one byte more is refused.
        QTest::newRow("at the limit") << QString() << 64000 << false;
        QTest::newRow("one byte over") << QString() << 64001 << true;
        QTest::newRow("empty") << QString() << 0 << false;
        QTest::newRow("link to /proc/self/pagemap") << QStringLiteral("/proc/self/pagemap") << 0 << true;
    }
    void readsStopPastTheLimit()
    {
        QFETCH(QString, target);
        QFETCH(int, size);
        QFETCH(bool, refused);
        TestEnvironment env;
        const QString page = QStringLiteral("c:\\page.htm");
        if (target.isEmpty())
            env.writeFile(page, QByteArray(size, 'x'));
        else
            QVERIFY(QFile::link(target, env.host(page)));
        // length gives what the file system reports. For the link that is 0, so a reader that
        // relied on it could not know that the content goes past the limit.
        QCOMPARE(fs::length(page), qint64(size));
        QElapsedTimer clock;
        clock.start();
        // Both readers run through one loop, each wrapped to return a count: bytes for readAll,
        // lines for readLines.
        for (const auto &read : std::initializer_list<std::function<qsizetype()>>{
                 [&] { return fs::readAll(page, fs::MaxPageBytes).size(); },
                 [&] { return fs::readLines(page, fs::MaxPageBytes).size(); }}) {
            try {
                const qsizetype got = read();
                QVERIFY2(!refused, "read whole");
                // One bound fits both counts: 64000 bytes without a line end give 64000 from
                // readAll and 1 from readLines, and an empty file gives 0 twice.
                QVERIFY(got <= size);
            } catch (const fs::FileTooBig &e) {
                QVERIFY2(refused, "refused");
                QCOMPARE(e.path(), page);
                QCOMPARE(e.number(), int(ErrOutOfMemory));
            }
        }
        // The settings and list files have a larger bound, and still one.
        if (!target.isEmpty())
            QVERIFY_THROWS_EXCEPTION(fs::FileTooBig, fs::readLines(page));
        // Catches a reader that does throw in the end, but only after working through far more of
        // the endless file than its limit allows.
        QVERIFY(clock.elapsed() < 5000);
        // A copy takes any size the file says it has, and no more.
        const QString copy = QStringLiteral("c:\\copy.htm");
        // The page limit does not apply to copies, so the row with 64001 bytes is refused by the
        // readers above and still copied whole.
        if (target.isEmpty()) {
            fs::copyFile(page, copy);
            QCOMPARE(env.readFile(copy), QByteArray(size, 'x'));
        } else {
            // The source says 0 bytes and delivers more, which stops the copy; no partly written
            // target may remain.
            QVERIFY_THROWS_EXCEPTION(fs::FileTooBig, fs::copyFile(page, copy));
            QVERIFY(!env.fileExists(copy));
        }
    }

    void writeAllReplacesWholeAndKeepsPermissions()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "old");
        const QString host = env.host(QStringLiteral("c:\\a.htm"));
        // The group may read and others may not, so the masked comparison below notices if either
        // bit changes when the content is replaced.
        QFile::setPermissions(host, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        fs::writeAll(QStringLiteral("c:\\a.htm"), "new text");
        QCOMPARE(env.readFile(QStringLiteral("c:\\a.htm")), QByteArray("new text"));
        QCOMPARE(QFileInfo(host).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::ReadGroup);
        // Nothing is left beside it.
        QCOMPARE(QDir(env.hostC()).entryList(QDir::Files), QStringList{QStringLiteral("a.htm")});
    }

    void failedWritesLeaveTheOldFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("error");
        QTest::newRow("read-only file") << QStringLiteral("c:\\ro.htm") << int(ErrPathFileAccess);
        QTest::newRow("missing folder") << QStringLiteral("c:\\none\\a.htm") << int(ErrPathNotFound);
        // ReadOnly is given the folder here, not the file in it, and the expected error differs
        // from that of a read-only file.
        QTest::newRow("read-only folder") << QStringLiteral("c:\\locked\\a.htm") << int(ErrPermissionDenied);
        QTest::newRow("a folder") << QStringLiteral("c:\\locked") << int(ErrPathFileAccess);
    }
    void failedWritesLeaveTheOldFile()
    {
        QFETCH(QString, path);
        QFETCH(int, error);
        TestEnvironment env;
        // Both files have to be written before ReadOnly takes effect, or the setup itself would be
        // refused.
        env.writeFile(QStringLiteral("c:\\ro.htm"), "keep");
        env.writeFile(QStringLiteral("c:\\locked\\a.htm"), "keep");
        int raised = 0;
        {
            // The object needs a name: an unnamed temporary would be destroyed at the end of its
            // own statement, before writeAll runs.
            const ReadOnly locked(env.hostRoot(),
                                  {env.host(QStringLiteral("c:\\ro.htm")), env.host(QStringLiteral("c:\\locked"))});
            // The expected errors depend on the files really being read-only, so the row stops
            // here if that could not be arranged.
            QVERIFY(locked.ok());
            try {
                fs::writeAll(path, "new");
            } catch (const RunError &e) {
                raised = e.number();
            }
        }
        // Compared after the block, when the ReadOnly object has ended. A value of 0 would mean
        // that writeAll raised nothing.
        QCOMPARE(raised, error);
        QCOMPARE(env.readFile(QStringLiteral("c:\\ro.htm")), QByteArray("keep"));
        QCOMPARE(env.readFile(QStringLiteral("c:\\locked\\a.htm")), QByteArray("keep"));
    }

    void fileOperationErrors()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.writeFile(QStringLiteral("c:\\b.htm"), "b");
        // Turns the outcome of a call into a number, with 0 for no error. The return type is
        // deduced, so both returns have to yield exactly the same type, int.
        auto number = [](auto &&f) {
            try {
                f();
            } catch (const RunError &e) {
                return e.number();
            }
            return 0;
        };
        QCOMPARE(number([] { fs::readAll(QStringLiteral("c:\\none.htm")); }), int(ErrFileNotFound));
        // A POSIX rename replaces an existing target silently; renameFile has to refuse instead,
        // and b.htm stays untouched by it.
        QCOMPARE(number([] { fs::renameFile(QStringLiteral("c:\\a.htm"), QStringLiteral("c:\\b.htm")); }),
                 int(ErrFileExists));
        QCOMPARE(number([] { fs::renameFile(QStringLiteral("c:\\a.htm"), QStringLiteral("c:\\no\\a.htm")); }),
                 int(ErrPathNotFound));
        QCOMPARE(number([] { fs::deleteFile(QStringLiteral("c:\\none.htm")); }), int(ErrFileNotFound));
        QCOMPARE(number([] { fs::makeDirectory(QStringLiteral("c:\\a.htm")); }), int(ErrPathFileAccess));
        QCOMPARE(number([] { fs::length(QStringLiteral("c:\\none.htm")); }), int(ErrFileNotFound));
        // This rename can only succeed if the two refused ones above left a.htm in place.
        fs::renameFile(QStringLiteral("c:\\a.htm"), QStringLiteral("c:\\c.htm"));
        QCOMPARE(env.readFile(QStringLiteral("c:\\c.htm")), QByteArray("a"));
    }

    void sameFileSeesThroughCaseAndDrives()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\Web\\Index.htm"), "a");
        env.writeFile(QStringLiteral("c:\\web2\\index.htm"), "b");
        // Drive e: is mapped to a folder inside c:, so e:\index.htm and c:\Web\Index.htm are two
        // names for one host file.
        DriveMap::instance().setDrive(QLatin1Char('e'), env.hostC() + QStringLiteral("/Web"));
        QVERIFY(fs::sameFile(QStringLiteral("c:\\Web\\Index.htm"), QStringLiteral("c:\\WEB\\index.HTM")));
        QVERIFY(fs::sameFile(QStringLiteral("c:\\Web\\Index.htm"), QStringLiteral("e:\\index.htm")));
        QVERIFY(!fs::sameFile(QStringLiteral("c:\\Web\\Index.htm"), QStringLiteral("c:\\web2\\index.htm")));
        // Equal strings are not enough: a file that does not exist is not the same as itself, and
        // neither is one on an unmapped drive.
        QVERIFY(!fs::sameFile(QStringLiteral("c:\\none.htm"), QStringLiteral("c:\\none.htm")));
        QVERIFY(!fs::sameFile(QStringLiteral("q:\\a.htm"), QStringLiteral("q:\\a.htm")));
    }

    void filesFilterByPatternWithoutCase()
    {
        TestEnvironment env;
        for (const char *name : {"b.HTM", "a.htm", "c.txt", "noext"})
            env.writeFile(QStringLiteral("c:\\w\\") + QLatin1String(name), "x");
        // The names keep their own case, and a.htm comes first although b.HTM was created before
        // it.
        QCOMPARE(fs::files(QStringLiteral("c:\\w"), QStringLiteral("*.htm")), (QStringList{"a.htm", "b.HTM"}));
        // As in DOS, this pattern means every file: noext matches although it has no dot.
        QCOMPARE(fs::files(QStringLiteral("c:\\w"), QStringLiteral("*.*")).size(), 4);
        QCOMPARE(fs::files(QStringLiteral("c:\\w"), QStringLiteral("?.txt")), QStringList{"c.txt"});
    }

    void codecGivesTheBytesBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::newRow("ascii") << QByteArray("<P>plain</P>") << int(TextEncoding::Utf8);
        QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80") << int(TextEncoding::Utf8);
        QTest::newRow("utf-8 bom") << QByteArray("\xef\xbb\xbfhi") << int(TextEncoding::Utf8);
        // In UTF-8 the byte E9 would have to be followed by continuation bytes, but a blank comes
        // next. The bytes are not valid UTF-8 and so count as Windows-1252.
        QTest::newRow("latin-1") << QByteArray("caf\xe9 na\xefve") << int(TextEncoding::Windows1252);
        // The last five bytes have no character assigned in Windows-1252. They still have to pass
        // through the text and come back unchanged.
        QTest::newRow("1252 quotes") << QByteArray("\x93quoted\x94 \x80 \x81\x8d\x8f\x90\x9d")
                                     << int(TextEncoding::Windows1252);
        // The length is given because a QByteArray built from a plain literal ends at the first
        // NUL, which would leave only the a.
        QTest::newRow("nul bytes") << QByteArray("a\0b\0", 4) << int(TextEncoding::Utf8);
        QTest::newRow("every byte") << [] {
            QByteArray all;
            for (int i = 0; i < 256; ++i)
                all.append(char(i));
            return all;
        }() << int(TextEncoding::Windows1252);
        // Two bytes of mark and six units of two bytes make 14; the last unit is E9 00, an
        // accented e.
        QTest::newRow("utf-16 le") << QByteArray("\xff\xfe<\0P\0>\0\r\0\n\0\xe9\0", 14) << int(TextEncoding::Utf16LE);
        QTest::newRow("utf-16 be") << QByteArray("\xfe\xff\0<\0P\0>\0\r\0\n\x20\xac", 14) << int(TextEncoding::Utf16BE);
        QTest::newRow("utf-16, the mark only") << QByteArray("\xff\xfe") << int(TextEncoding::Utf16LE);
        // After the mark come D800, a, DC00 and D83D, and no two of them form a pair. The literal
        // is split after \xd8 because the hex escape would otherwise take in the letter a as
        // another digit.
        QTest::newRow("utf-16, surrogates without partners") << QByteArray("\xff\xfe\x00\xd8"
                                                                           "a\0\x00\xdc\x3d\xd8",
                                                                           10)
                                                             << int(TextEncoding::Utf16LE);
        // No UTF-16 has an odd number of bytes: read byte by byte, kept whole.
        QTest::newRow("utf-16 mark, odd count") << QByteArray("\xff\xfe<\0P", 5) << int(TextEncoding::Windows1252);
    }
    void codecGivesTheBytesBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QCOMPARE(int(detectEncoding(bytes)), encoding);
        // The comparison is on bytes, not text: opening and saving an unchanged page must not
        // alter it, marks and odd bytes included.
        QCOMPARE(encodeText(decodeText(bytes, TextEncoding(encoding)), TextEncoding(encoding)), bytes);
        // Found and read in one pass, the same.
        TextEncoding found = TextEncoding::Utf16BE;
        QCOMPARE(decodeText(bytes, &found), decodeText(bytes, TextEncoding(encoding)));
        // The variable started as Utf16BE, so in rows with another encoding this shows that
        // decodeText really set it.
        QCOMPARE(int(found), encoding);
    }

    void utf16DecodesInItsByteOrder()
    {
        // The byte-order mark stays in the decoded text as its first character, which is how
        // encoding can put it back later.
        const QString text = QStringLiteral("\ufeff<P>\r\n\u20ac");
        QCOMPARE(decodeText(QByteArray("\xff\xfe<\0P\0>\0\r\0\n\0\xac\x20", 14)), text);
        QCOMPARE(decodeText(QByteArray("\xfe\xff\0<\0P\0>\0\r\0\n\x20\xac", 14)), text);
        // No mark is added on encoding: two characters give four bytes and nothing more.
        QCOMPARE(encodeText(QStringLiteral("\u20ac\r"), TextEncoding::Utf16BE), QByteArray("\x20\xac\0\r", 4));
    }

    void codecWritesUnencodableCharactersAsReferences()
    {
        // The dash has a byte in Windows-1252, 97 in hex. The other two have none and become
        // decimal references: 1F600 is 128512 and 2603 is 9731. The first is held as two
        // surrogates but must give one reference.
        QCOMPARE(encodeText(QString::fromUtf8("a\xe2\x80\x94\xf0\x9f\x98\x80\xe2\x98\x83"), TextEncoding::Windows1252),
                 QByteArray("a\x97&#128512;&#9731;"));
    }

    // The text box measures its room with encodedLength: it must agree with
    // the bytes a save writes, surrogates without partners included.
    void encodedLengthIsTheLengthOfTheBytes()
    {
        // The lengths differ by encoding: "plain\r\n" takes 7 bytes in UTF-8 and 14 in UTF-16, and
        // the face 1F600 takes 4 bytes in UTF-8 but 9 in Windows-1252, where it is written as
        // &#128512;.
        const QString texts[] = {
            QString(),
            QStringLiteral("plain\r\n"),
            QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xe2\x80\x94 \xef\xbb\xbf \xc2\x81"),
            QString(QChar(0xD800)) + QLatin1Char('a') + QChar(0xDC00) + QChar(0xD83D),
            QString(QChar(0xFFFF)) + QChar(0x2029) + QChar(0xFDD0) + QChar(0x9) + QChar(0),
            // Runs of ASCII of every length round the characters that are not.
            QString::fromUtf8("abc\xf0\x9f\x98\x80" "defgh\xc3\xa9" "ijkl\xe2\x82\xac" "mnopqrs\xc2\x81" "tu"),
            QStringLiteral("abcd") + QChar(0xDC00) + QStringLiteral("efg") + QChar(0xD800),
        };
        for (const QString &text : texts) {
            for (const TextEncoding e :
                 {TextEncoding::Utf8, TextEncoding::Windows1252, TextEncoding::Utf16LE, TextEncoding::Utf16BE})
                QCOMPARE(encodedLength(text, e), encodeText(text, e).size());
        }
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so the moc result has
// to be included after it.
QTEST_MAIN(TestPathsAndFiles)
#include "test_paths_and_files.moc"
