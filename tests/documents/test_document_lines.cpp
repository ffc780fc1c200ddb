/*
 * Checks the line reader DocumentLines against the blocks of the QTextDocument it reads. The
 * helper walks both side by side and returns a description of the first mismatch, or an empty
 * string. One test tries fixed texts from every start offset; the other edits documents at random
 * and compares after each edit, once from the top and once from a random offset.
 */
#include "documents/document_lines.h"

#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// Every line from `from` on as the reader gives it, against Qt's own copy
// of each block; empty when they agree.
QString disagreement(const QTextDocument &document, int from)
{
    // characterCount() counts the closing paragraph mark, so the last valid position is one less,
    // and 0 for an empty document. An offset outside the text is expected to act like the nearest
    // end: -1 starts at the first line, a too large one at the last.
    QTextBlock expected = document.findBlock(std::clamp(from, 0, document.characterCount() - 1));
    DocumentLines lines(&document, from);
    for (; !lines.atEnd(); lines.next(), expected = expected.next()) {
        // Catches a reader that runs on too long; the check after the loop catches one that stops
        // too early.
        if (!expected.isValid())
            return QStringLiteral("a line past the last");
        if (lines.block() != expected || lines.position() != expected.position())
            return QStringLiteral("line %1 out of place").arg(expected.blockNumber());
        if (lines.line() != expected.text())
            return QStringLiteral("line %1 reads \"%2\", not \"%3\"")
                .arg(expected.blockNumber())
                .arg(lines.line().toString(), expected.text());
    }
    return expected.isValid() ? QStringLiteral("line %1 left out").arg(expected.blockNumber()) : QString();
}

} // namespace

// The lines read in the document's storage are the document's lines, however
// edits, undo and redo have left its text in pieces.
class TestDocumentLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsEveryLineOfAText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("one line") << QStringLiteral("<P>one</P>");
        QTest::newRow("lf breaks") << QStringLiteral("a\nbc\n\ndef\n");
        QTest::newRow("crlf breaks") << QStringLiteral("a\r\nbc\r\n\r\ndef");
        QTest::newRow("only breaks") << QStringLiteral("\n\n\n");
        // U+2029 parts paragraphs in Qt, while U+2028 is a break inside one and must stay in its
        // line's text.
        QTest::newRow("separators and frame marks") << QStringLiteral("a\u2029b\uFDD0c\uFDD1d\u2028e");
    }
    void readsEveryLineOfAText()
    {
        QFETCH(QString, text);
        QTextDocument document;
        document.setPlainText(text);
        // Goes beyond both ends on purpose. An empty document has a count of 1, so it is read from
        // -1, 0, 1 and 2, of which only 0 is a real position.
        for (int from = -1; from <= document.characterCount() + 1; ++from)
            QVERIFY2(disagreement(document, from).isEmpty(), qPrintable(disagreement(document, from)));
    }

    void readsTheLinesAfterAnyEdits()
    {
        const QStringList pieces = {QStringLiteral("x"),      QStringLiteral("<B>"),  QStringLiteral("\n"),
                                    QStringLiteral("ab\ncd"), QStringLiteral("\r\n"), QStringLiteral("longer text")};
        // The fixed seed repeats the same edits on every run, so a failing round can be
        // reproduced.
        QRandomGenerator random(7);
        for (int round = 0; round < 200; ++round) {
            QTextDocument document;
            document.setPlainText(QStringLiteral("first line\nsecond\n\nfourth line\r\nlast"));
            for (int edit = 0; edit < 12; ++edit) {
                QTextCursor c(&document);
                const int end = document.characterCount() - 1;
                // bounded() excludes its upper limit, so the caret lands anywhere from 0 to end.
                c.setPosition(int(random.bounded(end + 1)));
                switch (random.bounded(4)) {
                case 0:
                case 1:
                    c.insertText(pieces.at(random.bounded(int(pieces.size()))));
                    break;
                case 2:
                    // Selects up to five characters, cut off at the end of the text; a span of 0
                    // removes nothing.
                    c.setPosition(std::min(end, c.position() + int(random.bounded(6))), QTextCursor::KeepAnchor);
                    c.removeSelectedText();
                    break;
                default:
                    // With nothing to undo or redo the call leaves the document as it is, and the
                    // comparison is still made.
                    if (random.bounded(2) == 0)
                        document.undo();
                    else
                        document.redo();
                    break;
                }
                // The count is read again because the edit changed it. It is at least 1, so the
                // range is not empty.
                const int from = int(random.bounded(document.characterCount()));
                QVERIFY2(disagreement(document, 0).isEmpty(), qPrintable(disagreement(document, 0)));
                QVERIFY2(disagreement(document, from).isEmpty(), qPrintable(disagreement(document, from)));
            }
        }
    }
};

QTEST_MAIN(TestDocumentLines)
#include "test_document_lines.moc"
