/*
 * Exercises the list files, whose entries are lines of a name, a bar and a text, from reading
 * through rewriting to the URL list shown in the tool bar. Most tests put exact bytes on disk
 * through a TestEnvironment, call one function and compare names, texts or the bytes left behind.
 * Failures arrive as a thrown RunError, which errorOf turns into a number to compare. Tests that
 * reach the combo box start the main window first, since they find it through program().frame.
 */
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/list_files.h"
#include "documents/text_box.h"
#include "documents/url_list.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/forms.h"
#include "platform/run_error.h"
#include "tests/support/read_only.h"
#include "tests/support/test_environment.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <csignal>
#include <optional>

#include <sys/resource.h>
#include <unistd.h>

using platform::RunError;

namespace {

// UrlListEntries, RecordUrl and LoadUrlList take no path, so a test feeds them by writing to this
// one. The macro list is always passed by name.
const QString kUrls = QStringLiteral("d:\\urllist.fle");
const QString kMacros = QStringLiteral("d:\\macro.fle");

// Gives 0 when nothing is thrown, so a test expecting an error also fails if the call quietly
// succeeds. Exceptions of other types pass through to the test framework.
int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const RunError &e) {
        return e.number();
    }
    return 0;
}

QStringList leftIn(const TestEnvironment &env)
{
    return QDir(env.hostApp()).entryList(QDir::Files | QDir::System, QDir::Name);
}

} // namespace

namespace {

// No file written while it lives may grow past `bytes`: a write beyond fails
// (EFBIG) instead of ending the process.
class FileSizeLimit {
public:
    // The limit holds for the whole process, not for one file, so keep the object's life as short
    // as the write under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // The default action of SIGXFSZ ends the process, so it has to be ignored before the limit
        // is lowered. Only then does a write past the limit return an error.
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard one stays as it was, which lets the destructor
        // raise the soft limit again without special rights.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse: the limit goes back first, while the signal is still
    // ignored.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    // A copy would put the old limit back when it died, while the first object still counted on
    // the lower one.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldSignal)(int) = SIG_DFL;
};

} // namespace

class TestListFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What every reader takes from a file: lines with a "|", the name up to
    // the first one and the text after the last one.
    void readersTakeNamesAndTexts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("cr lf") << QByteArray("BOLD|<B></B>{Left 4}\r\nHI|Hello~World\r\n") << QStringList{"BOLD", "HI"}
                               << QStringList{"<B></B>{Left 4}", "Hello~World"};
        QTest::newRow("lines without a bar are no entries")
            << QByteArray("junk\r\n\r\nA|1\r\nplain text\r\n") << QStringList{"A"} << QStringList{"1"};
        // The piece between the bars, pages/a, ends up in neither the name nor the text.
        QTest::newRow("bars in the name and in the text")
            << QByteArray("HOME|pages/a|b.htm\r\n") << QStringList{"HOME"} << QStringList{"b.htm"};
        // A bar alone is an entry with two empty strings, unlike a line without a bar, which gives
        // nothing.
        QTest::newRow("empty name and text") << QByteArray("|\r\n") << QStringList{""} << QStringList{""};
        // A carriage return and a line feed each end a line by themselves, even mixed within one
        // file.
        QTest::newRow("lone cr and lone lf")
            << QByteArray("A|1\rB|2\nC|3") << QStringList{"A", "B", "C"} << QStringList{"1", "2", "3"};
        QTest::newRow("no final line break")
            << QByteArray("A|1\r\nB|2") << QStringList{"A", "B"} << QStringList{"1", "2"};
        // The literal is split after the mark because B is a hex digit: written in one piece, the
        // last escape would run on into BOLD.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                       "BOLD|b\r\n")
                                         << QStringList{"BOLD"} << QStringList{"b"};
        // These bytes are not valid UTF-8 and there is no mark. For C9 and E9 windows-1252 and
        // Latin-1 agree, so fromLatin1 can build the expected text.
        QTest::newRow("windows-1252") << QByteArray("CAF\xC9|caf\xE9\r\n")
                                      << QStringList{QString::fromLatin1("CAF\xC9")}
                                      << QStringList{QString::fromLatin1("caf\xE9")};
        QTest::newRow("empty file") << QByteArray() << QStringList() << QStringList();
    }
    void readersTakeNamesAndTexts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QFETCH(QStringList, texts);
        TestEnvironment env;
        env.writeFile(kMacros, bytes);
        QCOMPARE(ListFileNames(kMacros), names);
        QCOMPARE(ListFileTexts(kMacros), texts);
    }

    // The name readers return an empty list whatever the cause, while ReadListFile tells a missing
    // file, which has no lines, from an unreadable one, which is an error.
    void missingAndUnreadableFilesGiveNothing()
    {
        TestEnvironment env;
        QCOMPARE(ListFileNames(kMacros), QStringList());
        QVERIFY(ReadListFile(kMacros).lines.isEmpty());
        // A folder in the list's place is no list.
        QDir().mkpath(env.host(kMacros));
        QCOMPARE(ListFileNames(kMacros), QStringList());
        // Root may read a file whatever its permissions, so this part would fail there and is left
        // out.
        if (geteuid() != 0) {
            env.writeFile(kUrls, "A|1\r\n");
            // Write permission alone remains, so the file exists but can't be opened for reading.
            QFile::setPermissions(env.host(kUrls), QFile::WriteOwner);
            QCOMPARE(UrlListEntries(), QStringList());
            QCOMPARE(errorOf([] { ReadListFile(kUrls); }), int(platform::ErrPermissionDenied));
        }
    }

    void aMegabyteLineIsReadWhole()
    {
        TestEnvironment env;
        const QByteArray text(1024 * 1024, 'x');
        env.writeFile(kUrls, "BIG|" + text + "\r\nSMALL|s.htm\r\n");
        QCOMPARE(UrlListEntries().size(), 2);
        // The first entry must come back with all 1048576 characters, and the lookup that follows
        // shows that the line after it is still found.
        QCOMPARE(UrlListEntries().first().size(), text.size());
        QCOMPARE(*FindListEntry(ReadListFile(kUrls).lines, QStringLiteral("SMALL")), QStringLiteral("s.htm"));
    }

    void namesAreStoredInUpperCaseAndListedUpToTheirFirstBar_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("listed");
        QTest::newRow("lower case") << "bold"
                                    << "BOLD"
                                    << "BOLD";
        QTest::newRow("trailing blanks go") << "Bold  "
                                            << "BOLD"
                                            << "BOLD";
        QTest::newRow("leading blanks stay") << " b"
                                             << " B"
                                             << " B";
        // A bar typed into a name is stored, but reading cuts at the first one: "a|b" is stored as
        // "A|B" and listed as "A". Names taken from the list must be compared in the listed form.
        QTest::newRow("a bar") << "a|b"
                               << "A|B"
                               << "A";
    }
    void namesAreStoredInUpperCaseAndListedUpToTheirFirstBar()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, listed);
        QCOMPARE(StoredListName(typed), stored);
        QCOMPARE(ListedName(StoredListName(typed)), listed);
    }

    // The rewrite keeps one line for every listed name, in file order.
    void keepingTheListedEntries_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("kept");
        const QStringList bold{"BOLD|<B>", "BOLDITALIC|<B><I>"};
        // BOLD begins BOLDITALIC, so a test on the start of the line without its bar would keep or
        // drop the wrong one.
        QTest::newRow("a name that is a prefix of another")
            << bold << QStringList{"BOLDITALIC"} << QStringList{"BOLDITALIC|<B><I>"};
        QTest::newRow("file order, not list order") << bold << QStringList{"BOLDITALIC", "BOLD"} << bold;
        QTest::newRow("the entry under edit goes")
            << QStringList{"A|1", "B|2", "C|3"} << QStringList{"A", "C"} << QStringList{"A|1", "C|3"};
        // Only lines with a bar can be dropped. B|2 goes because it isn't listed, while junk, the
        // blank line and the bare address stay.
        QTest::newRow("lines without a bar stay in their places")
            << QStringList{"junk", "A|1", "", "B|2", "http://a.org/"} << QStringList{"A"}
            << QStringList{"junk", "A|1", "", "http://a.org/"};
        // Each listed name uses up one line. With A listed twice, A|1 and A|2 are kept and A|3
        // finds no name left.
        QTest::newRow("one line for each listed name")
            << QStringList{"A|1", "A|2", "A|3"} << QStringList{"A", "A"} << QStringList{"A|1", "A|2"};
        QTest::newRow("names compare exactly")
            << QStringList{"bold|x", "BOLD|y"} << QStringList{"BOLD"} << QStringList{"BOLD|y"};
        QTest::newRow("nothing listed") << bold << QStringList() << QStringList();
    }
    void keepingTheListedEntries()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, names);
        QFETCH(QStringList, kept);
        QCOMPARE(KeepListedEntries(lines, names), kept);
    }

    void aRewriteGoesThroughTheScratchFileAndKeepsTheMark()
    {
        TestEnvironment env;
        // The scratch file lies beside the list, with the extension replaced by .tmp.
        QCOMPARE(ScratchFileOf(kMacros), QStringLiteral("d:\\macro.tmp"));
        // The dot in the folder name is no extension, so here .tmp is added to the end.
        QCOMPARE(ScratchFileOf(QStringLiteral("c:\\a.b\\list")), QStringLiteral("c:\\a.b\\list.tmp"));
        env.writeFile(kMacros, "\xEF\xBB\xBF"
                               "A|1\nB|2");
        ListFile file = ReadListFile(kMacros);
        QVERIFY(file.byteOrderMark);
        // With the mark kept, this character must be written as the two bytes C3 A9. The rewrite
        // also turns the lone line feed into CR LF and gives the last line its missing break.
        file.lines.append(QStringLiteral("C|\u00e9"));
        RewriteListFile(kMacros, file);
        QCOMPARE(env.readFile(kMacros), QByteArray("\xEF\xBB\xBF"
                                                   "A|1\r\nB|2\r\nC|\xC3\xA9\r\n"));
        // Nothing but the list remains, so the scratch file is gone after a successful rewrite.
        QCOMPARE(leftIn(env), QStringList{QStringLiteral("macro.fle")});
    }

    // A write that cannot finish leaves the old list and no scratch file.
    void aFailedRewriteLeavesTheListWhole_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("error");
        QTest::newRow("write failing part way") << "short" << int(platform::ErrDeviceIO);
        QTest::newRow("scratch name taken by a folder") << "folder" << int(platform::ErrPathFileAccess);
        QTest::newRow("list name taken by a folder") << "list folder" << int(platform::ErrPathFileAccess);
        QTest::newRow("read-only folder") << "read-only" << int(platform::ErrPermissionDenied);
    }
    void aFailedRewriteLeavesTheListWhole()
    {
        QFETCH(QString, failure);
        QFETCH(int, error);
        TestEnvironment env;
        const QString list = QStringLiteral("d:\\lists\\macro.fle");
        const QString scratch = QStringLiteral("d:\\lists\\macro.tmp");
        const QByteArray old = "A|1\r\nB|2\r\n";
        env.writeFile(list, old);
        // A file size limit stops the write of the scratch file part way, as a
        // full disk would (a link to /dev/full there would only be replaced).
        std::optional<FileSizeLimit> limit;
        // The limit is 65536 bytes, and the new list is 20000 lines of 50 bytes with their breaks,
        // 1000000 in all. The write therefore starts well and fails on the way.
        if (failure == QLatin1String("short")) {
            limit.emplace(64 * 1024);
        } else if (failure == QLatin1String("folder")) {
            QDir().mkpath(env.host(scratch));
        }
        // In this case the rewrite aims at a folder named other.fle, and macro.fle is a neighbour
        // that must come through unchanged.
        const QString target = failure == QLatin1String("list folder") ? QStringLiteral("d:\\lists\\other.fle") : list;
        if (failure == QLatin1String("list folder"))
            QDir().mkpath(env.host(target));
        ListFile file;
        file.lines = QStringList(20000, QStringLiteral("A|a long enough line to need more than one write"));
        if (failure == QLatin1String("read-only")) {
            // The lock lives only in this block, so the folder is writable again before the checks
            // below and before the environment is taken down.
            const ReadOnly locked(env.hostRoot(), {env.host(QStringLiteral("d:\\lists"))});
            QVERIFY(locked.ok());
            QCOMPARE(errorOf([&] { RewriteListFile(target, file); }), error);
        } else {
            QCOMPARE(errorOf([&] { RewriteListFile(target, file); }), error);
        }
        // Lifted before the checks, since the limit would also apply to anything the test
        // framework writes to a file.
        limit.reset();
        QCOMPARE(env.readFile(list), old);
        // Only here must the scratch file be gone. In the "folder" case the scratch name is a
        // folder the test made itself.
        if (failure == QLatin1String("short"))
            QCOMPARE(QDir(env.host(QStringLiteral("d:\\lists"))).entryList(QDir::Files | QDir::Hidden),
                     QStringList{QStringLiteral("macro.fle")});
    }

    // RecordUrl: the limit, the substring test, the automatic name.
    void recordingUrls_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("after");
        // What RecordUrl puts before the URL at the time the clock is fixed to below. Change one
        // and the other has to follow.
        const QByteArray line = "AUTO SAVED 03-14-1997 09:05:33|";
        // A null QByteArray means that no list file is written at all, so the record has to create
        // it.
        QTest::newRow("missing file") << QByteArray() << "pages/news.htm" << line + "pages/news.htm\r\n";
        QTest::newRow("trailing blanks go") << QByteArray() << "a.htm  " << line + "a.htm\r\n";
        QTest::newRow("an empty url records nothing") << QByteArray() << "   " << QByteArray();
        QTest::newRow("already there") << QByteArray("X|http://a.org/#top\r\n") << "http://a.org/#top"
                                       << QByteArray("X|http://a.org/#top\r\n");
        // The URL is looked for anywhere in the raw lines, even in one without a bar, so index.htm
        // counts as already recorded here.
        QTest::newRow("a line holding it anywhere")
            << QByteArray("note index.htm here\r\n") << "index.htm" << QByteArray("note index.htm here\r\n");
        QTest::newRow("a last line without its break")
            << QByteArray("X|a.htm") << "b.htm" << QByteArray("X|a.htm\r\n") + line + "b.htm\r\n";
        QTest::newRow("lone line feeds become cr lf")
            << QByteArray("X|a.htm\nY|c.htm\n") << "b.htm" << QByteArray("X|a.htm\r\nY|c.htm\r\n") + line + "b.htm\r\n";
        QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBF"
                                                            "X|a.htm\r\n")
                                              << "b.htm"
                                              << QByteArray("\xEF\xBB\xBF"
                                                            "X|a.htm\r\n") +
                                                     line + "b.htm\r\n";
        QByteArray almost, full;
        // Writes u0 to u498, none of which contains new.htm, so only the number of lines decides.
        // The line added after the loop brings the list to 500, where nothing more is recorded.
        for (int i = 0; i < 499; ++i)
            almost += "n|u" + QByteArray::number(i) + "\r\n";
        full = almost + "n|u499\r\n";
        QTest::newRow("499 lines: one more") << almost << "new.htm" << almost + line + "new.htm\r\n";
        QTest::newRow("500 lines: full") << full << "new.htm" << full;
    }
    void recordingUrls()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, url);
        QFETCH(QByteArray, after);
        TestEnvironment env;
        env.startMainWindow();
        // Has to come before RecordUrl, which puts the current time into the name.
        platform::clock::setFixed(QDateTime(QDate(1997, 3, 14), QTime(9, 5, 33)));
        // Tests for null, not empty: an empty but non-null value would create an empty file
        // instead of leaving it missing.
        if (!before.isNull())
            env.writeFile(kUrls, before);
        QComboBox *combo = program().frame.urlList;
        // Taken before the call, so the check is on the change and not on what the combo box held
        // from the start.
        const int listed = combo->count();
        RecordUrl(url);
        QCOMPARE(env.readFile(kUrls), after);
        // File and combo box move together: one new item when the bytes changed, none when the URL
        // was empty, already there or the list was full.
        QCOMPARE(combo->count(), listed + (after != before ? 1 : 0));
        if (after != before)
            QCOMPARE(combo->itemText(combo->count() - 1), url.trimmed());
        QCOMPARE(leftIn(env).filter(QStringLiteral(".tmp")), QStringList());
    }

    void aRecordThatCannotBeWrittenIsAnErrorAndKeepsTheList()
    {
        TestEnvironment env;
        env.startMainWindow();
        env.writeFile(kUrls, "X|a.htm\r\n");
        // A folder under the scratch name makes the rewrite fail before the list itself is
        // touched.
        QDir().mkpath(env.host(QStringLiteral("d:\\urllist.tmp")));
        QCOMPARE(errorOf([] { RecordUrl(QStringLiteral("b.htm")); }), int(platform::ErrPathFileAccess));
        QCOMPARE(env.readFile(kUrls), QByteArray("X|a.htm\r\n"));
        // The URL must not be shown either: a failed write leaves the combo box in step with the
        // file.
        QCOMPARE(program().frame.urlList->findText(QStringLiteral("b.htm")), -1);
    }

    void theAutomaticNameUsesTheTwentyFourHourClock()
    {
        // Month before day, and each part padded to two digits, so 7 seconds become 07.
        QCOMPARE(AutoSavedName(QDateTime(QDate(2001, 12, 31), QTime(23, 59, 7))),
                 QStringLiteral("AUTO SAVED 12-31-2001 23:59:07"));
        // Midnight is 00, where a twelve-hour clock would give 12.
        QCOMPARE(AutoSavedName(QDateTime(QDate(1997, 3, 4), QTime(0, 0, 0))),
                 QStringLiteral("AUTO SAVED 03-04-1997 00:00:00"));
    }

    // Combo3 shows the URLs in file order, its first entry selected, and
    // filling it inserts nothing into the document.
    void loadingTheToolBarList()
    {
        TestEnvironment env;
        env.startMainWindow();
        NewDocument();
        TextBox *box = CurrentText();
        // Known text in the current document, so that anything the filling inserts shows in the
        // comparison below.
        box->setText(QStringLiteral("page"));
        env.writeFile(kUrls, "HOME|pages/a|b.htm\r\nno bar\r\nAUTO SAVED 03-14-1997 09:05:33|http://w3.org\r\n");
        QComboBox *combo = program().frame.urlList;
        LoadUrlList();
        // Two items from three lines, as the one without a bar is skipped.
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("b.htm"));
        QCOMPARE(combo->itemText(1), QStringLiteral("http://w3.org"));
        QCOMPARE(combo->currentIndex(), 0);
        // The lock must be off again once the list is filled; left on, it would outlast the load.
        QVERIFY(!program().marks.urlListLock);
        QCOMPARE(box->text(), QStringLiteral("page"));
        QCOMPARE(UrlListEntries(), (QStringList{"b.htm", "http://w3.org"}));
        // With the file gone, loading must empty the combo box and not leave the old URLs in it.
        QFile::remove(env.host(kUrls));
        LoadUrlList();
        QCOMPARE(combo->count(), 0);
    }
};

QTEST_MAIN(TestListFiles)
#include "test_list_files.moc"
