#include "builders/list_form.h"
#include "builders/lists.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/program_directory.h"
#include "tests/support/test_environment.h"

#include <QBuffer>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

using Kind = ListFields::Kind;

namespace {

// Item 1 has a sub list and item 2 has none, so the result shows both the nesting and the return
// to the outer list. subStart stays unset, which is why the inner tag in kOrderedExample has no
// START.
ListFields orderedExample()
{
    ListFields f;
    f.kind = Kind::Ordered;
    f.type = QStringLiteral("Numbers");
    f.start = QStringLiteral("3");
    f.slots[0].text = QStringLiteral("Apples");
    f.slots[0].subItems = {QStringLiteral("red"), QStringLiteral("green")};
    f.slots[0].subType = QStringLiteral("Lowercase Letters");
    f.slots[1].text = QStringLiteral("Pears");
    return f;
}

const QStringList kOrderedExample = {"<OL TYPE=1 START=3>", "<LI>Apples", "<OL TYPE=a>", "<LI>red",
                                     "<LI>green",           "</OL>",      "<LI>Pears",   "</OL>"};

// Offsets count a line break as two, as in TextBox::text(). from must not lie above to, because
// the difference is passed as a length; listFromSelection makes its upward selection with a text
// cursor instead.
void select(TextBox *box, int from, int to)
{
    box->setSelStart(from);
    box->setSelLength(to - from);
}

} // namespace

class TestLists : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void composeAnOrderedListWithANestedList() { QCOMPARE(ComposeList(orderedExample()), kOrderedExample); }

    void compose_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("lines");
        QTest::newRow("empty ordered") << int(Kind::Ordered) << ""
                                       << "<OL TYPE=1>|</OL>";
        // A start of 4 is given but must not show. The two inner items come from slot 4, whose
        // empty string still makes an item.
        QTest::newRow("unordered never has START")
            << int(Kind::Unordered) << "4"
            << "<UL TYPE=disc>|<LI>b|<UL TYPE=circle>|<LI>x|<LI>|</UL>|<LI>j|</UL>";
        // Slot 4 has no text, so its inner list follows b without an LI line of its own. Its start
        // of 5 is written, while the 7 in slot 1 is not.
        QTest::newRow("slot order, sub list without main text")
            << int(Kind::Ordered) << "2"
            << "<OL TYPE=1 START=2>|<LI>b|<OL TYPE=i START=5>|<LI>x|<LI>|</OL>|<LI>j|</OL>";
        // Slot 9 has a definition but no term and gives a lone DD line. Type and sub items are set
        // for this row too, and neither may appear.
        QTest::newRow("definition") << int(Kind::Definition) << ""
                                    << "<DL>|<DT>b|<DD>bee|<DD>jay only|</DL>";
        QTest::newRow("no type chosen") << int(Kind::None) << ""
                                        << "";
    }
    void compose()
    {
        QFETCH(int, kind);
        QFETCH(QString, start);
        QFETCH(QString, lines);
        ListFields f;
        f.kind = Kind(kind);
        const bool ordered = f.kind == Kind::Ordered;
        f.type = ordered ? QStringLiteral("Numbers") : QStringLiteral("Disc");
        f.start = start;
        // Only the "empty ordered" row ends here, before a slot is filled, to check the bare pair
        // of tags. The definition and no-type rows have an empty start too, but go on to the
        // filled slots.
        if (f.kind == Kind::Ordered && start.isEmpty()) {
            QCOMPARE(ComposeList(f).join(QLatin1Char('|')), lines);
            return;
        }
        // Filled out of order: slot 9 (item 10) first, then slot 1; slot 4
        // has sub items but no text; "" is an empty sub item.
        f.slots[9].text = QStringLiteral("j");
        f.slots[1].text = QStringLiteral("b");
        f.slots[1].definition = QStringLiteral("bee");
        f.slots[9].definition = QStringLiteral("jay only");
        f.slots[9].text = f.kind == Kind::Definition ? QString() : QStringLiteral("j");
        f.slots[4].subItems = {QStringLiteral("x"), QString()};
        f.slots[4].subType = ordered ? QStringLiteral("Lowercase Roman") : QStringLiteral("Circle");
        f.slots[4].subStart = QStringLiteral("5");
        f.slots[1].subStart = QStringLiteral("7"); // no sub items: nothing written
        QCOMPARE(ComposeList(f).join(QLatin1Char('|')), lines);
    }

    void typeValues()
    {
        const QStringList ordered = ListTypeNames(Kind::Ordered);
        QCOMPARE(ordered,
                 QStringList({"Numbers", "Capital Letters", "Lowercase Letters", "Capital Roman", "Lowercase Roman"}));
        QCOMPARE(ListTypeNames(Kind::Unordered), QStringList({"Disc", "Circle", "Square"}));
        QStringList values;
        // Values are collected in the order of the names, so both stand at the same index: Capital
        // Roman is fourth and gives I. Letter case matters, since A and a are different
        // numberings.
        for (const QString &n : ordered + ListTypeNames(Kind::Unordered))
            values.append(ListTypeValue(n));
        QCOMPARE(values, QStringList({"1", "A", "a", "I", "i", "disc", "circle", "square"}));
    }

    void spins()
    {
        // The start number is text, and empty means no START: up from empty gives 1, down from 1
        // gives empty again, and 25 is the top. Item numbers stop at 1 and 10 without wrapping,
        // which fits slots 0 to 9.
        QCOMPARE(StartUp(QString()), QStringLiteral("1"));
        QCOMPARE(StartUp(QStringLiteral("24")), QStringLiteral("25"));
        QCOMPARE(StartUp(QStringLiteral("25")), QStringLiteral("25"));
        QCOMPARE(StartDown(QStringLiteral("1")), QString());
        QCOMPARE(StartDown(QString()), QString());
        QCOMPARE(StartDown(QStringLiteral("9")), QStringLiteral("8"));
        QCOMPARE(ItemUp(10), 10);
        QCOMPARE(ItemUp(3), 4);
        QCOMPARE(ItemDown(1), 1);
        QCOMPARE(ItemDown(10), 9);
    }

    void listFromSelection_data()
    {
        QTest::addColumn<ListKind>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("after");
        const QString fruit = QStringLiteral("Fruit:\r\nApples\r\nPears\r\nPlums\r\nMore");
        // Apples starts at 8, Pears ends at 21, Plums starts at 23 and ends at
        // 28, More starts at 30.
        QTest::newRow("ordered") << ListKind::Ordered << fruit << 8 << 28
                                 << "Fruit:|<OL>|<LI>Apples|<LI>Pears|<LI>Plums|</OL>|More";
        QTest::newRow("unordered") << ListKind::Unordered << fruit << 8 << 28
                                   << "Fruit:|<UL>|<LI>Apples|<LI>Pears|<LI>Plums|</UL>|More";
        QTest::newRow("bullet") << ListKind::Bullet << fruit << 8 << 28
                                << "Fruit:|<DL>|<DT><IMG SRC=\"red.gif\">Apples|<DT><IMG SRC=\"red.gif\">Pears|"
                                   "<DT><IMG SRC=\"red.gif\">Plums|</DL>|More";
        // from lies above to here, which stands for a selection made from bottom to top; the
        // result must equal that of the first row.
        QTest::newRow("made upwards") << ListKind::Ordered << fruit << 28 << 8
                                      << "Fruit:|<OL>|<LI>Apples|<LI>Pears|<LI>Plums|</OL>|More";
        // The list ends where the selection ends: a selection that takes the
        // line break after Plums ends with Plums, and More stays outside.
        QTest::newRow("ends after a line break")
            << ListKind::Ordered << fruit << 8 << 30 << "Fruit:|<OL>|<LI>Apples|<LI>Pears|<LI>Plums|</OL>|More";
        // Only the selected text goes into the list: what stands before and
        // after it on its lines stays outside, on lines of its own.
        QTest::newRow("starts and ends inside lines")
            << ListKind::Ordered << fruit << 10 << 26 << "Fruit:|Ap|<OL>|<LI>ples|<LI>Pears|<LI>Plu|</OL>|ms|More";
        const QString pets = QStringLiteral("<BODY>Pets:\r\nCats\r\nDogs</BODY>\r\n</HTML>");
        // Cats starts at 13, Dogs ends at 23.
        for (const ListKind kind : {ListKind::Ordered, ListKind::Unordered, ListKind::Bullet}) {
            // In these rows a body tag shares a line with selected text. The list still gets lines
            // of its own, so a break is added between Dogs and the closing body tag, or between
            // the opening body tag and the list.
            const QString open = kind == ListKind::Ordered ? "<OL>" : kind == ListKind::Unordered ? "<UL>" : "<DL>";
            const QString close = QString(open).insert(1, QLatin1Char('/'));
            const QString item = kind == ListKind::Bullet ? "<DT><IMG SRC=\"red.gif\">" : "<LI>";
            QTest::addRow("stops before the end of the body, %s", qPrintable(open))
                << kind << pets << 13 << 23
                << "<BODY>Pets:|" + open + "|" + item + "Cats|" + item + "Dogs|" + close + "|</BODY>|</HTML>";
            QTest::addRow("starts after the start of the body, %s", qPrintable(open))
                << kind << pets << 6 << 17
                << "<BODY>|" + open + "|" + item + "Pets:|" + item + "Cats|" + close + "|Dogs</BODY>|</HTML>";
        }
    }
    void listFromSelection()
    {
        QFETCH(ListKind, mode);
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, after);
        TestEnvironment env;
        env.writeFile(QStringLiteral("d:\\red.gif"), "GIF89a");
        TextBox *box = openDocument(env, text, QStringLiteral("c:\\web\\a.htm"));
        if (from < to) {
            select(box, from, to);
        } else {
            // A start and a length carry no direction, so the anchor is set at the lower end and
            // the cursor moved up with KeepAnchor. QTextCursor counts a break as one position
            // while from and to count two, hence toWidget.
            QTextCursor c = box->textCursor();
            c.setPosition(box->toWidget(from));
            c.setPosition(box->toWidget(to), QTextCursor::KeepAnchor);
            box->setTextCursor(c);
        }
        ListFromSelection(mode, QStringLiteral("red.gif"));
        // The caret check that follows compares five characters, the length of each closing list
        // tag; the first closing tag in the expected text is the list's own.
        QCOMPARE(box->text().split(QStringLiteral("\r\n")).join(QLatin1Char('|')), after);
        // The caret stands after the closing tag.
        QCOMPARE(box->text().mid(box->selStart() - 5, 5), after.mid(after.indexOf(QLatin1String("</")), 5));
        QCOMPARE(box->selLength(), 0);
        QVERIFY(platform::DialogScript::shown().isEmpty());
        if (mode == ListKind::Bullet)
            QCOMPARE(env.readFile(QStringLiteral("c:\\web\\red.gif")), QByteArray("GIF89a"));
        // One undo takes the whole list back.
        box->undoOrRedo();
        QCOMPARE(box->text(), text);
    }

    void listFromSelectionKeepsTheFilesLineBreaks()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QString(), QStringLiteral("c:\\web\\a.htm"));
        box->loadBytes("Fruit:\nApples\nPears\r\nPlums\nMore");
        // These are the offsets of the fruit text above: the box counts a break as two even where
        // the file has a lone LF. In the bytes Plums ends at 26, not 28.
        select(box, 8, 28);
        ListFromSelection(ListKind::Ordered);
        // The kept lines keep their breaks; the two new ones take the page's
        // kind, that of its first.
        QCOMPARE(box->bytesForSave(), QByteArray("Fruit:\n<OL>\n<LI>Apples\n<LI>Pears\r\n<LI>Plums\n</OL>\nMore"));
        QCOMPARE(box->selStart(), box->text().indexOf(QStringLiteral("</OL>")) + 5);
    }

    void listFromSelectionNearTheLimitLosesNothing()
    {
        TestEnvironment env;
        // Ending with a line break: the save adds none.
        const QString filler = QString(TextBox::MaxLength - 42, QLatin1Char('x')) + QStringLiteral("\r\n");
        // The three words with their breaks take 17 characters and the filler MaxLength - 40, so
        // 23 places are free. A whole list needs 25: 6 for the opening line, 3 * 4 for the items
        // and 7 for the closing line. The insertion is cut short, but the words and the filler
        // must survive.
        TextBox *box =
            openDocument(env, QStringLiteral("one\r\ntwo\r\nthree\r\n") + filler, QStringLiteral("c:\\web\\a.htm"));
        select(box, 0, 16);
        ListFromSelection(ListKind::Ordered);
        QCOMPARE(box->length(), TextBox::MaxLength);
        const QString text = box->text();
        QVERIFY(text.startsWith(QStringLiteral("<OL>\r\n<LI>one\r\n<LI>two\r\n")));
        QVERIFY(text.contains(QStringLiteral("three")));
        QVERIFY(text.endsWith(filler));
    }

    void listFromSelectionRefusals()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("one\r\ntwo"), QStringLiteral("c:\\web\\a.htm"));
        box->setSelStart(2);
        ListFromSelection(ListKind::Ordered);
        QCOMPARE(platform::DialogScript::lastText(), QStringLiteral("You need to select some text for this function."));
        QCOMPARE(platform::DialogScript::shown().last().icon, platform::Icon::Information);
        // With all eight characters selected the first refusal no longer applies, so this one
        // comes from the missing picture. Comparing the text afterwards shows that both refusals
        // come before a change is made.
        select(box, 0, 8);
        ListFromSelection(ListKind::Bullet, QStringLiteral("blue.gif"));
        QCOMPARE(platform::DialogScript::lastText(),
                 QStringLiteral("Cant find file (d:\\blue.gif).\n\nTagsmith is unable to complete the list."));
        QCOMPARE(platform::DialogScript::shown().last().title, QStringLiteral("Tagsmith Message"));
        QCOMPARE(box->text(), QStringLiteral("one\r\ntwo"));
    }

    // A picture already beside the page is kept; in other letters it is the
    // one the page finds, so the list names it as the directory holds it.
    void bulletPictureAlreadyBesideThePageIsKept_data()
    {
        QTest::addColumn<QString>("besideThePage");
        QTest::newRow("same letters") << "green.gif";
        QTest::newRow("other letters") << "GREEN.GIF";
    }
    void bulletPictureAlreadyBesideThePageIsKept()
    {
        QFETCH(QString, besideThePage);
        TestEnvironment env;
        env.writeFile(QStringLiteral("d:\\green.gif"), "program copy");
        env.writeFile(QStringLiteral("c:\\web\\") + besideThePage, "own picture");
        TextBox *box = openDocument(env, QStringLiteral("one"), QStringLiteral("c:\\web\\a.htm"));
        select(box, 0, 3);
        ListFromSelection(ListKind::Bullet, QStringLiteral("green.gif"));
        // The two files differ in content, so this shows that the program's picture was not copied
        // over the page's own.
        QCOMPARE(env.readFile(QStringLiteral("c:\\web\\") + besideThePage), QByteArray("own picture"));
        QCOMPARE(box->text(),
                 QStringLiteral("<DL>\r\n<DT><IMG SRC=\"") + besideThePage + QStringLiteral("\">one\r\n</DL>"));
    }

    // A fresh program directory brings the three pictures, and the bullet
    // list puts a real picture of its colour beside the page.
    void bulletPicturesComeWithTheProgram_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("channel"); // 0 red, 1 green, 2 blue
        QTest::newRow("red") << "red.gif" << 0;
        QTest::newRow("green") << "green.gif" << 1;
        QTest::newRow("blue") << "blue.gif" << 2;
    }
    void bulletPicturesComeWithTheProgram()
    {
        QFETCH(QString, picture);
        QFETCH(int, channel);
        TestEnvironment env;
        // The pictures come from the seeding and not from writeFile, so a picture that is absent
        // from a fresh program directory makes its row fail.
        platform::seedProgramDirectory(env.hostApp());
        TextBox *box = openDocument(env, QStringLiteral("one"), QStringLiteral("c:\\web\\a.htm"));
        select(box, 0, 3);
        ListFromSelection(ListKind::Bullet, picture);
        QVERIFY(platform::DialogScript::shown().isEmpty());
        QByteArray bytes = env.readFile(QStringLiteral("c:\\web\\") + picture);
        QCOMPARE(bytes, env.readFile(QStringLiteral("d:\\") + picture));
        // The buffer works on bytes itself and not on a copy, so bytes must outlive the reading.
        // QImageReader opens the closed buffer on its own.
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        QCOMPARE(reader.format(), QByteArray("gif"));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QVERIFY(image.width() >= 8 && image.width() <= 32 && image.height() == image.width());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // round: the corners are clear
        const QRgb middle = image.pixel(image.width() / 2, image.height() / 2 + 2);
        // The order matches the channel column. The named channel must lead both others by more
        // than 100, which rules out grey and also mixtures such as yellow, where red and green are
        // equal.
        const int rgb[] = {qRed(middle), qGreen(middle), qBlue(middle)};
        for (int other = 0; other < 3; ++other) {
            if (other != channel)
                QVERIFY2(rgb[channel] > rgb[other] + 100, qPrintable(QString::number(middle, 16)));
        }
    }

    void bulletPictureNameGoesInAsItIs_data()
    {
        QTest::addColumn<bool>("nearTheLimit");
        QTest::newRow("room to spare") << false;
        QTest::newRow("typed near the limit") << true;
    }
    void bulletPictureNameGoesInAsItIs()
    {
        QFETCH(bool, nearTheLimit);
        TestEnvironment env;
        env.writeFile(QStringLiteral("d:\\b{1}.gif"), "GIF89a");
        // Near the limit the page is 5 + (MaxLength - 40) long, which leaves 35 places. The list
        // adds 6 for the opening line, 24 for the item's tags and 7 for the closing line, 37 in
        // all, so its last two characters do not fit. That is why the check below stops after the
        // D of the closing tag, a point both rows reach.
        const QString filler =
            nearTheLimit ? QString(TextBox::MaxLength - 42, QLatin1Char('x')) + QStringLiteral("\r\n") : QString();
        TextBox *box = openDocument(env, QStringLiteral("one\r\n") + filler, QStringLiteral("c:\\web\\a.htm"));
        select(box, 0, 3);
        ListFromSelection(ListKind::Bullet, QStringLiteral("b{1}.gif"));
        QVERIFY2(box->text().startsWith(QStringLiteral("<DL>\r\n<DT><IMG SRC=\"b{1}.gif\">one\r\n</D")),
                 qPrintable(box->text().left(60)));
    }

    void anOrderedListWithSubItemsThroughTheDialog()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("before\r\nafter"), QStringLiteral("c:\\web\\a.htm"));
        box->setSelStart(8);
        ListForm *form = openForm<ListForm>(cmd::ListForm);
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("List"));
        const QRect screen = form->screen()->availableGeometry();
        QVERIFY(qAbs(form->frameGeometry().center().x() - screen.center().x()) <= 2);
        QVERIFY(qAbs(form->frameGeometry().center().y() - screen.center().y()) <= 2);
        QVERIFY(!program().frame.mdi->isEnabled()); // the main window is locked while it is open
        // Button(0) is OK and stays hidden until a type is chosen. Button(1) cancels, Button(2) is
        // help and Button(3) adds a sub item.
        QVERIFY(!child<QWidget>(form, QStringLiteral("Button(0)"))->isVisible());

        child<QRadioButton>(form, QStringLiteral("ListOption(0)"))->click();
        QCOMPARE(form->windowTitle(), QStringLiteral("Ordered List"));
        QVERIFY(form->width() >= 473 && form->height() >= 369);
        QVERIFY(!child<QWidget>(form, QStringLiteral("Frame1"))->isVisible());
        QCOMPARE(child<QComboBox>(form, QStringLiteral("Combo1"))->currentText(), QStringLiteral("Numbers"));
        auto *mainUp = child<QToolButton>(form, QStringLiteral("SpinUp(0)"));
        QVERIFY(!mainUp->icon().isNull());
        // The start is empty at first, so three clicks go through 1 and 2 to 3, the START of the
        // expected list.
        for (int i = 0; i < 3; ++i)
            mainUp->click();
        QCOMPARE(child<QLabel>(form, QStringLiteral("Label1(0)"))->text(), QStringLiteral("3"));

        child<QLineEdit>(form, QStringLiteral("Text1(0)"))->setText(QStringLiteral("Apples"));
        auto *text2 = child<QLineEdit>(form, QStringLiteral("Text2(0)"));
        auto *add = child<QPushButton>(form, QStringLiteral("Button(3)"));
        text2->setText(QStringLiteral("red"));
        // A click moves the text of Text2(0) into List1(0) and empties the field for the next sub
        // item.
        add->click();
        text2->setText(QStringLiteral("green"));
        add->click();
        QCOMPARE(text2->text(), QString());
        child<QComboBox>(form, QStringLiteral("Combo2(0)"))->setCurrentText(QStringLiteral("Lowercase Letters"));

        // SpinUp(1) changes the item being edited. Items have controls of their own, with an index
        // one below the item number; switching hides one set and shows another, so the values stay
        // in the hidden controls.
        child<QToolButton>(form, QStringLiteral("SpinUp(1)"))->click();
        QCOMPARE(form->currentItem(), 2);
        QVERIFY(!child<QWidget>(form, QStringLiteral("Text1(0)"))->isVisible());
        QVERIFY(child<QWidget>(form, QStringLiteral("Text1(1)"))->isVisible());
        QCOMPARE(child<QWidget>(form, QStringLiteral("ItemFrame"))->property("title").toString(),
                 QStringLiteral("Main List Item 2"));
        child<QLineEdit>(form, QStringLiteral("Text1(1)"))->setText(QStringLiteral("Pears"));
        // Back to item 1: its values are still there.
        child<QToolButton>(form, QStringLiteral("SpinDown(1)"))->click();
        QCOMPARE(child<QListWidget>(form, QStringLiteral("List1(0)"))->count(), 2);

        // A QPointer turns null when its object is deleted, so the check below can tell that the
        // form is gone without touching it. Events are flushed first so that a deferred delete can
        // run.
        QPointer<ListForm> guard(form);
        child<QPushButton>(form, QStringLiteral("Button(0)"))->click();
        flushEvents();
        QVERIFY(guard.isNull());
        QVERIFY(program().frame.mdi->isEnabled());
        // The dialog inserts at the caret and adds no break after the closing tag, so "after"
        // follows on the same line. ListFromSelection, by contrast, gives the closing tag a line
        // of its own.
        QCOMPARE(box->text(),
                 QStringLiteral("before\r\n") + kOrderedExample.join(QStringLiteral("\r\n")) + QStringLiteral("after"));
    }

    void listFormDefinitionAndUnordered()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QString(), QStringLiteral("c:\\web\\a.htm"));
        ListForm *form = openForm<ListForm>(cmd::ListForm);
        child<QRadioButton>(form, QStringLiteral("ListOption(2)"))->click();
        QCOMPARE(form->windowTitle(), QStringLiteral("Definition List"));
        // A definition list has neither a type nor sub items, so the type box and the add button
        // are hidden.
        QVERIFY(!child<QWidget>(form, QStringLiteral("Combo1"))->isVisible());
        QVERIFY(!child<QWidget>(form, QStringLiteral("Button(3)"))->isVisible());
        QCOMPARE(child<QWidget>(form, QStringLiteral("ItemFrame"))->property("title").toString(),
                 QStringLiteral("Definition Term 1"));
        child<QLineEdit>(form, QStringLiteral("Text1(0)"))->setText(QStringLiteral("HTML"));
        child<QLineEdit>(form, QStringLiteral("Text3(0)"))->setText(QStringLiteral("Markup"));
        form->pressOk();
        flushEvents();
        QCOMPARE(box->text(), QStringLiteral("<DL>\r\n<DT>HTML\r\n<DD>Markup\r\n</DL>"));

        box->setText(QString());
        form = openForm<ListForm>(cmd::ListForm);
        child<QRadioButton>(form, QStringLiteral("ListOption(1)"))->click();
        QVERIFY(!child<QWidget>(form, QStringLiteral("MainStartFrame"))->isVisible());
        // Combo2(5) belongs to item 6, which is not the current one: the chosen kind has to reach
        // the sub list types of hidden items too.
        QCOMPARE(child<QComboBox>(form, QStringLiteral("Combo2(5)"))->currentText(), QStringLiteral("Disc"));
        form->pressOk();
        flushEvents();
        QCOMPARE(box->text(), QStringLiteral("<UL TYPE=disc>\r\n</UL>"));
    }

    // Accessible names are what a screen reader speaks. They match the frame titles and count from
    // 1 while the controls count from 0, so Text1(1) is item 2 and Text2(9) is sub list 10.
    void fieldsAreNamedForTheirFrames_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("main item") << 0 << "Text1(1)"
                                   << "Main List Item 2";
        QTest::newRow("sub item") << 0 << "Text2(9)"
                                  << "Sub List 10";
        QTest::newRow("main start") << 0 << "Label1(0)"
                                    << "Main List Start";
        QTest::newRow("item number") << 0 << "Label1(1)"
                                     << "Edit List Item";
        QTest::newRow("sub start") << 0 << "Label2(3)"
                                   << "Sub List Start";
        QTest::newRow("term") << 2 << "Text1(0)"
                              << "Definition Term 1";
        QTest::newRow("definition") << 2 << "Text3(4)"
                                    << "Definition of Definition Term 5";
    }
    void fieldsAreNamedForTheirFrames()
    {
        QFETCH(int, option);
        QFETCH(QString, control);
        QFETCH(QString, name);
        TestEnvironment env;
        openDocument(env, QString(), QStringLiteral("c:\\web\\a.htm"));
        ListForm *form = openForm<ListForm>(cmd::ListForm);
        // The kind is chosen before the name is read, since it changes the names: Text1(0) is a
        // term under option 2 but a main list item under option 0.
        child<QRadioButton>(form, QStringLiteral("ListOption(%1)").arg(option))->click();
        QCOMPARE(child<QWidget>(form, control)->accessibleName(), name);
        form->reject();
        flushEvents();
    }

    void cancelAndCloseChangeNothing_data()
    {
        QTest::addColumn<CloseBy>("how");
        QTest::newRow("cancel") << CloseBy::Cancel;
        QTest::newRow("close box") << CloseBy::CloseBox;
        QTest::newRow("ok before a type") << CloseBy::Ok;
        QTest::newRow("escape") << CloseBy::Escape;
    }
    void cancelAndCloseChangeNothing()
    {
        QFETCH(CloseBy, how);
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("keep"), QStringLiteral("c:\\web\\a.htm"));
        QPointer<ListForm> form = openForm<ListForm>(cmd::ListForm);
        if (how == CloseBy::Ok) {
            // OK shows once a type is chosen; before that Enter still reaches it.
            form->pressOk();
            flushEvents();
        } else {
            // The other ways of closing start from a chosen type, where OK would have written a
            // list, so the unchanged text shows that the choice was dropped.
            child<QRadioButton>(form, QStringLiteral("ListOption(0)"))->click();
            closeBy(form, how, QString(), QStringLiteral("Button(1)"));
        }
        QVERIFY(form.isNull());
        QCOMPARE(box->text(), QStringLiteral("keep"));
        // However the form closes, it has to unlock the main window again, or the user could not
        // go on working.
        QVERIFY(program().frame.mdi->isEnabled());
        QVERIFY(program().frame.buttonBar->isEnabled());
    }

    void helpButtonNeedsTheHelpCommand()
    {
        TestEnvironment env;
        openDocument(env, QString(), QStringLiteral("c:\\web\\a.htm"));
        ListForm *form = openForm<ListForm>(cmd::ListForm);
        auto *help = child<QPushButton>(form, QStringLiteral("Button(2)"));
        // Comparing the two states keeps the test valid whether or not the help command is
        // available.
        QCOMPARE(help->isEnabled(), CommandAvailable(cmd::ShowDialogHelp));
        form->reject();
    }
};

QTEST_MAIN(TestLists)
#include "test_lists.moc"
