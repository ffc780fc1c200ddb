/*
 * Feeds small HTML pages to CheckHtml and compares the findings, turned into text rows, with those
 * expected. Further tests cover the bound on the number of findings and the way from a line and
 * column to a range in the text. The last test takes the user's path: a page in a document window,
 * the menu action, the result list, an edit, a jump to the tag and a second check. Lines and
 * columns count from 1, indexes into the text from 0.
 */
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/html_check.h"
#include "documents/html_check_form.h"
#include "documents/text_box.h"
#include "tests/support/test_environment.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A table row with a header cell, so the table draws no finding of its own.
#define Row "<TR><TH>h</TH></TR><TR><TD>a</TD></TR>"

const QString Doctype401 = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n");

QString head(const QString &doctype)
{
    return doctype + QStringLiteral("<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\n");
}

// "line:column level message", one a finding.
QStringList rows(const HtmlCheck &check)
{
    QStringList out;
    // The arg with two strings fills %3 and %4 in one pass, so a message that itself holds
    // something like %1 comes out unchanged. The findings keep their order, which the tests
    // compare too.
    for (const HtmlFinding &f : check.findings)
        out << QStringLiteral("%1:%2 %3 %4").arg(f.line).arg(f.column).arg(FindingLevelWord(f.level), f.message);
    return out;
}

} // namespace

class TestHtmlCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findings_data();
    void findings();
    void hostileMarkupIsBounded();
    void placesInALine_data();
    void placesInALine();
    void theWindowLeadsToTheTagAndFollowsEdits();
};

void TestHtmlCheck::findings_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("assumed");

    QTest::newRow("a clean 4.01 page") << head(Doctype401) + QStringLiteral("<P>Hello</P>\n</BODY></HTML>\n")
                                       << QStringList() << false;
    // <P> takes columns 1 to 3, so the <B> stands at 4. The finding is placed at the tag left
    // open, not at the </P> that brings it to light.
    QTest::newRow("an end tag missing") << head(Doctype401) + QStringLiteral("<P><B>bold</P>\n</BODY></HTML>\n")
                                        << QStringList{QStringLiteral("3:4 warning missing </b> before </p>")} << false;
    // Without a DOCTYPE the page is held to 4.01 Transitional: no finding for
    // the DOCTYPE itself, and the lines are the page's own.
    QTest::newRow("no DOCTYPE") << head(QString()) + QStringLiteral("<TABLE WIDTH=\"50%\" SUMMARY=\"s\">" Row
                                                                    "</TABLE>\n"
                                                                    "<P><I>x</P>\n</BODY></HTML>\n")
                                << QStringList{QStringLiteral("3:4 warning missing </i> before </p>")} << true;
    // What HTML5 made obsolete is reported only for an HTML5 page.
    QTest::newRow("an HTML 3.2 page keeps its table summary")
        << head(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\n")) +
               QStringLiteral("<TABLE SUMMARY=\"s\">" Row "</TABLE>\n</BODY></HTML>\n")
        << QStringList() << false;
    QTest::newRow("an HTML5 page is held to HTML5")
        << head(QStringLiteral("<!DOCTYPE html>\n")) +
               QStringLiteral("<TABLE SUMMARY=\"s\">" Row "</TABLE>\n</BODY></HTML>\n")
        << QStringList{QStringLiteral("3:1 warning The summary attribute on the <table> element is obsolete in HTML5")}
        << false;
    QTest::newRow("a picture without a text")
        << head(Doctype401) + QStringLiteral("<P><IMG SRC=\"a.png\"></P>\n</BODY></HTML>\n")
        << QStringList{QStringLiteral("3:4 warning <img> lacks \"alt\" attribute"),
                       QStringLiteral(
                           "3:4 access [2.1.1.1]: ensure information not conveyed through color alone (image)."),
                       QStringLiteral("3:4 access [1.1.1.1]: <img> missing 'alt' text."),
                       QStringLiteral("3:4 access [1.1.2.1]: <img> missing 'longdesc' and d-link.")}
        << false;
    // One unknown element gives three findings. <BLINKY> takes columns 4 to 11 and the x column
    // 12, so its end tag is reported at 13.
    QTest::newRow("an unknown tag is an error")
        << head(Doctype401) + QStringLiteral("<P><BLINKY>x</BLINKY></P>\n</BODY></HTML>\n")
        << QStringList{QStringLiteral("3:4 error <blinky> is not recognized!"),
                       QStringLiteral("3:4 warning discarding unexpected <blinky>"),
                       QStringLiteral("3:13 warning discarding unexpected </blinky>")}
        << false;
    // tidy stops reading at a NUL; the check goes on past it.
    QTest::newRow("a NUL in the text") << head(Doctype401) + QStringLiteral("<P>a") + QChar(u'\0') +
                                              QStringLiteral("b</P>\n<P><B>c</P>\n</BODY></HTML>\n")
                                       << QStringList{QStringLiteral("4:4 warning missing </b> before </p>")} << false;
}

void TestHtmlCheck::findings()
{
    QFETCH(QString, page);
    QFETCH(QStringList, expected);
    QFETCH(bool, assumed);
    const HtmlCheck check = CheckHtml(page);
    QCOMPARE(rows(check), expected);
    QCOMPARE(check.doctypeAssumed, assumed);
    // Zero here means that the list was not cut at its bound, so the rows compared above are the
    // whole result.
    QCOMPARE(check.notShown, 0);
}

void TestHtmlCheck::hostileMarkupIsBounded()
{
    // Thousands of findings: the list stops at its bound and says how many more.
    QString page = head(Doctype401);
    for (int i = 0; i < 3000; ++i)
        page += QStringLiteral("<BLINK>");
    const HtmlCheck many = CheckHtml(page);
    QCOMPARE(many.findings.size(), HtmlCheck::MaxFindings);
    QVERIFY(many.notShown > 0);
    QCOMPARE(MoreFindingsText(12), QStringLiteral("and 12 more"));

    // One line of 64000 characters, an unclosed comment, an unclosed tag.
    const QString longLine = head(Doctype401) + QString(64000 - 200, u'x') + QStringLiteral("<B>\n");
    // What the findings say is left open for these three pages; the check has to come to an end on
    // them and report something.
    QVERIFY(!CheckHtml(longLine).findings.isEmpty());
    QVERIFY(!CheckHtml(head(Doctype401) + QStringLiteral("<!-- never closed\n<P>a")).findings.isEmpty());
    QVERIFY(!CheckHtml(head(Doctype401) + QStringLiteral("<P <A HREF=\"x")).findings.isEmpty());
}

void TestHtmlCheck::placesInALine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    // The end is one past the tag's last unit, so <B> at index 2 gives 2 to 5. An index that no
    // closed tag holds gives an empty range at that index, and one past the text is brought back
    // to its length, as 9 becomes 3 in the last row.
    QTest::newRow("on the tag's <") << QStringLiteral("ab<B>cd") << 2 << 2 << 5;
    QTest::newRow("inside the tag") << QStringLiteral("ab<IMG SRC=x>cd") << 7 << 2 << 13;
    QTest::newRow("a tag over two lines") << QStringLiteral("<IMG\nSRC=x>") << 0 << 0 << 11;
    QTest::newRow("text after a closed tag") << QStringLiteral("<B>text") << 5 << 5 << 5;
    QTest::newRow("a tag never closed") << QStringLiteral("x<B") << 1 << 1 << 1;
    QTest::newRow("past the end") << QStringLiteral("<B>") << 9 << 3 << 3;
}

void TestHtmlCheck::placesInALine()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(int, start);
    QFETCH(int, end);
    QCOMPARE(TagAround(text, index), (TextRange{start, end}));

    // A column counts characters: an emoji is one column, two UTF-16 units.
    const QString line = QStringLiteral("a\U0001F600<B>");
    // The a is column 1, the emoji 2 and the < 3. In units the emoji takes 1 and 2, which puts the
    // < at index 3. A column past the end gives the line's length, here 6.
    QCOMPARE(ColumnToIndex(line, 3), 3);
    QCOMPARE(ColumnToIndex(line, 99), int(line.size()));
}

void TestHtmlCheck::theWindowLeadsToTheTagAndFollowsEdits()
{
    TestEnvironment env;
    const QString page = head(Doctype401) + QStringLiteral("<P>one</P>\n<P><B>bold</P>\n</BODY></HTML>\n");
    TextBox *box = openDocument(env, page);
    const QByteArray before = box->bytesForSave();
    DocumentWindow *doc = CurrentDocument();
    QVERIFY(doc);
    // The mark is cleared before the check runs, so that isChanged further down tells of the check
    // alone.
    doc->setChanged(false);
    QVERIFY(triggerAction(QStringLiteral("MnuTools(22)")));
    auto *form = qobject_cast<HtmlCheckForm *>([] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<HtmlCheckForm *>(w); f && f->isVisible())
                return f;
        // The lambda declares no return type, so its returns must agree: a bare nullptr would not
        // compile beside the HtmlCheckForm pointer above.
        return static_cast<HtmlCheckForm *>(nullptr);
    }());
    QVERIFY(form);
    auto *list = child<QTreeWidget>(form, QStringLiteral("List1"));
    QVERIFY(list);
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("missing </b> before </p>"));
    QCOMPARE(form->rowPlace(0), qMakePair(4, 4));

    // The check only reads: the page is as it was and not marked changed.
    QCOMPARE(box->bytesForSave(), before);
    QCOMPARE(form->page(), doc);
    QVERIFY(!doc->isChanged());

    // Lines typed in above the finding: its row still leads to the <B> left open.
    box->setSelStart(0);
    // Two line breaks go in above the finding, so its line goes from 4 to 6 while the column stays
    // 4. Both the stored place and the number shown in the list must follow.
    box->setSelText(QStringLiteral("<!-- a -->\r\n<!-- b -->\r\n"));
    flushEvents();
    QCOMPARE(form->rowPlace(0), qMakePair(6, 4));
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("6"));
    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(box->selText(), QStringLiteral("<B>"));

    // Check Again sees the page as it is now.
    box->setSelStart(box->selStart() + 7);
    // The caret is now seven units past the start of the selected <B>, three for the tag and four
    // for "bold", so the end tag lands just before </P> and nothing is left to report.
    box->setSelText(QStringLiteral("</B>"));
    QTest::mouseClick(child<QPushButton>(form, QStringLiteral("Command1(0)")), Qt::LeftButton);
    QCOMPARE(list->topLevelItemCount(), 0);
    form->close();
    flushEvents();
}

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included after it or
// the meta-object is not linked in.
QTEST_MAIN(TestHtmlCheck)
#include "test_html_check.moc"
