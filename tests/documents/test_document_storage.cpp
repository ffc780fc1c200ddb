#include "core/program.h"
#include "documents/document_storage.h"
#include "documents/text_box.h"
#include "tests/support/test_environment.h"

#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// A page of `lines` lines of `width` characters, each different.
QString page(int lines, int width)
{
    QString text;
    text.reserve(qsizetype(lines) * (width + 2));
    for (int i = 0; i < lines; ++i) {
        QString line = QStringLiteral("<TR><TD>%1</TD>").arg(i);
        while (line.size() < width)
            line += QLatin1Char('a' + char(line.size() % 26));
        line.truncate(width);
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

// The bytes the page's content needs: its characters, and a piece and a line
// entry for each line.
std::size_t contentBytes(const QTextDocument &document)
{
    return std::size_t(document.characterCount()) * 2 + std::size_t(document.blockCount()) * (2 * 32 + 72);
}

// Where the two documents' texts or lines differ; empty when they agree.
QString difference(const QTextDocument &a, const QTextDocument &b)
{
    if (a.toPlainText() != b.toPlainText())
        return QStringLiteral("the texts differ");
    if (a.blockCount() != b.blockCount())
        return QStringLiteral("%1 lines against %2").arg(a.blockCount()).arg(b.blockCount());
    for (QTextBlock x = a.begin(), y = b.begin(); x.isValid(); x = x.next(), y = y.next()) {
        if (x.position() != y.position() || x.text() != y.text())
            return QStringLiteral("line %1 differs").arg(x.blockNumber());
    }
    return QString();
}

} // namespace

class TestDocumentStorage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void givesBackTheRoomAPageGrewInto_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("width");
        QTest::newRow("many short lines") << 60000 << 100;
        QTest::newRow("a few long lines") << 4 << 400000;
    }
    void givesBackTheRoomAPageGrewInto()
    {
        QFETCH(int, lines);
        QFETCH(int, width);
        const QString text = page(lines, width);
        QTextDocument document;
        QTextDocument reference;
        document.setPlainText(text);
        reference.setPlainText(text);
        const std::size_t before = DocumentStorageBytes(&document);
        QVERIFY(before > contentBytes(document) * 5 / 4);
        QVERIFY(CompactDocumentStorage(&document));
        QVERIFY2(
            DocumentStorageBytes(&document) <= contentBytes(document) * 21 / 20 + 1024 * 1024,
            qPrintable(
                QStringLiteral("%1 bytes for %2").arg(DocumentStorageBytes(&document)).arg(contentBytes(document))));
        QVERIFY2(difference(document, reference).isEmpty(), qPrintable(difference(document, reference)));
        // Done once, there is nothing more to give back.
        QVERIFY(!CompactDocumentStorage(&document));
    }

    // Edits, undo and redo after the storage shrank, past every margin so
    // that each part grows again, leave the same text as in a document
    // that never shrank.
    void editsAfterwardsGoAsInAnyDocument()
    {
        const QString text = page(20000, 60);
        QTextDocument document;
        QTextDocument reference;
        document.setPlainText(text);
        reference.setPlainText(text);
        // Edits before it, with the history then dropped, leave text no
        // piece reaches and pieces freed below the highest one in use.
        for (QTextDocument *d : {&document, &reference}) {
            QTextCursor c(d);
            for (int i = 0; i < 300; ++i) {
                c.setPosition((i * 7919) % (d->characterCount() - 40));
                c.setPosition(c.position() + 30, QTextCursor::KeepAnchor);
                c.insertText(i % 2 ? QStringLiteral("x\ny") : QString());
            }
            d->clearUndoRedoStacks();
        }
        QVERIFY(CompactDocumentStorage(&document));
        QVERIFY(difference(document, reference).isEmpty());
        const QStringList pieces = {QStringLiteral("q"), QStringLiteral("\n"), QStringLiteral("<B>bold</B>\n<I>"),
                                    QString(4000, QLatin1Char('z')), page(40, 20)};
        QRandomGenerator random(11);
        for (int step = 0; step < 3000; ++step) {
            const int action = int(random.bounded(10));
            const int length = document.characterCount() - 1;
            const int at = int(random.bounded(length + 1));
            const int span = std::min(length - at, int(random.bounded(200)));
            const QString piece = pieces.at(int(random.bounded(qsizetype(pieces.size()))));
            for (QTextDocument *d : {&document, &reference}) {
                if (action == 0) {
                    d->undo();
                } else if (action == 1) {
                    d->redo();
                } else {
                    QTextCursor c(d);
                    c.setPosition(at);
                    c.setPosition(at + span, QTextCursor::KeepAnchor);
                    if (action < 4)
                        c.removeSelectedText();
                    else
                        c.insertText(piece);
                }
            }
            if (step % 250 == 0)
                QVERIFY2(difference(document, reference).isEmpty(),
                         qPrintable(QStringLiteral("step %1: ").arg(step) + difference(document, reference)));
        }
        QVERIFY2(difference(document, reference).isEmpty(), qPrintable(difference(document, reference)));
        // And every step undone gives the page back.
        while (document.isUndoAvailable())
            document.undo();
        while (reference.isUndoAvailable())
            reference.undo();
        QVERIFY(difference(document, reference).isEmpty());
    }

    // The history names places in the storage: a document with one keeps
    // its storage as it is, and its undo still works.
    void leavesADocumentWithHistoryAlone()
    {
        const QString text = page(20000, 60);
        QTextDocument document;
        document.setPlainText(text);
        const QString original = document.toPlainText();
        QTextCursor c(&document);
        c.setPosition(500);
        c.setPosition(90000, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        const std::size_t before = DocumentStorageBytes(&document);
        QVERIFY(!CompactDocumentStorage(&document));
        QCOMPARE(DocumentStorageBytes(&document), before);
        document.undo();
        QCOMPARE(document.toPlainText(), original);
    }

    // A page read into the text box takes no more than its content and the
    // margins, and is saved as it was read.
    void aPageReadInTakesItsSize()
    {
        TestEnvironment env;
        program().options.limits = Limits::Lifted;
        const QByteArray bytes = page(30000, 90).toLatin1();
        TextBox box;
        box.loadBytes(bytes);
        QVERIFY2(DocumentStorageBytes(box.document()) <= contentBytes(*box.document()) * 21 / 20 + 1024 * 1024,
                 qPrintable(QString::number(DocumentStorageBytes(box.document()))));
        QCOMPARE(box.bytesForSave(), bytes);
        box.setSelStart(1000);
        box.setSelText(QStringLiteral("typed\r\n"));
        QVERIFY(box.bytesForSave() != bytes);
        box.undoOrRedo();
        QCOMPARE(box.bytesForSave(), bytes);
    }
};

QTEST_MAIN(TestDocumentStorage)
#include "test_document_storage.moc"
