/*
 * Tests the link builder, from composing an A element to the URLForm dialog that collects its URL,
 * name and text. A LinkKind decides which fields are shown and how they are joined. Most dialog
 * tests reach a kind through its menu item or tool button, fill the boxes, close the form and read
 * the document back. Closing has effects outside the document too: a new URL goes to the saved
 * list and the tool bar, and OK keeps a mail address in the settings. The last tests call
 * ShowUrlForm with another dialog's line edit, which then receives the element in place of the
 * document.
 */
#include "app/main_window.h"
#include "builders/hyperlinks.h"
#include "builders/url_form.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "documents/url_list.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/program_start.h"
#include "tests/support/test_environment.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// The URL box is an editable combo box, so typed text goes through its inner line edit. The
// pointer belongs to the combo box and is valid as long as the form is.
QLineEdit *urlEdit(QWidget *form)
{
    return child<QComboBox>(form, QStringLiteral("Combo1"))->lineEdit();
}

} // namespace

class TestHyperlinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compose_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("element");
        // The kinds travel through the data table as int, and the test casts them back to LinkKind
        // when it composes.
        const int external = int(LinkKind::External);
        QTest::newRow("external") << external << "docs/intro.htm"
                                  << ""
                                  << "Introduction"
                                  << "<A HREF=\"docs/intro.htm\">Introduction</A>";
        // URL and name are joined with a # that the composer adds, so the user types the name
        // without one.
        QTest::newRow("external anchor") << int(LinkKind::ExternalAnchor) << "guide.htm"
                                         << "part2"
                                         << "Part two"
                                         << "<A HREF=\"guide.htm#part2\">Part two</A>";
        QTest::newRow("internal anchor") << int(LinkKind::InternalAnchor) << ""
                                         << "top"
                                         << "Back to top"
                                         << "<A HREF=\"#top\">Back to top</A>";
        // The same name field makes a target here and not a link: it goes into NAME without a #,
        // where the internal anchor above writes HREF="#top".
        QTest::newRow("named anchor") << int(LinkKind::NamedAnchor) << ""
                                      << "top"
                                      << "Contents"
                                      << "<A NAME=\"top\">Contents</A>";
        // The name field carries the mail address for this kind, and the composer puts mailto: in
        // front of it.
        QTest::newRow("mail") << int(LinkKind::MailTo) << ""
                              << "A"
                              << "T"
                              << "<A HREF=\"mailto:A\">T</A>";
        QTest::newRow("the url only counts where the kind has one") << int(LinkKind::InternalAnchor) << "other.htm"
                                                                    << "top"
                                                                    << "x"
                                                                    << "<A HREF=\"#top\">x</A>";
        // Empty fields are not refused; the element is still written, with an empty HREF.
        QTest::newRow("empty fields") << external << ""
                                      << ""
                                      << "text"
                                      << "<A HREF=\"\">text</A>";
        // Nothing is trimmed here, neither in the attribute nor in the link text.
        QTest::newRow("blanks are kept") << external << " a.htm "
                                         << ""
                                         << " b "
                                         << "<A HREF=\" a.htm \"> b </A>";
        // Escaping applies to the attribute alone. The quote in the URL becomes &quot;, while
        // tags, & and quotes in the link text pass through, so a user can format the text of a
        // link.
        QTest::newRow("a quote stays inside the URL, the text is the user's HTML")
            << external << "a\".htm"
            << ""
            << "<B>bold</B> & \"q\""
            << "<A HREF=\"a&quot;.htm\"><B>bold</B> & \"q\"</A>";
        // These characters have a meaning in key-sending or formatting syntax, yet they must
        // arrive unchanged in the URL, the name and the text.
        QTest::newRow("key characters") << int(LinkKind::ExternalAnchor) << "../~user/a+b(1).htm"
                                        << "{x}%^[1]"
                                        << "~+^%()[]{}"
                                        << "<A HREF=\"../~user/a+b(1).htm#{x}%^[1]\">~+^%()[]{}</A>";
    }
    void compose()
    {
        QFETCH(int, kind);
        QFETCH(QString, url);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, element);
        QCOMPARE(ComposeLink(LinkKind(kind), {url, name, text}), element);
    }

    // Each menu item opens its kind: title, fields and captions.
    void variants_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("url");
        QTest::addColumn<QString>("nameCaption"); // "" when hidden
        QTest::addColumn<QString>("textCaption");
        QTest::newRow("external") << "MnuInsert(10)"
                                  << "External HyperLink" << true << ""
                                  << "HyperLink Text";
        QTest::newRow("external anchor") << "MnuInsert(11)"
                                         << "External Anchor HyperLink" << true << "HyperLink Name"
                                         << "HyperLink Text";
        QTest::newRow("internal anchor") << "MnuInsert(12)"
                                         << "Internal Anchor HyperLink" << false << "HyperLink Name"
                                         << "HyperLink Text";
        QTest::newRow("anchor location") << "MnuInsert(13)"
                                         << "Named Anchor Location" << false << "Anchor Name"
                                         << "Anchor Text";
        QTest::newRow("mail") << "MnuInsert(14)"
                              << "Mail To Address" << false << "E-Mail Address"
                              << "E-Mail Text";
    }
    void variants()
    {
        QFETCH(QString, item);
        QFETCH(QString, title);
        QFETCH(bool, url);
        QFETCH(QString, nameCaption);
        QFETCH(QString, textCaption);
        TestEnvironment env;
        openDocument(env, QStringLiteral("page"));
        QVERIFY(triggerAction(item));
        QPointer<URLForm> form = loaded<URLForm>();
        QVERIFY(form);
        QVERIFY(form->isVisible());
        QCOMPARE(form->windowTitle(), title);
        QVERIFY(!program().frame.mdi->isEnabled());
        // The URL box is hidden, not missing, for kinds without a URL, so it can be looked up in
        // every row.
        QCOMPARE(child<QComboBox>(form, QStringLiteral("Combo1"))->isVisible(), url);
        auto *nameFrame = child<QGroupBox>(form, QStringLiteral("Frame1(2)"));
        // An empty caption in the table means the name field is hidden; the title is compared only
        // when the field is shown.
        QCOMPARE(nameFrame->isVisible(), !nameCaption.isEmpty());
        if (!nameCaption.isEmpty())
            QCOMPARE(nameFrame->title(), nameCaption);
        QCOMPARE(child<QGroupBox>(form, QStringLiteral("Frame1(1)"))->title(), textCaption);
        // The visible fields are stacked in the order URL, name, text.
        QList<QWidget *> shown;
        // The frames are numbered in a different order from the one they are stacked in: 0 is the
        // URL, 2 the name and 1 the text. The hidden ones are left out before positions are
        // compared.
        for (const char *name : {"Frame1(0)", "Frame1(2)", "Frame1(1)"}) {
            if (auto *f = child<QWidget>(form, QLatin1String(name)); f->isVisible())
                shown.append(f);
        }
        // Each visible frame must start lower than the one before it, so a hidden frame cannot put
        // the rest out of order. With a single visible frame there is nothing to compare.
        for (int i = 1; i < shown.size(); ++i)
            QVERIFY(shown.at(i - 1)->y() < shown.at(i)->y());
        // Every control has its design name and a name assistive tools read.
        for (QWidget *w : form->findChildren<QWidget *>()) {
            if (qobject_cast<QPushButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QGroupBox *>(w)) {
                // This line edit is made by the combo box itself, so it is exempt from the naming
                // rule for the form's own controls.
                if (w->parentWidget() && qobject_cast<QComboBox *>(w->parentWidget()))
                    continue; // the combo box's own line edit
                QVERIFY2(!w->objectName().isEmpty() && !w->accessibleName().isEmpty(), w->metaObject()->className());
            }
        }
        click(form, QStringLiteral("Command1(1)"));
        // Cancel destroys the form, which clears the QPointer, and the next line checks that the
        // main window is free again.
        QVERIFY(form.isNull());
        QVERIFY(program().frame.mdi->isEnabled());
    }

    void theToolBarButtonsOpenTheirKinds()
    {
        TestEnvironment env;
        openDocument(env, QString());
        // Four tool buttons have a kind of their own, numbered 8 to 11 in the order of the menu
        // items 10 to 13. Mail is not among them.
        const struct {
            int button;
            const char *title;
        } buttons[] = {{8, "External HyperLink"},
                       {9, "External Anchor HyperLink"},
                       {10, "Internal Anchor HyperLink"},
                       {11, "Named Anchor Location"}};
        for (const auto &b : buttons) {
            QVERIFY(triggerAction(QStringLiteral("ToolButton(%1)").arg(b.button)));
            URLForm *form = loaded<URLForm>();
            QVERIFY(form);
            QCOMPARE(form->windowTitle(), QLatin1String(b.title));
            // The form is closed before the next button is triggered, so that loaded finds the
            // newly opened form and not the previous one.
            form->reject();
            flushEvents();
        }
    }

    // The selection is offered as the link text and the element takes its
    // place; without one the element goes in at the caret.
    void okReplacesTheSelection_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("selFrom");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("result");
        // In "See Contents here" the word starts at 4 and is 8 long. It is offered as the link
        // text, then replaced by an element that holds the same word.
        QTest::newRow("a selected word becomes a link around itself") << "MnuInsert(12)" << 4 << 8 << ""
                                                                      << "top"
                                                                      << "Contents"
                                                                      << "See <A HREF=\"#top\">Contents</A> here";
        // With a selection length of 0 the element goes in at position 4 and the text after it
        // stays. No link text is offered, so the element is empty between its tags.
        QTest::newRow("nothing selected") << "MnuInsert(10)" << 4 << 0 << "docs/intro.htm"
                                          << ""
                                          << ""
                                          << "See <A HREF=\"docs/intro.htm\"></A>Contents here";
        QTest::newRow("the user's URL arrives literally")
            << "MnuInsert(11)" << 4 << 8 << "../~user/a+b(1).htm"
            << "{%}~"
            << "Contents"
            << "See <A HREF=\"../~user/a+b(1).htm#{%}~\">Contents</A> here";
        // The selection of 14 covers "See Contents", 12 characters, and the two characters of the
        // line break. The break has to survive its trip through a single-line edit and back into
        // the document.
        QTest::newRow("a selection over lines comes back whole") << "MnuInsert(13)" << 0 << 14 << ""
                                                                 << "n"
                                                                 << "See Contents\r\n"
                                                                 << "<A NAME=\"n\">See Contents\r\n</A> here";
    }
    void okReplacesTheSelection()
    {
        QFETCH(QString, item);
        QFETCH(int, selFrom);
        QFETCH(int, selLength);
        QFETCH(QString, url);
        QFETCH(QString, name);
        QFETCH(QString, offered);
        QFETCH(QString, result);
        TestEnvironment env;
        // The starting text has a line break just when the expected result has one, which saves a
        // column in the table.
        const QString text = result.contains(QLatin1String("\r\n")) ? QStringLiteral("See Contents\r\n here")
                                                                    : QStringLiteral("See Contents here");
        TextBox *box = openDocument(env, text);
        box->setSelStart(selFrom);
        box->setSelLength(selLength);
        QVERIFY(triggerAction(item));
        QPointer<URLForm> form = loaded<URLForm>();
        QVERIFY(form);
        auto *textField = child<QLineEdit>(form, QStringLiteral("Text1(0)"));
        // The offered text is checked before any field is filled, so it can only come from the
        // selection.
        QCOMPARE(textField->text(), offered);
        // Rows without a URL leave the box alone; the internal and named anchor kinds do not show
        // it.
        if (!url.isEmpty())
            urlEdit(form)->setText(url);
        child<QLineEdit>(form, QStringLiteral("Text1(1)"))->setText(name);
        click(form, QStringLiteral("Command1(0)"));
        QVERIFY(form.isNull());
        QCOMPARE(box->text(), result);
        // After the insertion nothing is left selected, so the next key typed cannot wipe out the
        // new element.
        QCOMPARE(box->selLength(), 0);
        QVERIFY(program().frame.mdi->isEnabled());
        QVERIFY(platform::DialogScript::shown().isEmpty());
    }

    void theUrlListFillsTheUrlBox()
    {
        TestEnvironment env;
        // The list has to exist before the form opens. Its three lines are a normal entry, a line
        // without a bar and an entry with two bars.
        env.writeFile(QStringLiteral("d:\\urllist.fle"),
                      "AUTO SAVED 03-14-1997 09:05:33|pages/news.htm\r\nno bar\r\nHOME|pages/a|b.htm\r\n");
        openDocument(env, QString());
        QVERIFY(triggerAction(QStringLiteral("MnuInsert(10)")));
        URLForm *form = loaded<URLForm>();
        auto *combo = child<QComboBox>(form, QStringLiteral("Combo1"));
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        // The line without a bar is skipped, and the URL is what follows the last bar, so
        // "HOME|pages/a|b.htm" yields "b.htm".
        QCOMPARE(items, QStringList({"pages/news.htm", "b.htm"}));
        // The box starts empty: nothing is proposed as the link target.
        QCOMPARE(combo->currentText(), QString());
        // Picking the second entry fills the box with b.htm, which OK then uses like a typed URL.
        combo->setCurrentIndex(1);
        child<QLineEdit>(form, QStringLiteral("Text1(0)"))->setText(QStringLiteral("B"));
        click(form, QStringLiteral("Command1(0)"));
        QCOMPARE(CurrentText()->text(), QStringLiteral("<A HREF=\"b.htm\">B</A>"));
        // Already listed: recorded once.
        QCOMPARE(env.readFile(QStringLiteral("d:\\urllist.fle")).count("b.htm"), 1);
    }

    // However the dialog closes, a new URL goes to the list (and to the tool
    // bar's URL list), once.
    void everyCloseRecordsTheUrl_data()
    {
        QTest::addColumn<CloseBy>("how");
        QTest::newRow("ok") << CloseBy::Ok;
        QTest::newRow("cancel") << CloseBy::Cancel;
        QTest::newRow("close box") << CloseBy::CloseBox;
        QTest::newRow("escape") << CloseBy::Escape;
    }
    void everyCloseRecordsTheUrl()
    {
        QFETCH(CloseBy, how);
        TestEnvironment env;
        // The time stamp becomes part of the saved line, so the clock is fixed to make the whole
        // file comparable byte for byte.
        platform::clock::setFixed(QDateTime(QDate(1997, 3, 14), QTime(9, 5, 33)));
        TextBox *box = openDocument(env, QStringLiteral("x"));
        box->setSelStart(0);
        QVERIFY(triggerAction(QStringLiteral("MnuInsert(10)")));
        QPointer<URLForm> form = loaded<URLForm>();
        // The two trailing blanks show that the list and the element treat the URL differently:
        // the list stores it trimmed, the element keeps it as typed.
        urlEdit(form)->setText(QStringLiteral("pages/news.htm  "));
        closeBy(form, how, QStringLiteral("Command1(0)"), QStringLiteral("Command1(1)"));
        QVERIFY(form.isNull());
        QCOMPARE(env.readFile(QStringLiteral("d:\\urllist.fle")),
                 QByteArray("AUTO SAVED 03-14-1997 09:05:33|pages/news.htm\r\n"));
        QComboBox *urls = program().frame.urlList;
        // The tool bar's list is updated while the program runs, without waiting for the file to
        // be read again.
        QVERIFY(urls && urls->findText(QStringLiteral("pages/news.htm")) >= 0);
        // Just the OK row changes the document. The caret was set to 0, so the element stands
        // before the x, with no link text because nothing was selected.
        QCOMPARE(box->text(),
                 how == CloseBy::Ok ? QStringLiteral("<A HREF=\"pages/news.htm  \"></A>x") : QStringLiteral("x"));
        QVERIFY(program().frame.mdi->isEnabled());
        platform::clock::setFixed(QDateTime());
    }

    void theMailAddressIsRemembered()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QString());
        QVERIFY(triggerAction(QStringLiteral("MnuInsert(14)")));
        URLForm *form = loaded<URLForm>();
        auto *address = child<QLineEdit>(form, QStringLiteral("Text1(1)"));
        // No address has been saved in a new environment, so the first opening offers an empty
        // box.
        QCOMPARE(address->text(), QString());
        address->setText(QStringLiteral("me@example.org"));
        child<QLineEdit>(form, QStringLiteral("Text1(0)"))->setText(QStringLiteral("Write"));
        click(form, QStringLiteral("Command1(0)"));
        QCOMPARE(box->text(), QStringLiteral("<A HREF=\"mailto:me@example.org\">Write</A>"));
        // OK writes the address to the settings as typed, without the mailto: prefix that the
        // element gets.
        QCOMPARE(GetIni(ini::Mail, ini::Address), QStringLiteral("me@example.org"));
        // The next opening offers it; Cancel leaves the setting alone.
        QVERIFY(triggerAction(QStringLiteral("MnuInsert(14)")));
        // The pointer is fetched again because the earlier form closed with OK; the old one must
        // not be used any more.
        form = loaded<URLForm>();
        QCOMPARE(child<QLineEdit>(form, QStringLiteral("Text1(1)"))->text(), QStringLiteral("me@example.org"));
        child<QLineEdit>(form, QStringLiteral("Text1(1)"))->setText(QStringLiteral("other@example.org"));
        click(form, QStringLiteral("Command1(1)"));
        QCOMPARE(GetIni(ini::Mail, ini::Address), QStringLiteral("me@example.org"));
        // The other kinds never touch it.
        QVERIFY(triggerAction(QStringLiteral("MnuInsert(12)")));
        form = loaded<URLForm>();
        // The address shares its text box with the anchor name, so the saved address must not show
        // up here as a name.
        QCOMPARE(child<QLineEdit>(form, QStringLiteral("Text1(1)"))->text(), QString());
        // This form is closed with OK and an empty name. Storing the box for every kind would
        // overwrite the saved address with an empty string.
        click(form, QStringLiteral("Command1(0)"));
        QCOMPARE(GetIni(ini::Mail, ini::Address), QStringLiteral("me@example.org"));
    }

    void helpLeavesTheDialogOpen()
    {
        TestEnvironment env;
        openDocument(env, QString());
        env.writeFile(QStringLiteral("c:\\bin\\browser"), "#!/bin/sh\n");
        // The browser file is given execute permission and then named in the settings, both before
        // the form opens, so that Help has a program to start.
        QFile::setPermissions(env.host(QStringLiteral("c:\\bin\\browser")), QFile::ReadOwner | QFile::ExeOwner);
        WriteIni(ini::Paths, ini::Browser, QStringLiteral("c:\\bin\\browser"));
        QVERIFY(triggerAction(QStringLiteral("MnuInsert(13)")));
        QPointer<URLForm> form = loaded<URLForm>();
        click(form, QStringLiteral("Command1(3)"));
        QVERIFY(form);
        QVERIFY(form->isVisible());
        // One program start is recorded: the browser's path, a space and the help page. The dialog
        // stays visible and keeps the main window locked.
        QCOMPARE(platform::ProgramStarts::commandLines(), QStringList({"c:\\bin\\browser d:\\dialoghp.htm"}));
        QVERIFY(!program().frame.mdi->isEnabled());
        form->reject();
        flushEvents();
    }

    // Opened for another dialog's editor (the table template's cell
    // editor), the element goes there and the document stays as it was.
    void workingForACellEditor()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("Selected words"));
        box->setSelStart(0);
        // "Selected" is selected in the document on purpose. If the form looked there and not at
        // the cell editor, the word would be offered as link text.
        box->setSelLength(8);
        // The main window is locked before the owner dialog appears, as it would be under a real
        // dialog. The form must leave this lock in place when it closes.
        DisableMainWindow();
        QDialog owner(program().frame.mainForm);
        // The line edit is a child of the owner and is deleted with it, so the test does not
        // delete it.
        auto *editor = new QLineEdit(&owner);
        editor->setText(QStringLiteral("cell: "));
        // "cell: " is six characters long, so the cursor stands at its end and the element is
        // appended there.
        editor->setCursorPosition(6);
        owner.show();
        QPointer<URLForm> form = ShowUrlForm(LinkKind::External, {&owner, editor});
        QVERIFY(form);
        // The form locks its owner while it is up, as it locks the MDI area when it works for a
        // document.
        QVERIFY(!owner.isEnabled());
        // The cell editor has no selection: no link text is offered.
        QCOMPARE(child<QLineEdit>(form, QStringLiteral("Text1(0)"))->text(), QString());
        urlEdit(form)->setText(QStringLiteral("a+b(1).htm"));
        child<QLineEdit>(form, QStringLiteral("Text1(0)"))->setText(QStringLiteral("{x}"));
        click(form, QStringLiteral("Command1(0)"));
        QVERIFY(form.isNull());
        QCOMPARE(editor->text(), QStringLiteral("cell: <A HREF=\"a+b(1).htm\">{x}</A>"));
        QCOMPARE(box->text(), QStringLiteral("Selected words"));
        QVERIFY(owner.isEnabled());
        // Closing gives back the owner and no more. The Insert menu stays disabled because the
        // owner dialog is still open over the main window.
        QVERIFY(!program().frame.menus.value(QStringLiteral("MenuInsert"))->isEnabled());
        // The URL is recorded for a cell editor as well. The comparison looks at the end of the
        // file, because the line begins with a time stamp that is not fixed here.
        QVERIFY(env.readFile(QStringLiteral("d:\\urllist.fle")).endsWith("|a+b(1).htm\r\n"));

        // Cancel gives the owner back too, with the main window still locked.
        editor->setSelection(0, 4);
        form = ShowUrlForm(LinkKind::InternalAnchor, {&owner, editor});
        QCOMPARE(child<QLineEdit>(form, QStringLiteral("Text1(0)"))->text(), QStringLiteral("cell"));
        click(form, QStringLiteral("Command1(1)"));
        QVERIFY(owner.isEnabled());
        QVERIFY(!program().frame.menus.value(QStringLiteral("MenuInsert"))->isEnabled());
        // Undoes the lock taken at the start of the test, since the form did not.
        EnableMainWindow();
    }

    // The owner may go while the builder is up: OK then only closes.
    void aCellEditorThatHasGone()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("x"));
        // The owner is created on the heap because it is deleted halfway through the test, while
        // the form is still open.
        auto *owner = new QDialog(program().frame.mainForm);
        auto *editor = new QLineEdit(owner);
        owner->show();
        QPointer<URLForm> form = ShowUrlForm(LinkKind::External, {owner, editor});
        // Deleting the owner takes the line edit with it, so both pointers given to the form now
        // lead nowhere. The form itself has to outlive them.
        delete owner;
        child<QLineEdit>(form, QStringLiteral("Text1(0)"))->setText(QStringLiteral("t"));
        click(form, QStringLiteral("Command1(0)"));
        QVERIFY(form.isNull());
        // The document must not become a substitute target when the editor is gone: the composed
        // element is dropped and the x stays alone.
        QCOMPARE(box->text(), QStringLiteral("x"));
        EnableMainWindow();
    }
};

// Supplies main and the QApplication; the moc output has to be included after the class it
// describes.
QTEST_MAIN(TestHyperlinks)
#include "test_hyperlinks.moc"
