/*
 * Checks the builder dialogs that compose the BODY, HEAD and FONT tags, and the colour picker that
 * shares its form class with the body dialog. The tests work on two levels: the plain functions
 * are given field values or text and their results compared, and the dialogs are opened over a
 * document in a fresh TestEnvironment, filled in through widgets found by object name, and closed.
 * What is checked afterwards is the document text, the caret, the stored settings or URL list, the
 * messages shown, and whether the main window can be used again. Closed dialogs go away through
 * the event loop, so flushEvents() has to run between closing a dialog and checking its effects.
 */
#include "app/menus.h"
#include "builders/body_form.h"
#include "builders/body_tag.h"
#include "builders/colour_picker.h"
#include "builders/font_form.h"
#include "builders/font_tag.h"
#include "builders/head_form.h"
#include "builders/head_tag.h"
#include "builders/table_template_form.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/file_dialog.h"
#include "documents/text_box.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/screen.h"
#include "platform/text_codec.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

using platform::Answer;
using platform::DialogScript;

namespace {

// Moves the three bars one after another, so the form passes through mixed colours before it
// reaches the wanted one. A bar set to the value it already has emits no valueChanged: from black,
// setBars(form, 0, 0, 255) produces a signal from the third bar alone.
void setBars(QWidget *form, int red, int green, int blue)
{
    child<QScrollBar>(form, QStringLiteral("HScroll1(0)"))->setValue(red);
    child<QScrollBar>(form, QStringLiteral("HScroll1(1)"))->setValue(green);
    child<QScrollBar>(form, QStringLiteral("HScroll1(2)"))->setValue(blue);
}

// Both the document area and the Format menu must be disabled. If one of the two were left
// enabled, a second builder could be started or the text edited behind an open dialog.
bool mainWindowLocked()
{
    return !program().frame.mdi->isEnabled() && !program().frame.menus.value(QStringLiteral("MenuFormat"))->isEnabled();
}

// Not the negation of mainWindowLocked(): with only one of the two parts enabled both helpers
// return false, so a half finished lock or release fails whichever check is made.
bool mainWindowFree()
{
    return program().frame.mdi->isEnabled() && program().frame.menus.value(QStringLiteral("MenuFormat"))->isEnabled();
}

// Four names, one for each face box of the font dialog. The fontOpeningTag rows also rely on that
// count, since the test reads entries 0 to 3 with at().
const QStringList kFaces = {"Arial", "Courier New", "Symbol", "Times New Roman"};

} // namespace

// Qt Test runs each private slot as a test and pairs a slot with the one of the same name ending
// in _data, calling it once for each row. There is no shared init or cleanup slot, so a test that
// needs documents or settings makes its own TestEnvironment first, and that object must outlive
// the widgets the test uses.
class TestFormatTags : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // --- Body tag: the colour chooser and what it composes ----------------

    void hexColour_data()
    {
        // The column names and types must agree with the QFETCH lines in the test of the same
        // name; a mismatch shows up only when the test runs, not when it is built.
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::addColumn<QString>("hex");
        QTest::newRow("black") << 0 << 0 << 0 << "000000";
        QTest::newRow("white") << 255 << 255 << 255 << "FFFFFF";
        QTest::newRow("orange") << 255 << 128 << 0 << "FF8000";
        // Each part takes two digits: 10 gives 0A, 1 gives 01 and 15 gives 0F. Without the padding
        // the result would be A1F, which no longer tells the parts apart.
        QTest::newRow("one digit values are padded") << 10 << 1 << 15 << "0A010F";
        // Parts are clamped to 0..255 before they are written: 300 becomes 255 and gives FF, -4
        // becomes 0 and gives 00, and 16 gives 10. A value that wrapped round would give 2C for
        // the first part.
        QTest::newRow("out of range is held") << 300 << -4 << 16 << "FF0010";
    }
    void hexColour()
    {
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QFETCH(QString, hex);
        QCOMPARE(HexColour({red, green, blue}), hex);
    }

    // Tells apart two things kept for a target: the colour text, empty until the target has been
    // given a colour, and the remembered red, green and blue values, which start at black. An
    // empty text leaves the attribute out of the tag, whereas 000000 writes black.
    void colourTargetsRememberTheirValues()
    {
        BodyColours c;
        for (int i = 0; i < ColourTargetCount; ++i)
            QVERIFY(c.colour(ColourTarget(i)).isEmpty());
        // No target has been chosen yet, so this also shows that the background is the one that
        // receives values at the start.
        c.setRgb({255, 255, 255});
        QCOMPARE(c.colour(ColourTarget::Background), QStringLiteral("FFFFFF"));
        // Choosing a target alone gives it its remembered colour, black at first.
        QCOMPARE(c.choose(ColourTarget::Text), (Rgb{0, 0, 0}));
        QCOMPARE(c.colour(ColourTarget::Text), QStringLiteral("000000"));
        // Only the chosen target changes. The background keeps FFFFFF, which the next comparisons
        // and the return to it below depend on.
        c.setRgb({1, 2, 3});
        QCOMPARE(c.colour(ColourTarget::Text), QStringLiteral("010203"));
        QCOMPARE(c.colour(ColourTarget::Background), QStringLiteral("FFFFFF"));
        // Back to the first target: its values come back to the scroll bars.
        QCOMPARE(c.choose(ColourTarget::Background), (Rgb{255, 255, 255}));
        QCOMPARE(c.choose(ColourTarget::Text), (Rgb{1, 2, 3}));
        // A target that was never chosen stays empty even after others have been visited, so
        // merely opening the dialog adds no LINK attribute.
        QVERIFY(c.colour(ColourTarget::Link).isEmpty());
        // The hover keeps the values without changing the choice.
        c.setRgb({9, 9, 9});
        // remember() stores the current values for the chosen target and leaves the choice alone,
        // unlike choose(), which moves to another target and hands back its values.
        c.remember();
        QCOMPARE(c.chosen(), ColourTarget::Text);
        QCOMPARE(c.remembered(ColourTarget::Text), (Rgb{9, 9, 9}));
    }

    // Each colour list follows the order of ColourTarget: background, text, link, active link,
    // visited link. A list must hold an entry for every target, because the test reads it with
    // at(), which does not tolerate an index past the end.
    void bodyAttributes_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<QString>("attributes");
        QTest::newRow("picture, background and text")
            << "back.gif" << QStringList{"FFFFFF", "000000", "", "", ""}
            << " BACKGROUND=\"back.gif\" BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\"";
        // With no picture and no colours the result is an empty string without even the leading
        // space, so inserting it leaves a plain <BODY> as it is.
        QTest::newRow("nothing set") << "" << QStringList{"", "", "", "", ""} << "";
        QTest::newRow("blank picture") << "   " << QStringList{"", "", "", "", ""} << "";
        QTest::newRow("fixed order, links only") << "" << QStringList{"", "", "0000FF", "FF0000", "800080"}
                                                 << " LINK=\"#0000FF\" ALINK=\"#FF0000\" VLINK=\"#800080\"";
        // Only blanks at the end are dropped. The leading blank and the capitals survive, since
        // they may be part of the file name.
        QTest::newRow("picture as typed, trailing blanks gone")
            << " My Back.GIF  " << QStringList{"", "", "", "", "00FF00"}
            << " BACKGROUND=\" My Back.GIF\" VLINK=\"#00FF00\"";
        // The quote becomes &quot; so that it cannot end the attribute early, while &amp; is left
        // as typed and does not turn into &amp;amp;.
        QTest::newRow("a quote stays inside the picture's value")
            << "a\"b&amp;.gif" << QStringList{"", "", "", "", ""} << " BACKGROUND=\"a&quot;b&amp;.gif\"";
    }
    // Fills the fields directly, without a dialog, so a failure here points to the composing of
    // the attributes and not to the form.
    void bodyAttributes()
    {
        QFETCH(QString, picture);
        QFETCH(QStringList, colours);
        QFETCH(QString, attributes);
        BodyFields f;
        f.picture = picture;
        for (int i = 0; i < ColourTargetCount; ++i)
            f.colours[size_t(i)] = colours.at(i);
        QCOMPARE(BodyAttributes(f), attributes);
    }

    // The caret is the position just before the closing bracket, where attributes can be inserted.
    // It is -1 when the tag is missing or already has attributes.
    void findBodyTag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("caret");
        const int found = int(BodyTagPlace::Kind::Found);
        const int formatted = int(BodyTagPlace::Kind::AlreadyFormatted);
        const int missing = int(BodyTagPlace::Kind::Missing);
        // <HTML> and the line break take 8 characters, and <BODY without its bracket takes 5 more,
        // which gives 13.
        QTest::newRow("plain") << "<HTML>\r\n<BODY>\r\n" << found << 13;
        QTest::newRow("lower case is no tag") << "<html><body></body>" << missing << -1;
        QTest::newRow("formatted") << "<BODY BGCOLOR=\"#FFFFFF\">" << formatted << -1;
        QTest::newRow("none") << "<P>text</P>" << missing << -1;
        // The word BODY in the comment and in the title must not be taken for the tag. The comment
        // with its line break is 27 characters, the title element 19, and <BODY another 5, which
        // gives 51.
        QTest::newRow("the word before the tag")
            << "<!-- BODY of the page -->\r\n<TITLE>BODY</TITLE><BODY>" << found << 51;
        // A tag with attributes does not end the search. The first tag and the line break take 15
        // characters, so the plain one that follows has its bracket at 20.
        QTest::newRow("a plain tag wins over a formatted one") << "<BODY TEXT=x>\r\n<BODY>" << found << 20;
    }
    void findBodyTag()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, caret);
        const BodyTagPlace place = FindBodyTag(text);
        QCOMPARE(int(place.kind), kind);
        QCOMPARE(place.caret, caret);
        // Checks the meaning of the caret and not just its number: five characters back from it
        // the text must read <BODY>, bracket included.
        if (place.kind == BodyTagPlace::Kind::Found)
            QCOMPARE(text.mid(place.caret - 5, 6), QStringLiteral("<BODY>"));
    }

    // --- Body tag dialog ---------------------------------------------------

    void bodyTagOkReplacesTheBodyTagAndKeepsThePicture()
    {
        // Follows the whole path from the menu command to the changed document. The caret starts
        // at 0, away from the tag, to show that the tag is found by searching the text and not by
        // where the caret stands.
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("<HTML>\r\n<BODY>\r\n</BODY>"));
        box->setSelStart(0);
        QVERIFY(triggerAction(QStringLiteral("MnuFormat(0)")));
        QCOMPARE(CurrentDialogMode(), DialogMode::Image);
        // A QPointer turns null when its object is destroyed, so the check after OK proves that
        // the dialog was deleted and not merely hidden.
        QPointer<BodyForm> form = loaded<BodyForm>();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Body Tag"));
        QVERIFY(mainWindowLocked());
        // The first target is selected and black is displayed, yet no colour has been set for it.
        // Display and result differ until a bar moves or a target is chosen.
        QVERIFY(child<QRadioButton>(form, QStringLiteral("Option3D1(0)"))->isChecked());
        QCOMPARE(child<QLabel>(form, QStringLiteral("Label1(9)"))->text(), QStringLiteral("000000"));
        child<QLineEdit>(form, QStringLiteral("Text1"))->setText(QStringLiteral("back.gif"));
        setBars(form, 255, 255, 255);
        QCOMPARE(child<QLabel>(form, QStringLiteral("Label1(5)"))->text(), QStringLiteral("255"));
        QCOMPARE(child<QLabel>(form, QStringLiteral("Label1(9)"))->text(), QStringLiteral("FFFFFF"));
        // Choosing the second target moves the bars back to its remembered black. The click alone
        // is enough to give it a colour, which is why TEXT="#000000" appears in the result
        // although no bar was moved for it.
        child<QRadioButton>(form, QStringLiteral("Option3D1(1)"))->click();
        QCOMPARE(child<QScrollBar>(form, QStringLiteral("HScroll1(0)"))->value(), 0);
        QCOMPARE(child<QLabel>(form, QStringLiteral("Label1(9)"))->text(), QStringLiteral("000000"));
        child<QPushButton>(form, QStringLiteral("Command1(0)"))->click();
        flushEvents();
        QVERIFY(form.isNull());
        QCOMPARE(
            box->text(),
            QStringLiteral("<HTML>\r\n<BODY BACKGROUND=\"back.gif\" BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\">\r\n</BODY>"));
        // OK also stores the picture name, which a later dialog offers again.
        QCOMPARE(GetIni(ini::BodyTag, QStringLiteral("Image")), QStringLiteral("back.gif"));
        QVERIFY(DialogScript::shown().isEmpty());
        QVERIFY(mainWindowFree());
    }

    // Visits the third target, leaves it for the fifth and comes back. The bars have to be
    // reloaded on each switch without the old position being written into the target just chosen.
    void bodyTagSwitchingBackShowsTheTargetsValues()
    {
        TestEnvironment env;
        openDocument(env, QStringLiteral("<BODY>"));
        ShowDialog(cmd::BodyTag);
        BodyForm *form = loaded<BodyForm>();
        auto *red = child<QScrollBar>(form, QStringLiteral("HScroll1(0)"));
        child<QRadioButton>(form, QStringLiteral("Option3D1(2)"))->click();
        setBars(form, 12, 34, 56);
        child<QRadioButton>(form, QStringLiteral("Option3D1(4)"))->click();
        QCOMPARE(red->value(), 0);
        child<QRadioButton>(form, QStringLiteral("Option3D1(2)"))->click();
        QCOMPARE(red->value(), 12);
        QCOMPARE(child<QLabel>(form, QStringLiteral("Label1(7)"))->text(), QStringLiteral("56"));
        // 12, 34 and 56 are 0C, 22 and 38 in hexadecimal.
        QCOMPARE(child<QLabel>(form, QStringLiteral("Label1(9)"))->text(), QStringLiteral("0C2238"));
        // The preview shows the link colour on its sample.
        QCOMPARE(child<QLabel>(form, QStringLiteral("Label2(2)"))->palette().color(QPalette::WindowText),
                 QColor(12, 34, 56));
        QCOMPARE(form->fields().colours[2], QStringLiteral("0C2238"));
        // The fifth target was only visited, so it holds black, while the background was selected
        // at opening but never clicked or moved and so stays empty.
        QCOMPARE(form->fields().colours[4], QStringLiteral("000000"));
        QVERIFY(form->fields().colours[0].isEmpty());
        form->reject();
        flushEvents();
    }

    // A stored name fills the picture field at opening, and clearing it before OK has to clear the
    // stored value too, or the old picture would come back next time.
    void bodyTagOkWithNothingSetOnlyStoresThePicture()
    {
        TestEnvironment env;
        WriteIni(ini::BodyTag, QStringLiteral("Image"), QStringLiteral("old.gif"));
        TextBox *box = openDocument(env, QStringLiteral("<BODY>"));
        ShowDialog(cmd::BodyTag);
        BodyForm *form = loaded<BodyForm>();
        auto *picture = child<QLineEdit>(form, QStringLiteral("Text1"));
        QCOMPARE(picture->text(), QStringLiteral("old.gif"));
        // QLineEdit cuts longer text down to maxLength even when it is set from code, so test
        // names longer than 25 characters would not arrive whole.
        QCOMPARE(picture->maxLength(), 25);
        picture->clear();
        form->pressOk();
        flushEvents();
        QCOMPARE(box->text(), QStringLiteral("<BODY>"));
        // The caret moves to the insertion point, just before the bracket of <BODY>, even though
        // nothing is inserted there.
        QCOMPARE(box->selStart(), 5);
        QCOMPARE(GetIni(ini::BodyTag, QStringLiteral("Image")), QString());
        QVERIFY(!loaded<BodyForm>());
    }

    // The three rows lead to two messages: a tag that already has attributes gets its own, while a
    // tag in small letters counts as no tag, just as an empty document does.
    void bodyTagRefusals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("formatted") << "<BODY TEXT=\"#000000\">" << BodyFormattedMessage;
        QTest::newRow("lower case") << "<body>" << NoBodyTagMessage;
        QTest::newRow("none") << "" << NoBodyTagMessage;
    }
    // A picture and a colour are filled in first, so there would be something to insert and to
    // store. A refusal leaves the document and the stored picture alone, shows one message, and
    // still closes the dialog and frees the main window.
    void bodyTagRefusals()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        TestEnvironment env;
        TextBox *box = openDocument(env, text);
        ShowDialog(cmd::BodyTag);
        BodyForm *form = loaded<BodyForm>();
        child<QLineEdit>(form, QStringLiteral("Text1"))->setText(QStringLiteral("x.gif"));
        setBars(form, 1, 2, 3);
        form->pressOk();
        flushEvents();
        QCOMPARE(box->text(), text);
        QCOMPARE(DialogScript::shown().size(), 1);
        QCOMPARE(DialogScript::shown().first().text, message);
        QCOMPARE(DialogScript::shown().first().icon, platform::Icon::Information);
        QCOMPARE(DialogScript::shown().first().title, QStringLiteral("Tagsmith Message"));
        QVERIFY(!loaded<BodyForm>());
        QVERIFY(GetIni(ini::BodyTag, QStringLiteral("Image")).isEmpty());
        QVERIFY(mainWindowFree());
    }

    // The picture lies in another directory than the document, and the remembered last directory
    // is what lets the bare file name be found.
    void bodyTagBrowsePutsThePictureName()
    {
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\pics\\back.gif"), "GIF89a");
        WriteIni(ini::Paths, ini::LastDir, QStringLiteral("c:\\pics"));
        openDocument(env, QStringLiteral("<BODY>"), QStringLiteral("c:\\web\\index.htm"));
        ShowDialog(cmd::BodyTag);
        BodyForm *form = loaded<BodyForm>();
        child<QPushButton>(form, QStringLiteral("Command1(3)"))->click();
        FileDialog *files = loaded<FileDialog>();
        QVERIFY(files);
        // The file dialog works in the same Image mode that the body dialog sets when it opens.
        QCOMPARE(files->mode(), DialogMode::Image);
        QCOMPARE(files->windowTitle(), QStringLiteral("Browse"));
        // Typed in capitals while the file was written in small letters; the picture field ends up
        // with the small letters and without a directory.
        child<QLineEdit>(files, QStringLiteral("Text1"))->setText(QStringLiteral("BACK.GIF"));
        // The answer has to be queued before ok(), because a question asked during that call takes
        // its reply from the script.
        DialogScript::answer(Answer::No);
        files->ok();
        flushEvents();
        QVERIFY(!loaded<FileDialog>());
        QCOMPARE(child<QLineEdit>(form, QStringLiteral("Text1"))->text(), QStringLiteral("back.gif"));
        // The body tag dialog still holds the main window.
        QVERIFY(mainWindowLocked());
        // Two dialogs were stacked, and closing the inner one must not release the window. Only
        // the end of the outer one does.
        form->reject();
        flushEvents();
        QVERIFY(mainWindowFree());
    }

    void bodyTagCancelAndCloseChangeNothing_data()
    {
        QTest::addColumn<CloseBy>("how");
        QTest::newRow("cancel") << CloseBy::Cancel;
        QTest::newRow("close box") << CloseBy::CloseBox;
    }
    // The bars are moved first so that there is a colour to lose; otherwise an unwanted insertion
    // would add nothing and go unnoticed. Both ways of closing must leave the tag plain and free
    // the main window.
    void bodyTagCancelAndCloseChangeNothing()
    {
        QFETCH(CloseBy, how);
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("<BODY>"));
        ShowDialog(cmd::BodyTag);
        QPointer<BodyForm> form = loaded<BodyForm>();
        setBars(form, 5, 5, 5);
        closeBy(form, how, QStringLiteral("Command1(0)"), QStringLiteral("Command1(1)"));
        QVERIFY(form.isNull());
        QCOMPARE(box->text(), QStringLiteral("<BODY>"));
        QVERIFY(mainWindowFree());
    }

    // --- The colour picker ---------------------------------------------------

    void colourPickerVariants_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("mode");
        // The picker is the body form under another title. Its kind also decides the dialog mode
        // that is in force while it is open.
        QTest::newRow("font") << int(ColourPickerKind::FontColour) << "Font Colour"
                              << "Font";
        QTest::newRow("cell") << int(ColourPickerKind::CellColour) << "Cell Colour"
                              << "TableTemplate";
    }
    // Follows a picker from opening to result: it disables its caller, shows only the colour part
    // of the form, hands over the colour once and gives control back to the caller.
    void colourPickerVariants()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, mode);
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("<BODY>"));
        // A builder that asks for a colour.
        auto *caller = new BodyForm;
        caller->setObjectName(QStringLiteral("Caller"));
        caller->showBuilder();
        // The callback holds this list by reference, so the picker must be gone before the test
        // returns. Collecting into a list rather than a single variable also reveals a callback
        // that runs twice.
        QList<PickedColour> picked;
        ShowColourPicker(ColourPickerKind(kind), caller, [&picked](const PickedColour &c) { picked.append(c); });
        QCOMPARE(DialogModeWord(CurrentDialogMode()), mode);
        // Caller and picker are both BodyForm objects, so the lookup goes by window title to get
        // the right one.
        QPointer<BodyForm> picker = loaded<BodyForm>(title);
        QVERIFY(picker);
        QVERIFY(picker->isPicker());
        QVERIFY(!caller->isEnabled());
        QVERIFY(child<QGroupBox>(picker, QStringLiteral("Frame1(0)"))->isVisible());
        for (const char *hidden : {"Frame1(1)", "Frame1(2)", "Command1(2)"})
            QVERIFY(!child<QWidget>(picker, QLatin1String(hidden))->isVisible());
        // Hiding the frames is not enough: the window has to shrink as well, or an empty area
        // would remain where they were.
        QVERIFY(picker->height() < caller->height());
        setBars(picker, 255, 128, 0);
        child<QPushButton>(picker, QStringLiteral("Command1(0)"))->click();
        flushEvents();
        QVERIFY(picker.isNull());
        QCOMPARE(picked.size(), 1);
        // The text carries the leading # that the colour fields of the other dialogs expect,
        // unlike the bare digits of HexColour(). The same value also comes as a QColor, for
        // painting a sample.
        QCOMPARE(picked.first().text, QStringLiteral("#FF8000"));
        QCOMPARE(picked.first().colour, QColor(255, 128, 0));
        QVERIFY(caller->isEnabled());
        // The caller still holds the main window, and the document is untouched.
        QVERIFY(mainWindowLocked());
        QCOMPARE(box->text(), QStringLiteral("<BODY>"));
        caller->reject();
        flushEvents();
        QVERIFY(mainWindowFree());
    }

    // The colour bars are reached with Tab and moved with the arrow keys:
    // a colour can be chosen without the mouse.
    void colourBarsWorkFromTheKeyboard()
    {
        TestEnvironment env;
        openDocument(env, QStringLiteral("<BODY>"));
        QVERIFY(triggerAction(QStringLiteral("MnuFormat(0)")));
        QPointer<BodyForm> form = loaded<BodyForm>(QStringLiteral("Body Tag"));
        QVERIFY(form);
        form->activateWindow();
        // Without an active window QApplication::focusWidget() is null, and the loop below calls
        // through it. The second wait covers focus that arrives a little after activation.
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTRY_VERIFY(QApplication::focusWidget());
        QStringList reached;
        // Forty steps are meant to go round the whole tab order, which wraps at its end, so it
        // does not matter which control has the focus at first.
        for (int i = 0; i < 40; ++i) {
            reached.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (const char *bar : {"HScroll1(0)", "HScroll1(1)", "HScroll1(2)"})
            QVERIFY2(reached.contains(QLatin1String(bar)), bar);
        auto *green = child<QScrollBar>(form, QStringLiteral("HScroll1(1)"));
        // The focus is set directly because the loop may have stopped on any control. Two presses
        // of the right arrow move the green bar from 0 to 2, which the hex label shows as 000200.
        green->setFocus();
        QTest::keyClick(green, Qt::Key_Right);
        QTest::keyClick(green, Qt::Key_Right);
        QCOMPARE(green->value(), 2);
        QCOMPARE(child<QLabel>(form, QStringLiteral("Label1(9)"))->text(), QStringLiteral("000200"));
        form->reject();
        flushEvents();
    }

    // The bars are moved away from the colour already in the field, so a picker that reported its
    // colour on closing would overwrite #123456. Closing it must enable the font dialog again
    // while the main window stays locked for that dialog.
    void colourPickerCancelGivesNothing()
    {
        TestEnvironment env;
        openDocument(env, QString());
        BuilderDialog::open<FontForm>(kFaces);
        FontForm *font = loaded<FontForm>();
        auto *colour = child<QLineEdit>(font, QStringLiteral("Text1"));
        colour->setText(QStringLiteral("#123456"));
        child<QPushButton>(font, QStringLiteral("Command1(3)"))->click();
        QPointer<BodyForm> picker = loaded<BodyForm>(QStringLiteral("Font Colour"));
        QVERIFY(picker);
        QVERIFY(!font->isEnabled());
        setBars(picker, 9, 9, 9);
        picker->close();
        flushEvents();
        QVERIFY(picker.isNull());
        QCOMPARE(colour->text(), QStringLiteral("#123456"));
        QVERIFY(font->isEnabled());
        QVERIFY(mainWindowLocked());
        font->reject();
        flushEvents();
        QVERIFY(mainWindowFree());
    }

    // A dialog may also ask through the dialog mode: the picker serves the
    // open dialog of that mode, whose fields take the colour.
    void colourByDialogMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("pickerTitle");
        QTest::addColumn<QString>("textField");
        QTest::newRow("font") << int(DialogMode::Font) << "Font Colour"
                              << "Text1";
        QTest::newRow("table template") << int(DialogMode::TableTemplate) << "Cell Colour"
                                        << "Label2";
    }
    // No callback is passed here. ShowDialog() with the body tag command opens the body form as a
    // picker because of the current mode, and the picker then has to find the asking dialog by
    // itself.
    void colourByDialogMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, pickerTitle);
        QFETCH(QString, textField);
        TestEnvironment env;
        openDocument(env, QString());
        BuilderDialog *asking = nullptr;
        if (DialogMode(mode) == DialogMode::Font)
            asking = BuilderDialog::open<FontForm>(kFaces);
        else
            asking = BuilderDialog::open<TableTemplateForm>();
        // Has to come after the dialog is opened and before ShowDialog(), since the mode at the
        // moment of that call decides between a body dialog and a picker.
        SetDialogMode(DialogMode(mode));
        ShowDialog(cmd::BodyTag);
        BodyForm *picker = loaded<BodyForm>(pickerTitle);
        QVERIFY(picker);
        QVERIFY(!asking->isEnabled());
        setBars(picker, 0, 0, 255);
        picker->pressOk();
        flushEvents();
        // The receiving field is looked up as a plain QWidget and read through its text property,
        // so one line serves both rows whatever class the field has.
        QCOMPARE(asking->findChild<QWidget *>(textField)->property("text").toString(), QStringLiteral("#0000FF"));
        // The table template also paints the picked colour on a sample, which the font dialog is
        // not checked for.
        if (DialogMode(mode) == DialogMode::TableTemplate)
            QCOMPARE(child<QLabel>(asking, QStringLiteral("Picture1(2)"))->palette().color(QPalette::Window),
                     QColor(0, 0, 255));
        QVERIFY(asking->isEnabled());
        asking->reject();
        flushEvents();
    }

    // --- Head tag ------------------------------------------------------------

    void headElements_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("index");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("elements");
        // Each element begins with a line break and none ends with one, so the string can go
        // straight behind <HEAD> and what follows the tag keeps its own break.
        QTest::newRow("title, index prompt and base")
            << "My Page" << true << "Search"
            << "index.htm"
            << "\r\n<TITLE>My Page</TITLE>\r\n<ISINDEX PROMPT=\"Search\">\r\n<BASE HREF=\"index.htm\">";
        QTest::newRow("empty") << "" << false << ""
                               << ""
                               << "";
        // A prompt of blanks counts as none: the PROMPT attribute is dropped while the ISINDEX
        // element stays.
        QTest::newRow("index without prompt") << "" << true << "   "
                                              << ""
                                              << "\r\n<ISINDEX>";
        // Trailing blanks go from the title and the prompt but stay in the URL, so the BASE value
        // here ends with a space.
        QTest::newRow("trailing blanks of title and prompt") << "Home  " << true << "Find "
                                                             << "a.htm "
                                                             << "\r\n<TITLE>Home</TITLE>\r\n<ISINDEX PROMPT=\"Find\">"
                                                                "\r\n<BASE HREF=\"a.htm \">";
        // The title is written exactly as typed, markup included, because it is element content
        // and not an attribute. In the URL the quote becomes &quot; so it cannot end the value.
        // With the index off the prompt x is ignored.
        QTest::newRow("as typed, a quote kept inside the URL")
            << "<b>\"Q\" & A</b>" << false << "x"
            << "a\"b"
            << "\r\n<TITLE><b>\"Q\" & A</b></TITLE>\r\n<BASE HREF=\"a&quot;b\">";
    }
    void headElements()
    {
        QFETCH(QString, title);
        QFETCH(bool, index);
        QFETCH(QString, prompt);
        QFETCH(QString, url);
        QFETCH(QString, elements);
        QCOMPARE(HeadElements({title, index, prompt, url}), elements);
    }

    // Unlike the body tag, where attributes go inside the brackets, the caret here lies after the
    // closing bracket, since the new elements follow the tag.
    void findHeadTag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        // The tag starts at 8 and is 6 characters long, which gives 14.
        QTest::newRow("plain") << "<HTML>\r\n<HEAD>\r\n</HEAD>" << 14;
        QTest::newRow("lower case is no tag") << "<head></head>" << -1;
        QTest::newRow("none") << "<HTML><BODY>" << -1;
        // Neither the word in the comment nor <HEADER> may match. Comment and break take 15
        // characters, <HEADER> and break 10, and <HEAD> 6, which gives 31.
        QTest::newRow("the word before the tag") << "<!-- HEAD -->\r\n<HEADER>\r\n<HEAD>" << 31;
    }
    void findHeadTag()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QCOMPARE(FindHeadTag(text), caret);
    }

    // Follows the URL list both ways: it fills the combo box when the dialog opens and gets a new
    // entry when the dialog closes.
    void headTagOkTypesTheElementsAndRecordsTheUrl()
    {
        TestEnvironment env;
        // The recorded line contains the time of saving, so the clock must be fixed before the
        // dialog closes for the file comparison to hold.
        platform::clock::setFixed(QDateTime(QDate(1997, 3, 14), QTime(9, 5, 33)));
        // The text behind the last bar is the URL, so the first line yields b.htm and not a|b.htm.
        // The line without a bar is not offered, which leaves two entries, but it must still be in
        // the file afterwards.
        env.writeFile(QStringLiteral("d:\\urllist.fle"), "HOME|pages/a|b.htm\r\nno bar\r\nNEWS|news.htm\r\n");
        TextBox *box = openDocument(env, QStringLiteral("<HTML>\r\n<HEAD>\r\n</HEAD>"));
        QVERIFY(triggerAction(QStringLiteral("MnuFormat(1)")));
        QPointer<HeadForm> form = loaded<HeadForm>();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Head Tag"));
        QVERIFY(mainWindowLocked());
        auto *urls = child<QComboBox>(form, QStringLiteral("Combo1"));
        QCOMPARE(urls->count(), 2);
        QCOMPARE(urls->itemText(0), QStringLiteral("b.htm"));
        QCOMPARE(urls->itemText(1), QStringLiteral("news.htm"));
        // Filling the list must not preselect an entry; otherwise OK would add a BASE element that
        // nobody asked for.
        QCOMPARE(urls->currentText(), QString());
        auto *prompt = child<QLineEdit>(form, QStringLiteral("Text2"));
        QVERIFY(!prompt->isEnabled());
        QCOMPARE(child<QLineEdit>(form, QStringLiteral("Text1"))->maxLength(), 75);
        child<QLineEdit>(form, QStringLiteral("Text1"))->setText(QStringLiteral("My Page"));
        // The prompt has meaning only together with the index box, so it can be edited only once
        // the box is checked.
        child<QCheckBox>(form, QStringLiteral("Check3D1"))->click();
        QVERIFY(prompt->isEnabled());
        prompt->setText(QStringLiteral("Search"));
        urls->setEditText(QStringLiteral("index.htm"));
        child<QPushButton>(form, QStringLiteral("Command1(0)"))->click();
        flushEvents();
        QVERIFY(form.isNull());
        QCOMPARE(box->text(), QStringLiteral("<HTML>\r\n<HEAD>\r\n<TITLE>My Page</TITLE>\r\n<ISINDEX PROMPT=\"Search\">"
                                             "\r\n<BASE HREF=\"index.htm\">\r\n</HEAD>"));
        // The caret ends behind the inserted elements and before the line break that already
        // followed the tag.
        QCOMPARE(box->selStart(), box->text().indexOf(QStringLiteral("\r\n</HEAD>")));
        QVERIFY(DialogScript::shown().isEmpty());
        QVERIFY(mainWindowFree());
        // The URL is recorded once the dialog closes.
        QCOMPARE(env.readFile(QStringLiteral("d:\\urllist.fle")),
                 QByteArray("HOME|pages/a|b.htm\r\nno bar\r\nNEWS|news.htm\r\n"
                            "AUTO SAVED 03-14-1997 09:05:33|index.htm\r\n"));
    }

    // Three characters are selected beforehand to show that OK replaces the selection with a bare
    // caret after <HEAD>, at 6, and that the selected text is not overwritten. An empty URL is not
    // recorded, so the list file is not even created.
    void headTagEmptyFieldsOnlyPlaceTheCaret()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("<HEAD></HEAD>"));
        box->setSelStart(0);
        box->setSelLength(3);
        ShowDialog(cmd::HeadTag);
        loaded<HeadForm>()->pressOk();
        flushEvents();
        QCOMPARE(box->text(), QStringLiteral("<HEAD></HEAD>"));
        QCOMPARE(box->selStart(), 6);
        QCOMPARE(box->selLength(), 0);
        QVERIFY(!env.fileExists(QStringLiteral("d:\\urllist.fle")));
    }

    // Clearing the box has to empty the prompt as well as disable it, so that no leftover text is
    // kept in a field that can no longer be edited.
    void headTagUncheckingEmptiesThePrompt()
    {
        TestEnvironment env;
        openDocument(env, QStringLiteral("<HEAD>"));
        ShowDialog(cmd::HeadTag);
        HeadForm *form = loaded<HeadForm>();
        auto *check = child<QCheckBox>(form, QStringLiteral("Check3D1"));
        auto *prompt = child<QLineEdit>(form, QStringLiteral("Text2"));
        check->click();
        prompt->setText(QStringLiteral("Look"));
        check->click();
        QVERIFY(prompt->text().isEmpty());
        QVERIFY(!prompt->isEnabled());
        QVERIFY(!form->fields().searchIndex);
        form->reject();
        flushEvents();
    }

    void headTagMissing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("lower case") << "<html>\r\n<head>\r\n</head>";
        QTest::newRow("no head at all") << "<HTML><BODY></BODY></HTML>";
    }
    // A title and a URL are filled in so that there is something to insert. The document must stay
    // as it was and one message appear, this time without an icon, unlike the refusal of the body
    // dialog.
    void headTagMissing()
    {
        QFETCH(QString, text);
        TestEnvironment env;
        TextBox *box = openDocument(env, text);
        ShowDialog(cmd::HeadTag);
        HeadForm *form = loaded<HeadForm>();
        child<QLineEdit>(form, QStringLiteral("Text1"))->setText(QStringLiteral("T"));
        child<QComboBox>(form, QStringLiteral("Combo1"))->setEditText(QStringLiteral("http://a.org/"));
        form->pressOk();
        flushEvents();
        QCOMPARE(box->text(), text);
        QCOMPARE(DialogScript::shown().size(), 1);
        QCOMPARE(DialogScript::shown().first().text, NoHeadTagMessage);
        QCOMPARE(DialogScript::shown().first().icon, platform::Icon::None);
        QCOMPARE(DialogScript::shown().first().title, QStringLiteral("Tagsmith Message"));
        QVERIFY(!loaded<HeadForm>());
        QVERIFY(mainWindowFree());
        // Closing records the URL all the same.
        QVERIFY(env.readFile(QStringLiteral("d:\\urllist.fle")).endsWith("|http://a.org/\r\n"));
    }

    // Recording belongs to closing and not to OK, so the URL is kept although the title never
    // reaches the document. The recorded form loses its trailing blanks, which the BASE element
    // would keep.
    void headTagCancelRecordsTheUrl()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("<HEAD>"));
        ShowDialog(cmd::HeadTag);
        HeadForm *form = loaded<HeadForm>();
        child<QLineEdit>(form, QStringLiteral("Text1"))->setText(QStringLiteral("T"));
        child<QComboBox>(form, QStringLiteral("Combo1"))->setEditText(QStringLiteral("base.htm  "));
        form->close();
        flushEvents();
        QCOMPARE(box->text(), QStringLiteral("<HEAD>"));
        QVERIFY(env.readFile(QStringLiteral("d:\\urllist.fle")).endsWith("|base.htm\r\n"));
        QVERIFY(mainWindowFree());
    }

    // --- Font -----------------------------------------------------------------

    void fontOpeningTag_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QStringList>("faces");
        QTest::addColumn<QString>("tag");
        // Colour and face names are turned into capitals. The size is written without quotes, the
        // other two values with them.
        QTest::newRow("worked example")
            << "3"
            << "#ff0000" << kFaces
            << "<FONT SIZE=3 COLOR=\"#FF0000\" FACE=\"ARIAL,COURIER NEW,SYMBOL,TIMES NEW ROMAN\">";
        // The dialog's first choices: no colour given, one face four times.
        QTest::newRow("defaults") << "1"
                                  << "" << QStringList{"C059", "C059", "C059", "C059"} << "<FONT SIZE=1 FACE=\"C059\">";
        // Duplicates are found without regard to case: Symbol and symbol count as one face, and
        // the first position decides the order.
        QTest::newRow("each face once, in the order chosen")
            << "2"
            << "" << QStringList{"Symbol", "Arial", "symbol", "Courier New"}
            << "<FONT SIZE=2 FACE=\"SYMBOL,ARIAL,COURIER NEW\">";
        // Empty face names are skipped, and when none is left the whole FACE attribute goes, as
        // COLOR does when no colour is given.
        QTest::newRow("no faces at all") << "1"
                                         << "" << QStringList{"", "", "", ""} << "<FONT SIZE=1>";
        // A quote typed into the colour stays inside the value.
        QTest::newRow("quote in the colour") << "4"
                                             << "red\" x=\"1" << QStringList{"Arial", "", "", ""}
                                             << "<FONT SIZE=4 COLOR=\"RED&quot; X=&quot;1\" FACE=\"ARIAL\">";
    }
    // Every row supplies four faces, with empty strings for unused ones, because the loop reads
    // all four.
    void fontOpeningTag()
    {
        QFETCH(QString, size);
        QFETCH(QString, colour);
        QFETCH(QStringList, faces);
        QFETCH(QString, tag);
        FontFields f;
        f.size = size;
        f.colour = colour;
        for (int i = 0; i < 4; ++i)
            f.faces[size_t(i)] = faces.at(i);
        QCOMPARE(FontOpeningTag(f), tag);
        QCOMPARE(FontTagSizes(), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    }

    // A trailing part in square brackets is cut off together with the blank before it, so both
    // C059 entries become one family. Empty names are dropped. A bracket that is never closed
    // belongs to the name and stays.
    void fontFaceNames()
    {
        QCOMPARE(FontFaceNames({"C059 [UKWN]", "C059 [URW]", "DejaVu Sans", "Nimbus Sans [UKWN]", "DejaVu Sans", ""}),
                 (QStringList{"C059", "DejaVu Sans", "Nimbus Sans"}));
        QCOMPARE(FontFaceNames({"Odd [Name"}), QStringList{"Odd [Name"});
        QVERIFY(FontFaceNames({}).isEmpty());
    }

    // The caret depends on the selection. With one it goes behind the closing tag: 4 + 3 + 5 + 7 =
    // 19. Without one it goes between the tags, ready for typing: 4 + 3 = 7, or 13 + 3 = 16 at the
    // end of the text.
    void insertFontTag_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::newRow("selection") << 4 << 5 << "say <F>Hello</FONT> now" << 19;
        QTest::newRow("nothing selected") << 4 << 0 << "say <F></FONT>Hello now" << 7;
        QTest::newRow("at the end") << 13 << 0 << "say Hello now<F></FONT>" << 16;
    }
    // Uses the short stand-alone tag <F> to keep the positions easy to count. Only the opening tag
    // comes from the caller; InsertFontTag() adds </FONT> itself.
    void insertFontTag()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, text);
        QFETCH(int, caret);
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("say Hello now"));
        box->setSelStart(start);
        box->setSelLength(length);
        InsertFontTag(box, QStringLiteral("<F>"));
        QCOMPARE(box->text(), text);
        QCOMPARE(box->selStart(), caret);
        QCOMPARE(box->selLength(), 0);
    }

    // The selected text stays as it was: its own line breaks are saved as
    // they came from the file.
    void insertFontTagKeepsTheSelectedLines()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QString());
        // Loaded as bytes and not set as text, so that the box knows the line breaks are single
        // line feeds and can write them that way again.
        box->loadBytes("a\nb\nc\n");
        box->setSelStart(0);
        // The length is taken from the box's own text, because line breaks may be held there in
        // another form than in the file, and a fixed count could then end too early.
        box->setSelLength(box->text().indexOf(QLatin1Char('c')) + 1);
        InsertFontTag(box, QStringLiteral("<F>"));
        QCOMPARE(box->bytesForSave(), QByteArray("<F>a\nb\nc</FONT>\n"));
    }

    // Only 10 characters are free, while the opening tag needs 13 and the closing tag 7. It is all
    // or nothing: neither tag goes in and the selection stays, so the user can try again.
    void insertFontTagNearTheLimitChangesNothing()
    {
        TestEnvironment env;
        const QString full(TextBox::MaxLength - 10, QLatin1Char('x'));
        TextBox *box = openDocument(env, full);
        box->setSelStart(5);
        box->setSelLength(3);
        InsertFontTag(box, QStringLiteral("<FONT SIZE=1>"));
        QCOMPARE(box->text(), full);
        QCOMPARE(box->selLength(), 3);
    }

    // The room is counted as the page is saved: a colour typed with
    // letters that take two bytes each must not leave the closing tag cut.
    void insertFontTagCountsTheSavedLength()
    {
        TestEnvironment env;
        // Leaves room for 30. The opening tag has 18 characters and the closing tag 7, so 25 would
        // seem to fit, but the eight letters of two bytes each bring the saved length to 33.
        const QString full(TextBox::MaxLength - 30, QLatin1Char('x'));
        TextBox *box = openDocument(env, full);
        QCOMPARE(box->encoding(), platform::TextEncoding::Utf8);
        box->setSelStart(5);
        box->setSelLength(3);
        const QString open = QStringLiteral("<F COLOR=\u00C4\u00C4\u00C4\u00C4\u00C4\u00C4\u00C4\u00C4>");
        // Guards the test itself: it confirms that a plain count of characters would let the tag
        // in, so the refusal that follows can only come from counting bytes.
        QVERIFY(open.size() + 7 <= box->room());
        InsertFontTag(box, open);
        QCOMPARE(box->text(), full);
        QCOMPARE(box->selLength(), 3);
        // With room for it all it goes in whole.
        box->setText(full.left(full.size() - 20));
        box->setSelStart(5);
        box->setSelLength(3);
        InsertFontTag(box, open);
        QCOMPARE(box->text().mid(5, open.size() + 3 + 7), open + QStringLiteral("xxx</FONT>"));
    }

    // The list is passed in with five fonts, one more than there are face boxes, so the result
    // does not depend on the fonts installed.
    void fontOkWrapsTheSelectionInSizeColourAndFaces()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("Hello"));
        box->setSelStart(0);
        box->setSelLength(5);
        BuilderDialog::open<FontForm>(QStringList{"Arial", "Courier New", "Symbol", "Times New Roman", "Wingdings"});
        QPointer<FontForm> form = loaded<FontForm>();
        QVERIFY(form);
        QCOMPARE(form->objectName(), QStringLiteral("FormatText"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Font"));
        QVERIFY(mainWindowLocked());
        auto *size = child<QComboBox>(form, QStringLiteral("Combo1(0)"));
        QCOMPARE(size->count(), 7);
        QCOMPARE(size->currentText(), QStringLiteral("1"));
        size->setCurrentIndex(2);
        // Every face box starts at the first font; each is then given a different one, so the
        // order of names in FACE shows the order of the boxes. Wingdings is never chosen and must
        // not appear.
        for (int i = 1; i <= 4; ++i) {
            auto *face = child<QComboBox>(form, QStringLiteral("Combo1(%1)").arg(i));
            QCOMPARE(face->count(), 5);
            QCOMPARE(face->currentText(), QStringLiteral("Arial"));
            face->setCurrentIndex(i - 1);
        }
        child<QLineEdit>(form, QStringLiteral("Text1"))->setText(QStringLiteral("#ff0000"));
        child<QPushButton>(form, QStringLiteral("Command1(0)"))->click();
        flushEvents();
        QVERIFY(form.isNull());
        QCOMPARE(box->text(), QStringLiteral("<FONT SIZE=3 COLOR=\"#FF0000\" FACE=\"ARIAL,COURIER NEW,SYMBOL,TIMES NEW "
                                             "ROMAN\">Hello</FONT>"));
        // Text was selected, so the caret ends behind </FONT>, which here is the end of the
        // document.
        QCOMPARE(box->selStart(), box->length());
        QVERIFY(mainWindowFree());
    }

    // The caret stands between a and b with nothing selected, so the tags must go in at that point
    // and not around the text. The fonts are those of the machine, which is why the expected tag
    // is built from the first entry of the face box.
    void fontFromTheMenuTakesTheColourFromThePicker()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("ab"));
        box->setSelStart(1);
        QVERIFY(triggerAction(QStringLiteral("MnuFormat(3)")));
        QPointer<FontForm> form = loaded<FontForm>();
        QVERIFY(form);
        // The screen's fonts, each family once.
        auto *first = child<QComboBox>(form, QStringLiteral("Combo1(1)"));
        QCOMPARE(first->count(), FontFaceNames(platform::screen::fonts()).size());
        const QString face = first->itemText(0);
        child<QPushButton>(form, QStringLiteral("Command1(3)"))->click();
        QCOMPARE(CurrentDialogMode(), DialogMode::Font);
        BodyForm *picker = loaded<BodyForm>(QStringLiteral("Font Colour"));
        QVERIFY(picker);
        setBars(picker, 0, 128, 255);
        picker->pressOk();
        flushEvents();
        QCOMPARE(child<QLineEdit>(form, QStringLiteral("Text1"))->text(), QStringLiteral("#0080FF"));
        QVERIFY(form->isEnabled());
        // Closing the picker hands control back to the font dialog, which must still hold the main
        // window until its own OK.
        QVERIFY(mainWindowLocked());
        form->pressOk();
        flushEvents();
        QVERIFY(form.isNull());
        // The same face is given four times, as the untouched boxes do, and comes out once in the
        // tag.
        const QString open = FontOpeningTag({QStringLiteral("1"), QStringLiteral("#0080FF"), {face, face, face, face}});
        QCOMPARE(box->text(), QStringLiteral("a") + open + QStringLiteral("</FONT>b"));
        // Nothing was selected: the caret stands between the tags.
        QCOMPARE(box->selStart(), 1 + int(open.size()));
        // The mode has to be cleared along with the dialog; one left at Font would make the next
        // body tag command open a picker.
        QCOMPARE(CurrentDialogMode(), DialogMode::None);
        QVERIFY(mainWindowFree());
    }

    // The expected text ends in the closing tag directly because the document is empty and nothing
    // is selected.
    void fontListsOfAnySize_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("faces");
        QTest::newRow("only the fallback font") << 1 << "<FONT SIZE=1 FACE=\"FONT 0\"></FONT>";
        QTest::newRow("hundreds of fonts") << 500 << "<FONT SIZE=1 FACE=\"FONT 0\"></FONT>";
        // Without fonts the face boxes have no current text, so OK has to work with four empty
        // names and leave FACE out.
        QTest::newRow("no fonts at all") << 0 << "<FONT SIZE=1></FONT>";
    }
    void fontListsOfAnySize()
    {
        QFETCH(int, count);
        QFETCH(QString, faces);
        TestEnvironment env;
        TextBox *box = openDocument(env, QString());
        QStringList fonts;
        // The first name is cut to its six characters, Font 0, to give a short expected tag, while
        // the others keep their full length to strain the width of the dialog.
        for (int i = 0; i < count; ++i)
            fonts.append(QStringLiteral("Font %1 with a rather long family name").arg(i).left(i == 0 ? 6 : 60));
        BuilderDialog::open<FontForm>(fonts);
        FontForm *form = loaded<FontForm>();
        QCOMPARE(child<QComboBox>(form, QStringLiteral("Combo1(4)"))->count(), count);
        // However many and however long the names, the dialog fits the screen.
        QVERIFY(form->frameGeometry().width() < form->screen()->availableGeometry().width());
        form->pressOk();
        flushEvents();
        QVERIFY(box->text().contains(faces));
    }
};

// Supplies main() with the application object the widgets need. The moc output has to be included
// at the end because the Q_OBJECT class is declared in a source file and not in a header; without
// it the test would not link.
QTEST_MAIN(TestFormatTags)
#include "test_format_tags.moc"
