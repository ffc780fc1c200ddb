#include "app/main_window.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "platform/file_system.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Every window and list that reads one of the program's files as it opens,
// opened with that file in each form that cannot be read: the window opens
// (or the command ends) and the program goes on. While each message box is up
// the main window's housekeeping runs, as under a real box.

namespace {

enum class Kind { TooBig, Nuls, Fifo, Directory, LinkToZero, NoPermission };

// Without the superuser's right to read and write past permissions while it
// lives, so that a file of mode 000 cannot be read by the tests run as root.
class WithoutAccessOverride {
public:
    WithoutAccessOverride()
    {
        if (::geteuid() != 0 || !get(m_saved))
            return;
        __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3];
        std::copy(std::begin(m_saved), std::end(m_saved), std::begin(lowered));
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = set(lowered);
    }
    ~WithoutAccessOverride()
    {
        if (m_lowered)
            set(m_saved);
    }
    WithoutAccessOverride(const WithoutAccessOverride &) = delete;
    WithoutAccessOverride &operator=(const WithoutAccessOverride &) = delete;

private:
    static bool get(__user_cap_data_struct *data)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool set(__user_cap_data_struct *data)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct m_saved[_LINUX_CAPABILITY_U32S_3] = {};
    bool m_lowered = false;
};

// Puts an unreadable `kind` where the host file `path` would be.
void plant(const QString &path, Kind kind, qint64 limit)
{
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    auto write = [&path](const QByteArray &bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    };
    switch (kind) {
    case Kind::TooBig: write(QByteArray(limit + 1, 'x')); break;
    case Kind::Nuls: write(QByteArray(4000, '\0')); break;
    case Kind::Fifo: QVERIFY(::mkfifo(name.constData(), 0644) == 0); break;
    case Kind::Directory: QVERIFY(QDir().mkdir(path)); break;
    case Kind::LinkToZero: QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path)); break;
    case Kind::NoPermission:
        write("A|1\r\n");
        QVERIFY(::chmod(name.constData(), 0) == 0);
        break;
    }
}

// What the file is now, so that a test sees it was left alone.
QString kindOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("directory");
    return QStringLiteral("file of %1 bytes, mode %2").arg(st.st_size).arg(st.st_mode & 07777, 0, 8);
}

} // namespace

class TestUnreadableFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openingLeavesTheProgramRunning_data()
    {
        QTest::addColumn<QString>("file");      // the file read
        QTest::addColumn<QString>("opener");    // the menu item that opens what reads it
        QTest::addColumn<QString>("window");    // the caption of the window that then stays open
        QTest::addColumn<qint64>("limit");      // the most the reader takes
        QTest::addColumn<int>("kind");
        struct Reader {
            const char *what, *file, *opener, *window;
            qint64 limit;
        };
        const qint64 list = platform::fs::MaxListBytes;
        const qint64 page = platform::fs::MaxPageBytes;
        const Reader readers[] = {
            {"custom tags", "d:\\custom.fle", "MnuOptions(0)", "Custom Tags", list},
            {"macros", "d:\\macro.fle", "MnuTools(11)", "Macro", list},
            {"URL list", "d:\\urllist.fle", "MnuTools(12)", "URL Manager", list},
            {"user tools", "d:\\tagsm.ini", "MnuToolsUser(0)", "User Tools", list},
            {"header and footer", "d:\\tagsm.ini", "MnuOptions(1)", "Header and Footer", list},
            {"history", "d:\\history.fle", "MnuFile(19)", "File History", list},
            {"browser list", "d:\\browser.fle", "MnuRun(9)", "Browser History", list},
            {"new-file template", "d:\\default.fle", "MnuFile(0)", "Untitled", page},
            {"project", "c:\\web\\site.tsp", "", "", page},
        };
        const std::pair<Kind, const char *> kinds[] = {
            {Kind::TooBig, "too big"},       {Kind::Nuls, "NULs"},
            {Kind::Fifo, "FIFO"},            {Kind::Directory, "directory"},
            {Kind::LinkToZero, "link to /dev/zero"}, {Kind::NoPermission, "no permission"},
        };
        for (const Reader &r : readers) {
            for (const auto &[kind, name] : kinds) {
                QTest::addRow("%s, %s", r.what, name) << QString::fromLatin1(r.file) << QString::fromLatin1(r.opener)
                                                      << QString::fromLatin1(r.window) << r.limit << int(kind);
            }
        }
    }
    void openingLeavesTheProgramRunning()
    {
        QFETCH(QString, file);
        QFETCH(QString, opener);
        QFETCH(QString, window);
        QFETCH(qint64, limit);
        QFETCH(int, kind);
        TestEnvironment env;
        openDocument(env, QStringLiteral("<P>page</P>"), QStringLiteral("c:\\web\\a.htm"));
        MainWindow *main = loaded<MainWindow>();
        QVERIFY(main);
        plant(env.host(file), Kind(kind), limit);
        if (QTest::currentTestFailed())
            return;
        const QString before = kindOf(env.host(file));
        platform::DialogScript::setWhileShown([main] {
            main->housekeepingTick();
            flushEvents();
        });
        QElapsedTimer clock;
        clock.start();
        {
            const WithoutAccessOverride asUser;
            if (opener.isEmpty())
                RunCommand([&file] { OpenProjectFile(file); });
            else
                QVERIFY(triggerAction(opener));
            flushEvents();
            main->housekeepingTick();
            flushEvents();
        }
        QVERIFY2(clock.elapsed() < 5000, "a read waited");
        if (!window.isEmpty()) {
            QWidget *w = platform::Forms::findByCaption(window);
            QVERIFY2(w && w->isVisible(), qPrintable(window + QStringLiteral(" is not open")));
        }
        QCOMPARE(kindOf(env.host(file)), before);
        ::chmod(QFile::encodeName(env.host(file)).constData(), 0644);
    }
};

QTEST_MAIN(TestUnreadableFiles)
#include "test_unreadable_files.moc"
