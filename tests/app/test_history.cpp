/*
 * Checks the history files for pages and browsers, the window that lists them, and the recent
 * files in the menu. An entry travels from program().historyEntry through AppendHistory to the top
 * of d:\history.fle or d:\browser.fle, the dialog mode deciding which; HistoryEntries reads such a
 * file back, and the window acts on the entry chosen from it. The files may hold repeats and paths
 * that have gone, because the filtering happens on reading and not on writing. The entry and the
 * mode are shared state and must both be set before AppendHistory is called.
 */
#include "app/history_window.h"
#include "app/main_window.h"
#include "app/menus.h"
#include "core/commands.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "platform/file_system.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/program_start.h"
#include "tests/support/test_environment.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QProxyStyle>
#include <QtTest>

namespace {

// Captions in menu order, each with its shortcut number in front, such as "&1 c:\f3.htm", so a
// comparison checks both order and numbering.
QStringList recentCaptions()
{
    QStringList captions;
    for (const QPointer<QAction> &a : program().frame.recentFiles)
        captions.append(a->text());
    return captions;
}

// Builds count history lines with numbered names starting at from: lines(0, 2) gives c:\f0.htm and
// c:\f1.htm, each with its line break. A count of zero gives no bytes.
QByteArray lines(int from, int count)
{
    QByteArray bytes;
    for (int i = from; i < from + count; ++i)
        bytes += "c:\\f" + QByteArray::number(i) + ".htm\r\n";
    return bytes;
}

// Returns null when no history window is showing, so tests use it both to find the window and to
// prove that it has closed.
HistoryWindow *historyWindow()
{
    for (QWidget *w : platform::Forms::loaded()) {
        // A form can still be loaded while hidden, so being of the right type is not enough.
        if (auto *h = qobject_cast<HistoryWindow *>(w); h && h->isVisible())
            return h;
    }
    return nullptr;
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An existing count of -1 stands for no file at all and 0 for a file without content; both
    // must end with just the new line.
    void appendKeepsTheNewestAnd251Older_data()
    {
        QTest::addColumn<int>("existing");
        QTest::addColumn<int>("expected");
        QTest::newRow("no file") << -1 << 1;
        QTest::newRow("empty file") << 0 << 1;
        QTest::newRow("ten lines") << 10 << 11;
        // One new line and the first 251 old ones make 252; the 49 oldest are dropped.
        QTest::newRow("300 lines") << 300 << 252;
    }

    void appendKeepsTheNewestAnd251Older()
    {
        QFETCH(int, existing);
        QFETCH(int, expected);
        TestEnvironment env;
        if (existing >= 0)
            env.writeFile(QStringLiteral("d:\\history.fle"), lines(0, existing));
        program().historyEntry = QStringLiteral("c:\\new.htm");
        // The mode selects the file that AppendHistory writes, here d:\history.fle.
        SetDialogMode(DialogMode::FileHistory);
        AppendHistory();
        const QStringList written = platform::fs::readLines(QStringLiteral("d:\\history.fle"));
        QCOMPARE(written.size(), expected);
        QCOMPARE(written.first(), QStringLiteral("c:\\new.htm"));
        // With no older lines there is no second entry to look at. Otherwise the former first line
        // must now come second, so the old order is kept.
        if (existing > 0)
            QCOMPARE(written.at(1), QStringLiteral("c:\\f0.htm"));
        // No temporary file may remain beside the history once the append is done.
        QVERIFY(!env.fileExists(QStringLiteral("d:\\history.tmp")));
        // Checked on the raw bytes, because a list of lines does not show whether the last one was
        // closed with a line break.
        QVERIFY(env.readFile(QStringLiteral("d:\\history.fle")).endsWith("\r\n"));
    }

    void browserEntriesGoToTheirOwnFile()
    {
        TestEnvironment env;
        program().historyEntry = QStringLiteral("c:\\net\\browser.exe");
        SetDialogMode(DialogMode::BrowserHistory);
        AppendHistory();
        QCOMPARE(env.readFile(QStringLiteral("d:\\browser.fle")), QByteArray("c:\\net\\browser.exe\r\n"));
        // The other history must stay untouched, so it must not come into being here.
        QVERIFY(!env.fileExists(QStringLiteral("d:\\history.fle")));
    }

    void windowListsExistingEntriesWithoutRepeats()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.writeFile(QStringLiteral("c:\\b.htm"), "b");
        // Repeats next to each other, a blank line, a file that has gone and a
        // last line without its line break.
        env.writeFile(QStringLiteral("d:\\history.fle"),
                      "c:\\a.htm\r\nc:\\a.htm\r\n\r\nc:\\gone.htm\r\nc:\\b.htm\r\nc:\\a.htm");
        // Of the six lines the second a.htm, the blank one and gone.htm are left out. The last
        // a.htm stays, because only neighbouring repeats are dropped and b.htm stands between
        // them.
        QCOMPARE(HistoryEntries(QStringLiteral("d:\\history.fle")),
                 (QStringList{QStringLiteral("c:\\a.htm"), QStringLiteral("c:\\b.htm"), QStringLiteral("c:\\a.htm")}));
        // A history that does not exist yet is read as an empty list and not as an error.
        QCOMPARE(HistoryEntries(QStringLiteral("d:\\missing.fle")), QStringList());
    }

    void windowReadsOnly251Lines()
    {
        TestEnvironment env;
        // All 300 pages have to exist, or entries would be dropped for being missing and the limit
        // would not be what is measured.
        for (int i = 0; i < 300; ++i)
            env.writeFile(QStringLiteral("c:\\f%1.htm").arg(i), "x");
        env.writeFile(QStringLiteral("d:\\history.fle"), lines(0, 300));
        const QStringList entries = HistoryEntries(QStringLiteral("d:\\history.fle"));
        // Entries f0 to f250 make 251, one fewer than the 252 lines an append can leave in the
        // file.
        QCOMPARE(entries.size(), 251);
        QCOMPARE(entries.last(), QStringLiteral("c:\\f250.htm"));
    }

    void choosingAFileEntryOpensIt()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "text a");
        env.writeFile(QStringLiteral("d:\\history.fle"), "c:\\a.htm\r\n");
        env.startMainWindow();
        RunMenuCommand(QStringLiteral("MnuFile"), 19);
        HistoryWindow *h = historyWindow();
        QVERIFY(h);
        QCOMPARE(h->windowTitle(), QStringLiteral("File History"));
        auto *list = h->findChild<QListWidget *>(QStringLiteral("List1"));
        QCOMPARE(list->count(), 1);
        // Calls the choice directly with the text of the entry, leaving mouse handling to the
        // click test further down.
        h->choose(list->item(0)->text());
        // Lets pending events run before the window is looked for again.
        flushEvents();
        QVERIFY(!historyWindow());
        QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("c:\\a.htm"));
    }

    void browserModeShowsTheBrowserHistory()
    {
        TestEnvironment env;
        // An empty file is enough here, since the entry has to exist to be listed and is never
        // started.
        env.writeFile(QStringLiteral("c:\\net\\browser.exe"), "");
        env.writeFile(QStringLiteral("d:\\browser.fle"), "c:\\net\\browser.exe\r\n");
        env.startMainWindow();
        NewDocument();
        RunMenuCommand(QStringLiteral("MnuRun"), 9);
        HistoryWindow *h = historyWindow();
        QVERIFY(h);
        // The window works in the mode Browser, while appending to the same file uses the mode
        // BrowserHistory.
        QCOMPARE(h->mode(), DialogMode::Browser);
        QCOMPARE(h->windowTitle(), QStringLiteral("Browser History"));
        QCOMPARE(h->findChild<QListWidget *>(QStringLiteral("List1"))->count(), 1);
    }

    // Some desktops activate a list entry on a single click as well, so one
    // click reaches the window twice: it must still choose once.
    void aClickOnABrowserEntryShowsThePageInItOnce()
    {
        // Makes the list behave like those desktops on whatever system the test runs. Every other
        // hint goes to the base style, so nothing else changes.
        class SingleClickStyle : public QProxyStyle {
        public:
            int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                          QStyleHintReturn *data) const override
            {
                if (hint == SH_ItemView_ActivateItemOnSingleClick)
                    return 1;
                return QProxyStyle::styleHint(hint, option, widget, data);
            }
        };
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\net\\browser.exe"), "");
        // This test really starts the entry, so the file needs the right to execute in addition to
        // existing.
        QFile::setPermissions(env.host(QStringLiteral("c:\\net\\browser.exe")), QFile::ReadOwner | QFile::ExeOwner);
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.writeFile(QStringLiteral("d:\\browser.fle"), "c:\\net\\browser.exe\r\n");
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\a.htm"));
        RunMenuCommand(QStringLiteral("MnuRun"), 9);
        HistoryWindow *h = historyWindow();
        QVERIFY(h);
        auto *list = h->findChild<QListWidget *>(QStringLiteral("List1"));
        // Setting a style on a widget does not hand over ownership, so this object has to stay
        // alive until the window has closed.
        SingleClickStyle style;
        list->setStyle(&style);
        h->show();
        // The rectangle is in the coordinates of the viewport, which is why the click is sent
        // there and not to the list itself.
        const QRect entry = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
        flushEvents();
        QVERIFY(!historyWindow());
        QCOMPARE(platform::ProgramStarts::commandLines(),
                 QStringList{QStringLiteral("c:\\net\\browser.exe c:\\a.htm")});
        // One line was there and one choice adds one more. Handling the click twice would have
        // left three lines and two starts.
        QCOMPARE(env.readFile(QStringLiteral("d:\\browser.fle")),
                 QByteArray("c:\\net\\browser.exe\r\nc:\\net\\browser.exe\r\n"));
    }

    // Opening f3 moves it from third to first place and shifts f1 and f2 down, while f4 stays
    // fourth. Opening a new file then pushes f4 out, since the list holds four.
    void recentFilesMoveToTheTop()
    {
        TestEnvironment env;
        for (int k = 1; k <= 4; ++k)
            WriteIni(QStringLiteral("Paths"), QStringLiteral("File%1").arg(k), QStringLiteral("c:\\f%1.htm").arg(k));
        // Only the files that are opened need to exist; the other entries are just text in the
        // ini.
        env.writeFile(QStringLiteral("c:\\f3.htm"), "3");
        env.writeFile(QStringLiteral("c:\\new.htm"), "n");
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\f3.htm"));
        QCOMPARE(recentCaptions(), (QStringList{QStringLiteral("&1 c:\\f3.htm"), QStringLiteral("&2 c:\\f1.htm"),
                                                QStringLiteral("&3 c:\\f2.htm"), QStringLiteral("&4 c:\\f4.htm")}));
        OpenDocumentFile(QStringLiteral("c:\\new.htm"));
        QCOMPARE(recentCaptions(), (QStringList{QStringLiteral("&1 c:\\new.htm"), QStringLiteral("&2 c:\\f3.htm"),
                                                QStringLiteral("&3 c:\\f1.htm"), QStringLiteral("&4 c:\\f2.htm")}));
        // Untitled documents never enter the list.
        NewDocument();
        QCOMPARE(recentCaptions().first(), QStringLiteral("&1 c:\\new.htm"));
        // The order is written back to File1 to File4 on this call, and the first and last are
        // enough to show that the new order was stored.
        SaveRecentLists();
        QCOMPARE(GetIni(QStringLiteral("Paths"), QStringLiteral("File1")), QStringLiteral("c:\\new.htm"));
        QCOMPARE(GetIni(QStringLiteral("Paths"), QStringLiteral("File4")), QStringLiteral("c:\\f2.htm"));
    }

    // A file picked from its folder keeps the host's spelling while an older
    // entry may hold the lower-cased name: both are the one open file, and a
    // second window on it would let one save undo the other.
    void aRecentEntryInAnotherCaseBringsTheOpenFileForward()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\Notes.TXT"), "notes");
        WriteIni(QStringLiteral("Paths"), QStringLiteral("File1"), QStringLiteral("c:\\web\\notes.txt"));
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\web\\Notes.TXT"));
        // Opening the file put its own spelling on top and left the older entry in second place,
        // so the list now names one file in two ways.
        QCOMPARE(recentCaptions().at(1), QStringLiteral("&2 c:\\web\\notes.txt"));
        RunMenuCommand(QStringLiteral("MnuFile"), 15);
        // Were the names compared with their case, the menu entry would have opened a second
        // window.
        QCOMPARE(DocumentWindows().size(), 1);
        QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("c:\\web\\Notes.TXT"));
    }

    void closingASavedDocumentTwiceRecordsItTwice()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\a.htm"), "a");
        env.startMainWindow();
        for (int i = 0; i < 2; ++i) {
            OpenDocumentFile(QStringLiteral("c:\\a.htm"));
            CurrentDocument()->close();
            // The close has to be finished before the next round opens the same page again, or
            // that page would still count as open.
            flushEvents();
        }
        // Every close adds a line even when it equals the one above. Reading drops such
        // neighbours, so the window still lists the page once.
        QCOMPARE(env.readFile(QStringLiteral("d:\\history.fle")), QByteArray("c:\\a.htm\r\nc:\\a.htm\r\n"));
        QCOMPARE(HistoryEntries(QStringLiteral("d:\\history.fle")).size(), 1);
    }
};

QTEST_MAIN(TestHistory)
#include "test_history.moc"
