// What editing writes into a page's file, through the real windows: every
// line break the editor adds (a key, a paste, a macro, a builder, a merge,
// the break a save appends) is of the page's own kind, and the bytes the page
// had stay as they were.

#include "app/main_window.h"
#include "builders/table_form.h"
#include "core/program.h"
#include "custom/macros.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/merge_form.h"
#include "documents/text_box.h"
#include "platform/forms.h"
#include "tests/support/test_environment.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kPage = QStringLiteral("c:\\web\\page.htm");

// The page opened from its file as the user opens one, current and focused,
// with the menus that need a document shown.
TextBox *openFile(TestEnvironment &env, const QByteArray &bytes)
{
    env.writeFile(kPage, bytes);
    MainWindow *main = env.startMainWindow();
    OpenDocumentFile(kPage);
    main->housekeepingTick();
    FocusCurrentDocument();
    return CurrentText();
}

bool save()
{
    return triggerAction(QStringLiteral("MnuFile(4)"));
}

// The page's text with every line break written as `brk`.
QByteArray withBreaks(const TextBox *box, const QByteArray &brk)
{
    return box->text().toUtf8().replace("\r\n", brk);
}

QByteArray utf16le(const QString &text)
{
    QByteArray out;
    for (const QChar c : text)
        out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return out;
}

template <typename T> T *loadedForm()
{
    flushEvents();
    return loaded<T>();
}

} // namespace

class TestPageBytes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Enter and typing, saved with File > Save File.
    void typedLinesTakeThePagesLineBreaks_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("lf") << QByteArray("<BODY>\n</BODY>\n") << QByteArray("<BODY>\none\ntwo\n</BODY>\n");
        QTest::newRow("cr") << QByteArray("<BODY>\r</BODY>\r") << QByteArray("<BODY>\rone\rtwo\r</BODY>\r");
        QTest::newRow("cr lf") << QByteArray("<BODY>\r\n</BODY>\r\n")
                               << QByteArray("<BODY>\r\none\r\ntwo\r\n</BODY>\r\n");
        // The first break decides; the others keep their bytes.
        QTest::newRow("mixed") << QByteArray("<BODY>\n</BODY>\r\n<!-- end -->\r")
                               << QByteArray("<BODY>\none\ntwo\n</BODY>\r\n<!-- end -->\r");
        // The break a save appends is of the page's kind too.
        QTest::newRow("lf, none at the end") << QByteArray("<BODY>\n</BODY>")
                                             << QByteArray("<BODY>\none\ntwo\n</BODY>\n");
        QTest::newRow("no break yet") << QByteArray("<BODY>") << QByteArray("<BODY>\r\none\r\ntwo\r\n");
    }
    void typedLinesTakeThePagesLineBreaks()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, saved);
        TestEnvironment env;
        TextBox *box = openFile(env, page);
        QVERIFY(box);
        box->moveCursor(QTextCursor::Start);
        box->moveCursor(QTextCursor::EndOfLine);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("one"));
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("two"));
        QVERIFY(save());
        QCOMPARE(env.readFile(kPage), saved);
    }

    // A UTF-16 page saved unedited is the same file; typed into, it stays
    // UTF-16, the break a save appends included.
    void aUtf16PageStaysUtf16()
    {
        TestEnvironment env;
        const QString mark(QChar(0xFEFF));
        const QByteArray page = utf16le(mark + QStringLiteral("<HTML>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n"));
        TextBox *box = openFile(env, page);
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("<HTML>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n"));
        QVERIFY(save());
        QCOMPARE(env.readFile(kPage), page);
        box->setSelStart(14);
        QTest::keyClick(box, Qt::Key_Return);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("caf\u00e9"));
        QCoreApplication::sendEvent(box, &press);
        box->moveCursor(QTextCursor::End);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Backspace);
        QVERIFY(save());
        QCOMPARE(env.readFile(kPage),
                 utf16le(mark + QStringLiteral("<HTML>\r\n<BODY>\r\ncaf\u00e9\r\n</BODY>\r\n</HTML\r\n")));
    }

    // The commands that put lines in, on an LF page: the page's text as the
    // program sees it, every break written as LF.
    void insertedLinesTakeThePagesLineBreaks_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("paste") << "paste";
        QTest::newRow("macro with {Enter}") << "macro";
        QTest::newRow("custom table") << "table";
        QTest::newRow("merge, insert all") << "merge";
    }
    void insertedLinesTakeThePagesLineBreaks()
    {
        QFETCH(QString, command);
        TestEnvironment env;
        const QByteArray page("<HTML>\n<BODY>\n</BODY>\n</HTML>\n");
        TextBox *box = openFile(env, page);
        QVERIFY(box);
        box->setSelStart(int(box->text().indexOf(QStringLiteral("<BODY>")) + 6));
        if (command == QLatin1String("paste")) {
            QGuiApplication::clipboard()->setText(QStringLiteral("<P>a</P>\r\n<P>b</P>\n<P>c</P>\r"));
            QVERIFY(triggerAction(QStringLiteral("MnuEdit(4)")));
        } else if (command == QLatin1String("macro")) {
            env.writeFile(QStringLiteral("d:\\macro.fle"), "M|<P>{Enter}text{Enter 2}</P>~\r\n");
            PlayMacro(QStringLiteral("M"));
        } else if (command == QLatin1String("table")) {
            QVERIFY(triggerAction(QStringLiteral("MnuInsert(1)")));
            QPointer<TableForm> form = loadedForm<TableForm>();
            QVERIFY(form);
            child<QLineEdit>(form, QStringLiteral("Text1"))->setText(QStringLiteral("Prices"));
            child<QPushButton>(form, QStringLiteral("Command1(0)"))->click();
            flushEvents();
            QVERIFY(form.isNull());
        } else {
            env.writeFile(QStringLiteral("c:\\other.htm"), "one\r\ntwo\r\nthree\r\n");
            QVERIFY(triggerAction(QStringLiteral("MnuTools(8)")));
            auto *form = loadedForm<MergeForm>();
            QVERIFY(form);
            child<QLineEdit>(form, QStringLiteral("Text1"))->setText(QStringLiteral("c:\\other.htm"));
            form->press(2);
            form->close();
            flushEvents();
        }
        QVERIFY(box->text().count(QStringLiteral("\r\n")) > 6);
        QVERIFY(save());
        const QByteArray saved = env.readFile(kPage);
        QCOMPARE(saved, withBreaks(box, "\n"));
        QVERIFY(saved.startsWith("<HTML>\n<BODY>"));
        QVERIFY(saved.endsWith("</BODY>\n</HTML>\n"));
    }
};

QTEST_MAIN(TestPageBytes)
#include "test_page_bytes.moc"
