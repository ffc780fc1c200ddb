/*
 * Runs the link reader and the link checker on small pages and compares the outcome with rows
 * written out by hand. The first test works on page text alone, while the others lay files out
 * under c:\web through a TestEnvironment, which has to stand before a checker looks at them. In
 * the table test one list of cases yields both the page and the expected findings, so line
 * numbers, order and reasons are compared together.
 */
#include "documents/link_check.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QtTest>

#include <sys/stat.h>

namespace {

// "line link: why", one a finding.
QStringList rows(const QList<LinkFinding> &findings)
{
    QStringList out;
    // The link and the reason go in by one arg call, in a single pass. With a call for each, a
    // percent sign and digit inside a link could be taken for the place of the reason.
    for (const LinkFinding &f : findings)
        out << QStringLiteral("%1 %2: %3").arg(f.link.line).arg(f.link.value, f.why);
    return out;
}

} // namespace

class TestLinkCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linksAndAnchorsAreReadFromTags();
    void eachLinkIsResolvedAsABrowserHereWould();
    void openPagesGiveTheirAnchorsAsTheyAreNow();
};

void TestLinkCheck::linksAndAnchorsAreReadFromTags()
{
    // The places where no link may be found are a comment, a script, a title whose text looks like
    // an href, and an end tag. The last quote is left open, so that value runs to the end of the
    // text.
    const QString page = QStringLiteral("<BODY BACKGROUND=\"b.gif\">\n"
                                        "<A HREF='a.htm' NAME=top>a</A> <IMG SRC=x.gif LOWSRC=\"l.gif\">\n"
                                        "<!-- <A HREF=\"commented.htm\"> -->\n"
                                        "<SCRIPT>document.write('<IMG SRC=\"scripted.gif\">');</SCRIPT>\n"
                                        "<FORM ACTION=\"cgi.htm\"><P id=\"para\" title=\"href=no.htm\">\n"
                                        "</A HREF=\"end.htm\"> <IMG SRC=\"never closed");
    QStringList links;
    for (const PageLink &l : LinksIn(page)) {
        links << QStringLiteral("%1 %2").arg(l.line).arg(l.value);
        // Offset and length cover the bare value without its quotes: b.gif on the first line
        // starts at offset 18 with length 5.
        QCOMPARE(QStringView(page).mid(l.offset, l.length), l.value);
    }
    QCOMPARE(links,
             (QStringList{QStringLiteral("1 b.gif"), QStringLiteral("2 a.htm"), QStringLiteral("2 x.gif"),
                          QStringLiteral("2 l.gif"), QStringLiteral("5 cgi.htm"), QStringLiteral("6 never closed")}));
    QCOMPARE(AnchorsIn(page), (QSet<QString>{QStringLiteral("top"), QStringLiteral("para")}));
}

void TestLinkCheck::eachLinkIsResolvedAsABrowserHereWould()
{
    TestEnvironment env;
    env.writeFile(QStringLiteral("c:\\web\\Banner.GIF"), "GIF89a");
    env.writeFile(QStringLiteral("c:\\web\\my page.htm"), "<P>");
    env.writeFile(QStringLiteral("c:\\web\\sub\\page.htm"), "<A NAME=\"top\"></A><H1 id=\"x\">");
    const QString web = env.host(QStringLiteral("c:\\web"));
    // Opening a pipe to read waits for a writer, and none ever comes here, so a checker that
    // opened it would hang the test.
    QVERIFY(::mkfifo(QFile::encodeName(web + QStringLiteral("/pipe.htm")).constData(), 0600) == 0);
    // A link to its own name, which can never be resolved to a file.
    QVERIFY(QFile::link(QStringLiteral("loop.htm"), web + QStringLiteral("/loop.htm")));
    // Reading this one never ends. Its case below asks for an anchor, the very thing that calls
    // for reading the target.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), web + QStringLiteral("/zero.htm")));

    struct Case {
        const char *link;
        QString why; // empty: the link is fine
    };
    // A difference in case is reported with the name as it is on disk, and only for the part that
    // differs: SUB/page.htm names "sub", not the whole path.
    const QList<Case> cases = {
        {"Banner.GIF", {}},
        {"banner.gif", link_reason::caseDiffers(QStringLiteral("Banner.GIF"))},
        {"sub/page.htm#top", {}},
        {"sub/page.htm#x", {}},
        {"sub/page.htm#nope", link_reason::noAnchor(QStringLiteral("nope"))},
        {"sub/Page.htm", link_reason::caseDiffers(QStringLiteral("page.htm"))},
        {"SUB/page.htm", link_reason::caseDiffers(QStringLiteral("sub"))},
        {"#here", {}},
        {"#gone", link_reason::noAnchor(QStringLiteral("gone"))},
        {"missing.htm", link_reason::missing()},
        {"Banner.GIF/x.htm", link_reason::missing()},
        {"http://example.org/", link_reason::notChecked()},
        {"HTTPS://example.org/a", link_reason::notChecked()},
        {"ftp://example.org/f", link_reason::notChecked()},
        {"mailto:me@example.org", link_reason::notChecked()},
        {"pipe.htm", link_reason::notAFile()},
        {"loop.htm", link_reason::notAFile()},
        {"zero.htm#a", link_reason::notAFile()},
        {"sub/", {}},
        {"c:\\web\\sub\\page.htm#top", {}},
        {"q:\\web\\a.htm", link_reason::outsideDrives()},
        {"../web/Banner.GIF?size=2", {}},
        {"my%20page.htm", {}},
        {"sub\\page.htm", {}},
    };
    QString page = QStringLiteral("<A NAME=\"here\"></A>\n");
    QStringList expected;
    for (int i = 0; i < cases.size(); ++i) {
        // For my%20page.htm the second arg call sees both %20 and %2. Qt reads up to two digits
        // and fills the lowest number, so the link stays whole. A new case with %1 in its link
        // would break this.
        page += QStringLiteral("<A HREF=\"%1\">%2</A>\n").arg(QLatin1String(cases.at(i).link)).arg(i);
        if (!cases.at(i).why.isEmpty())
            expected << QStringLiteral("%1 %2: %3").arg(i + 2).arg(QLatin1String(cases.at(i).link), cases.at(i).why);
    }
    LinkChecker checker;
    QCOMPARE(rows(checker.check(QStringLiteral("c:\\web\\index.htm"), page)), expected);
    // The folders and targets are kept: a second page gives the same.
    QCOMPARE(rows(checker.check(QStringLiteral("c:\\web\\index.htm"), page)), expected);
}

void TestLinkCheck::openPagesGiveTheirAnchorsAsTheyAreNow()
{
    TestEnvironment env;
    env.writeFile(QStringLiteral("c:\\web\\b.htm"), "<A NAME=\"old\">");
    const QString page = QStringLiteral("<A HREF=\"b.htm#new\">b</A>");
    LinkChecker onDisk;
    QCOMPARE(onDisk.check(QStringLiteral("c:\\web\\a.htm"), page).size(), 1);
    // A fresh checker is needed, as the first has already read b.htm and keeps its targets.
    LinkChecker edited;
    edited.setOpenText(env.host(QStringLiteral("c:\\web\\b.htm")), QStringLiteral("<A NAME=\"new\">"));
    QCOMPARE(edited.check(QStringLiteral("c:\\web\\a.htm"), page).size(), 0);
}

QTEST_MAIN(TestLinkCheck)
#include "test_link_check.moc"
