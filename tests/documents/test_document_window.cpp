/*
 * Drives the main window and its document windows over real files and checks how pages are opened,
 * named, saved, backed up and closed, and what is recorded in the history and URL lists. A test
 * usually writes its files into a TestEnvironment, which maps DOS paths to host folders, and then
 * starts the main window. Message boxes go through DialogScript: answers are queued before the
 * action that asks, and the boxes shown are read afterwards. Saves that are expected to fail
 * outside a close run within RunCommand, and the error then shows up as a message box.
 */
#include "app/main_window.h"
#include "core/commands.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/file_dialog.h"
#include "documents/text_box.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QStyle>
#include <QtTest>

#include <sys/stat.h>

using platform::Answer;
using platform::DialogScript;

namespace {

// The title of refusals and questions. Errors such as a failed save carry another one, "Tagsmith
// Error Message".
const QString kTitle = QStringLiteral("Tagsmith Message");

// Returns whichever document is current after the attempt. When the file is refused that is the
// window that was current before, or null if there is none, so a result proves the opening only
// where no other window is up.
DocumentWindow *open(const QString &path)
{
    OpenDocumentFile(path);
    return CurrentDocument();
}

QString lastMessage()
{
    return DialogScript::lastText();
}

// The modes of the file dialogs that are up.
QStringList fileDialogRequests()
{
    QStringList modes;
    // Goes through all loaded forms and keeps the file dialogs; the cast gives null for the
    // others.
    for (QWidget *w : platform::Forms::loaded()) {
        if (auto *dialog = qobject_cast<FileDialog *>(w))
            modes.append(DialogModeWord(dialog->mode()));
    }
    return modes;
}

} // namespace

class TestDocumentWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Putting the template into the page must not count as a change, or closing an untouched new
    // page would ask to save it. The key typed at the end shows that the mark still works
    // afterwards.
    void newDocumentStartsFromTheTemplateUnchanged()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("d:\\default.fle"), "<HTML>\r\n</HTML>\r\n");
        env.startMainWindow();
        NewDocument();
        DocumentWindow *doc = CurrentDocument();
        QVERIFY(doc);
        QCOMPARE(doc->windowTitle(), QStringLiteral("Untitled"));
        QCOMPARE(doc->textBox()->text(), QStringLiteral("<HTML>\r\n</HTML>\r\n"));
        QVERIFY(!doc->isChanged());
        QCOMPARE(CurrentDialogMode(), DialogMode::None);
        QTest::keyClicks(doc->textBox(), QStringLiteral("x"));
        QVERIFY(doc->isChanged());
    }

    // With no template the key is the first change the page sees. A mark that skipped one change
    // to allow for the template would miss it.
    void emptyTemplateStillCountsTheFirstKeystroke()
    {
        TestEnvironment env; // no default.fle at all
        env.startMainWindow();
        NewDocument();
        DocumentWindow *doc = CurrentDocument();
        QCOMPARE(doc->textBox()->text(), QString());
        QVERIFY(!doc->isChanged());
        QTest::keyClicks(doc->textBox(), QStringLiteral("x"));
        QVERIFY(doc->isChanged());
    }

    void openingChecksExistenceAndSize_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "c:\\none.htm"
                                 << "Cant find file (c:\\none.htm).";
        // The folder exists, yet it gets the same message as a missing file.
        QTest::newRow("directory") << "c:\\web"
                                   << "Cant find file (c:\\web).";
        QTest::newRow("unmapped drive") << "q:\\a.htm"
                                        << "Cant find file (q:\\a.htm).";
        // One byte over the limit; the test after this one opens a page of exactly 64000 bytes.
        QTest::newRow("64001 bytes") << "c:\\big.htm"
                                     << "The file (c:\\big.htm) is to big for Tagsmith.";
        // Its length is 0, its content gigabytes: refused after 64000 bytes.
        QTest::newRow("link to a /proc file") << "c:\\proc.htm"
                                              << "The file (c:\\proc.htm) is to big for Tagsmith.";
        // Not files one can read to the end: they must neither hang nor fill
        // the memory.
        QTest::newRow("pipe") << "c:\\pipe.htm"
                              << "The file (c:\\pipe.htm)\n cant be opened by Tagsmith.";
        // Here the device is reached through a link, so the check has to look at what the link
        // leads to.
        QTest::newRow("device") << "c:\\zero.htm"
                                << "The file (c:\\zero.htm)\n cant be opened by Tagsmith.";
    }
    void openingChecksExistenceAndSize()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        TestEnvironment env;
        // Not opened itself: writing it creates the folder c:\web that the "directory" row asks
        // for.
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "a");
        env.writeFile(QStringLiteral("c:\\big.htm"), QByteArray(64001, 'x'));
        // Nothing ever writes to this pipe, so a plain blocking open for reading would wait for
        // good.
        QVERIFY(::mkfifo(QFile::encodeName(env.hostC() + QStringLiteral("/pipe.htm")).constData(), 0600) == 0);
        // Reading this one never comes to an end.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), env.hostC() + QStringLiteral("/zero.htm")));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/pagemap"), env.hostC() + QStringLiteral("/proc.htm")));
        env.startMainWindow();
        OpenDocumentFile(path);
        // A refused file leaves no empty window behind, and the user gets exactly one message.
        QCOMPARE(DocumentWindows().size(), 0);
        QCOMPARE(DialogScript::shown().size(), 1);
        QCOMPARE(DialogScript::shown().first().text, message);
        QCOMPARE(DialogScript::shown().first().title, kTitle);
        QCOMPARE(DialogScript::shown().first().icon, platform::Icon::Stop);
    }

    void openingAtTheLimitAndTwice()
    {
        TestEnvironment env;
        // Exactly at the limit, which still opens.
        env.writeFile(QStringLiteral("c:\\max.htm"), QByteArray(64000, 'x'));
        env.writeFile(QStringLiteral("c:\\b.htm"), "b");
        env.startMainWindow();
        DocumentWindow *first = open(QStringLiteral("c:\\max.htm"));
        QVERIFY(first);
        QCOMPARE(first->windowTitle(), QStringLiteral("c:\\max.htm"));
        QCOMPARE(first->textBox()->length(), 64000);
        QVERIFY(!first->isChanged());
        open(QStringLiteral("c:\\b.htm"));
        QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("c:\\b.htm"));
        // Minimized and behind b.htm, so the second opening has to restore the window as well as
        // activate it.
        first->showMinimized();
        OpenDocumentFile(QStringLiteral("c:\\max.htm"));
        // Two windows for three openings: the repeated path made no new one.
        QCOMPARE(DocumentWindows().size(), 2);
        QCOMPARE(CurrentDocument(), first);
        QVERIFY(!first->isMinimized());
        QVERIFY(DialogScript::shown().isEmpty());
    }

    // A path with "." or ".." parts names its page by the resolved path, and
    // opening the page again under any spelling brings its window back
    // rather than a second window on the same file.
    void aPageHasOneNameWhateverPathOpensIt()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "a");
        env.writeFile(QStringLiteral("c:\\web\\b.htm"), "b");
        env.writeFile(QStringLiteral("c:\\web\\site.tsp"), "c:\\web\\b.htm\r\n");
        env.startMainWindow();
        // No folder c:\web\sub is ever created. The ".." has to be resolved in the path itself, as
        // the host would fail on the missing folder.
        DocumentWindow *a = open(QStringLiteral("c:\\web\\sub\\..\\a.htm"));
        QVERIFY(a);
        QCOMPARE(a->windowTitle(), QStringLiteral("c:\\web\\a.htm"));
        DocumentWindow *b = open(QStringLiteral("c:\\web\\b.htm"));
        for (const char *spelling : {"c:\\web\\a.htm", "c:\\web\\.\\sub\\..\\a.htm", "C:\\WEB\\A.HTM"}) {
            // Puts b in front before each spelling; otherwise a would still be current from the
            // pass before, and the check would prove nothing.
            program().frame.mdi->setActiveSubWindow(b);
            OpenDocumentFile(QLatin1String(spelling));
            QCOMPARE(CurrentDocument(), a);
            QCOMPARE(DocumentWindows().size(), 2);
        }
        QVERIFY(DialogScript::shown().isEmpty());
        // A project is known by its folder the same way.
        for (DocumentWindow *doc : DocumentWindows())
            doc->close();
        // Carries out the deletions that closing has put off, so the windows are really gone
        // before the project is opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OpenDocumentFile(QStringLiteral("c:\\web\\sub\\..\\site.tsp"));
        // The folder is stored without the "sub\.." part, just as a page's title is.
        QCOMPARE(ProjectDirectory(), QStringLiteral("c:\\web"));
        QCOMPARE(ProjectFileName(), QStringLiteral("site.tsp"));
    }

    // On this host two files may differ in their letters only: each opens
    // in its own window, while a spelling that reaches one file brings its
    // window back.
    void filesDifferingInLettersOnlyAreTwoPages()
    {
        TestEnvironment env;
        env.liftLimits();
        env.writeFile(QStringLiteral("c:\\web\\Page.htm"), "upper");
        // Written by another program: a DOS name would reach Page.htm.
        QFile lowerFile(QFileInfo(env.host(QStringLiteral("c:\\web\\Page.htm"))).path() + QStringLiteral("/page.htm"));
        // Five is the length of "lower"; a short write fails here and not later as a puzzling text
        // mismatch.
        QVERIFY(lowerFile.open(QIODevice::WriteOnly) && lowerFile.write("lower") == 5);
        lowerFile.close();
        env.writeFile(QStringLiteral("c:\\web\\only.htm"), "only");
        env.startMainWindow();
        // Both names fit either file when case is ignored, so the exact spelling has to decide
        // which one is opened.
        DocumentWindow *upper = open(QStringLiteral("c:\\web\\Page.htm"));
        DocumentWindow *lower = open(QStringLiteral("c:\\web\\page.htm"));
        QVERIFY(upper && lower);
        QVERIFY(upper != lower);
        QCOMPARE(upper->textBox()->text(), QStringLiteral("upper"));
        QCOMPARE(lower->textBox()->text(), QStringLiteral("lower"));
        DocumentWindow *only = open(QStringLiteral("c:\\web\\only.htm"));
        // No file has this exact spelling and just one matches without regard to case, so it means
        // the page that is already open.
        OpenDocumentFile(QStringLiteral("c:\\web\\ONLY.HTM"));
        QCOMPARE(CurrentDocument(), only);
        QCOMPARE(DocumentWindows().size(), 3);
        QVERIFY(DialogScript::shown().isEmpty());
    }

    void exactlyOneDocumentIsOnTop()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        NewDocument();
        DocumentWindow *a = CurrentDocument();
        NewDocument();
        DocumentWindow *b = CurrentDocument();
        QVERIFY(a != b);
        main->mdiArea()->setActiveSubWindow(a);
        QCOMPARE(CurrentDocument(), a);
        // Counts the marks over all windows. A mark left on b after the switch to a would make it
        // 2, one lost altogether 0.
        int marked = 0;
        for (DocumentWindow *doc : DocumentWindows())
            marked += doc->isOnTop();
        QCOMPARE(marked, 1);
        QVERIFY(program().frame.toolBar->isEnabled());
    }

    // The pictures of the windows' menus (Restore, Minimize, Maximize,
    // Close) are made once, not again for every window.
    void everyWindowsMenuShowsTheSameIcons()
    {
        TestEnvironment env;
        env.startMainWindow();
        NewDocument();
        // The first window stays open, so these actions are still alive when they are compared
        // with the second window's.
        const QList<QAction *> first = CurrentDocument()->systemMenu()->actions();
        NewDocument();
        const QList<QAction *> second = CurrentDocument()->systemMenu()->actions();
        QCOMPARE(second.size(), first.size());
        int icons = 0;
        for (qsizetype i = 0; i < first.size(); ++i) {
            QCOMPARE(second[i]->text(), first[i]->text());
            // Icons that share their data have the same cache key, while two icons built apart
            // from the same picture have different ones. Equal keys therefore show that the
            // pictures were not made again.
            QCOMPARE(second[i]->icon().cacheKey(), first[i]->icon().cacheKey());
            icons += !first[i]->icon().isNull();
        }
        // Null icons have equal keys too, so menus without any pictures would pass the loop. This
        // count rules that out.
        QVERIFY(icons >= 4);
        // The same pictures as the style's own.
        const QAction *close = first.last();
        QCOMPARE(close->text(), QStringLiteral("&Close"));
        // The style hands out its own icon object, so the pictures are compared by their pixels
        // and not by key.
        const QIcon style = CurrentDocument()->style()->standardIcon(QStyle::SP_TitleBarCloseButton);
        for (const int size : {16, 32})
            QCOMPARE(close->icon().pixmap(size).toImage(), style.pixmap(size).toImage());
    }

    void newWindowsCascadeInsideTheArea()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        QList<QPoint> corners;
        // Every window must lie wholly inside the area, so the cascade cannot simply go on down
        // and to the right without end.
        for (int i = 0; i < 12; ++i) {
            NewDocument();
            const QRect area = main->mdiArea()->viewport()->rect();
            const QRect r = CurrentDocument()->geometry();
            QVERIFY2(area.contains(r), qPrintable(QStringLiteral("window %1 leaves the area").arg(i)));
            corners.append(r.topLeft());
        }
        QCOMPARE(corners.first(), QPoint(0, 0));
        // Each new window stands below and to the right of the one before.
        QVERIFY(corners.at(1).x() > 0 && corners.at(1).x() == corners.at(1).y());
        // The step is even: with the second window at (20, 20), the third would be at (40, 40).
        QCOMPARE(corners.at(2), corners.at(1) * 2);
    }

    // A page that ends without a line break gets one; every other page is
    // written back as it came, however often it is saved.
    void savingAddsALineBreakOnlyWhereNoneEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<bool>("edit"); // type a key and take it back first
        // The byte E9 is a letter in Latin-1 but not valid UTF-8 here, and the line breaks are of
        // two kinds. All of it must come back byte for byte. The first break is LF, so LF is what
        // the save adds.
        const QByteArray mixed("<P>caf\xe9</P>\n<BR>\rlast");
        // The break a save adds is of the page's kind: that of its first.
        QTest::newRow("no final break") << mixed << mixed + "\n" << false;
        QTest::newRow("no final break, edited") << mixed << mixed + "\n" << true;
        // The first break is a CR, so a CR is added, although the last break in the page is an LF.
        QTest::newRow("CR, no final break") << QByteArray("a\rb\nc") << QByteArray("a\rb\nc\r") << true;
        QTest::newRow("CR LF, no final break") << QByteArray("a\r\nb\nc") << QByteArray("a\r\nb\nc\r\n") << true;
        QTest::newRow("CR LF") << QByteArray("<P>a</P>\r\n") << QByteArray("<P>a</P>\r\n") << false;
        QTest::newRow("CR LF, edited") << QByteArray("<P>a</P>\r\n") << QByteArray("<P>a</P>\r\n") << true;
        QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArray("a\nb\n") << true;
        QTest::newRow("CR") << QByteArray("a\rb\r") << QByteArray("a\rb\r") << true;
        QTest::newRow("blank lines at the end") << QByteArray("a\r\n\r\n") << QByteArray("a\r\n\r\n") << false;
        // There is no break to copy the kind from, so the page gets CR LF.
        QTest::newRow("empty") << QByteArray() << QByteArray("\r\n") << false;
        // One byte short of the limit: it must still open after the save.
        QTest::newRow("63999 bytes") << QByteArray(63997, 'x') + "\r\n" << QByteArray(63997, 'x') + "\r\n" << false;
        // Opened at the limit without a final break: two bytes more would
        // make the page too big to open again, so it is written as it was.
        QTest::newRow("64000 bytes, no final break") << QByteArray(64000, 'x') << QByteArray(64000, 'x') << false;
        // This page has no break to follow, so CR LF would be added: 63999 + 2 = 64001, one byte
        // too many. It is written unchanged.
        QTest::newRow("63999 bytes, no final break") << QByteArray(63999, 'x') << QByteArray(63999, 'x') << false;
        // 31999 lines of two bytes and one more character make 63999 bytes. The page's own break
        // is a single LF, so adding it gives exactly 64000, which still fits.
        QTest::newRow("63999 bytes of LF lines, no final break")
            << QByteArray("x\n").repeated(31999) + 'x' << QByteArray("x\n").repeated(32000) << false;
        // 63998 + 2 = 64000: the longest page without any break that still gets its CR LF.
        QTest::newRow("63998 bytes, no final break") << QByteArray(63998, 'x') << QByteArray(63998, 'x') + "\r\n"
                                                     << false;
    }
    void savingAddsALineBreakOnlyWhereNoneEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, saved);
        QFETCH(bool, edit);
        TestEnvironment env;
        const QString path = QStringLiteral("c:\\web\\a.htm");
        env.writeFile(path, bytes);
        env.startMainWindow();
        DocumentWindow *doc = open(path);
        // Puts a character in and takes it out again, so the page has been edited but its text is
        // the same. The line breaks must survive that as well.
        if (edit) {
            doc->textBox()->setSelStart(0);
            doc->textBox()->setSelText(QStringLiteral("x"));
            doc->textBox()->setSelStart(0);
            doc->textBox()->setSelLength(1);
            doc->textBox()->setSelText(QString());
        }
        SaveCurrentDocument();
        QCOMPARE(env.readFile(path), saved);
        // A save that added its break without looking for an existing one would make the file
        // longer on each pass.
        for (int i = 0; i < 3; ++i) {
            SaveCurrentDocument();
            SaveAllDocuments();
        }
        QCOMPARE(env.readFile(path), saved);
        // The backup option is not set in this test, so none of the saves may leave a backup.
        QVERIFY(!env.fileExists(QStringLiteral("c:\\web\\a.bak")));
        // Closed and opened again, the page is the one saved.
        doc->close();
        // Lets the closed window go first, so that the page is read from the disk again and not
        // found still open.
        flushEvents();
        QCOMPARE(open(path)->textBox()->bytesForSave(), saved);
    }

    // Typed full and saved, a page opens again, whatever its line breaks and
    // whether the save adds the last one.
    void aPageTypedFullOpensAgainAfterTheSave_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // 5000 lines of 12 bytes and 3 more make 60003 bytes, so a few thousand are left to type.
        QTest::newRow("lf breaks, none at the end") << QByteArray("<P>line</P>\n").repeated(5000) + "end";
        QTest::newRow("cr breaks") << QByteArray("<P>line</P>\r").repeated(5000);
        // Each line is 6 bytes but only 5 characters, 54000 against 45000 in all. A limit that
        // counted characters would let the file grow too big.
        QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9\n").repeated(9000);
    }
    void aPageTypedFullOpensAgainAfterTheSave()
    {
        QFETCH(QByteArray, bytes);
        TestEnvironment env;
        const QString path = QStringLiteral("c:\\web\\a.htm");
        env.writeFile(path, bytes);
        env.startMainWindow();
        DocumentWindow *doc = open(path);
        QVERIFY(doc);
        doc->textBox()->setSelStart(doc->textBox()->length());
        // setSelText reports how much it put in, and the loop types until nothing more is taken.
        while (doc->textBox()->setSelText(QStringLiteral("more text ")) > 0) {
        }
        // Twelve is the ten characters of one more piece plus two for a line break. A page that
        // stopped with that much room left was stopped too early.
        QVERIFY(doc->textBox()->bytesForSave().size() > TextBox::MaxLength - 12);
        SaveCurrentDocument();
        // The save may add a line break, and the file must stay within the limit even then, or it
        // could not be opened again.
        QVERIFY(env.readFile(path).size() <= TextBox::MaxLength);
        doc->close();
        flushEvents();
        // No other window is open here, so a refused page would give null.
        QVERIFY(open(path));
        QVERIFY2(DialogScript::shown().isEmpty(), qPrintable(DialogScript::lastText()));
    }

    void backupNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("backup");
        QTest::newRow("one dot") << "c:\\web\\index.htm"
                                 << "c:\\web\\index.bak";
        QTest::newRow("dot in folder") << "c:\\my.web\\index.htm"
                                       << "c:\\my.web\\index.bak";
        // Only the part after the last dot of the name is replaced: a.b.htm becomes a.b.bak, not
        // a.bak.
        QTest::newRow("two dots in name") << "c:\\web\\a.b.htm"
                                          << "c:\\web\\a.b.bak";
        // The backup stays beside its file: dots in the folders never send it
        // to another folder, over a file of the same name there.
        QTest::newRow("dot in folder, none in name") << "c:\\my.web\\index"
                                                     << "c:\\my.web\\index.bak";
        QTest::newRow("two dots in folders") << "c:\\a.b\\c.d\\page.htm"
                                             << "c:\\a.b\\c.d\\page.bak";
    }
    void backupNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, backup);
        TestEnvironment env;
        env.writeFile(path, "old");
        env.startMainWindow();
        program().options.backup = QStringLiteral("Yes");
        DocumentWindow *doc = open(path);
        // The caret is at the start of a freshly opened page, so the text becomes "new old".
        doc->textBox()->setSelText(QStringLiteral("new "));
        QVERIFY(doc->isChanged());
        SaveCurrentDocument();
        QVERIFY(!doc->isChanged());
        QCOMPARE(env.readFile(path), QByteArray("new old\r\n"));
        // The backup holds the text just saved, not the "old" that was in the file before.
        QCOMPARE(env.readFile(backup), QByteArray("new old\r\n"));
        QCOMPARE(program().frame.statLabel[0]->text(), QStringLiteral("Backup file saved as ") + backup);
        // Nothing was written outside the file's folder.
        const QString folder = path.left(path.lastIndexOf(QLatin1Char('\\')));
        const QStringList written = QDir(env.host(folder)).entryList(QDir::Files);
        // The page and its backup, and no temporary file beside them.
        QCOMPARE(written.size(), 2);
        // These are the names that cutting the whole path at its first dot would give:
        // c:\my.web\index.htm would turn into c:\my.bak, and c:\a.b\c.d\page.htm into c:\a.bak.
        QVERIFY(!env.fileExists(QStringLiteral("c:\\my.bak")));
        QVERIFY(!env.fileExists(QStringLiteral("c:\\a.bak")));
    }

    void aFailedSaveKeepsTheTextAndTheMark()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "old");
        env.startMainWindow();
        DocumentWindow *doc = open(QStringLiteral("c:\\web\\a.htm"));
        doc->textBox()->setSelText(QStringLiteral("new "));
        // The folder goes away only after the page is open and changed, so it is the save that
        // meets the missing path.
        QDir(env.hostC() + QStringLiteral("/web")).removeRecursively();
        RunCommand([] { SaveCurrentDocument(); });
        // Clearing the mark before the write had succeeded would let the page be closed without a
        // question and the text be lost.
        QVERIFY(doc->isChanged());
        QCOMPARE(doc->textBox()->text(), QStringLiteral("new old"));
        QCOMPARE(DialogScript::shown().last().title, QStringLiteral("Tagsmith Error Message"));
        QCOMPARE(lastMessage(), QStringLiteral("A critical-error has occured.\n\nError 76, Path not found."));
    }

    void saveAllWritesEveryTitledDocument()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.writeFile(QStringLiteral("c:\\b.htm"), "b");
        env.writeFile(QStringLiteral("c:\\readme"), "r"); // a long name needs no dot
        env.startMainWindow();
        // Turned on to show that saving all pages writes no backups, unlike saving the current
        // one; the check for a.bak below relies on it.
        program().options.backup = QStringLiteral("Yes");
        for (const char *p : {"c:\\a.htm", "c:\\b.htm", "c:\\readme"})
            open(QLatin1String(p))->textBox()->setSelText(QStringLiteral("+"));
        // This page has no path to be written to. Save All passes over it without asking for a
        // name, and it stays marked as changed.
        NewDocument();
        CurrentDocument()->textBox()->setSelText(QStringLiteral("untitled"));
        SaveAllDocuments();
        QCOMPARE(env.readFile(QStringLiteral("c:\\a.htm")), QByteArray("+a\r\n"));
        QCOMPARE(env.readFile(QStringLiteral("c:\\b.htm")), QByteArray("+b\r\n"));
        QCOMPARE(env.readFile(QStringLiteral("c:\\readme")), QByteArray("+r\r\n"));
        QVERIFY(!env.fileExists(QStringLiteral("c:\\a.bak")));
        // Checks both directions: the titled pages have lost their mark, and the untitled one has
        // kept its own.
        for (DocumentWindow *doc : DocumentWindows())
            QCOMPARE(doc->isChanged(), doc->windowTitle() == QLatin1String("Untitled"));
    }

    // A page that cannot be written does not keep the pages after it from
    // being saved; it keeps its mark and its error is shown once.
    void saveAllSavesWhatItCanAndReportsTheRest()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\gone\\a.htm"), "a");
        env.writeFile(QStringLiteral("c:\\b.htm"), "b");
        env.startMainWindow();
        // Opened first, so that a save in the order of opening fails here before it gets to b.
        DocumentWindow *a = open(QStringLiteral("c:\\gone\\a.htm"));
        a->textBox()->setSelText(QStringLiteral("+"));
        DocumentWindow *b = open(QStringLiteral("c:\\b.htm"));
        b->textBox()->setSelText(QStringLiteral("+"));
        QDir(env.hostC() + QStringLiteral("/gone")).removeRecursively();
        RunCommand([] { SaveAllDocuments(); });
        QCOMPARE(env.readFile(QStringLiteral("c:\\b.htm")), QByteArray("+b\r\n"));
        QVERIFY(!b->isChanged());
        QVERIFY(a->isChanged());
        // One failure gives one box, not one for each page or a second one at the end.
        QCOMPARE(DialogScript::shown().size(), 1);
        QCOMPARE(lastMessage(), QStringLiteral("A critical-error has occured.\n\nError 76, Path not found."));
    }

    void closingAnUnchangedDocumentNeverAsks()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.startMainWindow();
        QVERIFY(open(QStringLiteral("c:\\a.htm"))->close());
        QVERIFY(DialogScript::shown().isEmpty());
        // close() only starts the removal of the window; the document list is empty once the
        // pending events have run.
        flushEvents();
        QCOMPARE(DocumentWindows().size(), 0);
        // By now the path of the page stands in the history list, although the page was never
        // changed or saved.
        QCOMPARE(env.readFile(QStringLiteral("d:\\history.fle")), QByteArray("c:\\a.htm\r\n"));
    }

    void theCloseChildKeyAsksTheDocumentToClose()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.writeFile(QStringLiteral("c:\\b.htm"), "b");
        env.startMainWindow();
        DocumentWindow *a = open(QStringLiteral("c:\\a.htm"));
        DocumentWindow *b = open(QStringLiteral("c:\\b.htm"));
        // Only b is changed, so the single question must be about b, and a must stay open without
        // being asked about.
        b->textBox()->setSelText(QStringLiteral("+"));
        b->textBox()->setFocus();
        // The answer has to wait in the queue, because the question comes up while the key is
        // being handled.
        DialogScript::answer(Answer::No);
        QTest::keyClick(b->textBox(), Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier);
        flushEvents();
        QCOMPARE(DialogScript::shown().size(), 1);
        QCOMPARE(DialogScript::shown().first().text,
                 QStringLiteral("The file (c:\\b.htm) has changed.\n\nDo you wish to save changes."));
        QCOMPARE(DocumentWindows(), QList<DocumentWindow *>{a});
        // Answering No closes the window and leaves the file as it was on the disk.
        QCOMPARE(env.readFile(QStringLiteral("c:\\b.htm")), QByteArray("b"));
    }

    void closingAChangedDocument_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("onDisk");
        // The saved page also gets the line break it lacked; the discarded one in the next row
        // stays a bare "a".
        QTest::newRow("yes saves") << int(Answer::Yes) << QByteArray("+a\r\n");
        QTest::newRow("no discards") << int(Answer::No) << QByteArray("a");
    }
    void closingAChangedDocument()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, onDisk);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.startMainWindow();
        DocumentWindow *doc = open(QStringLiteral("c:\\a.htm"));
        doc->textBox()->setSelText(QStringLiteral("+"));
        DialogScript::answer(Answer(answer));
        QVERIFY(doc->close());
        QCOMPARE(DialogScript::shown().size(), 1);
        const platform::ShownBox box = DialogScript::shown().first();
        QCOMPARE(box.text, QStringLiteral("The file (c:\\a.htm) has changed.\n\nDo you wish to save changes."));
        // Yes and No are the visible buttons, while Escape counts as a third outcome that takes
        // the close back.
        QCOMPARE(box.buttons, platform::Buttons::YesNoEscapeCancels);
        QCOMPARE(box.icon, platform::Icon::Question);
        QCOMPARE(box.title, kTitle);
        QCOMPARE(env.readFile(QStringLiteral("c:\\a.htm")), onDisk);
    }

    void closingAChangedUntitledDocumentWaitsForSaveAs()
    {
        TestEnvironment env;
        env.startMainWindow();
        NewDocument();
        DocumentWindow *doc = CurrentDocument();
        doc->textBox()->setSelText(QStringLiteral("text"));
        DialogScript::answer(Answer::Yes);
        // The page has no path to be saved to, so this close is refused. It is noted as pending
        // and the Save As dialog comes up instead.
        QVERIFY(!doc->close());
        QCOMPARE(fileDialogRequests(), QStringList{QStringLiteral("SaveFileAs")});
        QCOMPARE(PendingCloseAction(), PendingClose::UnloadForm);
        QVERIFY(doc->isChanged());
        // The dialog saved: the pending close is carried out once.
        doc->setWindowTitle(QStringLiteral("c:\\new.htm"));
        // Title and mark are set by hand to stand for what a finished dialog leaves behind. With
        // the mark still set, the resumed close would ask again.
        doc->setChanged(false);
        ContinuePendingClose();
        flushEvents();
        QCOMPARE(DocumentWindows().size(), 0);
        // The pending action is used up; if it stayed, a later save could close another window.
        QCOMPARE(PendingCloseAction(), PendingClose::None);
    }

    void aFailedSaveOnCloseKeepsTheWindow()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "a");
        env.startMainWindow();
        DocumentWindow *doc = open(QStringLiteral("c:\\web\\a.htm"));
        doc->textBox()->setSelText(QStringLiteral("+"));
        QDir(env.hostC() + QStringLiteral("/web")).removeRecursively();
        DialogScript::answer(Answer::Yes);
        // Saving fails after the Yes, and closing anyway would throw the text away. The call is
        // not wrapped in RunCommand, so the close itself has to turn the error into a message.
        QVERIFY(!doc->close());
        QVERIFY(doc->isChanged());
        QCOMPARE(DialogScript::shown().last().title, QStringLiteral("Tagsmith Error Message"));
    }

    void closingTheMainWindowAsksEveryChangedDocument()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.writeFile(QStringLiteral("c:\\b.htm"), "b");
        MainWindow *main = env.startMainWindow();
        for (const char *p : {"c:\\a.htm", "c:\\b.htm"})
            open(QLatin1String(p))->textBox()->setSelText(QStringLiteral("+"));
        // One answer for each changed page, used up in the order of the questions.
        DialogScript::answer(Answer::Yes);
        DialogScript::answer(Answer::Yes);
        QVERIFY(main->close());
        QStringList asked;
        // Keeps only the first line of each box, which names the file. The comparison also fixes
        // the order: pages are asked about as they were opened.
        for (const platform::ShownBox &box : DialogScript::shown())
            asked.append(box.text.section(QLatin1Char('\n'), 0, 0));
        QCOMPARE(asked, (QStringList{"The file (c:\\a.htm) has changed.", "The file (c:\\b.htm) has changed."}));
        QCOMPARE(env.readFile(QStringLiteral("c:\\a.htm")), QByteArray("+a\r\n"));
        QCOMPARE(env.readFile(QStringLiteral("c:\\b.htm")), QByteArray("+b\r\n"));
    }

    // The close question can be taken back: nothing is saved, nothing
    // closes, and an Exit stops at the page whose question was taken back.
    void takingTheCloseQuestionBackKeepsEverything_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QByteArray>("firstOnDisk");
        // Close File concerns only the current page b, so a is not asked about and keeps its old
        // content on disk.
        QTest::newRow("Close File") << QStringLiteral("MnuFile(2)") << QByteArray("a");
        // Exit asks about a first. Its Yes is carried out before b's question is taken back, and
        // that save is not undone.
        QTest::newRow("Exit") << QStringLiteral("MnuFile(21)") << QByteArray("+a\r\n");
    }
    void takingTheCloseQuestionBackKeepsEverything()
    {
        QFETCH(QString, item);
        QFETCH(QByteArray, firstOnDisk);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.writeFile(QStringLiteral("c:\\b.htm"), "b");
        MainWindow *main = env.startMainWindow();
        DocumentWindow *a = open(QStringLiteral("c:\\a.htm"));
        a->textBox()->setSelText(QStringLiteral("+"));
        DocumentWindow *b = open(QStringLiteral("c:\\b.htm"));
        b->textBox()->setSelText(QStringLiteral("+"));
        const bool exit = item == QLatin1String("MnuFile(21)");
        if (exit)
            DialogScript::answer(Answer::Yes); // a is saved, then b's question is taken back
        DialogScript::answer(Answer::Cancel);
        QVERIFY(triggerAction(item));
        flushEvents();
        QCOMPARE(DialogScript::shown().size(), exit ? 2 : 1);
        QCOMPARE(DialogScript::shown().last().text,
                 QStringLiteral("The file (c:\\b.htm) has changed.\n\nDo you wish to save changes."));
        QCOMPARE(env.readFile(QStringLiteral("c:\\a.htm")), firstOnDisk);
        QCOMPARE(env.readFile(QStringLiteral("c:\\b.htm")), QByteArray("b"));
        QVERIFY(DocumentWindows().contains(b));
        QVERIFY(b->isChanged());
        QCOMPARE(b->textBox()->toPlainText(), QStringLiteral("+b"));
        QVERIFY(main->isVisible());
        // A stopped Exit must clear this flag, or the program would go on as if it were still
        // shutting down.
        QVERIFY(!program().frame.closing);
        // Taking the question back drops the close altogether; it is not left waiting as it is for
        // Save As.
        QCOMPARE(PendingCloseAction(), PendingClose::None);
    }

    // On the real question, Escape and the close box take the close back.
    void escapeOrTheCloseBoxOfTheRealQuestionKeepsThePage_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close box") << false;
    }
    void escapeOrTheCloseBoxOfTheRealQuestionKeepsThePage()
    {
        QFETCH(bool, escape);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.startMainWindow();
        DocumentWindow *doc = open(QStringLiteral("c:\\a.htm"));
        doc->textBox()->setSelText(QStringLiteral("+"));
        // From here on the real message box is shown, because its handling of Escape and the close
        // box is what is being tested.
        DialogScript::disable();
        QString asked;
        // The box runs its own event loop and holds up this function until it is answered. The
        // timer is started beforehand and fires inside that loop.
        QTimer::singleShot(0, doc, [escape, &asked] {
            QWidget *box = QApplication::activeModalWidget();
            // With no box up, "asked" stays empty and the comparison with the title fails further
            // down.
            if (!box)
                return;
            asked = box->windowTitle();
            if (escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
            // A box that stayed would block the test: answer it No.
            if (box->isVisible())
                QTest::keyClick(box, Qt::Key_N, Qt::AltModifier);
        });
        // Returns only after the timer has dealt with the box.
        QVERIFY(triggerAction(QStringLiteral("MnuFile(2)")));
        DialogScript::enable();
        flushEvents();
        QCOMPARE(asked, kTitle);
        QCOMPARE(DocumentWindows(), QList<DocumentWindow *>{doc});
        QVERIFY(doc->isChanged());
        QCOMPARE(env.readFile(QStringLiteral("c:\\a.htm")), QByteArray("a"));
    }

    void anUntitledDocumentCancelsTheMainClose()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        NewDocument();
        CurrentDocument()->textBox()->setSelText(QStringLiteral("text"));
        DialogScript::answer(Answer::Yes);
        QVERIFY(!main->close());
        // The pending action names the main window and not just the page, so that finishing the
        // Save As can go on with the Exit.
        QCOMPARE(PendingCloseAction(), PendingClose::UnloadMainForm);
        QCOMPARE(DocumentWindows().size(), 1);
    }

    void historyKeepsTheNewestAnd251Older()
    {
        TestEnvironment env;
        QByteArray old;
        // 300 entries are more than the list keeps, so the oldest have to be dropped.
        for (int i = 0; i < 300; ++i)
            old += "c:\\old" + QByteArray::number(i) + ".htm\r\n";
        env.writeFile(QStringLiteral("d:\\history.fle"), old);
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.startMainWindow();
        open(QStringLiteral("c:\\a.htm"))->close();
        const QList<QByteArray> lines = env.readFile(QStringLiteral("d:\\history.fle")).split('\n');
        // Splitting leaves an empty piece after the last line break, hence the minus one. The 252
        // lines are the new entry and 251 old ones.
        QCOMPARE(lines.size() - 1, 252);
        QCOMPARE(lines.first(), QByteArray("c:\\a.htm\r"));
        // Index 0 is the new page, so index 251 holds the 251st old entry, and counting from 0
        // that is old250. The CR stays because the split is at LF only.
        QCOMPARE(lines.at(251), QByteArray("c:\\old250.htm\r"));
        // No temporary file may be left beside the list after it is rewritten.
        QVERIFY(!env.fileExists(QStringLiteral("d:\\history.tmp")));
    }

    void fileInfoInTheStatusBar()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "12345");
        env.startMainWindow();
        open(QStringLiteral("c:\\web\\a.htm"));
        const QString info = program().frame.statLabel[0]->text();
        // Only the start is compared, because the time that follows depends on when the test wrote
        // the file.
        QVERIFY2(info.startsWith(QStringLiteral("File: a.htm  Size: 5 bytes  Last Modified: ")), qPrintable(info));
        NewDocument();
        // A new page has no file to describe, so the text of the page before it must be cleared.
        QCOMPARE(program().frame.statLabel[0]->text(), QString());
    }

    void namesAndPaths()
    {
        // Each name holds one character that is refused, so a failure points to the character that
        // slipped through.
        for (const char *bad :
             {"a b.htm", "a+b.htm", "a;b", "a/b", "a^b", "x\"y", "a*b", "a,b", "a<b", "a?b", "a]b", "!x"})
            QVERIFY2(HasInvalidNameChars(QLatin1String(bad)), bad);
        // The colon and backslash belong to paths and have to pass. The opening bracket and the
        // bar pass as well, although the closing bracket is refused above.
        for (const char *good : {"c:\\web\\index.htm", "c:\\a[1\\b|c.htm", "ABC_9-x.~1"})
            QVERIFY2(!HasInvalidNameChars(QLatin1String(good)), good);
        QCOMPARE(JoinPath(QStringLiteral("c:\\web"), QStringLiteral("a.htm")), QStringLiteral("c:\\web\\a.htm"));
        // A root folder already ends in a backslash, and no second one is added.
        QCOMPARE(JoinPath(QStringLiteral("c:\\"), QStringLiteral("tagsm.ini")), QStringLiteral("c:\\tagsm.ini"));
    }

    void recordUrl()
    {
        TestEnvironment env;
        env.startMainWindow();
        // The stamp in the recorded line comes from this clock; fixed, it can be compared exactly,
        // with the month before the day.
        platform::clock::setFixed(QDateTime(QDate(1996, 12, 1), QTime(15, 4, 5)));
        // Three calls leave one line: the blanks at the end are cut off here, which makes the
        // second address a duplicate, and the third is blank and not recorded.
        RecordUrl(QStringLiteral("http://a.org/#top  "));
        RecordUrl(QStringLiteral("http://a.org/#top"));
        RecordUrl(QStringLiteral("   "));
        QCOMPARE(env.readFile(QStringLiteral("d:\\urllist.fle")),
                 QByteArray("AUTO SAVED 12-01-1996 15:04:05|http://a.org/#top\r\n"));
        QByteArray full;
        // With 500 entries the list is full. A new address is then dropped, and no old one makes
        // room for it.
        for (int i = 0; i < 500; ++i)
            full += "n|u" + QByteArray::number(i) + "\r\n";
        env.writeFile(QStringLiteral("d:\\urllist.fle"), full);
        RecordUrl(QStringLiteral("http://new.org/"));
        QCOMPARE(env.readFile(QStringLiteral("d:\\urllist.fle")), full);
    }

    void aListFileTooBigToReadIsRefusedByName()
    {
        TestEnvironment env;
        env.startMainWindow();
        // The link stands where the list file would be. Its target reports a length of 0 but
        // delivers far more, so the size has to be checked while reading.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/pagemap"), env.host(QStringLiteral("d:\\urllist.fle"))));
        RunCommand([] { RecordUrl(QStringLiteral("http://new.org/")); });
        QCOMPARE(DialogScript::shown().size(), 1);
        QCOMPARE(DialogScript::shown().first().text,
                 QStringLiteral("The file (d:\\urllist.fle) is to big for Tagsmith."));
        QCOMPARE(DialogScript::shown().first().title, kTitle);
        QCOMPARE(DialogScript::shown().first().icon, platform::Icon::Stop);
    }
};

QTEST_MAIN(TestDocumentWindow)
#include "test_document_window.moc"
