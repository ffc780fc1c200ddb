/*
 * Checks a form builder on two levels: first the plain functions that turn field values into HTML,
 * then the dialog that drives them through its widgets. The function tests fill a FormFields
 * value, indexed 0 to 15, and compare the composed text or button state. The dialog tests start
 * with a TestEnvironment, open a document, show the dialog from the menu or through SetDialogMode
 * and ShowDialog, work its controls by object name and then read the text box. The control index
 * in Text1(n) is the same number as the index into FormFields::text, so both levels describe a
 * field alike. The dialog mode is shared state: it must be set before the dialog is shown, because
 * it decides which purpose opens.
 */
#include "app/menus.h"
#include "builders/form_builder.h"
#include "builders/form_builder_form.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "tests/support/test_environment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QtTest>

using platform::DialogScript;

namespace {

// Insert > Form > item `index`, as the user reaches it.
FormBuilderForm *openFromMenu(int index)
{
    // A menu item that cannot be triggered gives null, which lets the caller's QVERIFY fail
    // instead of picking up some other form.
    if (!triggerAction(QStringLiteral("MnuForm(%1)").arg(index)))
        return nullptr;
    return loaded<FormBuilderForm>();
}

// Replaces the whole content of field `field` rather than sending keys. QLineEdit::setText emits
// textChanged but not textEdited, so the dialog has to react to the former for Add to List to be
// enabled.
void type(FormBuilderForm *form, int field, const QString &text)
{
    child<QLineEdit>(form, QStringLiteral("Text1(%1)").arg(field))->setText(text);
}

QString caption(QWidget *form, const QString &name)
{
    return child<QPushButton>(form, name)->text();
}

// Joins with CRLF and puts none after the last line, so an expected text built here ends directly
// with its last tag.
QString lines(const QStringList &l)
{
    return l.join(QStringLiteral("\r\n"));
}

// Expected result shared by the pure composition test and the full walk through the dialog, so
// both must agree to the character. Entries get a <BR> in front and a <P> line closes the group,
// while options stand bare between the SELECT tags.
const QStringList kWizardExample = {"<FORM METHOD=\"POST\" ACTION=\"/cgi-bin/order\">",
                                    "<BR>Name: <INPUT TYPE=\"text\" NAME=\"who\" SIZE=\"20\" MAXLENGTH=\"40\">",
                                    "<P>",
                                    "<BR><INPUT TYPE=\"checkbox\" NAME=\"size\" CHECKED>Large",
                                    "<P>",
                                    "<BR><INPUT TYPE=\"radio\" NAME=\"pay\" VALUE=\"card\">Card",
                                    "<P>",
                                    "<BR><TEXTAREA NAME=\"note\" ROWS=\"4\" COLS=\"40\">none</TEXTAREA>",
                                    "<P>",
                                    "<SELECT NAME=\"colour\" MULTIPLE>",
                                    "<OPTION>Red",
                                    "<OPTION>Blue",
                                    "</SELECT>",
                                    "<P>",
                                    "<INPUT TYPE=\"SUBMIT\" VALUE=\"Send\"><INPUT TYPE=\"reset\" VALUE=\"Clear Form\">",
                                    "</FORM>"};

// Deliberately not the numeric order of the groups: text fields come first here although their
// list has index 2. A composer that simply walked the lists from 0 to 4 would not produce
// kWizardExample.
const FormGroup kExampleOrder[] = {FormGroup::TextFields, FormGroup::CheckBoxes, FormGroup::RadioButtons,
                                   FormGroup::TextAreas, FormGroup::Selections};

} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once per row.
class TestFormBuilder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // --- What the pages compose ----------------------------------------------

    void purposes_data()
    {
        // The purpose travels through the table as int and is cast back in the test; the page is
        // the one the dialog opens on.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("purpose");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("page");
        QTest::newRow("wizard") << "" << int(FormPurpose::Wizard) << "Form Wizard" << 0;
        // Shares page 0 with the wizard, so the caption and the purpose are what tell the two
        // apart.
        QTest::newRow("form tag") << "FormTag" << int(FormPurpose::FormTag) << "Insert Form Tag" << 0;
        // The group pages run from 2 to 6 in the order of the groups. Page 1, with the method
        // choice, is not the start page of a purpose in this table.
        QTest::newRow("check boxes") << "Checkbox" << int(FormPurpose::Checkbox) << "Insert Check Boxes" << 2;
        QTest::newRow("radio") << "Radio" << int(FormPurpose::Radio) << "Insert Radio Buttons" << 3;
        QTest::newRow("fields") << "Field" << int(FormPurpose::Field) << "Insert Text Input Fields" << 4;
        QTest::newRow("area") << "Area" << int(FormPurpose::Area) << "Insert Text Area" << 5;
        QTest::newRow("selections") << "Selection" << int(FormPurpose::Selection) << "Insert Selections" << 6;
        // The mode word is shared with other dialogs. One that means nothing to this dialog has to
        // fall back to the wizard instead of failing.
        QTest::newRow("another dialog's word") << "Image" << int(FormPurpose::Wizard) << "Form Wizard" << 0;
    }
    void purposes()
    {
        QFETCH(QString, mode);
        QFETCH(int, purpose);
        QFETCH(QString, caption);
        QFETCH(int, page);
        // Follows the route from the mode word over DialogMode to the purpose; caption and start
        // page are then derived from the purpose alone.
        QCOMPARE(int(FormPurposeForMode(DialogModeFromWord(mode))), purpose);
        QCOMPARE(FormCaption(FormPurpose(purpose)), caption);
        QCOMPARE(FormStartPage(FormPurpose(purpose)), page);
    }

    void fragments_data()
    {
        QTest::addColumn<int>("group");
        // Pairs with the values column by position: fields {2, 3, 4} with {"pay", "Card", "card"}
        // puts "pay" into text[2], "Card" into text[3] and "card" into text[4].
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("checked box") << int(FormGroup::CheckBoxes) << QList<int>{0, 1} << QStringList{"size", "Large"}
                                     << true << "<INPUT TYPE=\"checkbox\" NAME=\"size\" CHECKED>Large";
        QTest::newRow("unchecked box") << int(FormGroup::CheckBoxes) << QList<int>{0, 1} << QStringList{"a", "Alpha"}
                                       << false << "<INPUT TYPE=\"checkbox\" NAME=\"a\">Alpha";
        // The text is field 3 and the value field 4, so "Card" lands behind the tag and "card"
        // inside VALUE. Swapping the two indices would show up here by the capital.
        QTest::newRow("radio") << int(FormGroup::RadioButtons) << QList<int>{2, 3, 4}
                               << QStringList{"pay", "Card", "card"} << true
                               << "<INPUT TYPE=\"radio\" NAME=\"pay\" VALUE=\"card\">Card";
        QTest::newRow("text field") << int(FormGroup::TextFields) << QList<int>{5, 6, 7, 8}
                                    << QStringList{"who", "Name: ", "20", "40"} << true
                                    << "Name: <INPUT TYPE=\"text\" NAME=\"who\" SIZE=\"20\" MAXLENGTH=\"40\">";
        // Field 8 is not listed and stays empty, yet MAXLENGTH is still written with an empty
        // value. The size "x9" passes through unchanged.
        QTest::newRow("empty numbers, not checked for digits")
            << int(FormGroup::TextFields) << QList<int>{5, 6, 7} << QStringList{"q", "Q", "x9"} << true
            << "Q<INPUT TYPE=\"text\" NAME=\"q\" SIZE=\"x9\" MAXLENGTH=\"\">";
        // Fields 9 to 12 are name, content, rows and columns, which is not the order in which the
        // tag uses them: the content comes last, between the tags.
        QTest::newRow("text area") << int(FormGroup::TextAreas) << QList<int>{9, 10, 11, 12}
                                   << QStringList{"note", "none", "4", "40"} << true
                                   << "<TEXTAREA NAME=\"note\" ROWS=\"4\" COLS=\"40\">none</TEXTAREA>";
        // The name "colour" does not appear in the fragment. It belongs to the SELECT tag, which
        // is written once around the options when the form is composed.
        QTest::newRow("option") << int(FormGroup::Selections) << QList<int>{13, 14} << QStringList{"colour", "Red"}
                                << true << "<OPTION>Red";
        // Two rules in one row: a quote inside an attribute becomes &quot; because it would end
        // the value early, while the > in VALUE and the markup behind the tag are left as they
        // are.
        QTest::newRow("quotes stay inside the values, the text as typed")
            << int(FormGroup::RadioButtons) << QList<int>{2, 3, 4}
            << QStringList{"a\"b", "<b>Bold</b> & \"more\"", "x>y"} << true
            << "<INPUT TYPE=\"radio\" NAME=\"a&quot;b\" VALUE=\"x>y\"><b>Bold</b> & \"more\"";
    }
    void fragments()
    {
        QFETCH(int, group);
        QFETCH(QList<int>, fields);
        QFETCH(QStringList, values);
        QFETCH(bool, checked);
        QFETCH(QString, fragment);
        FormFields f;
        f.checked = checked;
        // Fields that a row does not list keep their empty default. The two lists must be equally
        // long, since at() does not accept an index past the end.
        for (int i = 0; i < fields.size(); ++i)
            f.text[size_t(fields.at(i))] = values.at(i);
        QCOMPARE(FormFragment(FormGroup(group), f), fragment);
    }

    void addToListRule_data()
    {
        QTest::addColumn<QList<int>>("filled");
        QTest::addColumn<bool>("allowed");
        // An entry may be added once the required fields of one group are filled; the rows show
        // for each group which fields those are.
        QTest::newRow("nothing") << QList<int>{} << false;
        QTest::newRow("check box") << QList<int>{0, 1} << true;
        QTest::newRow("check box without text") << QList<int>{0} << false;
        QTest::newRow("radio needs all three") << QList<int>{2, 3} << false;
        QTest::newRow("radio") << QList<int>{2, 3, 4} << true;
        // Name and label are enough for a text field; size and maximum length are optional, and
        // the next row shows that they do not count on their own.
        QTest::newRow("field") << QList<int>{5, 6} << true;
        QTest::newRow("field sizes alone") << QList<int>{7, 8} << false;
        // Rows and columns, fields 11 and 12, may stay empty, just as the sizes of a text field
        // may.
        QTest::newRow("area") << QList<int>{9, 10} << true;
        QTest::newRow("selection") << QList<int>{13, 14} << true;
        // Field 15 is the caption of the submit button, not part of an option, so it cannot stand
        // in for the option text in field 14.
        QTest::newRow("selection name alone") << QList<int>{13, 15} << false;
    }
    void addToListRule()
    {
        QFETCH(QList<int>, filled);
        QFETCH(bool, allowed);
        FormFields f;
        // The rule depends on a field being non-empty, so a single letter will do for it.
        for (int i : filled)
            f.text[size_t(i)] = QStringLiteral("x");
        QCOMPARE(AddToListAllowed(f), allowed);
    }

    void namesAndClearing()
    {
        FormFields f;
        // The number makes the sixteen values distinct, and the capitals and the blank show what
        // lower-casing touches: "Ab C5" should become "ab c5", while "Ab C6" should stay.
        for (int i = 0; i < 16; ++i)
            f.text[size_t(i)] = QStringLiteral("Ab C%1").arg(i);
        LowerCaseFormNames(f);
        for (int i = 0; i < 16; ++i) {
            // The name fields of the five groups. The other fields hold texts, values, sizes or
            // the submit caption and must keep their capitals.
            const bool name = i == 0 || i == 2 || i == 5 || i == 9 || i == 13;
            QCOMPARE(f.text[size_t(i)], name ? QStringLiteral("ab c%1").arg(i) : QStringLiteral("Ab C%1").arg(i));
        }
        // Two fields survive an add: the selection name (13), which further options share, and the
        // submit caption (15), which is not part of a list entry.
        ClearAfterAdd(f);
        for (int i = 0; i < 16; ++i)
            QCOMPARE(f.text[size_t(i)].isEmpty(), i != 13 && i != 15);
    }

    void buttonsOfThePages()
    {
        // The last argument tells whether the order of the groups is complete. On the order page
        // it decides whether the form can be inserted, as the checks below show.
        FormButtons b = FormButtonsFor(FormPurpose::Wizard, 0, false);
        QVERIFY(b.backVisible && !b.backEnabled && b.nextEnabled && b.closeEnabled && !b.addVisible);
        QCOMPARE(b.closeCaption, QStringLiteral("Close"));
        QCOMPARE(b.nextCaption, QStringLiteral("Next >>"));
        // Pages 2 to 6 collect list entries and therefore offer Add to List; page 7, with the
        // submit caption, has nothing to add.
        for (int page = 2; page <= 6; ++page)
            QVERIFY(FormButtonsFor(FormPurpose::Wizard, page, false).addVisible);
        QVERIFY(!FormButtonsFor(FormPurpose::Wizard, 7, false).addVisible);
        // On the last page the closing button turns into the one that inserts, and it stays
        // disabled until the groups are ordered.
        b = FormButtonsFor(FormPurpose::Wizard, FormOrderPage, false);
        QVERIFY(b.backEnabled && !b.nextEnabled && !b.closeEnabled);
        QCOMPARE(b.closeCaption, QStringLiteral("Insert Form"));
        QVERIFY(FormButtonsFor(FormPurpose::Wizard, FormOrderPage, true).closeEnabled);
        // With a single purpose there is nothing to page through, so the same two buttons change
        // their roles: Next becomes Cancel and Close becomes OK.
        b = FormButtonsFor(FormPurpose::Radio, 3, false);
        QVERIFY(!b.backVisible && b.addVisible);
        QCOMPARE(b.nextCaption, QStringLiteral("Cancel"));
        QCOMPARE(b.closeCaption, QStringLiteral("OK"));
        QVERIFY(!FormButtonsFor(FormPurpose::FormTag, 0, false).addVisible);
    }

    void order()
    {
        FormOrder o;
        QVERIFY(!o.complete());
        o.place(FormGroup::Selections);
        o.place(FormGroup::CheckBoxes);
        // Placing a group a second time must neither move it nor use up a slot: Selections stays
        // in slot 0, check boxes in slot 1, and slot 2 is still empty.
        o.place(FormGroup::Selections);
        QCOMPARE(o.slot(0), std::optional<FormGroup>(FormGroup::Selections));
        QCOMPARE(o.slot(1), std::optional<FormGroup>(FormGroup::CheckBoxes));
        QVERIFY(!o.slot(2));
        o.place(FormGroup::TextAreas);
        o.place(FormGroup::TextFields);
        // Four of the five groups are placed at this point. The order counts as complete only with
        // the last one.
        QVERIFY(!o.complete());
        o.place(FormGroup::RadioButtons);
        QVERIFY(o.complete());
        o.clear();
        QVERIFY(!o.slot(0) && !o.complete() && !o.placed(FormGroup::CheckBoxes));
    }

    void composeWizardExample()
    {
        // The post flag keeps its default here, and the expected text says POST;
        // composeEmptyGroups switches it off to get GET.
        FormFields f;
        f.text[13] = QStringLiteral("colour");
        f.multiple = true;
        f.text[15] = QStringLiteral("Send");
        // The lists are indexed by group number: check boxes, radio buttons, text fields, text
        // areas, selections. They hold bare fragments; <BR>, <P> and the SELECT tags are added
        // during composition.
        FormLists lists;
        lists[0] = QStringList{"<INPUT TYPE=\"checkbox\" NAME=\"size\" CHECKED>Large"};
        lists[1] = QStringList{"<INPUT TYPE=\"radio\" NAME=\"pay\" VALUE=\"card\">Card"};
        lists[2] = QStringList{"Name: <INPUT TYPE=\"text\" NAME=\"who\" SIZE=\"20\" MAXLENGTH=\"40\">"};
        lists[3] = QStringList{"<TEXTAREA NAME=\"note\" ROWS=\"4\" COLS=\"40\">none</TEXTAREA>"};
        lists[4] = QStringList{"<OPTION>Red", "<OPTION>Blue"};
        FormOrder o;
        for (FormGroup g : kExampleOrder)
            o.place(g);
        // The lists are filled in group order and written in placement order, so lists[2] comes
        // out first and lists[0] second.
        QCOMPARE(ComposeWizardForm(f, QStringLiteral("/cgi-bin/order"), lists, o), lines(kWizardExample));
    }

    void composeEmptyGroups()
    {
        FormFields f;
        f.post = false;
        FormLists lists;
        // One group out of five has an entry, though all five are placed. The entry is a mere "R"
        // because composing does not look into fragments.
        lists[1] = QStringList{"R"};
        FormOrder o;
        for (FormGroup g : kExampleOrder)
            o.place(g);
        // Empty groups write nothing, not even their paragraph; no caption, no VALUE.
        QCOMPARE(ComposeWizardForm(f, QString(), lists, o),
                 lines({"<FORM METHOD=\"GET\" ACTION=\"\">", "<BR>R", "<P>",
                        "<INPUT TYPE=\"SUBMIT\"><INPUT TYPE=\"reset\" VALUE=\"Clear Form\">", "</FORM>"}));
        // One purpose: the entries alone, a selection without a paragraph.
        lists[1].clear();
        // The multiple flag is left at its default, so the SELECT tag comes without MULTIPLE,
        // unlike in the wizard example.
        lists[4] = QStringList{"<OPTION>A"};
        f.text[13] = QStringLiteral("s");
        QCOMPARE(ComposeSingleForm(FormPurpose::Selection, f, QString(), lists),
                 lines({"<SELECT NAME=\"s\">", "<OPTION>A", "</SELECT>"}));
        // With empty lists a single purpose yields an empty string, which the dialog turns into no
        // insertion at all; see singlePurposeWithNothingAdded.
        QCOMPARE(ComposeSingleForm(FormPurpose::Radio, f, QString(), FormLists{}), QString());
        // f still has post set to false, yet the tag says POST: for this purpose the method does
        // not come from that flag. The empty middle line is where the dialog leaves the caret.
        QCOMPARE(ComposeSingleForm(FormPurpose::FormTag, f, QStringLiteral("/cgi-bin/x"), FormLists{}),
                 lines({"<FORM METHOD=\"POST\" ACTION=\"/cgi-bin/x\">", "", "</FORM>"}));
    }

    // --- The dialog ------------------------------------------------------------

    void theWizardBuildsAWholeFormPageByPage()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("before\r\nafter"));
        // Position 8 is the start of "after": six letters of "before" plus the two characters of
        // the line break.
        box->setSelStart(8);
        // The QPointer turns null when the form is destroyed, so the end of the test can ask
        // whether it is gone without touching a dead object.
        QPointer<FormBuilderForm> form = openFromMenu(0);
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Form Wizard"));
        // The document area is locked while the dialog is open, and closing it has to unlock the
        // area again.
        QVERIFY(!program().frame.mdi->isEnabled());
        QCOMPARE(form->page(), 0);
        QVERIFY(!child<QPushButton>(form, QStringLiteral("Button(2)"))->isEnabled());
        QCOMPARE(caption(form, QStringLiteral("Button(0)")), QStringLiteral("Close"));
        auto *url = child<QComboBox>(form, QStringLiteral("Combo1"));
        // No mail address has been written to the settings here, so the suggestion is the bare
        // scheme; emptyWizard covers the case with an address.
        QCOMPARE(url->currentText(), QStringLiteral("mailto:"));
        url->setEditText(QStringLiteral("/cgi-bin/order"));
        click(form, QStringLiteral("Button(1)"));
        // Page 1 chooses the method, and its first option, preselected, stands for POST. The test
        // leaves it alone and expects POST in the result.
        QVERIFY(child<QRadioButton>(form, QStringLiteral("Option1(0)"))->isChecked());
        click(form, QStringLiteral("Button(1)"));

        QCOMPARE(form->page(), 2);
        // The pattern for the group pages: fill the fields, add the entry with Command1, go on
        // with Button(1). The box is not touched, so the expected CHECKED comes from the page's
        // default.
        type(form, 0, QStringLiteral("size"));
        type(form, 1, QStringLiteral("Large"));
        click(form, QStringLiteral("Command1"));
        click(form, QStringLiteral("Button(1)"));

        // The index order differs from the order in the page's tag: 4 is the value and 3 the
        // visible text. Add to List needs all three fields of this group.
        type(form, 2, QStringLiteral("pay"));
        type(form, 4, QStringLiteral("card"));
        type(form, 3, QStringLiteral("Card"));
        click(form, QStringLiteral("Command1"));
        click(form, QStringLiteral("Button(1)"));

        type(form, 6, QStringLiteral("Name: "));
        type(form, 5, QStringLiteral("who"));
        type(form, 7, QStringLiteral("20"));
        type(form, 8, QStringLiteral("40"));
        click(form, QStringLiteral("Command1"));
        click(form, QStringLiteral("Button(1)"));

        type(form, 9, QStringLiteral("note"));
        type(form, 11, QStringLiteral("4"));
        type(form, 12, QStringLiteral("40"));
        type(form, 10, QStringLiteral("none"));
        click(form, QStringLiteral("Command1"));
        click(form, QStringLiteral("Button(1)"));

        QCOMPARE(form->page(), 6);
        type(form, 13, QStringLiteral("Colour"));
        // Switches on MULTIPLE, which belongs to the whole selection and not to a single option.
        child<QCheckBox>(form, QStringLiteral("Check3D1"))->click();
        type(form, 14, QStringLiteral("Red"));
        click(form, QStringLiteral("Command1"));
        // Only the option text is typed again, because the selection name survives the first add.
        type(form, 14, QStringLiteral("Blue"));
        click(form, QStringLiteral("Command1"));
        QCOMPARE(child<QListWidget>(form, QStringLiteral("List1(4)"))->count(), 2);
        click(form, QStringLiteral("Button(1)"));
        // Changing the page lower-cases the names, so the "Colour" typed above now reads "colour".
        QCOMPARE(child<QLineEdit>(form, QStringLiteral("Text1(13)"))->text(), QStringLiteral("colour"));

        type(form, 15, QStringLiteral("Send"));
        click(form, QStringLiteral("Button(1)"));
        QCOMPARE(form->page(), 8);
        // The order page is the last one: there is no next page, and inserting must wait until the
        // five groups have been placed.
        QVERIFY(!child<QPushButton>(form, QStringLiteral("Button(1)"))->isEnabled());
        QCOMPARE(caption(form, QStringLiteral("Button(0)")), QStringLiteral("Insert Form"));
        QVERIFY(!child<QPushButton>(form, QStringLiteral("Button(0)"))->isEnabled());
        // The order of the clicks becomes the order of the groups in the form. FormT is numbered
        // by group, so the first click goes to FormT(2), the text fields.
        for (FormGroup g : kExampleOrder)
            child<QCheckBox>(form, QStringLiteral("FormT(%1)").arg(int(g)))->click();
        QCOMPARE(child<QLabel>(form, QStringLiteral("TableOrder(0)"))->text(), QStringLiteral("Text Input Fields"));
        // A placed group has its box disabled, so it cannot be unticked or placed again except
        // through the Clear button.
        QVERIFY(!child<QCheckBox>(form, QStringLiteral("FormT(2)"))->isEnabled());
        click(form, QStringLiteral("Button(0)"));
        // Pending events are processed first, so that the closing of the form is finished before
        // the pointer is checked.
        flushEvents();

        QVERIFY(form.isNull());
        const QString inserted = lines(kWizardExample);
        // The form ends without a line break, hence "after" follows </FORM> directly. The caret is
        // expected right behind the inserted text.
        QCOMPARE(box->text(), QStringLiteral("before\r\n") + inserted + QStringLiteral("after"));
        QCOMPARE(box->selStart(), 8 + int(inserted.size()));
        QVERIFY(program().frame.mdi->isEnabled());
        QVERIFY(DialogScript::shown().isEmpty());
        // Inserting also records the new address in the URL list, behind the last bar of an
        // appended line.
        QVERIFY(env.readFile(QStringLiteral("d:\\urllist.fle")).endsWith("|/cgi-bin/order\r\n"));
    }

    void radioButtonsShareTheirNameAndAreTypedOnOk()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QString());
        QPointer<FormBuilderForm> form = openFromMenu(4);
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Insert Radio Buttons"));
        QCOMPARE(child<QStackedWidget>(form, QStringLiteral("Pages"))->currentIndex(), 3);
        // Only the frame of the opened page may be enabled; the other pages do not belong to this
        // purpose.
        for (int page = 0; page < FormPageCount; ++page)
            QCOMPARE(child<QGroupBox>(form, QStringLiteral("Frame1(%1)").arg(page))->isEnabled(), page == 3);
        QVERIFY(!child<QPushButton>(form, QStringLiteral("Button(2)"))->isVisible());
        QCOMPARE(caption(form, QStringLiteral("Button(1)")), QStringLiteral("Cancel"));
        QCOMPARE(caption(form, QStringLiteral("Button(0)")), QStringLiteral("OK"));
        const QStringList values = {"s", "m"};
        const QStringList texts = {"Small", "Medium"};
        for (int i = 0; i < 2; ++i) {
            // The name has to be typed again in each round, since adding clears field 2. Just the
            // selection name is kept, as namesAndClearing shows.
            type(form, 2, QStringLiteral("size"));
            type(form, 4, values.at(i));
            type(form, 3, texts.at(i));
            click(form, QStringLiteral("Command1"));
            QVERIFY(!child<QPushButton>(form, QStringLiteral("Command1"))->isEnabled());
        }
        click(form, QStringLiteral("Button(0)"));
        flushEvents();
        QVERIFY(form.isNull());
        // Entries of a single purpose end with a line break, the last one too, whereas the
        // complete form of the wizard ends without one.
        QCOMPARE(box->text(), QStringLiteral("<BR><INPUT TYPE=\"radio\" NAME=\"size\" VALUE=\"s\">Small\r\n"
                                             "<BR><INPUT TYPE=\"radio\" NAME=\"size\" VALUE=\"m\">Medium\r\n"));
        // Closing the dialog leaves the mode that the menu item had set.
        QCOMPARE(CurrentDialogMode(), DialogMode::Radio);
    }

    // Every item of the Form submenu opens the dialog for its purpose.
    void formItems_data()
    {
        // The menu index is not the page: item 4 opens page 3, and item 2 shares page 0 with the
        // wizard.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("page");
        QTest::newRow("wizard") << 0 << "Form Wizard" << 0;
        QTest::newRow("form tag") << 2 << "Insert Form Tag" << 0;
        QTest::newRow("check boxes") << 3 << "Insert Check Boxes" << 2;
        QTest::newRow("radio buttons") << 4 << "Insert Radio Buttons" << 3;
        QTest::newRow("text fields") << 5 << "Insert Text Input Fields" << 4;
        QTest::newRow("text area") << 6 << "Insert Text Area" << 5;
        QTest::newRow("selections") << 7 << "Insert Selections" << 6;
    }
    void formItems()
    {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(int, page);
        TestEnvironment env;
        openDocument(env, QString());
        FormBuilderForm *form = openFromMenu(index);
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), caption);
        QCOMPARE(form->page(), page);
        QCOMPARE(child<QStackedWidget>(form, QStringLiteral("Pages"))->currentIndex(), page);
        // Add to List is shown on the group pages, which start at 2, and hidden for the two
        // purposes that open on page 0.
        QCOMPARE(child<QPushButton>(form, QStringLiteral("Command1"))->isVisible(), page >= 2);
        QVERIFY(!program().frame.mdi->isEnabled());
        // Cancelling must unlock the document area just as inserting does.
        form->reject();
        flushEvents();
        QVERIFY(program().frame.mdi->isEnabled());
    }

    void formTagLeavesTheCaretOnItsEmptyLine()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("ab"));
        box->setSelStart(1);
        QPointer<FormBuilderForm> form = openFromMenu(2);
        QCOMPARE(form->windowTitle(), QStringLiteral("Insert Form Tag"));
        QVERIFY(!child<QPushButton>(form, QStringLiteral("Command1"))->isVisible());
        child<QComboBox>(form, QStringLiteral("Combo1"))->setEditText(QStringLiteral("/cgi-bin/x"));
        click(form, QStringLiteral("Button(0)"));
        flushEvents();
        const QString open = QStringLiteral("<FORM METHOD=\"POST\" ACTION=\"/cgi-bin/x\">");
        QCOMPARE(box->text(), QStringLiteral("a") + open + QStringLiteral("\r\n\r\n</FORM>b"));
        // One character before the insertion, then the 40 characters of the opening tag, then two
        // for the line break: the caret stands at 43, on the empty line between the tags.
        QCOMPARE(box->selStart(), 1 + int(open.size()) + 2);
    }

    void addToListEnabling()
    {
        TestEnvironment env;
        openDocument(env, QString());
        // Opens the dialog without the menu. The mode comes first, as the dialog takes its purpose
        // from it.
        SetDialogMode(DialogMode::Checkbox);
        ShowDialog(cmd::FormBuilder);
        FormBuilderForm *form = loaded<FormBuilderForm>();
        form->activateWindow();
        // Window activation arrives asynchronously, and QApplication::focusWidget() needs an
        // active window, so the focus checks below depend on this wait.
        QTRY_COMPARE(QApplication::activeWindow(), form);
        auto *add = child<QPushButton>(form, QStringLiteral("Command1"));
        QVERIFY(add->isVisible());
        QVERIFY(!add->isEnabled());
        type(form, 0, QStringLiteral("Pick"));
        QVERIFY(!add->isEnabled());
        type(form, 1, QStringLiteral("Alpha"));
        QVERIFY(add->isEnabled());
        // Emptying a field does not take it away again.
        type(form, 1, QString());
        QVERIFY(add->isEnabled());
        type(form, 1, QStringLiteral("Alpha"));
        // Selects the unchecked state, which is why the entry below lacks CHECKED.
        child<QRadioButton>(form, QStringLiteral("Option2(1)"))->click();
        add->click();
        // Added before any navigation: the name keeps its capitals.
        auto *list = child<QListWidget>(form, QStringLiteral("List1(0)"));
        QCOMPARE(list->item(0)->text(), QStringLiteral("<INPUT TYPE=\"checkbox\" NAME=\"Pick\">Alpha"));
        // After an add the page is ready for the next entry: fields emptied, button disabled and
        // the focus back in the name field.
        QVERIFY(child<QLineEdit>(form, QStringLiteral("Text1(0)"))->text().isEmpty());
        QVERIFY(!add->isEnabled());
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(form, QStringLiteral("Text1(0)")));
        click(form, QStringLiteral("Button(1)")); // Cancel
        flushEvents();
        QVERIFY(!loaded<FormBuilderForm>());
    }

    void pagesFocusAndHideAddToList()
    {
        TestEnvironment env;
        openDocument(env, QString());
        // Mode None stands for no particular purpose and opens the wizard.
        SetDialogMode(DialogMode::None);
        ShowDialog(cmd::FormBuilder);
        FormBuilderForm *form = loaded<FormBuilderForm>();
        form->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), form);
        auto *add = child<QPushButton>(form, QStringLiteral("Command1"));
        QVERIFY(!add->isVisible());
        // The pages share one size: the dialog never jumps between them.
        const QSize size = form->size();
        // Remembered together with the size, so that the Next button can be clicked repeatedly
        // without moving under the mouse.
        const QPoint next = child<QWidget>(form, QStringLiteral("Button(1)"))->pos();
        // The widget that should get the focus on each page. Page 1 has no entry and is not
        // checked; the entry for page 0 is not reached by the loop below, which starts at 1, and
        // that page is checked after going back.
        const QList<QPair<int, QString>> firstFields = {{0, "Combo1"},   {2, "Text1(0)"}, {3, "Text1(4)"},
                                                        {4, "Text1(5)"}, {5, "Text1(9)"}, {6, "Text1(13)"},
                                                        {7, "Text1(15)"}};
        for (int page = 1; page <= 7; ++page) {
            click(form, QStringLiteral("Button(1)"));
            QCOMPARE(form->page(), page);
            QCOMPARE(add->isVisible(), page >= 2 && page <= 6);
            QCOMPARE(form->size(), size);
            QCOMPARE(child<QWidget>(form, QStringLiteral("Button(1)"))->pos(), next);
            for (const auto &[p, name] : firstFields) {
                if (p == page)
                    QCOMPARE(QApplication::focusWidget()->objectName(), name);
            }
        }
        // With a selection name the focus goes to its option text.
        click(form, QStringLiteral("Button(2)"));
        // The loop ended on page 7, so the click before led back to page 6. With the name typed,
        // one step back and one forward enters the page again.
        type(form, 13, QStringLiteral("Pick"));
        click(form, QStringLiteral("Button(2)"));
        click(form, QStringLiteral("Button(1)"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text1(14)"));
        // Typing on one page enables the button there; a page change hides it.
        type(form, 14, QStringLiteral("One"));
        QVERIFY(add->isEnabled());
        click(form, QStringLiteral("Button(1)"));
        QVERIFY(!add->isVisible());
        // Seven steps from page 7 bring the wizard back to its first page, where Back must be
        // disabled.
        for (int page = 7; page > 0; --page)
            click(form, QStringLiteral("Button(2)"));
        QCOMPARE(form->page(), 0);
        QVERIFY(!child<QPushButton>(form, QStringLiteral("Button(2)"))->isEnabled());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Combo1"));
        click(form, QStringLiteral("Button(0)")); // Close
        flushEvents();
        QVERIFY(!loaded<FormBuilderForm>());
        QVERIFY(program().frame.mdi->isEnabled());
    }

    void orderPage()
    {
        TestEnvironment env;
        openDocument(env, QString());
        // No mode is set before opening, so the test relies on the current one leading to the
        // wizard with its nine pages.
        ShowDialog(cmd::FormBuilder);
        FormBuilderForm *form = loaded<FormBuilderForm>();
        for (int i = 0; i < FormOrderPage; ++i)
            click(form, QStringLiteral("Button(1)"));
        auto *insert = child<QPushButton>(form, QStringLiteral("Button(0)"));
        // Clicks the boxes 4, 3, 2 and 1 and leaves out 0. Selections therefore takes the first
        // slot and the fifth stays empty, which is not enough to insert.
        for (int i = 0; i < 4; ++i)
            child<QCheckBox>(form, QStringLiteral("FormT(%1)").arg(4 - i))->click();
        QVERIFY(!insert->isEnabled());
        QCOMPARE(child<QLabel>(form, QStringLiteral("TableOrder(0)"))->text(), QStringLiteral("Selections"));
        QVERIFY(child<QLabel>(form, QStringLiteral("TableOrder(4)"))->text().isEmpty());
        click(form, QStringLiteral("Command2")); // Clear
        // Clear has to undo both sides: the boxes can be ticked again and the slot labels are
        // empty.
        for (int i = 0; i < FormGroupCount; ++i) {
            auto *box = child<QCheckBox>(form, QStringLiteral("FormT(%1)").arg(i));
            QVERIFY(box->isEnabled() && !box->isChecked());
            QVERIFY(child<QLabel>(form, QStringLiteral("TableOrder(%1)").arg(i))->text().isEmpty());
        }
        for (int i = 0; i < FormGroupCount; ++i)
            child<QCheckBox>(form, QStringLiteral("FormT(%1)").arg(i))->click();
        QVERIFY(insert->isEnabled());
        // Back and forth keeps a finished order ready to insert.
        click(form, QStringLiteral("Button(2)"));
        // Button(0) is one widget with two roles. On page 7 it reads Close again, and returning to
        // the order page must bring back its enabled state.
        QCOMPARE(insert->text(), QStringLiteral("Close"));
        click(form, QStringLiteral("Button(1)"));
        QVERIFY(insert->isEnabled());
        form->reject();
        flushEvents();
    }

    // Insert Form with nothing added: the frame of a form and its buttons.
    void emptyWizard()
    {
        TestEnvironment env;
        // The address must be in the settings before the dialog opens, because the suggested URL
        // is built from it.
        WriteIni(ini::Mail, QStringLiteral("Address"), QStringLiteral("me@example.org"));
        TextBox *box = openDocument(env, QStringLiteral("x"));
        // The letter "x" is selected, so the form replaces it; the expected text has no trace of
        // it.
        box->setSelStart(0);
        box->setSelLength(1);
        ShowDialog(cmd::FormBuilder);
        FormBuilderForm *form = loaded<FormBuilderForm>();
        QCOMPARE(child<QComboBox>(form, QStringLiteral("Combo1"))->currentText(),
                 QStringLiteral("mailto:me@example.org"));
        click(form, QStringLiteral("Button(1)"));
        // The second option stands for GET, which the opening tag below confirms.
        child<QRadioButton>(form, QStringLiteral("Option1(1)"))->click();
        // Starts at 1 because one click has already led to page 1; the remaining clicks reach the
        // order page.
        for (int i = 1; i < FormOrderPage; ++i)
            click(form, QStringLiteral("Button(1)"));
        // Even empty groups have to be placed before Insert Form becomes available.
        for (int i = 0; i < FormGroupCount; ++i)
            child<QCheckBox>(form, QStringLiteral("FormT(%1)").arg(i))->click();
        click(form, QStringLiteral("Button(0)"));
        flushEvents();
        QCOMPARE(box->text(), lines({"<FORM METHOD=\"GET\" ACTION=\"mailto:me@example.org\">",
                                     "<INPUT TYPE=\"SUBMIT\"><INPUT TYPE=\"reset\" VALUE=\"Clear Form\">", "</FORM>"}));
    }

    // OK with nothing added writes nothing and leaves the selection alone.
    void singlePurposeWithNothingAdded()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("keep"));
        box->setSelStart(0);
        box->setSelLength(4);
        SetDialogMode(DialogMode::Area);
        ShowDialog(cmd::FormBuilder);
        FormBuilderForm *form = loaded<FormBuilderForm>();
        QCOMPARE(form->windowTitle(), QStringLiteral("Insert Text Area"));
        // A name is typed but not added. OK inserts what is in the list, not what is still in the
        // fields.
        type(form, 9, QStringLiteral("Note"));
        click(form, QStringLiteral("Button(0)"));
        flushEvents();
        QCOMPARE(box->text(), QStringLiteral("keep"));
        QVERIFY(program().frame.mdi->isEnabled());
    }

    // Names with blanks and capitals, typed values with quotes and brackets:
    // lower-cased names, everything else as typed.
    void typedValuesGoInAsTyped()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QString());
        SetDialogMode(DialogMode::Selection);
        ShowDialog(cmd::FormBuilder);
        FormBuilderForm *form = loaded<FormBuilderForm>();
        type(form, 13, QStringLiteral("My \"Choice\""));
        type(form, 14, QStringLiteral("<One> & \"two\" {x}"));
        click(form, QStringLiteral("Command1"));
        // Adding does not lower-case the name, so the field still shows the capitals; the
        // conversion happens on OK, as the inserted SELECT tag shows.
        QCOMPARE(child<QLineEdit>(form, QStringLiteral("Text1(13)"))->text(), QStringLiteral("My \"Choice\""));
        click(form, QStringLiteral("Button(0)"));
        flushEvents();
        // The name is lower-cased and its quotes become &quot;. The option text keeps its
        // capitals, brackets, ampersand and quotes.
        QCOMPARE(box->text(),
                 lines({"<SELECT NAME=\"my &quot;choice&quot;\">", "<OPTION><One> & \"two\" {x}", "</SELECT>"}));
    }

    void fieldLimits()
    {
        TestEnvironment env;
        openDocument(env, QString());
        ShowDialog(cmd::FormBuilder);
        FormBuilderForm *form = loaded<FormBuilderForm>();
        // Indexed like the fields: names take 25 characters, most texts 100, and the numeric
        // fields 3. Fields 9 and 10 have 32767, which is the default of QLineEdit.
        const int limits[16] = {25, 100, 25, 100, 25, 25, 100, 3, 3, 32767, 32767, 3, 3, 25, 100, 25};
        for (int i = 0; i < 16; ++i)
            QCOMPARE(child<QLineEdit>(form, QStringLiteral("Text1(%1)").arg(i))->maxLength(), limits[i]);
        form->reject();
        flushEvents();
    }

    void urlListAndRecording()
    {
        TestEnvironment env;
        // The saved entry carries the time of saving, so the clock is fixed to make the file
        // content predictable.
        platform::clock::setFixed(QDateTime(QDate(1997, 3, 14), QTime(9, 5, 33)));
        // Three cases in one file: a plain entry, a line without a bar, which is skipped, and a
        // line with two bars, where the URL is what follows the last one. That leaves two entries
        // in the list.
        env.writeFile(QStringLiteral("d:\\urllist.fle"), "A|/cgi-bin/a\r\nno bar line\r\nB|x|/cgi-bin/b\r\n");
        openDocument(env, QString());
        SetDialogMode(DialogMode::FormTag);
        ShowDialog(cmd::FormBuilder);
        FormBuilderForm *form = loaded<FormBuilderForm>();
        auto *url = child<QComboBox>(form, QStringLiteral("Combo1"));
        QCOMPARE(url->count(), 2);
        QCOMPARE(url->itemText(1), QStringLiteral("/cgi-bin/b"));
        QCOMPARE(url->currentText(), QStringLiteral("mailto:"));
        url->setEditText(QStringLiteral("/cgi-bin/new"));
        // Closing the window without OK still records the typed address.
        form->close();
        flushEvents();
        QVERIFY(!loaded<FormBuilderForm>());
        // The new line is appended and the old ones stay byte for byte, including the line that
        // was not offered as an entry.
        QCOMPARE(env.readFile(QStringLiteral("d:\\urllist.fle")),
                 QByteArray("A|/cgi-bin/a\r\nno bar line\r\nB|x|/cgi-bin/b\r\n"
                            "AUTO SAVED 03-14-1997 09:05:33|/cgi-bin/new\r\n"));
        QVERIFY(program().frame.mdi->isEnabled());
        // The mode stays as the menu set it.
        QCOMPARE(CurrentDialogMode(), DialogMode::FormTag);
    }

    void submitAndClearButtons()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("[]"));
        // The caret stands between the brackets, so the result shows that both tags went in at the
        // caret.
        box->setSelStart(1);
        QVERIFY(triggerAction(QStringLiteral("MnuForm(9)")));
        // The second tag lands behind the first, which holds because the first insertion leaves
        // the caret after its text.
        QVERIFY(triggerAction(QStringLiteral("MnuForm(10)")));
        QCOMPARE(box->text(), QStringLiteral("[<INPUT TYPE=\"submit\" VALUE=\"Submit Form\">"
                                             "<INPUT TYPE=\"reset\" VALUE=\"Clear Form\">]"));
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the slots. The moc output
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFormBuilder)
#include "test_form_builder.moc"
