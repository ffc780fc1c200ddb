/*
 * Checks the ways files get into the program: the command line, a second start that hands its
 * files to the running one, and drops from a file manager. The test process plays the running
 * program: startWith takes it through the start form to the main window, after which it listens on
 * a socket. SecondStart launches the real executable beside it, and runProgram launches it for
 * options that print and end. Paths are written as DOS paths, turned into host paths for the
 * program, and expected back as DOS paths in window titles. Handed-over and dropped files may open
 * a little later, so those results are awaited with QTRY macros.
 */
#include "app/command_line.h"
#include "app/file_opening.h"
#include "app/main_window.h"
#include "app/start_form.h"
#include "builders/image_form.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/instance_channel.h"
#include "platform/message_box.h"
#include "tests/support/test_environment.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using platform::DialogScript;

namespace {

// Starts the program as main() does with these files, up to the main window.
MainWindow *startWith(const QStringList &files)
{
    auto *start = new StartForm(files);
    if (!start->load())
        return nullptr;
    // Firing the timer by hand replaces the wait of the start window and brings up the main
    // window, with the files opened by the time it returns. When load fails there is no main
    // window to come, and the caller gets null.
    start->timerFired();
    return qobject_cast<MainWindow *>(program().frame.mainForm.data());
}

// The titles come in the order of DocumentWindows, which the tests use to check that files open in
// the order they were given.
QStringList titles()
{
    QStringList t;
    for (const DocumentWindow *doc : DocumentWindows())
        t.append(doc->windowTitle());
    return t;
}

QStringList hostPaths(const TestEnvironment &env, const QStringList &dosPaths)
{
    QStringList paths;
    for (const QString &p : dosPaths)
        paths.append(env.host(p));
    return paths;
}

// The program itself, started beside the test's own as a second start.
struct SecondStart {
    QProcess process;
    // Without a folder the program starts in the host folder that stands for drive c:. The folder
    // matters when an argument is a relative path, since the new process resolves it against its
    // own working directory.
    explicit SecondStart(const TestEnvironment &env, const QStringList &arguments, const QString &folder = QString())
    {
        process.setWorkingDirectory(folder.isEmpty() ? env.hostC() : folder);
        // The environment is inherited and only the platform is replaced. The runtime directory,
        // where the socket lies, must be the same in both processes, or the second start would not
        // find the first.
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(e);
        process.start(QStringLiteral(TAGSMITH_PROGRAM), arguments);
    }
    // Waits with the event loop running, so that the test's program answers.
    int exitCode()
    {
        // The spy is set up before the state is tested. No events are handled in between, so the
        // process cannot finish unnoticed between the two lines.
        QSignalSpy finished(&process, &QProcess::finished);
        // QProcess::waitForFinished would block this thread, and the program being asked is this
        // very process, so the second start would wait for an answer that could not come. A
        // process that already ended is not waited for, as its signal will not come again.
        if (process.state() != QProcess::NotRunning && !finished.wait(10000))
            return -1;
        // A crash and a timeout both give -1, which no test expects as an exit code.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

// Runs the program with arguments that end it before any window.
struct Run {
    int code;
    QByteArray out;
    QByteArray err;
};
Run runProgram(const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // No display at all: these never need one.
    e.remove(QStringLiteral("DISPLAY"));
    e.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(e);
    p.start(QStringLiteral(TAGSMITH_PROGRAM), arguments);
    // Blocking is fine here, as these runs end without talking to the test's program. A run that
    // does not end in ten seconds is reported with code -1 and no output.
    if (!p.waitForFinished(10000))
        return {-1, {}, {}};
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// A socket file with nobody behind it, as a killed program leaves it.
void leaveStaleSocket(const QString &path)
{
    // Binding a Unix socket creates its file, and closing the descriptor does not remove it. What
    // stays is a file that exists but refuses connections.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The address was zeroed above, so the copied name ends with a zero byte as long as it is
    // shorter than sun_path, a small array of fixed size.
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    QVERIFY(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0);
    ::close(fd);
    QVERIFY(QFile::exists(path));
}

void sendRaw(const QString &socketPath, const QByteArray &bytes)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    // In a helper, QVERIFY returns from the helper only. The failure is recorded, but the calling
    // test goes on to its next line.
    QVERIFY(socket.waitForConnected(2000));
    socket.write(bytes);
    QVERIFY(socket.waitForBytesWritten(2000));
    // The program ends a message it does not take by closing the connection.
    socket.waitForDisconnected(500);
}

// Stands for the current folder in the data rows; the test puts the real path in its place before
// comparing.
const QString kCwd = QStringLiteral("%cwd%");

// A drop as a file manager makes it, at the middle of the widget.
void dropData(QWidget *target, QMimeData *data)
{
    // The three events are sent in the order a real drag makes them, directly to the target. For a
    // page the target has to be the viewport of the text box, since that is the widget under the
    // mouse.
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    // The helper takes ownership of the data. The events hold a bare pointer to it, so whatever
    // opens files after the drop must have taken its paths out before this line.
    delete data;
}

void drop(QWidget *target, const QStringList &hostPaths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &p : hostPaths)
        urls.append(QUrl::fromLocalFile(p));
    // Both forms are in the data on purpose: a page would accept the plain text too, so the tests
    // can tell whether the files were opened or their names were typed into the page.
    data->setUrls(urls);
    // File managers give the names as text too.
    data->setText(hostPaths.join(QLatin1Char('\n')));
    dropData(target, data);
}

} // namespace

class TestOpeningFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Paths come out absolute and tidied: "sub/../c d;e.htm" becomes "c d;e.htm" in the current
    // folder, with the blank and the semicolon kept as part of one name. After a lone double dash
    // even --help is a file. Help given together with a file prints and ends, and an unknown
    // option ends with 2.
    void commandLineIsRead_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode"); // -1: the program runs
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("output"); // the start of what is printed
        QTest::newRow("nothing") << QStringList{} << -1 << QStringList{} << "";
        QTest::newRow("files in order") << QStringList{"b.htm", "/srv/web/a.htm", "sub/../c d;e.htm"} << -1
                                        << QStringList{kCwd + "/b.htm", "/srv/web/a.htm", kCwd + "/c d;e.htm"} << "";
        QTest::newRow("a leading dash after --") << QStringList{"--", "-notes.htm", "--help"} << -1
                                                 << QStringList{kCwd + "/-notes.htm", kCwd + "/--help"} << "";
        QTest::newRow("file address") << QStringList{"file:///srv/a%20b.htm"} << -1 << QStringList{"/srv/a b.htm"}
                                      << "";
        QTest::newRow("quotes and a newline")
            << QStringList{"/w/\"q\" 'r'\nx.htm"} << -1 << QStringList{"/w/\"q\" 'r'\nx.htm"} << "";
        QTest::newRow("help") << QStringList{"--help"} << 0 << QStringList{} << "Usage: tagsmith [options] [FILE...]";
        QTest::newRow("short help") << QStringList{"-h", "a.htm"} << 0 << QStringList{} << "Usage: tagsmith";
        QTest::newRow("version") << QStringList{"--version"} << 0 << QStringList{} << "Tagsmith 2.2\n";
        QTest::newRow("unknown option") << QStringList{"a.htm", "--bogus"} << 2 << QStringList{}
                                        << "tagsmith: Unknown option 'bogus'.\nUsage: tagsmith";
        QTest::newRow("unknown short option")
            << QStringList{"-x"} << 2 << QStringList{} << "tagsmith: Unknown option 'x'.\nUsage: tagsmith";
    }
    void commandLineIsRead()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QStringList, files);
        QFETCH(QString, output);
        // The first element is the program's own name, as in the argument list of main, and must
        // not turn up among the files.
        const CommandLine line = ReadCommandLine(QStringList{QStringLiteral("/usr/bin/tagsmith")} + arguments);
        QCOMPARE(line.action == CommandLine::Action::Exit, exitCode >= 0);
        if (exitCode >= 0) {
            QCOMPARE(line.exitCode, exitCode);
            // Requested output such as help goes to standard output with code 0, while a complaint
            // about an option goes to standard error, so a script can tell them apart.
            QCOMPARE(line.toStandardError, exitCode != 0);
            QVERIFY2(line.output.startsWith(output), qPrintable(line.output));
            return;
        }
        QVERIFY(!line.qtOptions);
        // The rows cannot know where the test runs, so the mark is replaced here, at run time, in
        // each expected path.
        files.replaceInStrings(kCwd, QDir::currentPath());
        QCOMPARE(line.files, files);
    }

    void qtOptionsAreLeftToQt()
    {
        // The option belongs to Qt, so it must neither be refused as unknown nor end the program.
        // The flag tells the caller that such options are present.
        const CommandLine line =
            ReadCommandLine({QStringLiteral("tagsmith"), QStringLiteral("-platform"), QStringLiteral("xcb")});
        QCOMPARE(line.action, CommandLine::Action::Run);
        QVERIFY(line.qtOptions);
    }

    // The real program: these end before any window, without a display.
    void programPrintsAndEnds_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("help") << QStringList{"--help"} << 0 << QByteArray("Usage: tagsmith [options] [FILE...]\n")
                              << QByteArray();
        QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("Tagsmith 2.2\n") << QByteArray();
        QTest::newRow("unknown option") << QStringList{"--bogus", "a.htm"} << 2 << QByteArray()
                                        << QByteArray("tagsmith: Unknown option 'bogus'.\nUsage: tagsmith");
    }
    void programPrintsAndEnds()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const Run run = runProgram(arguments);
        QCOMPARE(run.code, code);
        // An expected text is compared as a beginning. As any output starts with an empty text, an
        // empty expectation is checked separately and means that nothing may be printed on that
        // stream.
        QVERIFY2(out.isEmpty() ? run.out.isEmpty() : run.out.startsWith(out), run.out.constData());
        QVERIFY2(err.isEmpty() ? run.err.isEmpty() : run.err.startsWith(err), run.err.constData());
    }

    void commandLineFilesOpenInOrderOnceTheMainWindowIsThere()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\b.htm"), "<B>");
        // The name holds a blank and a semicolon, characters that would split it in two if the
        // list of files were ever joined and taken apart again.
        env.writeFile(QStringLiteral("c:\\web\\a b;c.htm"), "<A>");
        auto *start =
            new StartForm(hostPaths(env, {QStringLiteral("c:\\web\\b.htm"), QStringLiteral("c:\\web\\a b;c.htm")}));
        QVERIFY(start->load());
        flushEvents();
        // The start window's five seconds stay: nothing opens before the main window.
        QVERIFY(!program().frame.mainForm);
        start->timerFired();
        QCOMPARE(titles(), (QStringList{QStringLiteral("c:\\web\\b.htm"), QStringLiteral("c:\\web\\a b;c.htm")}));
        // The file given last ends up as the current document and as the first recent entry, since
        // each opening pushes the earlier ones down.
        QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("c:\\web\\a b;c.htm"));
        QCOMPARE(CurrentText()->text(), QStringLiteral("<A>"));
        QCOMPARE(GetIni(ini::Paths, ini::LastDir), QStringLiteral("c:\\web"));
        QCOMPARE(program().frame.recentFiles.first()->text(), QStringLiteral("&1 c:\\web\\a b;c.htm"));
        QCOMPARE(DialogScript::shown().size(), 0);
    }

    // Each file that cannot open says so as opening by path does; the others
    // open; files on no drive are named in one message.
    void filesThatCannotOpenAreReportedAndTheOthersOpen()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "<A>");
        env.writeFile(QStringLiteral("c:\\big.htm"), QByteArray(64001, 'x'));
        env.writeFile(QStringLiteral("c:\\z.htm"), "<Z>");
        // A folder with the ending of a page exists on the disk but is no file, so it must be
        // reported as not found instead of being opened.
        QDir().mkpath(env.host(QStringLiteral("c:\\folder.htm")));
        QStringList files = {env.host(QStringLiteral("c:\\missing.htm")), QStringLiteral("/nowhere/one.htm"),
                             env.host(QStringLiteral("c:\\a.htm")),       env.host(QStringLiteral("c:\\big.htm")),
                             env.host(QStringLiteral("c:\\folder.htm")),  QStringLiteral("/nowhere/two.htm")};
        QStringList expected = {QStringLiteral("Cant find file (c:\\missing.htm)."),
                                QStringLiteral("The file (c:\\big.htm) is to big for Tagsmith."),
                                QStringLiteral("Cant find file (c:\\folder.htm).")};
        // Root reads any file.
        if (::geteuid() != 0) {
            env.writeFile(QStringLiteral("c:\\locked.htm"), "<L>");
            // With only the write permission left, the file is there but cannot be read, which has
            // to give a different message from a missing one.
            QFile::setPermissions(env.host(QStringLiteral("c:\\locked.htm")), QFileDevice::WriteOwner);
            files.append(env.host(QStringLiteral("c:\\locked.htm")));
            expected.append(QStringLiteral("The file (c:\\locked.htm)\n cant be opened by Tagsmith."));
        }
        files.append(env.host(QStringLiteral("c:\\z.htm")));
        // The paths on no drive are collected and reported last, although the first of them was
        // the second file given. The other messages keep the order of the files.
        expected.append(QStringLiteral("These files are on no drive of Tagsmith and cant be opened:\n\n"
                                       "/nowhere/one.htm\n/nowhere/two.htm"));
        QVERIFY(startWith(files));
        QCOMPARE(titles(), (QStringList{QStringLiteral("c:\\a.htm"), QStringLiteral("c:\\z.htm")}));
        QStringList texts;
        for (const auto &shown : DialogScript::shown())
            texts.append(shown.text);
        // Comparing the whole list of texts checks their order and number as well, so an extra
        // message would fail the test.
        QCOMPARE(texts, expected);
    }

    void manyFilesOpenWithoutAMessageEach()
    {
        TestEnvironment env;
        QStringList files;
        for (int i = 0; i < 500; ++i) {
            const QString dos = QStringLiteral("c:\\many\\p%1.htm").arg(i);
            env.writeFile(dos, "<P>");
            files.append(env.host(dos));
        }
        for (int i = 0; i < 30; ++i)
            files.append(QStringLiteral("/nowhere/x%1.htm").arg(i));
        QElapsedTimer took;
        took.start();
        QVERIFY(startWith(files));
        // The time is only logged and never checked, so a slow machine cannot fail the test.
        qInfo("500 pages opened in %lld ms", took.elapsed());
        QCOMPARE(DocumentWindows().size(), 500);
        QCOMPARE(DocumentWindows().last()->windowTitle(), QStringLiteral("c:\\many\\p499.htm"));
        QCOMPARE(DialogScript::shown().size(), 1);
        // Of the 30 paths on no drive the message names ten, x0 to x9, and counts the remaining
        // 20, so that it does not grow with the list.
        QVERIFY(DialogScript::lastText().endsWith(QLatin1String("/nowhere/x9.htm\nand 20 more.")));
    }

    void projectFileOpensAsAProjectAndPagesWaitForItsClose()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "<A>");
        env.writeFile(QStringLiteral("c:\\web\\site.tsp"), "c:\\web\\a.htm\r\n");
        env.writeFile(QStringLiteral("c:\\other.htm"), "<O>");
        // The file that comes first decides. Here the project opens, and the page after it is
        // refused because pages outside the project cannot be opened meanwhile.
        QVERIFY(startWith(hostPaths(env, {QStringLiteral("c:\\web\\site.tsp"), QStringLiteral("c:\\other.htm")})));
        QVERIFY(ProjectIsOpen());
        QCOMPARE(ProjectFileName(), QStringLiteral("site.tsp"));
        // Opening the project does not open its members: a.htm is listed in the file, yet there is
        // no window for it.
        QCOMPARE(titles(), QStringList());
        QCOMPARE(DialogScript::lastText(),
                 QStringLiteral("These files cant be opened while a project is open:\n\nc:\\other.htm"));

        CloseCurrentProject();
        // The same two files in the other order, after the project was closed: now the page opens
        // and the project is refused.
        OpenHostFiles(hostPaths(env, {QStringLiteral("c:\\other.htm"), QStringLiteral("c:\\web\\site.tsp")}));
        QVERIFY(!ProjectIsOpen());
        QCOMPARE(titles(), QStringList{QStringLiteral("c:\\other.htm")});
        QCOMPARE(DialogScript::lastText(),
                 QStringLiteral("A project cant be opened while files are open:\n\nc:\\web\\site.tsp"));
    }

    // A second start hands its files to the program running and ends; the
    // running program opens them.
    void secondStartHandsItsFilesOver()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "<A>");
        env.writeFile(QStringLiteral("c:\\web\\-b c.htm"), "<B>");
        QVERIFY(startWith({}));
        QElapsedTimer took;
        took.start();
        // The last argument is relative and starts with a dash, so it needs the double dash before
        // it. It also has to be made absolute by the second process, because the running program
        // has another current folder.
        SecondStart second(
            env, {env.host(QStringLiteral("c:\\web\\a.htm")), QStringLiteral("--"), QStringLiteral("-b c.htm")},
            env.host(QStringLiteral("c:\\web")));
        QCOMPARE(second.exitCode(), 0);
        // The second process may end before the running one has opened the files, so the titles
        // are awaited and not read at once.
        QTRY_COMPARE(titles(), (QStringList{QStringLiteral("c:\\web\\a.htm"), QStringLiteral("c:\\web\\-b c.htm")}));
        qInfo("handed over and open after %lld ms", took.elapsed());
        // The running program must bring its main window to the front, or the user would see
        // nothing happen after the second start.
        QCOMPARE(QApplication::activeWindow(), program().frame.mainForm.data());
        QCOMPARE(DialogScript::shown().size(), 0);
    }

    void handedOverFilesWaitForAQuestionOnTheScreen()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "<A>");
        QVERIFY(startWith({}));
        QDialog question(program().frame.mainForm);
        question.setModal(true);
        question.show();
        // The dialog has to be the active modal widget before the files are sent, otherwise they
        // could arrive while nothing holds them back.
        QTRY_VERIFY(QApplication::activeModalWidget() == &question);
        SecondStart second(env, {env.host(QStringLiteral("c:\\a.htm"))});
        // The second start ends with success although nothing is open yet: handing the files over
        // is its whole task, and it does not wait for the user to answer the question.
        QCOMPARE(second.exitCode(), 0);
        // Gives the event loop time in which the files would open if they did not wait. An
        // immediate check would pass even then.
        QTest::qWait(300);
        QCOMPARE(titles(), QStringList());
        question.close();
        QTRY_COMPARE(titles(), QStringList{QStringLiteral("c:\\a.htm")});
    }

    void socketOfAKilledProgramIsTakenOver()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "<A>");
        // The path is derived from the program's folder in the environment, so the test and the
        // processes it starts arrive at the same socket.
        const QString socket = platform::instanceSocketPath(env.hostApp());
        QVERIFY(socket.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/')));
        leaveStaleSocket(socket);
        // With the file there but nobody listening, sending must fail. That failure is how a start
        // learns that it is the first one and may take the place over.
        QVERIFY(!platform::sendFileList(socket, {env.host(QStringLiteral("c:\\a.htm"))}, 500));
        QVERIFY(startWith({}));
        // Nobody else may connect to it.
        QCOMPARE(QFile::permissions(socket) &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        // The file list arriving through the same path proves that the new program listens there
        // and did not merely leave the old file in place.
        SecondStart second(env, {env.host(QStringLiteral("c:\\a.htm"))});
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE(titles(), QStringList{QStringLiteral("c:\\a.htm")});
    }

    // In these rows the number before the newline gives the bytes that follow, and each path ends
    // with a zero byte. "/a.htm" with its zero takes 7, so 3 is too small; "a.htm" with its zero
    // takes 6, which fits, so that row fails only for being relative. The lengths are passed to
    // QByteArray because otherwise it would stop at the first zero byte.
    void messagesThatAreNoListOfPathsAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("text") << QByteArray("open /etc/passwd\n");
        QTest::newRow("relative path") << QByteArray("TAGSMITH-OPEN 1 6\na.htm\0", 24);
        QTest::newRow("size too small") << QByteArray("TAGSMITH-OPEN 1 3\n/a.htm\0", 25);
        QTest::newRow("size not a number") << QByteArray("TAGSMITH-OPEN 1 -7\n/a.htm\0", 26);
        QTest::newRow("unterminated") << QByteArray("TAGSMITH-OPEN 1 6\n/a.htm");
        QTest::newRow("empty list") << QByteArray("TAGSMITH-OPEN 1 0\n");
        QTest::newRow("empty path") << QByteArray("TAGSMITH-OPEN 1 8\n/a.htm\0\0", 26);
        QTest::newRow("huge size") << QByteArray("TAGSMITH-OPEN 1 99999999999\n");
        QTest::newRow("binary") << QByteArray("\xff\xfe\0\x01\n\n\n", 7);
    }
    void messagesThatAreNoListOfPathsAreIgnored()
    {
        QFETCH(QByteArray, message);
        // The bytes are tried twice, first on the decoder alone and then through the socket of a
        // running program, so a failure tells which of the two let them through.
        QVERIFY(!platform::decodeFileList(message));
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "<A>");
        QVERIFY(startWith({}));
        const QString socket = platform::instanceSocketPath(env.hostApp());
        sendRaw(socket, message);
        // Leaves time for a wrongly accepted message to open a page or show a box before the
        // checks that nothing happened.
        QTest::qWait(50);
        QCOMPARE(titles(), QStringList());
        QCOMPARE(DialogScript::shown().size(), 0);
        // It still listens.
        SecondStart second(env, {env.host(QStringLiteral("c:\\a.htm"))});
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE(titles(), QStringList{QStringLiteral("c:\\a.htm")});
    }

    // Files dropped from a file manager, on the main window or on a page.
    void droppedFilesOpen_data()
    {
        QTest::addColumn<bool>("onPage");
        QTest::newRow("on the main window") << false;
        QTest::newRow("on a page") << true;
    }
    void droppedFilesOpen()
    {
        QFETCH(bool, onPage);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\page.htm"), "<P>");
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "<A>");
        env.writeFile(QStringLiteral("c:\\web\\logo.gif"), "GIF89a");
        QVERIFY(startWith(hostPaths(env, {QStringLiteral("c:\\web\\page.htm")})));
        QWidget *target = onPage ? CurrentText()->viewport() : program().frame.mainForm.data();
        // Two files, a picture among them: both open as pages.
        drop(target, hostPaths(env, {QStringLiteral("c:\\web\\a.htm"), QStringLiteral("c:\\web\\logo.gif")}));
        QTRY_COMPARE(titles(), (QStringList{QStringLiteral("c:\\web\\page.htm"), QStringLiteral("c:\\web\\a.htm"),
                                            QStringLiteral("c:\\web\\logo.gif")}));
        // The page that was hit keeps its text, so the names that came along as plain text were
        // not inserted.
        QCOMPARE(DocumentWindows().first()->textBox()->text(), QStringLiteral("<P>"));
        QCOMPARE(DialogScript::shown().size(), 0);
    }

    void pictureDroppedOnAPageGoesToTheImageDialog_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QList<platform::Answer>>("answers");
        QTest::addColumn<QString>("name");    // in the image dialog
        QTest::addColumn<bool>("copied");     // beside the page
        QTest::addColumn<QString>("message"); // the last one shown
        // The dialog gets the bare name with its capitals kept, whether or not the copy is made;
        // the answer decides only about the file beside the page. An unsaved page has no folder to
        // copy to, so no question is asked and the name stays empty.
        QTest::newRow("copied") << "c:\\site\\page.htm" << QList<platform::Answer>{platform::Answer::Yes} << "Logo.GIF"
                                << true
                                << "Do you want Tagsmith to copy (c:\\pics\\Logo.GIF) to your HTML file directory.";
        QTest::newRow("not copied") << "c:\\site\\page.htm" << QList<platform::Answer>{platform::Answer::No}
                                    << "Logo.GIF" << false
                                    << "Do you want Tagsmith to copy (c:\\pics\\Logo.GIF) to your HTML file directory.";
        QTest::newRow("unsaved page") << "Untitled" << QList<platform::Answer>{} << "" << false
                                      << "The file or project (Untitled) has not been saved.\n\nTagsmith cant complete "
                                         "this function with an unsaved file or project.";
    }
    void pictureDroppedOnAPageGoesToTheImageDialog()
    {
        QFETCH(QString, page);
        QFETCH(QList<platform::Answer>, answers);
        QFETCH(QString, name);
        QFETCH(bool, copied);
        QFETCH(QString, message);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\pics\\Logo.GIF"), "GIF89a");
        TextBox *box = openDocument(env, QStringLiteral("<BODY>"), page);
        // The answers are queued before the drop, as the question may come up as soon as the drop
        // is handled.
        for (platform::Answer a : answers)
            DialogScript::answer(a);
        drop(box->viewport(), {env.host(QStringLiteral("c:\\pics\\Logo.GIF"))});
        // The dialog opens some time after the drop event returned, so it is awaited. The checks
        // below it read its text box and need it loaded.
        QTRY_VERIFY(loaded<ImageForm>());
        QTRY_COMPARE(DialogScript::shown().size(), 1);
        QCOMPARE(DialogScript::lastText(), message);
        QCOMPARE(child<QLineEdit>(loaded<ImageForm>(), QStringLiteral("Text1(0)"))->text(), name);
        QCOMPARE(QFileInfo::exists(env.hostC() + QStringLiteral("/site/Logo.GIF")), copied);
        // The picture only fills in the dialog. Neither the text of the page nor the number of
        // open pages may change until the user confirms.
        QCOMPARE(box->text(), QStringLiteral("<BODY>"));
        QCOMPARE(DocumentWindows().size(), 1);
    }

    void droppedTextStillGoesIntoThePage()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env);
        auto *data = new QMimeData;
        data->setText(QStringLiteral("<B>"));
        dropData(box->viewport(), data);
        // Without file addresses in the data the drop is ordinary text and goes in at once, so no
        // waiting is needed here.
        QCOMPARE(box->text(), QStringLiteral("<B>"));
        QCOMPARE(DocumentWindows().size(), 1);
    }

    void fileListsTravelWhole()
    {
        // The names hold what could break a list: blanks, quotes, shell characters, a newline, a
        // leading dash and letters outside ASCII. The newline survives because paths are ended by
        // a zero byte, which no path can contain.
        const QStringList paths = {QStringLiteral("/a b/\"q\";$(x)\n.htm"), QStringLiteral("/-x.htm"),
                                   QStringLiteral("/w/\u00e9t\u00e9.htm")};
        // Comparing with an optional makes a refused message an ordinary failure, as an empty
        // optional is unequal to the list and is never dereferenced.
        QCOMPARE(platform::decodeFileList(platform::encodeFileList(paths)), std::optional<QStringList>(paths));
    }
};

QTEST_MAIN(TestOpeningFiles)
#include "test_opening_files.moc"
