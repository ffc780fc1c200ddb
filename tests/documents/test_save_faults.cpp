// Saving under faults: a save killed at any point, a full disk, read-only files
// and folders for an ordinary user, and pages whose links, owner and
// attributes a save must keep.

#include "core/command_names.h"
#include "core/commands.h"
#include "core/dialog_mode.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/file_dialog.h"
#include "documents/text_box.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/host_files.h"
#include "platform/message_box.h"
#include "platform/run_error.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using platform::DialogScript;
using platform::RunError;
namespace fs = platform::fs;

namespace {

// Gives the path in the bytes the POSIX calls take. Callers that write hostName(x).constData()
// straight into a call rely on the temporary array living until that call has returned; where the
// pointer is needed longer, the array is kept in a variable first.
QByteArray hostName(const QString &path)
{
    return QFile::encodeName(path);
}

struct stat statOf(const QString &path)
{
    // lstat describes a symbolic link itself, not the page it points to, so a link replaced by a
    // plain file shows up as another st_mode. The result of the call isn't checked: for a missing
    // path the zeroed struct comes back.
    struct stat st {};
    ::lstat(hostName(path).constData(), &st);
    return st;
}

// The entries of a folder other than the named ones.
QStringList othersIn(const QString &folder, const QStringList &known)
{
    QStringList others;
    // Hidden is needed because the scratch files of a save start with a dot, and System because
    // QDir lists links without a target only under that flag. Folders are not listed.
    for (const QString &entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!known.contains(entry))
            others.append(entry);
    }
    return others;
}

// Turns a raised RunError into its number, and a normal return into 0, so that success and failure
// can be compared with one QCOMPARE. Other exceptions pass through.
int errorOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const RunError &e) {
        return e.number();
    }
    return 0;
}

// Runs `work` in a child process as the user "nobody" when the tests run as
// the superuser (who writes through every permission), else in this process;
// gives the error number it raised, 0 for none. Empty when no such user can
// be taken.
std::optional<int> asOrdinaryUser(const std::function<void()> &work)
{
    if (::geteuid() != 0)
        return errorOf(work);
    const passwd *nobody = ::getpwnam("nobody");
    if (!nobody)
        return std::nullopt;
    // getpwnam returns a pointer to storage that a later lookup may overwrite, so the two ids are
    // copied out here, before the fork.
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        // The order matters: once setuid has given up the superuser's rights, the groups can no
        // longer be changed. Status 255 is kept for a failure here, so it can't be mistaken for an
        // error number from the work.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(255);
        ::_exit(errorOf(work));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit status to read, so it counts as "could not run", just
    // like the reserved 255.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return std::nullopt;
    return WEXITSTATUS(status);
}

// Saves `page` again and again in a child process, alternating the two
// contents, and kills it at a random moment. False when the child could not
// be made or ended on its own.
bool killedWhileSaving(const QString &page, const QByteArray &first, const QByteArray &second)
{
    // The child starts with `second` (i = 0), then writes `first`, and so on until it is killed.
    // The parent waits 0 to 2999 microseconds, so the kill may land before the first save, inside
    // one, or between two. Callers therefore have to accept either content as the old one.
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        try {
            for (int i = 0;; ++i)
                fs::writeAll(page, i % 2 ? first : second);
        } catch (...) {
            ::_exit(1);
        }
    }
    ::usleep(useconds_t(QRandomGenerator::global()->bounded(3000)));
    ::kill(child, SIGKILL);
    // Waiting here does more than reap the child: once it returns, nothing writes to the folder
    // any more, and the caller can look at what is left. A child that met an exception left with
    // status 1 and was not signalled, which gives false.
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

// Sets owner, group and permission bits of one file or folder. An ordinary user may call it too,
// as long as the ids are the user's own.
void giveTo(const QString &path, uid_t uid, gid_t gid, mode_t mode)
{
    QVERIFY(::chown(hostName(path).constData(), uid, gid) == 0);
    QVERIFY(::chmod(hostName(path).constData(), mode) == 0);
}

// A binary POSIX ACL (the system.posix_acl_access value) granting the user
// `uid` read access besides the owner's rw, the group's r and nothing else.
QByteArray aclGrantingRead(uid_t uid)
{
    // The value is a 4-byte version followed by entries of 8 bytes each: 2 for the tag, 2 for the
    // permissions, 4 for the id. With five entries that makes 4 + 5 * 8 = 44 bytes, and the test
    // later expects the same 44 back. The kernel wants the entries in this order of tags.
    QByteArray acl;
    auto put32 = [&acl](quint32 v) { acl.append(reinterpret_cast<const char *>(&v), 4); };
    auto entry = [&](quint16 tag, quint16 perm, quint32 id) {
        acl.append(reinterpret_cast<const char *>(&tag), 2);
        acl.append(reinterpret_cast<const char *>(&perm), 2);
        put32(id);
    };
    put32(2);                    // version
    // An id of -1 marks an entry that names nobody in particular; only the named user's entry
    // carries a real id.
    entry(0x01, 6, quint32(-1)); // owner
    entry(0x02, 4, uid);         // the named user
    entry(0x04, 4, quint32(-1)); // group
    // The mask caps what the named user and the group get. At 4 (read) it takes nothing away from
    // either, and it is what the group bits of st_mode show once an ACL is set.
    entry(0x10, 4, quint32(-1)); // mask
    entry(0x20, 0, quint32(-1)); // others
    return acl;
}

// A small file system of its own that can be filled; unmounted when it goes.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes)
    {
        // Mounting needs the superuser. Without it the object is still made, but mounted() stays
        // false, and the caller has to ask before using path() as a disk.
        if (::geteuid() != 0)
            return;
        // For 256 kilobytes the options read "size=256k,mode=0755". The new file system lies over
        // the temporary folder, so path() is the same before and after the mount.
        m_mounted = ::mount("tmpfs", hostName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            QByteArray("size=" + QByteArray::number(kilobytes) + "k,mode=0755").constData()) == 0;
    }
    // The body of a destructor runs before the members are destroyed, so the disk is unmounted
    // before m_dir removes its folder. MNT_DETACH lets the mount go even if something still holds
    // a file on it open.
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(hostName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    // Fills the disk up, then frees `spare` bytes.
    void fill(qint64 spare)
    {
        // A reserve of the wanted size is written first, the filler then takes everything that
        // remains, and deleting the reserve gives its blocks back. With a spare of 16384 that
        // frees four blocks of 4096 bytes; with 0 the reserve is an empty file and the disk stays
        // full.
        const QByteArray reserve = hostName(path() + QStringLiteral("/reserve"));
        const QByteArray filler = hostName(path() + QStringLiteral("/filler"));
        writeUntilFull(reserve, spare);
        writeUntilFull(filler, -1);
        ::unlink(reserve.constData());
    }

private:
    // Writes blocks of 4096 bytes until `limit` is reached, rounding up to a whole block. A
    // negative limit means no limit: only a failing write ends the loop, which is how the filler
    // finds the end of the disk.
    static void writeUntilFull(const QByteArray &name, qint64 limit)
    {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const QByteArray block(4096, 'f');
        qint64 written = 0;
        while (limit < 0 || written < limit) {
            if (::write(fd, block.constData(), block.size()) <= 0)
                break;
            written += block.size();
        }
        ::close(fd);
    }

    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace

// Each test makes its own TestEnvironment, puts a page into some awkward state, saves over it, and
// then checks three things: the bytes of the page, what kind of file it still is, and that
// othersIn finds nothing unexpected beside it. Most saves call fs::writeAll directly; some go
// through a document window, to see what the user is shown. A slot whose name ends in _data runs
// first and fills the table of rows for the test of the same name.
class TestSaveFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A page with two hard links is written in place after a copy of its old
    // content. A save killed in the middle leaves that copy beside the page;
    // when the page is opened next, the user is told and may have it back.
    // The copy stays until a save of the page has finished.
    void aTornPageIsOfferedItsCopyBack_data()
    {
        QTest::addColumn<bool>("putBack");
        QTest::addColumn<bool>("throughDialog"); // File > Open File rather than the recent list
        QTest::newRow("put back") << true << false;
        QTest::newRow("kept as it is") << false << false;
        QTest::newRow("put back, opened in the file dialog") << true << true;
    }
    void aTornPageIsOfferedItsCopyBack()
    {
        QFETCH(bool, putBack);
        QFETCH(bool, throughDialog);
        TestEnvironment env;
        const QString page = QStringLiteral("c:\\web\\page.htm");
        const QString other = QStringLiteral("c:\\web\\other.htm");
        // The two contents differ in letter and in length (60002 and 50002 bytes), so a page that
        // mixes them, or was cut short, equals neither.
        const QByteArray first = QByteArray(60000, 'a') + "\r\n";
        const QByteArray second = QByteArray(50000, 'b') + "\r\n";
        env.writeFile(page, first);
        // The second hard link is what makes the save write in place; without it the page would be
        // replaced and no copy of this kind would be left.
        QVERIFY(::link(hostName(env.host(page)).constData(), hostName(env.host(other)).constData()) == 0);
        QStringList copies;
        // A kill leaves a copy only if it lands while the page is being written, so this tries up
        // to 500 times and stops at the first copy found.
        for (int kills = 0; copies.isEmpty() && kills < 500; ++kills) {
            QVERIFY(killedWhileSaving(page, first, second));
            copies = fs::leftCopies(page);
        }
        // Whether a kill lands at the right moment is a matter of timing, so never hitting it is
        // no failure.
        if (copies.isEmpty())
            QSKIP("no save was caught in the middle");
        QCOMPARE(copies.size(), 1);
        const QString copy = copies.first();
        QVERIFY(platform::host::isCopyOf(hostName(platform::dosFileName(copy)), "page.htm"));
        // The saves alternate, so the copy may hold either content, but it has to be a whole one.
        // The page itself may be torn; its bytes are kept in `left` for the case where the user
        // declines.
        const QByteArray old = env.readFile(copy);
        QVERIFY(old == first || old == second);
        const QByteArray left = env.readFile(page);

        env.startMainWindow();
        // The answer is set before the page is opened, because the question comes up in the middle
        // of the opening.
        platform::DialogScript::answer(putBack ? platform::Answer::Yes : platform::Answer::No);
        if (throughDialog) {
            SetDialogMode(DialogMode::OpenFile);
            RunNamedCommand(cmd::FileDialog);
            auto *d = loaded<FileDialog>();
            QVERIFY(d);
            d->setDirectory(QStringLiteral("c:\\web"));
            d->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("page.htm"));
            d->ok();
            flushEvents();
        } else {
            OpenDocumentFile(page);
        }
        // Exactly one box: the user is asked once, whichever way the page was opened.
        QCOMPARE(platform::DialogScript::shown().size(), 1);
        const platform::ShownBox box = platform::DialogScript::shown().first();
        QCOMPARE(box.title, QStringLiteral("Tagsmith Message"));
        QCOMPARE(box.icon, platform::Icon::Question);
        QCOMPARE(box.buttons, platform::Buttons::YesNo);
        QCOMPARE(box.text, LeftCopyQuestion(page, copy));
        QVERIFY(CurrentDocument());
        if (putBack) {
            // Both names must show the restored bytes, and the same inode below proves that the
            // page was written back in place. Replacing it would have mended page.htm and left
            // other.htm torn.
            QCOMPARE(env.readFile(page), old);
            QCOMPARE(env.readFile(other), old);
            QCOMPARE(statOf(env.host(page)).st_ino, statOf(env.host(other)).st_ino);
            QCOMPARE(fs::leftCopies(page), QStringList());
            QCOMPARE(CurrentDocument()->textBox()->bytesForSave(), old);
            return;
        }
        // A No changes nothing on the disk: the page keeps its torn bytes, the copy stays, and the
        // window holds those bytes just as they are.
        QCOMPARE(env.readFile(page), left);
        QCOMPARE(fs::leftCopies(page), QStringList{copy});
        QCOMPARE(CurrentDocument()->textBox()->bytesForSave(), left);
        // Once a save has written the page whole, the copy goes.
        CurrentDocument()->textBox()->setText(QStringLiteral("<P>new</P>"));
        SaveCurrentDocument();
        // Read through the other name, which shows that this save kept the hard link as well. The
        // text was set without a line break; the save ended it with CR LF.
        QCOMPARE(env.readFile(other), QByteArray("<P>new</P>\r\n"));
        QCOMPARE(fs::leftCopies(page), QStringList());
    }

    // A save killed at a random point leaves the old or the new page, never
    // a mix; what it leaves beside the page is hidden, named after the page,
    // and goes with the next save that succeeds.
    void aSaveKilledAnywhereLeavesOldOrNew()
    {
        TestEnvironment env;
        const QString page = QStringLiteral("c:\\web\\page.htm");
        // This page has a single link, and other.htm is a separate file, so the save replaces the
        // page and a reader finds either 64000 or 63002 bytes.
        const QByteArray first = QByteArray(64000, 'a');
        const QByteArray second = QByteArray(63000, 'b') + "\r\n";
        env.writeFile(page, first);
        env.writeFile(QStringLiteral("c:\\web\\other.htm"), "other");
        const QString folder = env.host(QStringLiteral("c:\\web"));
        int leftBehind = 0;
        QElapsedTimer clock;
        clock.start();
        int kills = 0;
        // Ends after 300 kills or 20 seconds, whichever comes first, so a slow disk doesn't hold
        // up the run.
        for (; kills < 300 && clock.elapsed() < 20000; ++kills) {
            QVERIFY(killedWhileSaving(page, first, second));
            const QByteArray now = env.readFile(page);
            QVERIFY2(now == first || now == second, qPrintable(QStringLiteral("%1 bytes").arg(now.size())));
            // Whatever else lies in the folder must be recognisable as scratch of page.htm. A file
            // that outlives several rounds is counted in each, so leftBehind is a number of
            // sightings, used only for the message below.
            for (const QString &entry : othersIn(folder, {QStringLiteral("page.htm"), QStringLiteral("other.htm")})) {
                QVERIFY2(platform::host::isScratchOf(hostName(entry), "page.htm"), qPrintable(entry));
                ++leftBehind;
            }
        }
        qInfo("%d kills, %d scratch files seen after them", kills, leftBehind);
        // This save runs in the test's own process and isn't killed, so it must clear away
        // everything the killed ones left.
        fs::writeAll(page, second);
        QCOMPARE(env.readFile(page), second);
        QCOMPARE(othersIn(folder, {QStringLiteral("page.htm"), QStringLiteral("other.htm")}), QStringList());
    }

    // Checks which names a save may delete: a dot, the name of the page, ".tagsmith-" and six
    // letters or digits. Anything else in the folder may be the user's own.
    void leftScratchFilesGoWithTheNextSaveOfTheirPageOnly()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "old");
        const QStringList mine = {QStringLiteral(".a.htm.tagsmith-Ab3xYz"), QStringLiteral(".a.htm.tagsmith-000000")};
        // Near misses: the scratch of another page, no leading dot, three characters instead of
        // six, a character that is neither letter nor digit, and an ordinary hidden backup.
        const QStringList notMine = {QStringLiteral(".b.htm.tagsmith-Ab3xYz"), QStringLiteral("a.htm.tagsmith-Ab3xYz"),
                                     QStringLiteral(".a.htm.tagsmith-Ab3"), QStringLiteral(".a.htm.tagsmith-Ab3xY!"),
                                     QStringLiteral(".a.htm.bak")};
        for (const QString &name : mine + notMine)
            env.writeFile(QStringLiteral("c:\\") + name, "left");
        // A link of that name is not the program's file.
        QVERIFY(QFile::link(env.hostC() + QStringLiteral("/target"),
                            env.hostC() + QStringLiteral("/.a.htm.tagsmith-Link00")));
        // The link matches the pattern by name, so only its being a link protects it. The target
        // has content of its own, to show that the save didn't write or delete through the link.
        env.writeFile(QStringLiteral("c:\\target"), "keep");
        fs::writeAll(QStringLiteral("c:\\a.htm"), "new");
        QCOMPARE(env.readFile(QStringLiteral("c:\\a.htm")), QByteArray("new"));
        for (const QString &name : mine)
            QVERIFY2(!QFileInfo::exists(env.hostC() + QLatin1Char('/') + name), qPrintable(name));
        for (const QString &name : notMine)
            QVERIFY2(QFileInfo::exists(env.hostC() + QLatin1Char('/') + name), qPrintable(name));
        QVERIFY(QFileInfo(env.hostC() + QStringLiteral("/.a.htm.tagsmith-Link00")).isSymLink());
        QCOMPARE(env.readFile(QStringLiteral("c:\\target")), QByteArray("keep"));
    }

    // A full disk is "Disk full", and the page is whole and alone afterwards,
    // whether it is replaced or, with a second hard link, written in place.
    void aFullDiskIsDiskFullAndKeepsThePage_data()
    {
        QTest::addColumn<bool>("hardLink");
        QTest::addColumn<qint64>("spare");
        // With nothing spare the save can't store even its first block.
        QTest::newRow("replaced, disk already full") << false << qint64(0);
        // 64000 bytes need 16 blocks and only 4 are free, so the save gets going and fails
        // partway.
        QTest::newRow("replaced, full while writing") << false << qint64(16384);
        // The free 16384 bytes have room for a copy of the 12-byte page, but not for the 64000 new
        // ones, so the failure comes after the copy could be made.
        QTest::newRow("in place, full while writing") << true << qint64(16384);
    }
    void aFullDiskIsDiskFullAndKeepsThePage()
    {
        QFETCH(bool, hardLink);
        QFETCH(qint64, spare);
        TestEnvironment env;
        SmallDisk disk(256);
        if (!disk.mounted())
            QSKIP("a small tmpfs cannot be mounted here (it needs the superuser and a mount namespace that allows it)");
        // Drive f: now leads to the small disk, so the DOS path below ends up there while c: stays
        // where it was.
        platform::DriveMap::instance().setDrive(QLatin1Char('f'), disk.path());
        const QString page = QStringLiteral("f:\\page.htm");
        const QByteArray old = "<P>old</P>\r\n";
        env.writeFile(page, old);
        if (hardLink)
            QVERIFY(::link(hostName(disk.path() + QStringLiteral("/page.htm")).constData(),
                           hostName(disk.path() + QStringLiteral("/twin.htm")).constData()) == 0);
        // Only now, since the page and its twin need room of their own.
        disk.fill(spare);
        QCOMPARE(errorOf([&] { fs::writeAll(page, QByteArray(64000, 'n')); }), int(platform::ErrDiskFull));
        QCOMPARE(env.readFile(page), old);
        // The filler stays for the rest of the test and is expected; the reserve was deleted by
        // fill() and would count as a stranger.
        QStringList known = {QStringLiteral("page.htm"), QStringLiteral("filler")};
        if (hardLink) {
            known.append(QStringLiteral("twin.htm"));
            // Still two links: the failed save has not split the page from its twin.
            QCOMPARE(statOf(disk.path() + QStringLiteral("/page.htm")).st_nlink, nlink_t(2));
        }
        QCOMPARE(othersIn(disk.path(), known), QStringList());

        // The user sees the number and text of a full disk, and keeps the edit.
        env.startMainWindow();
        OpenDocumentFile(page);
        DocumentWindow *doc = CurrentDocument();
        QVERIFY(doc);
        // The filler still holds the disk, so 30000 more characters don't fit into the 16384 bytes
        // at most that are free.
        doc->textBox()->setSelText(QString(30000, QLatin1Char('x')));
        RunCommand([] { SaveCurrentDocument(); });
        QCOMPARE(DialogScript::lastText(), QStringLiteral("A critical-error has occured.\n\nError 61, Disk full."));
        // The page must stay marked as changed, or the user could close the window and lose the
        // edit that never reached the disk.
        QVERIFY(doc->isChanged());
        QCOMPARE(env.readFile(page), old);
        env.closeAllWindows();
    }

    // What an ordinary user may not write is refused with the classic errors
    // and nothing changes; a page of someone else's that the user may write
    // is written in place and stays theirs.
    void readOnlyFilesAndFoldersForAnOrdinaryUser_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("append");
        QTest::addColumn<int>("error");
        QTest::addColumn<QByteArray>("after"); // empty: no such file
        // The folder c:\mine belongs to the user and is writable, so replacing the file by a new
        // one would be possible there. The refusal has to come from the file's own mode, 0444.
        QTest::newRow("read-only file") << "c:\\mine\\ro.htm" << false << int(platform::ErrPathFileAccess)
                                        << QByteArray("keep");
        QTest::newRow("append to a read-only file")
            << "c:\\mine\\ro.htm" << true << int(platform::ErrPathFileAccess) << QByteArray("keep");
        // The reverse case: the page itself is writable (0644) but its folder is not (0555), and
        // the save is refused with the other error.
        QTest::newRow("page in a read-only folder")
            << "c:\\locked\\a.htm" << false << int(platform::ErrPermissionDenied) << QByteArray("keep");
        QTest::newRow("new page in a read-only folder")
            << "c:\\locked\\new.htm" << false << int(platform::ErrPermissionDenied) << QByteArray();
        QTest::newRow("new line in a read-only folder")
            << "c:\\locked\\new.fle" << true << int(platform::ErrPermissionDenied) << QByteArray();
        // Error 0 stands for a save that went through.
        QTest::newRow("someone else's page, writable") << "c:\\shared\\theirs.htm" << false << 0 << QByteArray("new");
    }
    void readOnlyFilesAndFoldersForAnOrdinaryUser()
    {
        QFETCH(QString, path);
        QFETCH(bool, append);
        QFETCH(int, error);
        QFETCH(QByteArray, after);
        const bool theirs = QTest::currentDataTag() == QByteArrayLiteral("someone else's page, writable");
        if (theirs && ::geteuid() != 0)
            QSKIP("only the superuser can make a page of someone else's");
        const passwd *nobody = ::getpwnam("nobody");
        if (::geteuid() == 0 && !nobody)
            QSKIP("there is no user \"nobody\" to run as");
        TestEnvironment env;
        // The superuser hands the files to "nobody"; anyone else keeps their own ids, so the chown
        // in giveTo changes nothing and is allowed.
        const uid_t uid = ::geteuid() == 0 ? nobody->pw_uid : ::geteuid();
        const gid_t gid = ::geteuid() == 0 ? nobody->pw_gid : ::getegid();
        // The way down to drive c: is open to that user.
        QVERIFY(::chmod(hostName(QFileInfo(env.hostC()).path()).constData(), 0711) == 0);
        QVERIFY(::chmod(hostName(env.hostC()).constData(), 0711) == 0);
        env.writeFile(QStringLiteral("c:\\mine\\ro.htm"), "keep");
        env.writeFile(QStringLiteral("c:\\locked\\a.htm"), "keep");
        giveTo(env.host(QStringLiteral("c:\\mine")), uid, gid, 0755);
        giveTo(env.host(QStringLiteral("c:\\mine\\ro.htm")), uid, gid, 0444);
        giveTo(env.host(QStringLiteral("c:\\locked\\a.htm")), uid, gid, 0644);
        // Comes after a.htm was written and given away, because from here on the folder takes no
        // new entries from an ordinary user.
        giveTo(env.host(QStringLiteral("c:\\locked")), uid, gid, 0555);
        if (theirs) {
            env.writeFile(QStringLiteral("c:\\shared\\theirs.htm"), "theirs");
            ::chmod(hostName(env.host(QStringLiteral("c:\\shared"))).constData(), 0777);
            ::chmod(hostName(env.host(QStringLiteral("c:\\shared\\theirs.htm"))).constData(), 0666);
        }
        // For the rows whose file doesn't exist yet this is all zeros; it is compared only in the
        // branch where the page is there.
        const struct stat before = statOf(env.host(path));
        // The work may run in a forked child, so nothing it changes in memory comes back. Only the
        // returned number and the files on the disk tell what happened.
        const std::optional<int> got = asOrdinaryUser([&] {
            if (append)
                fs::appendLine(path, QStringLiteral("new"));
            else
                fs::writeAll(path, "new");
        });
        ::chmod(hostName(env.host(QStringLiteral("c:\\locked"))).constData(), 0755);
        // By now c:\locked is writable again. That is done ahead of the first check that could
        // leave the function, so an ordinary user can delete the folder's content.
        if (!got)
            QSKIP("cannot run as the user \"nobody\" here");
        QCOMPARE(*got, error);
        if (after.isEmpty()) {
            QVERIFY(!env.fileExists(path));
        } else {
            QCOMPARE(env.readFile(path), after);
            // The owner tells how someone else's page was written: a new file put in its place by
            // "nobody" would belong to "nobody".
            const struct stat now = statOf(env.host(path));
            QCOMPARE(now.st_uid, before.st_uid);
            QCOMPARE(now.st_gid, before.st_gid);
            QCOMPARE(now.st_mode, before.st_mode);
        }
        const QString folder = QFileInfo(env.host(path)).path();
        QCOMPARE(othersIn(folder, {QStringLiteral("ro.htm"), QStringLiteral("a.htm"), QStringLiteral("theirs.htm")}),
                 QStringList());
    }

    // A save keeps what the page is besides its bytes.
    void aSaveKeepsLinksOwnerAndAttributes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("permissions") << "permissions";
        QTest::newRow("owner and group") << "owner";
        QTest::newRow("extended attribute") << "xattr";
        QTest::newRow("ACL") << "acl";
        QTest::newRow("hard link") << "hardlink";
        QTest::newRow("symbolic link") << "symlink";
        QTest::newRow("link to a page not made yet") << "dangling";
    }
    void aSaveKeepsLinksOwnerAndAttributes()
    {
        QFETCH(QString, kind);
        TestEnvironment env;
        const QString page = QStringLiteral("c:\\web\\page.htm");
        // Put together from the folder and the name, so that it means the entry page.htm itself,
        // also when that is a link. `real` is what the link leads to, `twin` the second hard link.
        const QString file = env.host(QStringLiteral("c:\\web")) + QStringLiteral("/page.htm");
        const QString real = env.host(QStringLiteral("c:\\web")) + QStringLiteral("/real.htm");
        const QString twin = env.host(QStringLiteral("c:\\web")) + QStringLiteral("/twin.htm");
        const QByteArray name = hostName(file);
        env.writeFile(page, "old");
        QByteArray acl;
        if (kind == QLatin1String("permissions")) {
            // 0640 differs from the 0644 a new file usually gets, so a save that forgot to carry
            // the mode over would show.
            QVERIFY(::chmod(name.constData(), 0640) == 0);
        } else if (kind == QLatin1String("owner")) {
            if (::geteuid() != 0)
                QSKIP("only the superuser can give a page another owner");
            // The ids are plain numbers to chown; no user or group of that number has to exist.
            QVERIFY(::chown(name.constData(), 65534, 65534) == 0);
        } else if (kind == QLatin1String("xattr")) {
            // Four bytes are stored, without a closing zero. When the value is read back, the
            // zeroed 16-byte buffer supplies it.
            if (::setxattr(name.constData(), "user.tagsmith.test", "kept", 4, 0) != 0)
                QSKIP("this file system takes no user attributes");
        } else if (kind == QLatin1String("acl")) {
            acl = aclGrantingRead(65534);
            if (::setxattr(name.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) != 0)
                QSKIP("this file system takes no ACL");
        } else if (kind == QLatin1String("hardlink")) {
            QVERIFY(::link(name.constData(), hostName(twin).constData()) == 0);
        } else {
            // Both link cases start by removing the plain page. For "symlink" real.htm is then
            // written as the target; for "dangling" it is left out, and the save has to create it
            // through the link.
            QFile::remove(file);
            if (kind == QLatin1String("symlink"))
                env.writeFile(QStringLiteral("c:\\web\\real.htm"), "old");
            // The target is a relative name, so it is looked up in the folder of the link.
            QVERIFY(QFile::link(QStringLiteral("real.htm"), file));
        }
        // Taken after the set-up, so it records the mode, owner or link the save has to keep.
        const struct stat before = statOf(file);
        fs::writeAll(page, "new");
        QCOMPARE(env.readFile(page), QByteArray("new"));
        const struct stat after = statOf(file);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        if (kind == QLatin1String("xattr")) {
            char value[16] = {};
            QCOMPARE(::getxattr(name.constData(), "user.tagsmith.test", value, sizeof value), ssize_t(4));
            QCOMPARE(QByteArray(value), QByteArray("kept"));
        } else if (kind == QLatin1String("acl")) {
            QByteArray value(256, '\0');
            const ssize_t n = ::getxattr(name.constData(), "system.posix_acl_access", value.data(), value.size());
            // A failed read gives n = -1, which becomes 0 and so an empty value; that can't equal
            // the 44 bytes expected.
            QCOMPARE(value.left(qMax<ssize_t>(n, 0)), acl);
        } else if (kind == QLatin1String("hardlink")) {
            // The same inode shows that the page was written in place, which is why the twin reads
            // the new bytes too.
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_nlink, nlink_t(2));
            QCOMPARE(env.readFile(QStringLiteral("c:\\web\\twin.htm")), QByteArray("new"));
        } else if (kind == QLatin1String("symlink") || kind == QLatin1String("dangling")) {
            QVERIFY(QFileInfo(file).isSymLink());
            QCOMPARE(env.readFile(QStringLiteral("c:\\web\\real.htm")), QByteArray("new"));
        }
        // real.htm and twin.htm are allowed in every row, although only some rows make them;
        // anything else would be a leftover of the save.
        QCOMPARE(othersIn(QFileInfo(file).path(),
                          {QStringLiteral("page.htm"), QStringLiteral("real.htm"), QStringLiteral("twin.htm")}),
                 QStringList());
    }
};

// Gives the tests a main with a QApplication, which the document windows and dialogs need.
QTEST_MAIN(TestSaveFaults)
#include "test_save_faults.moc"
