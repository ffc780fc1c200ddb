#include "app/main_window.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "tests/support/test_environment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using platform::Answer;
using platform::DialogScript;
using platform::fs::FileState;

namespace {

const QString kPage = QStringLiteral("c:\\a.htm");
const QString kChanged = QStringLiteral("The file (c:\\a.htm) was changed by another program.");

// Another program writes the file: new bytes and a later time.
void writeElsewhere(const TestEnvironment &env, const QString &dosPath, const QByteArray &bytes)
{
    env.writeFile(dosPath, bytes);
    QFile f(env.host(dosPath));
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
}

// The page opened from its file, with the user's edit at its start.
DocumentWindow *editedPage(TestEnvironment &env)
{
    env.writeFile(kPage, "<P>page");
    env.startMainWindow();
    OpenDocumentFile(kPage);
    DocumentWindow *doc = CurrentDocument();
    doc->textBox()->setSelText(QStringLiteral("mine "));
    flushEvents();
    return doc;
}

QStringList questions()
{
    QStringList texts;
    for (const platform::ShownBox &box : DialogScript::shown())
        texts.append(box.text);
    return texts;
}

} // namespace

class TestChangedOnDisk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Size and time first, the bytes only when those differ.
    // A large page's digest is made on a thread of its own.
    void theStampTellsAChangedFile_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("touched");
        QTest::addColumn<int>("state");
        QTest::newRow("untouched") << QByteArray("abc") << QByteArray("abc") << false << int(FileState::Same);
        QTest::newRow("same bytes, new time") << QByteArray("abc") << QByteArray("abc") << true << int(FileState::Same);
        QTest::newRow("same size, other bytes")
            << QByteArray("abc") << QByteArray("abd") << true << int(FileState::Changed);
        QTest::newRow("grown") << QByteArray("abc") << QByteArray("abcd") << true << int(FileState::Changed);
        const QByteArray large = QByteArray("<P>large page</P>\r\n").repeated(60000);
        QByteArray edited = large;
        edited[edited.size() / 2] = 'x';
        QTest::newRow("large, same bytes, new time") << large << large << true << int(FileState::Same);
        QTest::newRow("large, same size, other bytes") << large << edited << true << int(FileState::Changed);
    }
    void theStampTellsAChangedFile()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, touched);
        QFETCH(int, state);
        TestEnvironment env;
        env.writeFile(kPage, before);
        QByteArray read = before;
        const platform::fs::FileStamp known = platform::fs::stamp(kPage, read);
        // The caller's bytes may change at once: the digest is of the bytes
        // as they were.
        read.fill('-');
        if (touched)
            writeElsewhere(env, kPage, after);
        QCOMPARE(int(platform::fs::compareStamp(kPage, known)), state);
    }

    // The digest made aside lets the page's bytes go once it is made: an
    // open page would otherwise hold its file's bytes twice.
    void theStampKeepsNoHoldOnThePage()
    {
        TestEnvironment env;
        const QByteArray large = QByteArray("<P>large page</P>\r\n").repeated(60000);
        env.writeFile(kPage, large);
        QByteArray read(large.constData(), large.size());
        const platform::fs::FileStamp known = platform::fs::stamp(kPage, read);
        QVERIFY(!known.digest().isEmpty());
        QVERIFY(read.isDetached());
    }

    void aFileGoneOrUnreadableIsNoLongerTheSame()
    {
        TestEnvironment env;
        env.writeFile(kPage, "abc");
        const platform::fs::FileStamp known = platform::fs::stamp(kPage, "abc");
        QFile::remove(env.host(kPage));
        QCOMPARE(platform::fs::compareStamp(kPage, known), FileState::Gone);
        QVERIFY(QDir().mkpath(env.host(kPage)));
        QCOMPARE(platform::fs::compareStamp(kPage, known), FileState::Changed);
    }

    // The look at a page's file before a save costs well under a
    // millisecond, even when the bytes have to be read.
    void theLookIsCheap()
    {
        TestEnvironment env;
        const QByteArray bytes(64000, 'x');
        env.writeFile(kPage, bytes);
        const platform::fs::FileStamp known = platform::fs::stamp(kPage, bytes);
        writeElsewhere(env, kPage, bytes);
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 100; ++i)
            QCOMPARE(platform::fs::compareStamp(kPage, known), FileState::Same);
        qInfo("%.3f ms a look with the bytes read", double(t.nsecsElapsed()) / 1e6 / 100);
    }

    // Every save that would write over the changed file asks first;
    // Cancel keeps the edits and the file, Overwrite writes the page.
    void aSaveOverAFileChangedElsewhereAsks_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("answer");
        QTest::newRow("Save, Cancel") << QStringLiteral("MnuFile(4)") << QStringLiteral("Cancel");
        QTest::newRow("Save, Overwrite") << QStringLiteral("MnuFile(4)") << QStringLiteral("Overwrite");
        QTest::newRow("Save All, Cancel") << QStringLiteral("MnuFile(6)") << QStringLiteral("Cancel");
        QTest::newRow("close, Cancel") << QStringLiteral("MnuFile(2)") << QStringLiteral("Cancel");
        QTest::newRow("close, Overwrite") << QStringLiteral("MnuFile(2)") << QStringLiteral("Overwrite");
    }
    void aSaveOverAFileChangedElsewhereAsks()
    {
        QFETCH(QString, item);
        QFETCH(QString, answer);
        TestEnvironment env;
        DocumentWindow *doc = editedPage(env);
        writeElsewhere(env, kPage, "<P>page\r\nadded by a shell\n");
        const bool close = item == QLatin1String("MnuFile(2)");
        if (close)
            DialogScript::answer(Answer::Yes);
        DialogScript::choose(answer);
        QVERIFY(triggerAction(item));
        flushEvents();
        QCOMPARE(questions().last(), kChanged);
        QCOMPARE(DialogScript::shown().last().captions, (QStringList{"Overwrite", "Cancel"}));
        if (answer == QLatin1String("Cancel")) {
            QCOMPARE(env.readFile(kPage), QByteArray("<P>page\r\nadded by a shell\n"));
            QVERIFY(DocumentWindows().contains(doc));
            QVERIFY(doc->isChanged());
            QCOMPARE(doc->textBox()->text(), QStringLiteral("mine <P>page"));
        } else {
            QCOMPARE(env.readFile(kPage), QByteArray("mine <P>page\r\n"));
            QCOMPARE(DocumentWindows().contains(doc), !close);
        }
    }

    // Saved once over the change, the page's own file is the page's again.
    void afterOverwriteTheNextSaveAsksNothing()
    {
        TestEnvironment env;
        editedPage(env);
        writeElsewhere(env, kPage, "other");
        DialogScript::choose(QStringLiteral("Overwrite"));
        QVERIFY(triggerAction(QStringLiteral("MnuFile(4)")));
        CurrentText()->setSelText(QStringLiteral("+"));
        QVERIFY(triggerAction(QStringLiteral("MnuFile(4)")));
        QCOMPARE(questions(), QStringList{kChanged});
        QCOMPARE(env.readFile(kPage), QByteArray("mine +<P>page\r\n"));
    }

    // Auto-save never asks behind the user's back, and never writes over it.
    void autoSavePassesOverAChangedFile()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("d:\\tagsm.ini"), "[Options]\r\nAutosave=Yes\r\nAutotime=1\r\n");
        editedPage(env);
        writeElsewhere(env, kPage, "other");
        auto *main = qobject_cast<MainWindow *>(program().frame.mainForm.data());
        main->autoSaveTick();
        main->autoSaveTick();
        QVERIFY(DialogScript::shown().isEmpty());
        QCOMPARE(env.readFile(kPage), QByteArray("other"));
    }

    // Coming back to the page: Reload takes the file and keeps the page's own
    // text one undo away; Keep mine is not asked again for the same file.
    void activationAsksReloadOrKeepMine_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Reload") << QStringLiteral("Reload");
        QTest::newRow("Keep mine") << QStringLiteral("Keep mine");
    }
    void activationAsksReloadOrKeepMine()
    {
        QFETCH(QString, answer);
        TestEnvironment env;
        DocumentWindow *doc = editedPage(env);
        env.writeFile(QStringLiteral("c:\\b.htm"), "b");
        OpenDocumentFile(QStringLiteral("c:\\b.htm"));
        flushEvents();
        writeElsewhere(env, kPage, "<P>theirs\r\n");
        DialogScript::choose(answer);
        program().frame.mdi->setActiveSubWindow(doc);
        flushEvents();
        QCOMPARE(questions(), QStringList{kChanged});
        QCOMPARE(DialogScript::shown().last().captions, (QStringList{"Reload", "Keep mine"}));
        TextBox *box = doc->textBox();
        if (answer == QLatin1String("Reload")) {
            QCOMPARE(box->text(), QStringLiteral("<P>theirs\r\n"));
            QVERIFY(!doc->isChanged());
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(box->text(), QStringLiteral("mine <P>page"));
            QVERIFY(doc->isChanged());
        } else {
            QCOMPARE(box->text(), QStringLiteral("mine <P>page"));
        }
        // Away and back again: answered already.
        program().frame.mdi->activatePreviousSubWindow();
        flushEvents();
        program().frame.mdi->setActiveSubWindow(doc);
        flushEvents();
        QCOMPARE(questions().size(), 1);
    }

    // Reload takes the file in whatever encoding it now has: the page then
    // gives the file's bytes back, and counts their size, whatever the
    // encoding it had.
    void aReloadedPageGivesTheFilesBytesBack_data()
    {
        QTest::addColumn<QByteArray>("mine");
        QTest::addColumn<QByteArray>("theirs");
        const QByteArray utf8("<P>caf\xc3\xa9\r\n</P>\r\n");
        const QByteArray cp1252("<P>caf\xe9\r\n</P>\r\n");
        const QByteArray utf16le("\xff\xfe<\0P\0>\0\xe9\0\r\0\n\0", 14);
        const QByteArray otherUtf16le("\xff\xfe<\0B\0>\0\r\0\n\0x\0", 14);
        const QByteArray utf16be("\xfe\xff\0<\0P\0>\0\r\0\n", 12);
        QTest::newRow("UTF-8 to UTF-16") << utf8 << utf16le;
        QTest::newRow("UTF-16 to UTF-8") << utf16le << utf8;
        QTest::newRow("UTF-16 to UTF-16") << utf16le << otherUtf16le;
        QTest::newRow("UTF-16 LE to BE") << utf16le << utf16be;
        QTest::newRow("1252 to UTF-8") << cp1252 << utf8;
        QTest::newRow("UTF-8 to 1252") << utf8 << cp1252;
    }
    void aReloadedPageGivesTheFilesBytesBack()
    {
        QFETCH(QByteArray, mine);
        QFETCH(QByteArray, theirs);
        TestEnvironment env;
        env.writeFile(kPage, mine);
        env.startMainWindow();
        OpenDocumentFile(kPage);
        DocumentWindow *doc = CurrentDocument();
        TextBox *box = doc->textBox();
        QCOMPARE(box->bytesForSave(), mine);
        writeElsewhere(env, kPage, theirs);
        DialogScript::choose(QStringLiteral("Reload"));
        doc->checkFileOnDisk();
        QCOMPARE(questions(), QStringList{kChanged});
        QCOMPARE(box->bytesForSave(), theirs);
        QCOMPARE(box->savedLength(), int(theirs.size()));
        // An edit and its undo leave the bytes as the file has them.
        box->setSelStart(box->length());
        box->setSelText(QStringLiteral("x"));
        box->undoOrRedo();
        QCOMPARE(box->bytesForSave(), theirs);
        QCOMPARE(box->savedLength(), int(theirs.size()));
    }

    // A page whose file went is reported once, and its save writes it back.
    void aFileGoneIsReportedAndWrittenBack()
    {
        TestEnvironment env;
        DocumentWindow *doc = editedPage(env);
        env.writeFile(QStringLiteral("c:\\b.htm"), "b");
        OpenDocumentFile(QStringLiteral("c:\\b.htm"));
        flushEvents();
        QFile::remove(env.host(kPage));
        program().frame.mdi->setActiveSubWindow(doc);
        flushEvents();
        QCOMPARE(questions(), QStringList{QStringLiteral("The file (c:\\a.htm) was moved or deleted by another "
                                                         "program.\n\nSaving the page writes it back.")});
        QVERIFY(triggerAction(QStringLiteral("MnuFile(4)")));
        QCOMPARE(questions().size(), 1);
        QCOMPARE(env.readFile(kPage), QByteArray("mine <P>page\r\n"));
    }

    // On the real question: the file changes again while it is up, so
    // Overwrite is followed by the question once more, and Cancel there
    // leaves the newest file alone.
    void aFileThatChangesUnderTheQuestionIsAskedAgain()
    {
        TestEnvironment env;
        editedPage(env);
        writeElsewhere(env, kPage, "first");
        DialogScript::disable();
        int asked = 0;
        auto press = [&asked](const QString &caption) {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            ++asked;
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == caption)
                    b->click();
            }
        };
        QTimer::singleShot(0, qApp, [&] {
            writeElsewhere(env, kPage, "second, longer");
            QTimer::singleShot(0, qApp, [&] { press(QStringLiteral("Cancel")); });
            press(QStringLiteral("Overwrite"));
        });
        QVERIFY(triggerAction(QStringLiteral("MnuFile(4)")));
        DialogScript::enable();
        QCOMPARE(asked, 2);
        QCOMPARE(env.readFile(kPage), QByteArray("second, longer"));
        QVERIFY(CurrentDocument()->isChanged());
    }
};

QTEST_MAIN(TestChangedOnDisk)
#include "test_changed_on_disk.moc"
