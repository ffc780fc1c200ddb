/*
 * Drives the main window's bars as a user would and checks what reaches the page, the status panel
 * and the dialogs. Tests that need a window build a TestEnvironment, write the list or ini files
 * they depend on, then open the window or a document and find controls by object name. Commands
 * that would open dialogs are replaced by recorders that append to one shared list, which a test
 * clears before it presses anything. Later tests read names through the accessibility layer and
 * compare the button pictures pixel by pixel, in their live, disabled and dark forms.
 */
#include "app/bars.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "app/tag_lists.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "tests/support/palette_support.h"
#include "tests/support/test_environment.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

using platform::DialogScript;

namespace {

// Commands of later dialogs, replaced by recorders in this test.
QStringList g_ran;
// The list outlives a test function, so a test that compares it clears it first; otherwise the
// entries of an earlier test would still stand in front.
void record(const QString &what)
{
    g_ran.append(what);
}

// Needs a main window, so call it after the environment has started one. A name that does not
// exist gives null, which the casts at the call sites pass on.
QWidget *control(const QString &name)
{
    return program().frame.mainForm->findChild<QWidget *>(name);
}

// Panel 0 carries both the hints and the program's own messages; the clock is in panel 1.
QString status()
{
    return program().frame.statLabel[0]->text();
}

// sendEvent delivers at once, so the hint is already in the status panel when this returns and the
// caller can compare it without flushing events.
void hover(QWidget *w)
{
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w, &enter);
}

// Sets the project labels without reading a project file: the bar counts as holding a saved
// project, as the directory is a real path, but its file list gets no members from here.
void showProjectBar()
{
    ShowProject({true, QStringLiteral("site.tsp"), QStringLiteral("c:\\site")});
}

} // namespace

class TestBars : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Spot checks by number: the size of a list and an entry at a known place catch a list that
    // was shifted or shortened. The full texts are compared in everyCategoryEntry.
    void categoryEntries()
    {
        QCOMPARE(tags::categoryEntries(0).first(), QStringLiteral("<H1>...</H1>"));
        QCOMPARE(tags::categoryEntries(1).size(), 8);
        QCOMPARE(tags::categoryEntries(2).size(), 10);
        QCOMPARE(tags::categoryEntries(3).size(), 13);
        QCOMPARE(tags::categoryEntries(4).last(), QStringLiteral("<FONT SIZE=7>...</FONT>"));
        QCOMPARE(tags::categoryEntries(5), QStringList({"<TABLE>...</TABLE>", "<CAPTION>...</CAPTION>", "<TR>...</TR>",
                                                        "<TH>...</TH>", "<TD>...</TD>"}));
        const QStringList form = tags::categoryEntries(6);
        QCOMPARE(form.size(), 11);
        QCOMPARE(form.at(5), QStringLiteral("<INPUT TYPE=\"text\" NAME=\"\" SIZE=\"25\" MAXLENGTH=\"25\">"));
        QCOMPARE(form.at(6), QStringLiteral("<TEXTAREA NAME=\"\" ROWS=\"25\" COLS=\"25\">...</TEXTAREA>"));
        const QStringList frame = tags::categoryEntries(7);
        QCOMPARE(frame.size(), 12);
        QCOMPARE(frame.at(0), QStringLiteral("<FRAMESET ROWS=\"10%,80%,10%\">...</FRAMESET>"));
        QCOMPARE(frame.at(9), QStringLiteral("<FRAMESET COLS=\"50%,40%,10%\">...</FRAMESET>"));
        QCOMPARE(frame.at(11), QStringLiteral("<FRAME SRC=\"\">"));
        QStringList names;
        for (int i = 0; i < tags::CategoryCount; ++i)
            names.append(tags::categoryName(i));
        // Comparing the whole list fixes the order and the number of categories together: the loop
        // ran CategoryCount times, so a tenth category would fail here even if the first nine kept
        // their names.
        QCOMPARE(names, QStringList({"Headings", "Block", "Logical", "Physical", "Font Size", "Table", "Form", "Frame",
                                     "Custom"}));
    }

    // Each category's entries in full, in list order.
    void everyCategoryEntry_data()
    {
        // A row holds the category number and its entries in one string. Custom has no row because
        // its entries come from a file; customCategory covers it.
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("entries");
        QTest::newRow("Headings") << 0
                                  << "<H1>...</H1> <H2>...</H2> <H3>...</H3> <H4>...</H4> <H5>...</H5> <H6>...</H6>";
        QTest::newRow("Block") << 1
                               << "<ADDRESS>...</ADDRESS> <NOTE>...</NOTE> <BLOCKQUOTE>...</BLOCKQUOTE> "
                                  "<BYLINE>...</BYLINE> <CENTER>...</CENTER> <LIT>...</LIT> <PRE>...</PRE> <P>...</P>";
        QTest::newRow("Logical") << 2
                                 << "<ABBREV>...</ABBREV> <ACRONYM>...</ACRONYM> <ARG>...</ARG> <CITE>...</CITE> "
                                    "<DFN>...</DFN> <CODE>...</CODE> <Q>...</Q> <PERSON>...</PERSON> <SAMP>...</SAMP> "
                                    "<VAR>...</VAR>";
        QTest::newRow("Physical") << 3
                                  << "<BIG>...</BIG> <BLINK>...</BLINK> <B>...</B> <EM>...</EM> <I>...</I> "
                                     "<KBD>...</KBD> <SMALL>...</SMALL> <STRIKE>...</STRIKE> <STRONG>...</STRONG> "
                                     "<SUB>...</SUB> <SUP>...</SUP> <TT>...</TT> <U>...</U>";
        // These entries contain a blank, as in "<FONT SIZE=1>", so they are parted by "|". One "|"
        // anywhere in a row switches the separator for that whole row.
        QTest::newRow("Font Size") << 4
                                   << "<FONT SIZE=1>...</FONT>|<FONT SIZE=2>...</FONT>|<FONT SIZE=3>...</FONT>|"
                                      "<FONT SIZE=4>...</FONT>|<FONT SIZE=5>...</FONT>|<FONT SIZE=6>...</FONT>|"
                                      "<FONT SIZE=7>...</FONT>";
        QTest::newRow("Table") << 5
                               << "<TABLE>...</TABLE> <CAPTION>...</CAPTION> <TR>...</TR> <TH>...</TH> <TD>...</TD>";
        QTest::newRow("Form")
            << 6
            << "<FORM METHOD=\"POST\" ACTION=\"\">|<FORM METHOD=\"GET\" ACTION=\"\">|</FORM>|"
               "<INPUT TYPE=\"checkbox\" NAME=\"\">|<INPUT TYPE=\"radio\" NAME=\"\" VALUE=\"\">|"
               "<INPUT TYPE=\"text\" NAME=\"\" SIZE=\"25\" MAXLENGTH=\"25\">|"
               "<TEXTAREA NAME=\"\" ROWS=\"25\" COLS=\"25\">...</TEXTAREA>|"
               "<SELECT NAME=\"\">...</SELECT>|<OPTION>|<INPUT TYPE=\"submit\">|<INPUT TYPE=\"reset\">";
        QTest::newRow("Frame")
            << 7
            << "<FRAMESET ROWS=\"10%,80%,10%\">...</FRAMESET>|<FRAMESET ROWS=\"20%,60%,20%\">...</FRAMESET>|"
               "<FRAMESET ROWS=\"30%,40%,30%\">...</FRAMESET>|<FRAMESET ROWS=\"40%,50%,10%\">...</FRAMESET>|"
               "<FRAMESET ROWS=\"50%,40%,10%\">...</FRAMESET>|<FRAMESET COLS=\"10%,80%,10%\">...</FRAMESET>|"
               "<FRAMESET COLS=\"20%,60%,20%\">...</FRAMESET>|<FRAMESET COLS=\"30%,40%,30%\">...</FRAMESET>|"
               "<FRAMESET COLS=\"40%,50%,10%\">...</FRAMESET>|<FRAMESET COLS=\"50%,40%,10%\">...</FRAMESET>|"
               "<NOFRAMES>...</NOFRAMES>|<FRAME SRC=\"\">";
    }
    // The row's tag is also the expected category name, so renaming a row for readability breaks
    // the last comparison.
    void everyCategoryEntry()
    {
        QFETCH(int, category);
        QFETCH(QString, entries);
        // Entries with blanks inside are listed with "|" between them.
        const QChar separator = entries.contains(QLatin1Char('|')) ? QLatin1Char('|') : QLatin1Char(' ');
        // split keeps empty parts, so a doubled blank in the row's text would show up as an
        // additional empty entry and fail.
        QCOMPARE(tags::categoryEntries(category), entries.split(separator));
        QCOMPARE(tags::categoryName(category), QString::fromLatin1(QTest::currentDataTag()));
    }

    void specialCharacters()
    {
        const QStringList chars = tags::specialCharacters();
        // Four markup characters come first, then 161 at index 4 up to 255 at index 98. That is 95
        // places for 95 codes, and 4 + 95 gives the 99.
        QCOMPARE(chars.size(), 99);
        QCOMPARE(tags::characterReference(chars.at(3).at(0)), QStringLiteral("&#38;"));
        // The reference is built from the character's decimal code, so e acute, code 233, becomes
        // "&#233;" and not a named entity.
        QCOMPARE(tags::characterReference(QChar(233)), QStringLiteral("&#233;"));
        QCOMPARE(chars.last().at(0).unicode(), 255);
        QStringList references;
        for (int i = 0; i < 5; ++i)
            references.append(tags::characterReference(chars.at(i).at(0)));
        QCOMPARE(references, QStringList({"&#60;", "&#62;", "&#34;", "&#38;", "&#161;"}));
        QCOMPARE(tags::characterReference(chars.at(98).at(0)), QStringLiteral("&#255;"));
    }

    void splitPair_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("pair");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::newRow("heading") << "<H1>...</H1>" << true << "<H1>"
                                 << "</H1>";
        // The row fixes where the entry is cut: the opening part ends before the first dot, here
        // the one in "a.htm", and the closing part starts behind the last dot. For "<H1>...</H1>"
        // the same cuts give "<H1>" and "</H1>".
        QTest::newRow("dot in an attribute") << "<A HREF=\"a.htm\">...</A>" << true << "<A HREF=\"a"
                                             << "</A>";
        QTest::newRow("no dot") << "<BR>" << false << ""
                                << "";
    }
    void splitPair()
    {
        QFETCH(QString, entry);
        QFETCH(bool, pair);
        QFETCH(QString, open);
        QFETCH(QString, close);
        // Both start out empty, and the row without a dot expects them empty afterwards as well,
        // together with a false result.
        QString o, c;
        QCOMPARE(tags::splitPair(entry, o, c), pair);
        QCOMPARE(o, open);
        QCOMPARE(c, close);
    }

    void customCategory_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("entries");
        // A file that is absent and one that is empty must look alike to the user: no entries, and
        // no error on the way.
        QTest::newRow("missing") << false << QByteArray() << QStringList();
        QTest::newRow("empty") << true << QByteArray() << QStringList();
        // Two lines, each ended by CR LF, give two entries; the line end after the last one must
        // not add an empty third.
        QTest::newRow("lines") << true << QByteArray("<KBD>...</KBD>\r\n<SPACER>\r\n")
                               << QStringList({"<KBD>...</KBD>", "<SPACER>"});
    }
    // Fills the category list from the user's own file by moving the category scroll bar, then
    // checks the list, its label, the untouched page and the lock that guards filling.
    void customCategory()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, entries);
        TestEnvironment env;
        // Written before the window opens, so the file is in place whenever the program comes to
        // read it.
        if (exists)
            env.writeFile(QStringLiteral("d:\\custom.fle"), file);
        TextBox *box = openDocument(env, QStringLiteral("x"), QStringLiteral("c:\\a.htm"));
        auto *scroll = qobject_cast<QScrollBar *>(control(QStringLiteral("HScroll1")));
        // The bar starts at Headings, so this is a real change of value, and that change is what
        // refills the list and the label.
        scroll->setValue(tags::CustomCategory);
        auto *list = qobject_cast<QComboBox *>(control(QStringLiteral("ToolCombo(0)")));
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown.append(list->itemText(i));
        QCOMPARE(shown, entries);
        // A filled list shows its first entry; an empty one has no current entry, which Qt reports
        // as -1.
        QCOMPARE(list->currentIndex(), entries.isEmpty() ? -1 : 0);
        QCOMPARE(qobject_cast<QLabel *>(control(QStringLiteral("Label1")))->text(), QStringLiteral("Custom"));
        // Refilling never inserts anything.
        QCOMPARE(box->text(), QStringLiteral("x"));
        // A lock left up after filling would make the list ignore the user's picks, as
        // listsDoNothingWhileStoppedOrWithoutDocument shows.
        QVERIFY(!program().marks.categoryListLock);
        if (!entries.isEmpty()) {
            box->setSelStart(1);
            InsertFromTagList(TagList::Tags, entries.last()); // no dot: in unchanged
            QCOMPARE(box->text(), QStringLiteral("x<SPACER>"));
        }
    }

    // All rows work on "a word b" from position 2; a length of 4 selects "word". The caret column
    // tells where typing goes on: behind the closing tag if text was wrapped, between the tags if
    // there was none.
    void wrappingButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caret");
        // The caret is 2 for the start, 3 for "<B>", 4 for "word" and 4 for "</B>", together 13.
        QTest::newRow("bold with a word") << 0 << 4 << "a <B>word</B> b" << 13;
        // With nothing selected the caret stops behind the opening tag, 2 + 3 = 5, so that the
        // next typed text becomes bold.
        QTest::newRow("bold without selection") << 0 << 0 << "a <B></B>word b" << 5;
        QTest::newRow("italic") << 1 << 4 << "a <I>word</I> b" << 13;
        QTest::newRow("underline") << 2 << 0 << "a <U></U>word b" << 5;
        // "<P ALIGN=center>" is 16 characters long, so the caret lands at 2 + 16 + 4 + 4 = 26.
        QTest::newRow("centre") << 13 << 4 << "a <P ALIGN=center>word</P> b" << 26;
        QTest::newRow("left") << 12 << 0 << "a <P ALIGN=left></P>word b" << 16;
        QTest::newRow("right") << 14 << 4 << "a <P ALIGN=right>word</P> b" << 25;
    }
    void wrappingButtons()
    {
        QFETCH(int, button);
        QFETCH(int, selLength);
        QFETCH(QString, after);
        QFETCH(int, caret);
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("a word b"), QStringLiteral("c:\\a.htm"));
        box->setSelStart(2);
        box->setSelLength(selLength);
        // Clicks the real button, so its connection to the command is tested too. That needs the
        // open document: without one the tool bar is disabled and the click would do nothing.
        qobject_cast<QToolButton *>(control(QStringLiteral("ToolButton(%1)").arg(button)))->click();
        QCOMPARE(box->text(), after);
        QCOMPARE(box->selStart(), caret);
        // The selection must collapse; if the wrapped text stayed selected, the next key typed
        // would replace it.
        QCOMPARE(box->selLength(), 0);
    }

    void listButtons()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("one\r\ntwo"), QStringLiteral("c:\\a.htm"));
        box->setSelStart(0);
        // The text is 3 + 2 + 3 characters long, counting the CR LF, so 8 selects both lines.
        box->setSelLength(8);
        PressToolButton(ToolButton::UnorderedList);
        QCOMPARE(box->text(), QStringLiteral("<UL>\r\n<LI>one\r\n<LI>two\r\n</UL>"));
        // The kind of the last list is program-wide state which the bullet dialog's command reads
        // as well, as dialogButtonsSetTheirModes shows, so the button has to set it.
        QVERIFY(program().listKind == ListKind::Unordered);
    }

    void tagLists_data()
    {
        // The number is the index in the name ToolCombo(n): 0 holds the tags of the chosen
        // category, 2 the special characters and 5 the single tags.
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("after");
        QTest::newRow("heading around a word") << 0 << "<H2>...</H2>"
                                               << "a <H2>word</H2> b";
        // An entry with dots wraps the selection, while one without them takes its place: here
        // "word" is gone.
        QTest::newRow("single tag replaces") << 5 << "<BR>"
                                             << "a <BR> b";
        // The list shows the character itself but the page receives its numeric reference, which
        // also keeps "<" and "&" from being read as markup.
        QTest::newRow("e acute") << 2 << QString(QChar(233)) << "a &#233; b";
        QTest::newRow("less than") << 2 << "<"
                                   << "a &#60; b";
        QTest::newRow("ampersand") << 2 << "&"
                                   << "a &#38; b";
    }
    void tagLists()
    {
        QFETCH(int, list);
        QFETCH(QString, entry);
        QFETCH(QString, after);
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("a word b"), QStringLiteral("c:\\a.htm"));
        box->setSelStart(2);
        box->setSelLength(4);
        auto *combo = qobject_cast<QComboBox *>(control(QStringLiteral("ToolCombo(%1)").arg(list)));
        // List 0 opens on Headings, so "<H2>" is found without moving the scroll bar. A missing
        // entry gives -1 and stops the test at the next line, before a meaningless row is emitted.
        const int row = combo->findText(entry);
        QVERIFY(row >= 0);
        // Emitted by hand because Qt sends `activated` for a user's pick and not for a change of
        // index made by code.
        Q_EMIT combo->activated(row);
        QCOMPARE(box->text(), after);
    }

    // Goes through the cases in which a pick must be ignored silently: no document, the category
    // lock, the URL lock. The insertion at the end, with the locks down, shows that the page did
    // accept text and the earlier calls were really held back.
    void listsDoNothingWhileStoppedOrWithoutDocument()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        Q_UNUSED(main);
        InsertFromTagList(TagList::SingleTags, QStringLiteral("<BR>")); // no document: nothing, no error
        NewDocument();
        TextBox *box = CurrentText();
        box->setText(QStringLiteral("x"));
        // The lock covers the single tags too, not just the category list it is named after.
        program().marks.categoryListLock = true;
        InsertFromTagList(TagList::SingleTags, QStringLiteral("<BR>"));
        program().marks.categoryListLock = false;
        program().marks.urlListLock = true;
        InsertFromUrlList(QStringLiteral("http://a"));
        QCOMPARE(box->text(), QStringLiteral("x"));
        program().marks.urlListLock = false;
        box->setSelStart(1);
        // The caret is behind the "x", and the URL arrives unchanged: "~" and "+" are not escaped
        // on their way into the page.
        InsertFromUrlList(QStringLiteral("http://a/~b+c"));
        QCOMPARE(box->text(), QStringLiteral("xhttp://a/~b+c"));
        QVERIFY(DialogScript::shown().isEmpty());
    }

    void theWheelPicksNothingFromTheBarsLists()
    {
        // Each step of the wheel over a list would pick the next entry:
        // tags and URLs typed into the page, macros played, members opened.
        auto turnWheel = [](QWidget *w) {
            // A notch of the wheel is 120 units, negative for down. Two down and one up leave a
            // list that obeys the wheel on its second entry; beginning with up would prove
            // nothing, as the list is already at its first.
            for (int delta : {-120, -120, 120}) {
                QWheelEvent wheel(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(w, &wheel);
            }
            flushEvents();
        };
        {
            // This environment lives in its own block so that it is gone before the second one,
            // for the project list, is created.
            TestEnvironment env;
            env.writeFile(QStringLiteral("d:\\urllist.fle"), "A|http://a\r\nB|http://b\r\nC|http://c\r\n");
            env.writeFile(QStringLiteral("d:\\macro.fle"), "ONE|1\r\nTWO|2\r\nTHREE|3\r\n");
            // The page holds a single "x", so text inserted by any of the lists would show at
            // once.
            TextBox *box = openDocument(env, QStringLiteral("x"));
            QMainWindow *main = program().frame.mainForm;
            for (const char *name : {"ToolCombo(0)", "ToolCombo(2)", "ToolCombo(5)", "Combo3", "Combo2"}) {
                auto *list = main->findChild<QComboBox *>(QLatin1String(name));
                // Three entries or more leave room for both steps down; the files written above
                // give the URL and macro lists exactly three.
                QVERIFY2(list && list->count() > 2, name);
                // A disabled list would ignore the wheel in any case, and the test would pass for
                // the wrong reason.
                QVERIFY(list->isEnabled());
                turnWheel(list);
                QCOMPARE(box->text(), QStringLiteral("x"));
            }
            QVERIFY(DialogScript::shown().isEmpty());
            env.closeAllWindows();
        }
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "a");
        env.writeFile(QStringLiteral("c:\\web\\b.htm"), "b");
        env.writeFile(QStringLiteral("c:\\web\\c.htm"), "c");
        // The three pages are written first because opening a project drops members whose files
        // are missing and reports each one.
        env.writeFile(QStringLiteral("c:\\web\\site.tsp"), "c:\\web\\a.htm\r\nc:\\web\\b.htm\r\nc:\\web\\c.htm\r\n");
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\web\\site.tsp"));
        turnWheel(program().frame.projectMembers);
        // A picked member opens in a window of its own, so having no document window proves that
        // nothing was picked.
        QCOMPARE(DocumentWindows().size(), 0);
        env.closeAllWindows();
    }

    void urlListShowsTextAfterTheLastBar()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("d:\\urllist.fle"),
                      "HOME|pages/a|b.htm\r\nno bar here\r\nW3|http://www.w3.org\r\n");
        env.startMainWindow();
        QComboBox *urls = program().frame.urlList;
        // Three lines give two entries, since the line without a bar is left out. In the first
        // line the text is cut at its second bar, so "pages/a" is dropped along with "HOME".
        QCOMPARE(urls->count(), 2);
        QCOMPARE(urls->itemText(0), QStringLiteral("b.htm"));
        QCOMPARE(urls->itemText(1), QStringLiteral("http://www.w3.org"));
    }

    // Walks through the refusals one at a time, keeping the other condition satisfied so that each
    // message can have just one cause.
    void bulletButtonRefusals()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("abc"));
        box->setSelStart(0);
        box->setSelLength(3);
        PressToolButton(ToolButton::Bullets);
        QCOMPARE(DialogScript::lastText(), QStringLiteral("You cant use this function with an unsaved file."));
        QCOMPARE(DialogScript::shown().last().icon, platform::Icon::Information);
        // Moving the start without setting a length again leaves nothing selected, which the next
        // refusals depend on.
        box->setSelStart(1);
        // A saved page, whose long name needs no dot.
        for (const char *title : {"c:\\a.htm", "c:\\readme"}) {
            // The window title is what tells a saved page from an unsaved one: a path counts as
            // saved, with or without an extension.
            CurrentDocument()->setWindowTitle(QLatin1String(title));
            PressToolButton(ToolButton::Bullets);
            QCOMPARE(DialogScript::lastText(), QStringLiteral("You need to select some text for this function."));
        }
        // A project that was never saved refuses too.
        box->setSelLength(1);
        // The page still bears a path as its title and one character is selected, so the refusal
        // can come from the project's directory label alone.
        ShowProject({true, QStringLiteral("Untitled"), QStringLiteral(" PROJECT NOT SAVED.")});
        PressToolButton(ToolButton::Bullets);
        // One refusal for the untitled page, two for the two titles and one for the project make
        // four; a press that showed two boxes would be noticed here.
        QCOMPARE(DialogScript::shown().size(), 4);
        QCOMPARE(DialogScript::lastText(), QStringLiteral("You cant use this function with an unsaved file."));
    }

    void dialogButtonsSetTheirModes()
    {
        TestEnvironment env;
        g_ran.clear();
        // The recorder notes the mode and the flag at the moment the command runs, which proves
        // that the button sets them before it calls the dialog and not afterwards.
        RegisterCommand(cmd::ImageForm, Command([] {
                            const ImageFlag flag = program().marks.imageFlag;
                            record(DialogModeWord(CurrentDialogMode()) + QLatin1Char('/') +
                                   (flag == ImageFlag::Click       ? QStringLiteral("Click")
                                    : flag == ImageFlag::ThumbNail ? QStringLiteral("ThumbNail")
                                                                   : QString()));
                        }));
        RegisterCommand(cmd::HyperLinkForm, Command([] { record(DialogModeWord(CurrentDialogMode())); }));
        RegisterCommand(cmd::FileDialog, Command([] {
                            record(DialogModeWord(CurrentDialogMode()) + QLatin1Char('/') +
                                   (program().marks.convertText ? QStringLiteral("ConvertText") : QString()));
                        }));
        RegisterCommand(cmd::BulletForm,
                        Command([] { record(program().listKind == ListKind::Bullet ? "Bullet" : "other"); }));
        TextBox *box = openDocument(env, QStringLiteral("abc"), QStringLiteral("c:\\a.htm"));
        // The bullet button at the end of the row needs a saved page and a selection. The
        // recorders insert nothing, so this selection lasts through all nine presses.
        box->setSelStart(0);
        box->setSelLength(3);
        for (ToolButton b : {ToolButton::Image, ToolButton::ImageLink, ToolButton::ThumbNail, ToolButton::Link,
                             ToolButton::ExternalAnchor, ToolButton::InternalAnchor, ToolButton::Anchor,
                             ToolButton::ConvertText, ToolButton::Bullets})
            PressToolButton(b);
        // One record for each press, in order. Image, ImageLink and ThumbNail share a command and
        // a mode and differ by the flag alone, so each press has to set or reset it.
        QCOMPARE(g_ran, QStringList({"Image/", "Image/Click", "Image/ThumbNail", "WWW", "ExAnchor", "InAnchor",
                                     "HyperName", "OpenFile/ConvertText", "Bullet"}));
        g_ran.clear();
        PressBarButton(BarButton::Open);
        showProjectBar();
        PressBarButton(BarButton::Open);
        // The convert mark is still up from the ConvertText press because the recorder does not
        // take it down. Showing the project bar turns the same Open button from opening a file
        // into adding one to the project.
        QCOMPARE(g_ran, QStringList({"OpenFile/ConvertText", "AddProjectFile/ConvertText"}));
    }

    void unregisteredDialogsLeaveTheirButtonsDisabled()
    {
        TestEnvironment env;
        env.startMainWindow();
        const struct {
            int button;
            QLatin1String command;
        } buttons[] = {
            {5, cmd::HorizontalRule}, {15, cmd::CustomTable}, {17, cmd::TableTemplate}, {19, cmd::FormBuilder}};
        QWidget *bar = program().frame.toolBar;
        // isEnabledTo asks for the button's own state and disregards that of the bar, which is
        // disabled as a whole while no document is open. The result must agree with the list of
        // commands that are not built yet, so the test holds whether that list is full or empty.
        for (const auto &b : buttons)
            QCOMPARE(program().frame.toolButtons.at(b.button)->isEnabledTo(bar), !kNotBuiltYet.contains(b.command));
        // Two buttons outside the table serve as a check that the others are not enabled or
        // disabled as a group.
        QVERIFY(program().frame.toolButtons.at(0)->isEnabledTo(bar));
        QVERIFY(program().frame.toolButtons.at(3)->isEnabledTo(bar));
    }

    void hints()
    {
        TestEnvironment env;
        env.startMainWindow();
        const MainFrame &f = program().frame;
        hover(f.buttons.at(0));
        QCOMPARE(status(), QStringLiteral(" Open new file."));
        hover(f.toolButtons.at(20));
        QCOMPARE(status(), QStringLiteral(" Convert a text file into a basic HTML file."));
        hover(control(QStringLiteral("MacroBarButton")));
        QCOMPARE(status(), QStringLiteral(" Show Macro Bar."));
        hover(control(QStringLiteral("MacroButton(3)")));
        QCOMPARE(status(), QStringLiteral(" Assigned Macro Button."));
        hover(control(QStringLiteral("MacroButton(15)")));
        QCOMPARE(status(), QStringLiteral(" Create, Edit, Assign and Delete Macros."));
        showProjectBar();
        hover(f.buttons.at(0));
        QCOMPARE(status(), QStringLiteral(" Add new project file."));
        hover(f.buttons.at(3));
        QCOMPARE(status(), QStringLiteral(" Save project as."));
        // Project bar labels show theirs when pressed, not on hover.
        SetStatusMessage(QString());
        // The panel was emptied just before, so a hint that did appear on hovering could not be
        // mistaken for an earlier one.
        hover(f.projLabels[1]);
        QCOMPARE(status(), QString());
        QTest::mousePress(f.projLabels[1], Qt::LeftButton);
        QCOMPARE(status(),
                 QStringLiteral(" Project HTML files list (use the drop down list to open the projects HTML files)."));
        // Every hint starts with one blank, and the tooltip and name are the hint without it.
        for (QWidget *w : program().frame.mainForm->findChildren<QWidget *>()) {
            // The hint is kept as a dynamic property of the widget; widgets without one give an
            // empty string and are passed over. The project bar is up at this point, so the texts
            // for an open project are the ones compared.
            const QString hint = w->property("hint").toString();
            if (hint.isEmpty())
                continue;
            QVERIFY2(hint.startsWith(QLatin1Char(' ')) && !hint.startsWith(QStringLiteral("  ")), qPrintable(hint));
            QCOMPARE(w->toolTip(), hint.mid(1));
        }
    }

    // A hint lasts while the mouse is on the bar; the program's own messages
    // stay when it leaves.
    void theHintGoesWhenTheMouseLeavesTheBar()
    {
        TestEnvironment env;
        env.startMainWindow();
        const MainFrame &f = program().frame;
        // One Leave event serves the buttons and the bars alike; what matters is the widget it is
        // sent to.
        QEvent leave(QEvent::Leave);
        for (QWidget *bar : {f.buttonBar.data(), f.toolBar.data(), f.macroBar.data(), f.projectBar.data()}) {
            const QString name = bar->objectName();
            bar->show();
            // Takes one control from each bar. The macro bar starts hidden, hence the show()
            // above.
            QWidget *button = bar == f.buttonBar  ? f.buttons.at(2).data()
                              : bar == f.toolBar  ? f.toolButtons.at(0).data()
                              : bar == f.macroBar ? control(QStringLiteral("MacroButton(0)"))
                                                  : f.projLabels[0].data();
            // The labels of the project bar give their hint when pressed, the buttons of the other
            // bars when the mouse enters.
            if (bar == f.projectBar)
                QTest::mousePress(button, Qt::LeftButton);
            else
                hover(button);
            QVERIFY2(!status().isEmpty(), qPrintable(name));
            // Moving from one button to the next keeps a hint up.
            QCoreApplication::sendEvent(button, &leave);
            QVERIFY2(!status().isEmpty(), qPrintable(name));
            // Leaving the bar itself takes the hint away, in contrast to leaving one of its
            // buttons just before.
            QCoreApplication::sendEvent(bar, &leave);
            QVERIFY2(status().isEmpty(), qPrintable(name));
        }
        hover(f.buttons.at(2));
        // Replaces the hint while the mouse is still on the bar. Leaving must clear the panel just
        // when it still shows the hint, or a message about saving would vanish with the next mouse
        // move.
        SetStatusMessage(QStringLiteral("Auto Saving File."));
        QCoreApplication::sendEvent(f.buttonBar.data(), &leave);
        QCOMPARE(status(), QStringLiteral("Auto Saving File."));
    }

    // Every hint, letter for letter, in both sets.
    void everyHint_data()
    {
        // A row names a control and gives its hint without and with a project. The rows are 11 bar
        // buttons, 21 tool buttons, 16 macro buttons and the macro bar switch, 49 in all.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("projectHint");
        // The first text of a pair applies to single files, the second to a project. The first
        // four differ, because those buttons then work on the project.
        const char *const buttons[][2] = {{" Open new file.", " Add new project file."},
                                          {" Open existing file.", " Add existing HTML file to project."},
                                          {" Save file.", " Save project files."},
                                          {" Save file as.", " Save project as."},
                                          {" Print file.", " Print file."},
                                          {" Copy selected text to clipboard.", " Copy selected text to clipboard."},
                                          {" Cut selected text to clipboard.", " Cut selected text to clipboard."},
                                          {" Paste from clipboard.", " Paste from clipboard."},
                                          {" Undo last typing.", " Undo last typing."},
                                          {" Run browser.", " Run browser."},
                                          {" Exit Tagsmith.", " Exit Tagsmith."}};
        for (int i = 0; i < 11; ++i) {
            const QString name = QStringLiteral("Buttons(%1)").arg(i);
            QTest::newRow(qPrintable(name)) << name << buttons[i][0] << buttons[i][1];
        }
        // The place in this table is the button's number, so the order must follow the tool bar.
        // The texts do not depend on a project and fill both columns.
        const char *const tools[] = {" Format selected text as bold.",
                                     " Format selected text as italic.",
                                     " Format selected text as underlined.",
                                     " Format selected text as an ordered list.",
                                     " Format selected text as an unordered list.",
                                     " Insert horizontal rule.",
                                     " Insert image.",
                                     " Insert hyperlink image.",
                                     " Create hyperlink to another HTML document or WWW resource.",
                                     " Create hyperlink to a named anchor in another HTML document.",
                                     " Create hyperlink to a named anchor in the same document.",
                                     " Insert a named anchor location.",
                                     " Formats selected text as a left aligned paragraph.",
                                     " Formats selected text as a centered paragraph.",
                                     " Formats selected text as a right aligned paragraph.",
                                     " Insert custom table.",
                                     " Format selected text as a list with coloured bullet images.",
                                     " Insert table template.",
                                     " Insert thumb nail image.",
                                     " Insert form (Form Wizard).",
                                     " Convert a text file into a basic HTML file."};
        for (int i = 0; i < 21; ++i) {
            const QString name = QStringLiteral("ToolButton(%1)").arg(i);
            QTest::newRow(qPrintable(name)) << name << tools[i] << tools[i];
        }
        for (int i = 0; i < 15; ++i) {
            const QString name = QStringLiteral("MacroButton(%1)").arg(i);
            QTest::newRow(qPrintable(name)) << name << " Assigned Macro Button."
                                            << " Assigned Macro Button.";
        }
        // Number 15 ends the row of macro buttons but manages the macros instead of playing one,
        // so the loop above stops at 14.
        QTest::newRow("MacroButton(15)") << "MacroButton(15)"
                                         << " Create, Edit, Assign and Delete Macros."
                                         << " Create, Edit, Assign and Delete Macros.";
        QTest::newRow("MacroBarButton") << "MacroBarButton"
                                        << " Show Macro Bar."
                                        << " Show Macro Bar.";
    }
    void everyHint()
    {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        QFETCH(QString, projectHint);
        TestEnvironment env;
        env.startMainWindow();
        NewDocument(); // with a document, as the tool bar is enabled only then
        // The fetched variable `control` hides the helper of the same name, so the helper has to
        // be called with its scope.
        QWidget *w = ::control(control);
        QVERIFY(w);
        hover(w);
        QCOMPARE(status(), hint);
        // Read before the project bar is shown, while the first hint applies. The spoken name is
        // the hint without its leading blank.
        QCOMPARE(w->accessibleName(), hint.mid(1));
        showProjectBar();
        hover(w);
        QCOMPARE(status(), projectHint);
    }

    void labelsAreReadByTheirCaptions()
    {
        TestEnvironment env;
        openDocument(env, QString(), QStringLiteral("c:\\a.htm"));
        // Returns what a screen reader would say for the label; a control without an accessible
        // interface gives an empty string, which fails the comparison and does not crash.
        auto nameOf = [](const QString &label) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(::control(label));
            return a ? a->text(QAccessible::Name) : QString();
        };
        QCOMPARE(nameOf(QStringLiteral("ProjLabels(0)")), QStringLiteral("Project File:"));
        QCOMPARE(nameOf(QStringLiteral("ProjLabels(1)")), QStringLiteral("Files:"));
        QCOMPARE(nameOf(QStringLiteral("ProjLabels(2)")), QStringLiteral("Path:"));
        showProjectBar();
        QCOMPARE(nameOf(QStringLiteral("ProjLabels(3)")), QStringLiteral("site.tsp"));
        QCOMPARE(nameOf(QStringLiteral("Label1")), QStringLiteral("Headings"));
        // Moving the scroll bar rewrites the category label, and its spoken name has to follow
        // from "Headings" to "Block"; a name set once would stay behind.
        qobject_cast<QScrollBar *>(::control(QStringLiteral("HScroll1")))->setValue(1);
        QCOMPARE(nameOf(QStringLiteral("Label1")), QStringLiteral("Block"));
    }

    // The status bar's panels are read by the texts the program puts there
    // (a fixed name would hide them from a screen reader).
    void statusMessagesReachTheScreenReader()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        SetStatusMessage(QStringLiteral("Auto Saving File."));
        QAccessibleInterface *message = QAccessible::queryAccessibleInterface(program().frame.statLabel[0].data());
        QVERIFY(message);
        QCOMPARE(message->text(QAccessible::Name), QStringLiteral("Auto Saving File."));
        SetStatusMessage(QStringLiteral("Backup file saved as c:\\a.bak"));
        // The interface fetched for the first message is asked again: it must read the label's
        // present text, not a copy from the time it was obtained.
        QCOMPARE(message->text(QAccessible::Name), QStringLiteral("Backup file saved as c:\\a.bak"));
        // Ticks the clock by hand, so the test need not wait for a timer. The time varies, so the
        // name is compared with the label's own text.
        main->clockTick();
        QAccessibleInterface *clock = QAccessible::queryAccessibleInterface(program().frame.statLabel[1].data());
        QVERIFY(!clock->text(QAccessible::Name).isEmpty());
        QCOMPARE(clock->text(QAccessible::Name), program().frame.statLabel[1]->text());
    }

    void macroBar()
    {
        TestEnvironment env;
        env.startMainWindow();
        QWidget *bar = program().frame.macroBar;
        // isHidden tells the bar's own state, whether or not the window around it is on the
        // screen.
        QVERIFY(bar->isHidden());
        ToggleMacroBar();
        QVERIFY(!bar->isHidden());
        QVERIFY(qobject_cast<QToolButton *>(control(QStringLiteral("MacroBarButton")))->isChecked());
        ToggleMacroBar();
        QVERIFY(bar->isHidden());

        g_ran.clear();
        RegisterCommand(cmd::PlayMacro, CommandWithText([](const QString &name) { record(name); }));
        // Nothing is assigned to this button yet: the press must explain that and must not run the
        // play command, whose recorder would otherwise add an entry.
        PressMacroButton(6);
        QCOMPARE(DialogScript::lastText(), QStringLiteral("This Button does not have a Macro assigned to it."));
        QCOMPARE(DialogScript::shown().last().title, QStringLiteral("Tagsmith Message"));
        // Buttons count from 0 and the ini keys from 1, so button 6 looks under MacroButton7. The
        // entry is written after the window started and still counts at the next press.
        WriteIni(ini::Macro, QStringLiteral("MacroButton7"), QStringLiteral("BOLD"));
        PressMacroButton(6);
        SetDialogMode(DialogMode::AddMacroList);
        PlayFromMacroList(QStringLiteral("ITALIC")); // the list being filled: not played
        // The ignored pick uses up the mode: it falls back to None, so the same call on the next
        // line plays the macro. One filling therefore swallows one pick.
        QCOMPARE(CurrentDialogMode(), DialogMode::None);
        PlayFromMacroList(QStringLiteral("ITALIC"));
        QCOMPARE(g_ran, QStringList({"BOLD", "ITALIC"}));
    }

    void buttonBar()
    {
        TestEnvironment env;
        g_ran.clear();
        RegisterCommand(cmd::FileDialog, Command([] { record(DialogModeWord(CurrentDialogMode())); }));
        RegisterCommand(cmd::ViewInBrowser,
                        Command([] { record(QStringLiteral("browser:") + program().browserRequest); }));
        TextBox *box = openDocument(env, QStringLiteral("abc"));
        PressBarButton(BarButton::Save); // untitled: save as
        CurrentDocument()->setWindowTitle(QStringLiteral("c:\\a.htm"));
        // The title is a path now, so the press writes the file without a dialog and adds no
        // record. The file ends in CR LF although the page's text does not.
        PressBarButton(BarButton::Save); // saved in place
        QCOMPARE(env.readFile(QStringLiteral("c:\\a.htm")), QByteArray("abc\r\n"));
        PressBarButton(BarButton::SaveAs);
        // A request left from earlier must not be followed by the Browser button. The record
        // "browser:" with nothing behind it shows that the button emptied it before running the
        // command.
        program().browserRequest = QStringLiteral("z:\\other");
        PressBarButton(BarButton::Browser);
        // The first SaveFileAs comes from Save on the untitled page, the second from SaveAs
        // itself.
        QCOMPARE(g_ran, QStringList({"SaveFileAs", "SaveFileAs", "browser:"}));
        // Clipboard buttons work on the current document.
        box->setSelStart(0);
        box->setSelLength(2);
        // Takes "ab" out of "abc" and leaves "c"; pasting behind that letter gives "cab", so both
        // buttons must have used the same clipboard text.
        PressBarButton(BarButton::Cut);
        box->setSelStart(1);
        PressBarButton(BarButton::Paste);
        QCOMPARE(box->text(), QStringLiteral("cab"));
        QVERIFY(DialogScript::shown().isEmpty());
    }

    void buttonPicturesAreThere()
    {
        TestEnvironment env;
        env.startMainWindow();
        for (auto *b : program().frame.mainForm->findChildren<QToolButton *>()) {
            if (b->objectName().startsWith(QLatin1String("Buttons(")) ||
                b->objectName().startsWith(QLatin1String("ToolButton(")) ||
                b->objectName().startsWith(QLatin1String("MacroButton("))) {
                // Disabled buttons show a greyed picture; a screen of twice the density, a finer one.
                QVERIFY2(!b->icon().pixmap(20, 20).isNull(), qPrintable(b->objectName()));
                QVERIFY2(!b->icon().pixmap(20, 20, QIcon::Disabled).isNull(), qPrintable(b->objectName()));
                // An icon hands out a smaller picture than asked for when it has no finer one, so
                // 20 points at density 2 must really give 40 pixels.
                QCOMPARE(b->icon().pixmap(QSize(20, 20), 2.0).size(), QSize(40, 40));
            }
        }
    }

    // A disabled picture must not pass for a live one: grey line art drawn
    // as strongly as before reads as live on any bar.
    void disabledPicturesLookDisabled()
    {
        TestEnvironment env;
        env.startMainWindow();
        // Sums up a picture in two facts: how strongly it is drawn, as the total opacity of its
        // pixels, and whether any visible pixel has a colour.
        struct Ink {
            qint64 alpha = 0;
            bool coloured = false;
        };
        const auto ink = [](const QPixmap &pixmap) {
            Ink i;
            // In this format the colour channels are not multiplied by the opacity, so a faint
            // grey pixel still reads as equal red, green and blue.
            const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    i.alpha += qAlpha(p);
                    // Fully transparent pixels are left out, since whatever colour they hold is
                    // never seen.
                    if (qAlpha(p) > 0 && (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)))
                        i.coloured = true;
                }
            }
            return i;
        };
        int checked = 0;
        for (auto *b : program().frame.mainForm->findChildren<QToolButton *>()) {
            if (!b->objectName().startsWith(QLatin1String("Buttons(")) &&
                !b->objectName().startsWith(QLatin1String("ToolButton(")) &&
                !b->objectName().startsWith(QLatin1String("MacroButton(")))
                continue;
            const Ink live = ink(b->icon().pixmap(20, 20));
            const Ink disabled = ink(b->icon().pixmap(20, 20, QIcon::Disabled));
            // The disabled picture may have at most half the ink: if the live one sums to 10200,
            // as 40 opaque pixels do, it may reach 5100.
            QVERIFY2(disabled.alpha * 2 <= live.alpha, qPrintable(b->objectName()));
            QVERIFY2(!disabled.coloured, qPrintable(b->objectName()));
            ++checked;
        }
        // Guards the filter by name: had the object names changed, the loop would skip the buttons
        // and pass without checking them. The 16 counts the macro list button as well.
        QCOMPARE(checked, 11 + 21 + 16);
    }

    // Our own pictures draw their lines in the palette's colours: on a light
    // and on a dark desktop the live ones stand out from the bar and the
    // disabled ones stay faint, and a switch at run time repaints the bars
    // with pictures drawn anew.
    void picturesFollowTheDesktopPalette()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        NewDocument();
        main->housekeepingTick();
        flushEvents();
        // Pictures no desktop theme offers: rule, table, a macro key, the
        // macro list and the macro bar switch.
        const QStringList names = {QStringLiteral("ToolButton(5)"), QStringLiteral("ToolButton(12)"),
                                   QStringLiteral("MacroButton(0)"), QStringLiteral("MacroButton(15)"),
                                   QStringLiteral("MacroBarButton")};
        // The two lists run in parallel with the names, so one index gives a button, its name and
        // its look before any change of palette.
        QList<QToolButton *> buttons;
        QList<QImage> lightLook;
        for (const QString &name : names) {
            auto *b = main->findChild<QToolButton *>(name);
            QVERIFY2(b, qPrintable(name));
            buttons.append(b);
            lightLook.append(b->icon().pixmap(20, 20).toImage());
        }
        // A hidden button receives no paint events, and the wait for a repaint below could then
        // never succeed.
        QVERIFY(buttons.first()->isVisible());
        Paints paints;
        buttons.first()->installEventFilter(&paints);
        for (const bool dark : {false, true}) {
            paints.count = 0;
            // The palette holds for one pass of the loop and is put back when the object goes out
            // of scope. The light pass applies the palette already in use, which shows that
            // setting it alone changes nothing.
            const ApplicationPaletteScope palette(dark ? DarkDesktopPalette() : QApplication::palette());
            flushEvents();
            const QColor bar = QApplication::palette().color(QPalette::Window);
            for (qsizetype i = 0; i < buttons.size(); ++i) {
                // The icon is fetched again on each pass, because a change of palette may give the
                // button a new one.
                const QIcon icon = buttons.at(i)->icon();
                const QString what = names.at(i) + (dark ? QStringLiteral(" dark") : QStringLiteral(" light"));
                const double live = StrongestContrast(icon.pixmap(20, 20), bar);
                const double disabled = StrongestContrast(icon.pixmap(20, 20, QIcon::Disabled), bar);
                QVERIFY2(live >= 4.5, qPrintable(what + QStringLiteral(" live %1").arg(live)));
                // The disabled picture may stand out half as much as the live one at most: with a
                // live contrast of 6, up to 3.
                QVERIFY2(disabled * 2 <= live, qPrintable(what + QStringLiteral(" disabled %1").arg(disabled)));
                // One test for both passes: the picture must differ from the first look on the
                // dark desktop and equal it on the light one.
                QVERIFY2((icon.pixmap(20, 20).toImage() != lightLook.at(i)) == dark, qPrintable(what));
            }
            // Painting happens later in the event loop, so the dark pass waits for it. The light
            // pass changes no colours and need not repaint.
            if (dark)
                QTRY_VERIFY(paints.count > 0);
        }
        // The dark palette went with the last pass, so the pictures must be back to their first
        // look, pixel for pixel; one that stayed dark would be caught here.
        for (qsizetype i = 0; i < buttons.size(); ++i)
            QCOMPARE(buttons.at(i)->icon().pixmap(20, 20).toImage(), lightLook.at(i));
    }
};

QTEST_MAIN(TestBars)
#include "test_bars.moc"
