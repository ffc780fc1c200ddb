/*
 * Runs the program actions that write files of their own and checks what ends up on disk. Each row
 * of a table pairs a file name with a helper that makes the program write there; the link test
 * plants a symbolic link at that name first, runs the helper, then looks at both the link and its
 * target. The remaining tests reuse some of the same helpers to compare permission bits and
 * ownership, and to show that a page, unlike these files, is still written through its link. Paths
 * are given as drive paths and turned into host paths by the test environment wherever Qt or POSIX
 * calls need them.
 */
#include "app/printing.h"
#include "app/startup.h"
#include "builders/lists.h"
#include "builders/table_form.h"
#include "core/command_names.h"
#include "core/dialog_mode.h"
#include "core/program.h"
#include "custom/header_footer.h"
#include "custom/name_list.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QtTest>

#include <functional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// The files the program makes for itself beside a page or among its own
// files. A link planted at such a name is replaced, never written through,
// and none is more open to others than the page it comes from.

namespace {

const QString kVictim = QStringLiteral("c:\\victim.txt");
const QString kPage = QStringLiteral("c:\\web\\x.htm");

// One case of the link test. The text in what becomes the row name in the test output, and make
// runs once the link is already in place, so it has to trigger the write itself and set up any
// other input it needs.
struct OwnFile {
    const char *what;
    const char *name;     // where the link is planted
    bool danglingLink;    // a link to a file that does not exist yet
    std::function<void(TestEnvironment &)> make;
};

// The backup is a by-product of the save, so the option has to be set before the menu action. It
// receives the newly saved text, not the text the page had before.
void saveWithBackup(TestEnvironment &env)
{
    openDocument(env, QStringLiteral("<P>new</P>"), kPage);
    program().options.backup = QStringLiteral("Yes");
    QVERIFY(triggerAction(QStringLiteral("MnuFile(4)")));
}

// Command1(3) writes the preview page. The form is closed at the end, and the mode test runs this
// twice in one environment.
void viewTable(TestEnvironment &env)
{
    openDocument(env);
    auto *f = openForm<TableForm>(QString(cmd::CustomTable));
    QVERIFY(f);
    click(f, QStringLiteral("Command1(3)"));
    f->close();
}

// The picture lies on d: while the page lies in c:\web, so building the list puts a copy beside
// the page. That copy is the file the link stands in for.
void bulletList(TestEnvironment &env)
{
    env.writeFile(QStringLiteral("d:\\red.gif"), "GIF89a");
    TextBox *box = openDocument(env, QStringLiteral("Apples\r\nPears"), kPage);
    box->selectAll();
    ListFromSelection(ListKind::Bullet, QStringLiteral("red.gif"));
}

void saveMacro(TestEnvironment &env)
{
    env.writeFile(QStringLiteral("d:\\macro.fle"), "A|1\r\n");
    NameList list(QStringLiteral("d:\\macro.fle"));
    list.load();
    list.save(QStringLiteral("b"), QStringLiteral("2"));
}

void recordUrl(TestEnvironment &env)
{
    env.writeFile(QStringLiteral("d:\\urllist.fle"), "A|a.htm\r\n");
    RecordUrl(QStringLiteral("b.htm"));
}

// AppendHistory takes no arguments: the entry and the dialog mode are set as program state and
// must be in place before the call.
void appendHistory(TestEnvironment &env)
{
    env.writeFile(QStringLiteral("d:\\history.fle"), "c:\\old.htm\r\n");
    program().historyEntry = QStringLiteral("c:\\new.htm");
    SetDialogMode(DialogMode::FileHistory);
    AppendHistory();
}

void printPage(TestEnvironment &env)
{
    openDocument(env, QStringLiteral("<P>print me</P>"), kPage);
    PrintCurrentFile();
}

const OwnFile kOwnFiles[] = {
    {"backup", "c:\\web\\x.bak", false, &saveWithBackup},
    {"table preview", "d:\\table.htm", false, &viewTable},
    {"bullet picture", "c:\\web\\red.gif", true, &bulletList},
    {"new-file template at start-up", "d:\\default.fle", true, [](TestEnvironment &) { CreateDefaultTemplate(); }},
    {"new-file template from Header and Footer", "d:\\default.fle", false,
     [](TestEnvironment &) { SaveHeaderFooter(QStringList(HeaderFooterLineCount, QStringLiteral("x"))); }},
    {"macro scratch file", "d:\\macro.tmp", false, &saveMacro},
    {"URL list scratch file", "d:\\urllist.tmp", false, &recordUrl},
    {"history scratch file", "d:\\history.tmp", false, &appendHistory},
    {"print scratch file", "d:\\print.tmp", false, &printPage},
};

// Uses lstat, so a link is reported as itself and not as its target. If the call fails the struct
// stays zeroed, and the mode reads as 0.
struct stat statOf(const QString &hostPath)
{
    struct stat st {};
    ::lstat(QFile::encodeName(hostPath).constData(), &st);
    return st;
}

// Sets the umask while it lives.
class Umask {
public:
    // umask() returns the mask it replaces, which is what the destructor puts back. The mask
    // belongs to the whole process, so it would otherwise leak into later tests.
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

} // namespace

class TestOwnFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aPlantedLinkIsReplaced_data()
    {
        QTest::addColumn<int>("row");
        // Only the index goes through the data table, because a QTest column needs a type known to
        // the meta-object system and OwnFile is not registered as one.
        for (int i = 0; i < int(std::size(kOwnFiles)); ++i)
            QTest::newRow(kOwnFiles[i].what) << i;
    }
    void aPlantedLinkIsReplaced()
    {
        QFETCH(int, row);
        const OwnFile &own = kOwnFiles[row];
        TestEnvironment env;
        // For a dangling row the target is left out, so a write through the link would show up as
        // a newly created victim file.
        if (!own.danglingLink)
            env.writeFile(kVictim, "keep");
        env.writeFile(kPage, "<P>old</P>\r\n");
        const QString link = env.host(QString::fromLatin1(own.name));
        QVERIFY(QFile::link(env.host(kVictim), link));
        own.make(env);
        // A failed QVERIFY inside a helper returns from that helper only, so the failure has to be
        // checked for here to stop the test.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(env.readFile(kVictim), own.danglingLink ? QByteArray() : QByteArray("keep"));
        // An empty read alone cannot tell an empty file from a missing one; this settles it for
        // the dangling rows.
        QCOMPARE(env.fileExists(kVictim), !own.danglingLink);
        QVERIFY2(!S_ISLNK(statOf(link).st_mode), "the link is still there");
        env.closeAllWindows();
    }

    // A page keeps following its link: the file it points to is the page.
    void aPageItselfFollowsItsLink()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\real\\x.htm"), "<P>old</P>\r\n");
        // QFile::link does not create folders, and this test writes no ordinary file under c:\web
        // first.
        QDir().mkpath(env.host(QStringLiteral("c:\\web")));
        QVERIFY(QFile::link(env.host(QStringLiteral("c:\\real\\x.htm")), env.host(kPage)));
        openDocument(env, QStringLiteral("<P>new</P>"), kPage);
        QVERIFY(triggerAction(QStringLiteral("MnuFile(4)")));
        QCOMPARE(env.readFile(QStringLiteral("c:\\real\\x.htm")), QByteArray("<P>new</P>\r\n"));
        QVERIFY(S_ISLNK(statOf(env.host(kPage)).st_mode));
    }

    // A backup is no more open than its page and belongs to the page's owner
    // and group; the preview page is 0644 at most, whatever the umask.
    void aBackupTakesThePagesModeAndOwner_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("otherOwner");
        QTest::newRow("private page") << 0600 << false;
        QTest::newRow("page for the group") << 0640 << false;
        QTest::newRow("page of someone else") << 0604 << true;
    }
    void aBackupTakesThePagesModeAndOwner()
    {
        QFETCH(int, mode);
        QFETCH(bool, otherOwner);
        const passwd *nobody = ::getpwnam("nobody");
        // Changing a file's owner takes root, and the row also needs an account named nobody to
        // give the page to.
        if (otherOwner && (::geteuid() != 0 || !nobody))
            QSKIP("only the superuser can give a page to someone else");
        // With a mask of 0 no bits are removed from new files, so a narrow backup cannot be the
        // umask's doing. For a 0600 page, the backup has to come out as 0600.
        const Umask open(0);
        TestEnvironment env;
        env.writeFile(kPage, "<P>old</P>\r\n");
        const QByteArray page = QFile::encodeName(env.host(kPage));
        QVERIFY(::chmod(page.constData(), mode_t(mode)) == 0);
        if (otherOwner)
            QVERIFY(::chown(page.constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        saveWithBackup(env);
        const struct stat pageStat = statOf(env.host(kPage));
        const struct stat backup = statOf(env.host(QStringLiteral("c:\\web\\x.bak")));
        QCOMPARE(env.readFile(QStringLiteral("c:\\web\\x.bak")), QByteArray("<P>new</P>\r\n"));
        // st_mode also carries the file type; 07777 keeps the permission, set-id and sticky bits.
        QCOMPARE(backup.st_mode & 07777, mode_t(mode));
        QCOMPARE(backup.st_uid, pageStat.st_uid);
        QCOMPARE(backup.st_gid, pageStat.st_gid);
    }

    void createdFilesAreNeverWiderThan0644()
    {
        const Umask open(0);
        TestEnvironment env;
        viewTable(env);
        QCOMPARE(statOf(env.host(QStringLiteral("d:\\table.htm"))).st_mode & 07777, mode_t(0644));
        CreateDefaultTemplate();
        QCOMPARE(statOf(env.host(QStringLiteral("d:\\default.fle"))).st_mode & 07777, mode_t(0644));
        env.closeAllWindows();
        // One the user narrowed stays as narrow.
        QVERIFY(::chmod(QFile::encodeName(env.host(QStringLiteral("d:\\table.htm"))).constData(), 0600) == 0);
        // This run finds the preview already there at 0600, so the mode has to carry over from the
        // existing file instead of going back to 0644.
        viewTable(env);
        QCOMPARE(statOf(env.host(QStringLiteral("d:\\table.htm"))).st_mode & 07777, mode_t(0600));
    }
};

QTEST_MAIN(TestOwnFiles)
#include "test_own_files.moc"
