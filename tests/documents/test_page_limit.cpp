// The size a page may have, with the original limits and with them lifted:
// opening by path and through File > Open File, typing and pasting at the
// room, and files too large to be read at all.
#include "core/messages.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/file_dialog.h"
#include "documents/text_box.h"
#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QLineEdit>
#include <QtTest>

using platform::DialogScript;

namespace {

const QString kPage = QStringLiteral("c:\\page.htm");
constexpr qint64 k16MiB = 16 * 1024 * 1024;

// A page no codec takes as text: NUL bytes, bytes that are no UTF-8, and
// line breaks of every kind, `size` bytes in all, ending with CR LF.
QByteArray binaryPage(qint64 size)
{
    const QByteArray line = QByteArray("<P>caf\xc3\xa9 \xff\xfe\x00 end\x80</P>\n<B>\x01\xc3</B>\r\rtext\r\n", 38);
    QByteArray bytes;
    bytes.reserve(size);
    while (bytes.size() + line.size() < size - 2)
        bytes += line;
    bytes += QByteArray(size - 2 - bytes.size(), 'x');
    bytes += "\r\n";
    return bytes;
}

// Bytes this process has read from files so far.
qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// A file of `size` bytes that takes no room on the disk, for sizes no test
// should write.
void writeSparse(const TestEnvironment &env, const QString &dosPath, qint64 size)
{
    QFile f(env.host(dosPath));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(size));
}

void startWith(TestEnvironment &env, bool lifted)
{
    env.liftLimits(lifted);
    env.startMainWindow();
    QCOMPARE(LimitsLifted(), lifted);
}

// File > Open File, the name typed and OK pressed.
void openThroughTheDialog(const QString &name)
{
    if (!triggerAction(QStringLiteral("MnuFile(1)")))
        return;
    FileDialog *d = loaded<FileDialog>();
    QVERIFY(d);
    d->setDirectory(QStringLiteral("c:\\"));
    child<QLineEdit>(d, QStringLiteral("Text1"))->setText(name);
    d->ok();
    flushEvents();
}

} // namespace

class TestPageLimit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theLimitInForce()
    {
        for (const bool lifted : {false, true}) {
            TestEnvironment env;
            startWith(env, lifted);
            QCOMPARE(DocumentLimit(), lifted ? LiftedDocumentLength : MaxDocumentLength);
            QCOMPARE(TextBox::limit(), DocumentLimit());
            QCOMPARE(filedialog::OpenLimit(), lifted ? qint64(LiftedDocumentLength) : filedialog::MaxOpenBytes);
            env.closeAllWindows();
        }
    }

    void openingAPage_data()
    {
        QTest::addColumn<bool>("lifted");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("dialog"); // File > Open File, or by path
        QTest::addColumn<bool>("opens");
        const bool on = true;
        const bool off = false;
        QTest::newRow("original, 64000 by path") << off << qint64(64000) << false << true;
        QTest::newRow("original, 64001 by path") << off << qint64(64001) << false << false;
        QTest::newRow("original, 63001 in the dialog") << off << qint64(63001) << true << false;
        QTest::newRow("original, 16 MiB by path") << off << k16MiB << false << false;
        QTest::newRow("lifted, 110 KB by path") << on << qint64(110000) << false << true;
        QTest::newRow("lifted, 110 KB in the dialog") << on << qint64(110000) << true << true;
        QTest::newRow("lifted, 16 MiB by path") << on << k16MiB << false << true;
        QTest::newRow("lifted, 16 MiB + 1 by path") << on << k16MiB + 1 << false << false;
        QTest::newRow("lifted, 16 MiB + 1 in the dialog") << on << k16MiB + 1 << true << false;
    }
    // A page opens, and comes back byte for byte, whatever it holds, up to
    // the limit in force; one byte more is refused with the message of the
    // way it was opened.
    void openingAPage()
    {
        QFETCH(bool, lifted);
        QFETCH(qint64, size);
        QFETCH(bool, dialog);
        QFETCH(bool, opens);
        TestEnvironment env;
        const QByteArray bytes = binaryPage(size);
        env.writeFile(kPage, bytes);
        startWith(env, lifted);
        if (dialog)
            openThroughTheDialog(QStringLiteral("page.htm"));
        else
            OpenDocumentFile(kPage);
        if (!opens) {
            QCOMPARE(DocumentWindows().size(), 0);
            QCOMPARE(DialogScript::lastText(),
                     dialog ? QStringLiteral("The file (c:\\page.htm)\n is to large for and cant be opened by Tagsmith.")
                            : QStringLiteral("The file (c:\\page.htm) is to big for Tagsmith."));
            return;
        }
        DocumentWindow *doc = CurrentDocument();
        QVERIFY(doc);
        QCOMPARE(doc->textBox()->savedLength(), int(size));
        // An edit and its undoing: the page is made again from the text.
        doc->textBox()->setSelStart(3);
        QTest::keyClick(doc->textBox(), Qt::Key_Delete);
        QCOMPARE(doc->textBox()->savedLength(), int(size) - 1);
        QVERIFY(triggerAction(QStringLiteral("MnuEdit(0)")));
        QVERIFY(doc->isChanged());
        QVERIFY(triggerAction(QStringLiteral("MnuFile(4)")));
        QVERIFY(env.readFile(kPage) == bytes);
        env.closeAllWindows();
    }

    void aFileOf200MBIsRefusedUnread_data()
    {
        QTest::addColumn<bool>("lifted");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("original, by path") << false << false;
        QTest::newRow("lifted, by path") << true << false;
        QTest::newRow("lifted, in the dialog") << true << true;
    }
    void aFileOf200MBIsRefusedUnread()
    {
        QFETCH(bool, lifted);
        QFETCH(bool, dialog);
        TestEnvironment env;
        writeSparse(env, kPage, 200 * 1000 * 1000);
        startWith(env, lifted);
        const qint64 before = bytesRead();
        if (dialog)
            openThroughTheDialog(QStringLiteral("page.htm"));
        else
            OpenDocumentFile(kPage);
        QVERIFY2(bytesRead() - before < 1024 * 1024, qPrintable(QString::number(bytesRead() - before)));
        QCOMPARE(DocumentWindows().size(), 0);
        QVERIFY(DialogScript::lastText().contains(QLatin1String(" is to ")));
        env.closeAllWindows();
    }

    void typingAndPastingAtTheRoom_data()
    {
        QTest::addColumn<bool>("lifted");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("takes");
        QTest::newRow("original, at 64000") << false << qint64(64000) << false;
        QTest::newRow("lifted, at 64000") << true << qint64(64000) << true;
        QTest::newRow("lifted, at 16 MiB") << true << k16MiB << false;
    }
    // A key and a paste go in while the page has room under the limit in
    // force, and stop at it.
    void typingAndPastingAtTheRoom()
    {
        QFETCH(bool, lifted);
        QFETCH(qint64, size);
        QFETCH(bool, takes);
        TestEnvironment env;
        const QByteArray bytes = QByteArray(size - 2, 'x') + "\r\n";
        env.writeFile(kPage, bytes);
        startWith(env, lifted);
        OpenDocumentFile(kPage);
        DocumentWindow *doc = CurrentDocument();
        QVERIFY(doc);
        TextBox *box = doc->textBox();
        QCOMPARE(box->room(), takes ? DocumentLimit() - int(size) : 0);
        box->setSelStart(0);
        QTest::keyClick(box, Qt::Key_A);
        QCOMPARE(box->savedLength(), int(size) + (takes ? 1 : 0));
        const QString pasted = QStringLiteral("<P>pasted</P>\r\n").repeated(100);
        platform::clipboard::setText(pasted);
        QVERIFY(triggerAction(QStringLiteral("MnuEdit(4)")));
        QCOMPARE(box->savedLength(), int(size) + (takes ? 1 + int(pasted.size()) : 0));
        QCOMPARE(box->text().startsWith(QStringLiteral("a<P>pasted</P>")), takes);
        QCOMPARE(doc->isChanged(), takes);
        env.closeAllWindows();
    }
};

QTEST_MAIN(TestPageLimit)
#include "test_page_limit.moc"
