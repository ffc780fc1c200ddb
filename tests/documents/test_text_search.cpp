/*
 * Runs the finder and Qt side by side and requires the same index from both. The chosen rows carry
 * a text, a term, a case flag and the expected index, while the random round needs no expected
 * values because Qt supplies them. A finder is built for one term and one case mode and then asked
 * again from many starts, so a search must leave nothing behind that changes the next answer.
 */
#include "documents/text_search.h"

#include <QRandomGenerator>
#include <QtTest>

// TermFinder must answer exactly as QStringView::indexOf does: these compare
// the two, on chosen cases and on many texts made of the letters whose case
// folding is out of the ordinary.
class TestTextSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A term or replacement that holds any of the text box's line breaks
    // is not looked for line by line.
    void lineBreaksOfEveryKind()
    {
        QVERIFY(!HoldsLineBreak(u"plain text"));
        QVERIFY(!HoldsLineBreak(u""));
        // QTextDocument itself puts U+2029 between blocks and U+FDD0 and U+FDD1 around frames, so
        // these can turn up in its raw text next to the usual CR and LF.
        for (const char16_t c : {u'\r', u'\n', char16_t(0x2029), char16_t(0xFDD0), char16_t(0xFDD1)})
            QVERIFY(HoldsLineBreak(QStringLiteral("a") + QChar(c) + QStringLiteral("b")));
    }

    void findsWhatQtFinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("term");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<qsizetype>("found");
        const auto row = [](const char *name, const QString &text, const QString &term, bool matchCase,
                            qsizetype found) { QTest::newRow(name) << text << term << matchCase << found; };
        // Long enough that the eight-at-a-time part and the rest both run.
        const QString rows = QStringLiteral("<TR><TD>Item 1</TD></TR>\r\n").repeated(20);
        // One row is 26 characters, so the needle begins at 20 * 26 = 520, which is rows.size().
        row("case ignored", rows + QStringLiteral("NeEdLe"), QStringLiteral("needle"), false, rows.size());
        row("case kept, none", rows + QStringLiteral("NeEdLe"), QStringLiteral("needle"), true, -1);
        row("case kept", QStringLiteral("Item item"), QStringLiteral("item"), true, 5);
        // The tags "<TR><TD>" take indexes 0 to 7, so "Item" begins at 8; the 19 later hits must
        // not win.
        row("first of many", rows, QStringLiteral("item"), false, 8);
        row("at the very end", rows + QStringLiteral("xyz"), QStringLiteral("yz"), true, rows.size() + 1);
        row("at the very start", QStringLiteral("abc") + rows, QStringLiteral("ab"), true, 0);
        row("one character", rows + QStringLiteral("#"), QStringLiteral("#"), true, rows.size());
        row("longer than the text", QStringLiteral("abc"), QStringLiteral("abcd"), false, -1);
        // At index 5 "axb" has the right first and last letters but the wrong middle, so a finder
        // that compares only the ends would answer 5 instead of 9.
        row("first and last letters without the middle", QStringLiteral("axxb axb ayb"), QStringLiteral("ayb"),
            false, 9);
        // U+212A lies far from the ASCII letters, so a finder that tries only "k" and "K" as the
        // first character would miss this match.
        row("kelvin sign folds to k", QStringLiteral("xx\u212Aey"), QStringLiteral("key"), false, 2);
        row("kelvin sign, case kept", QStringLiteral("xx\u212Aey"), QStringLiteral("key"), true, -1);
        row("long s folds to s", QStringLiteral("ab\u017F"), QStringLiteral("BS"), false, 1);
        row("final sigma folds to sigma", rows + QStringLiteral("\u03BB\u03BF\u03B3\u03BF\u03C2"),
            QStringLiteral("\u039B\u039F\u0393\u039F\u03A3"), false, rows.size());
        // Indexes count UTF-16 units. The pair at 1 and 2 is the other case of the term's letter,
        // so the match is at 1 and not at the exact copy at 5.
        row("a surrogate pair in the term", QStringLiteral("a\U00010400b \U00010428b"),
            QStringLiteral("\U00010428b"), false, 1);
        // The units DC00 and x do stand side by side at index 1, but with case ignored the DC00 is
        // folded together with the high surrogate before it, so it does not equal a lone DC00.
        row("the second half of a pair is no letter", QStringLiteral("\U00010400x"), QStringLiteral("\xDC00x"), false, -1);
        row("empty term", QStringLiteral("abc"), QString(), false, 0);
    }
    void findsWhatQtFinds()
    {
        QFETCH(QString, text);
        QFETCH(QString, term);
        QFETCH(bool, matchCase);
        QFETCH(qsizetype, found);
        const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        // Qt is held to the row first, so a mistaken row fails here and is not blamed on the
        // finder.
        QCOMPARE(QStringView(text).indexOf(term, 0, cs), found);
        const TermFinder finder(term, cs);
        QCOMPARE(finder.find(text, 0), found);
        // From every start, past the end included.
        for (qsizetype from = -2; from <= text.size() + 1; ++from)
            QCOMPARE(finder.find(text, from), QStringView(text).indexOf(term, from, cs));
    }

    void manyTextsAgreeWithQt()
    {
        // Characters are drawn one UTF-16 unit at a time, so the two surrogates at the end turn up
        // both alone and, by chance, as a proper pair.
        const QString letters = QStringLiteral("aAkK\u212AsS\u017F\u03C3\u03A3\u03C2\u00DF\u1E9E<> \r\n\xD801\xDC00");
        // The fixed seed gives the same texts on each run, so a failure can be repeated.
        QRandomGenerator random(20261225);
        const auto pick = [&](int length) {
            QString s;
            for (int i = 0; i < length; ++i)
                s += letters.at(random.bounded(int(letters.size())));
            return s;
        };
        for (int round = 0; round < 2000; ++round) {
            // bounded() leaves out its upper limit: texts have 0 to 39 units and terms 1 to 3, so
            // some terms are longer than their text.
            const QString text = pick(random.bounded(40));
            const QString term = pick(1 + random.bounded(3));
            for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
                const TermFinder finder(term, cs);
                for (qsizetype from = 0; from <= text.size(); ++from) {
                    const qsizetype expected = QStringView(text).indexOf(term, from, cs);
                    // Compared by hand so that the failure message can carry the text and term, in
                    // hex because they may hold line breaks and unprintable characters.
                    if (finder.find(text, from) != expected)
                        QFAIL(qPrintable(QStringLiteral("text %1, term %2, from %3")
                                             .arg(QString::fromLatin1(text.toUtf8().toHex()),
                                                  QString::fromLatin1(term.toUtf8().toHex()))
                                             .arg(from)));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestTextSearch)
#include "test_text_search.moc"
