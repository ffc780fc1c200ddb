/*
 * Runs the link check from its menu action and compares the rows of its result list with the
 * expected page, line, link and reason. One test checks a single open page with unsaved edits, the
 * other a project whose members are not open. Both then press Return on a row and look at the
 * selected text, which shows that the row leads to the link itself.
 */
#include "projects/link_check_form.h"
#include "tests/projects/project_fixture.h"

#include <QTreeWidget>
#include <QtTest>

namespace {

LinkCheckForm *shownLinkCheck()
{
    // Searches the visible top-level windows, because the menu action hands back no pointer to the
    // form it shows.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *f = qobject_cast<LinkCheckForm *>(w); f && f->isVisible())
            return f;
    }
    return nullptr;
}

// "page line link: why", one a row.
QStringList rows(LinkCheckForm *form)
{
    QStringList out;
    const auto *list = form->findChild<QTreeWidget *>(QStringLiteral("List1"));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        out << QStringLiteral("%1 %2 %3: %4").arg(item->text(0), item->text(1), item->text(2), item->text(3));
    }
    return out;
}

} // namespace

class TestLinkCheckForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aPageAloneIsCheckedAndARowLeadsToItsLink();
    void aProjectIsCheckedMemberByMember();
};

void TestLinkCheckForm::aPageAloneIsCheckedAndARowLeadsToItsLink()
{
    TestEnvironment env;
    env.writeFile(QStringLiteral("c:\\web\\b.htm"), "<P>b");
    env.writeFile(QStringLiteral("c:\\web\\a.htm"), "<P><A HREF=\"gone.htm\">x</A>\r\n<A HREF=\"b.htm#top\">b</A>\r\n"
                                                    "<A HREF=\"http://example.org/\">w</A>");
    env.startMainWindow();
    OpenDocumentFile(QStringLiteral("c:\\web\\a.htm"));
    flushEvents();
    // Unsaved edits count: the link typed at the top is checked too.
    TextBox *box = CurrentText();
    box->setSelStart(0);
    box->setSelText(QStringLiteral("<IMG SRC=\"B.htm\">\r\n"));

    QVERIFY(triggerAction(QStringLiteral("MnuTools(23)")));
    LinkCheckForm *form = shownLinkCheck();
    QVERIFY(form);
    QCOMPARE(rows(form),
             (QStringList{
                 QStringLiteral("c:\\web\\a.htm 1 B.htm: ") + link_reason::caseDiffers(QStringLiteral("b.htm")),
                 QStringLiteral("c:\\web\\a.htm 2 gone.htm: ") + link_reason::missing(),
                 QStringLiteral("c:\\web\\a.htm 3 b.htm#top: ") + link_reason::noAnchor(QStringLiteral("top")),
                 QStringLiteral("c:\\web\\a.htm 4 http://example.org/: ") + link_reason::notChecked(),
             }));
    // More typed above the links: a row still leads to its link.
    box->setSelStart(0);
    box->setSelText(QStringLiteral("<!-- new -->\r\n"));
    auto *list = child<QTreeWidget>(form, QStringLiteral("List1"));
    list->setCurrentItem(list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(box->selText(), QStringLiteral("gone.htm"));
    form->close();
    flushEvents();
}

void TestLinkCheckForm::aProjectIsCheckedMemberByMember()
{
    // The fixture has opened the project without opening a window, and the members are rewritten
    // after that. The rows can match only if the check reads the files as they are now. The link
    // from a.htm to b.htm gets no row because that file exists.
    ProjectFixture p;
    p.env.writeFile(QStringLiteral("c:\\web\\a.htm"), "<A HREF=\"b.htm\">b</A>\r\n<A HREF=\"c.htm\">c</A>");
    p.env.writeFile(QStringLiteral("c:\\web\\b.htm"), "<P>\r\n<IMG SRC=\"pic.gif\">");
    QVERIFY(triggerAction(QStringLiteral("MnuTools(23)")));
    LinkCheckForm *form = shownLinkCheck();
    QVERIFY(form);
    QCOMPARE(rows(form), (QStringList{
                             QStringLiteral("c:\\web\\a.htm 2 c.htm: ") + link_reason::missing(),
                             QStringLiteral("c:\\web\\b.htm 2 pic.gif: ") + link_reason::missing(),
                         }));
    // A member that is not open opens from the project bar's list, at its link.
    auto *list = child<QTreeWidget>(form, QStringLiteral("List1"));
    // Row 1 belongs to b.htm, which has no window yet, so Return has to open the member before it
    // can select pic.gif.
    list->setCurrentItem(list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_Return);
    flushEvents();
    QCOMPARE(CurrentDocument()->windowTitle(), QStringLiteral("b.htm"));
    QCOMPARE(CurrentText()->selText(), QStringLiteral("pic.gif"));
    form->close();
    flushEvents();
}

QTEST_MAIN(TestLinkCheckForm)
#include "test_link_check_form.moc"
