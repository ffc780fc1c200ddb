/*
 * Drives the image and bullet dialogs the way a user would and checks the HTML that reaches the
 * page, the files copied beside it and the enabled state of the main window. Two tests need no
 * window: they call the pure functions that build the image element and step the spin values. The
 * others create a TestEnvironment, open a document, trigger a menu item or tool button, then look
 * up the form that appeared. From there they fill or click its controls by name, close it and
 * compare the text. Message boxes are answered from a script, so answers must be queued before the
 * action that raises the box. The program-wide state returned by program() is shared by the
 * dialogs, which is why the tests also check that the main window is released again.
 */
#include "app/main_window.h"
#include "builders/bullet_form.h"
#include "builders/image_form.h"
#include "builders/images.h"
#include "builders/spin_values.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/file_dialog.h"
#include "documents/text_box.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "tests/support/read_only.h"
#include "tests/support/test_environment.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include <unistd.h>

using platform::Answer;
using platform::DialogScript;

namespace {

// Reads the program-wide mark afresh on each call, so a test can see whether opening the dialog
// has already cleared it.
ImageFlag imageFlag()
{
    return program().marks.imageFlag;
}

// Looks the dialog up again on each call and gives null when none is open; the browse tests rely
// on that to tell whether it closed or stayed up.
FileDialog *fileDialog()
{
    return loaded<FileDialog>();
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows from the slot of the same name
// ending in _data. Each test that opens a window builds its own local TestEnvironment, so files
// and open documents are set up anew for every row.
class TestImages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows for the element builder alone, with no dialog involved. The variant travels as an int
    // and is cast back in compose(). Each row fills all the columns in the order they are added
    // here, since QFETCH finds values by column name but the stream operator fills them by
    // position.
    void compose_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("alt");
        QTest::addColumn<QString>("clear");
        QTest::addColumn<QString>("align");
        // These strings are matched to the spins by index, and the order differs from the one
        // written out: height comes first here, while WIDTH precedes HEIGHT in the element.
        QTest::addColumn<QStringList>("spins"); // height, width, hspace, vspace, border
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("element");
        const int plain = int(ImageVariant::Plain);
        const int link = int(ImageVariant::HyperLink);
        const int thumb = int(ImageVariant::ThumbNail);
        const QStringList none = {"", "", "", "", ""};
        // Traces the index order: "50" is in slot 0 and becomes HEIGHT=50, "100" is in slot 1 and
        // becomes WIDTH=100. The blank hspace and vspace slots produce no attribute at all, not an
        // empty one.
        QTest::newRow("plain, alt, left, sizes, border")
            << plain << "Logo"
            << ""
            << "Left" << QStringList{"50", "100", "", "", "2"} << ""
            << ""
            << "<IMG SRC=\"logo.gif\" ALT=\"Logo\" ALIGN=left WIDTH=100 HEIGHT=50 BORDER=2>";
        // The choice "All" is written in lower case as CLEAR=all, and the blank ALT is left out
        // entirely.
        QTest::newRow("plain, clear all, hspace") << plain << ""
                                                  << "All"
                                                  << "" << QStringList{"", "", "10", "", ""} << ""
                                                  << ""
                                                  << "<IMG SRC=\"logo.gif\" CLEAR=all HSPACE=10>";
        // The selected text moves inside the link, directly after the image, so the words that
        // were selected become clickable along with the picture.
        QTest::newRow("hyperlink image around the selection")
            << link << ""
            << ""
            << "" << none << "big.htm"
            << "Click here"
            << "<A HREF=\"big.htm\"><IMG SRC=\"logo.gif\">Click here</A>";
        // With no selection the image is the link's whole content, and the closing tag follows it
        // at once.
        QTest::newRow("thumbnail") << thumb << ""
                                   << ""
                                   << "" << none << "large.gif"
                                   << ""
                                   << "<A HREF=\"large.gif\"><IMG SRC=\"logo.gif\"></A>";
        // Fixes the full attribute sequence: ALT, CLEAR, ALIGN, WIDTH, HEIGHT, HSPACE, VSPACE,
        // BORDER. The inputs "Right" and "ABSMiddle" come out in lower case, and the numbers are
        // copied as given.
        QTest::newRow("every attribute in its order")
            << plain << "A"
            << "Right"
            << "ABSMiddle" << QStringList{"900", "25", "250", "10", "100"} << ""
            << ""
            << "<IMG SRC=\"logo.gif\" ALT=\"A\" CLEAR=right ALIGN=absmiddle WIDTH=25 HEIGHT=900 HSPACE=250 "
               "VSPACE=10 BORDER=100>";
        // A blank URL drops the selection as well as the link: "Click here" does not appear in the
        // result. A caller that puts this text in place of the selection therefore removes those
        // words from the page.
        QTest::newRow("hyperlink image without a URL is the bare image") << link << ""
                                                                         << ""
                                                                         << "" << none << ""
                                                                         << "Click here"
                                                                         << "<IMG SRC=\"logo.gif\">";
        // Differs from the hyperlink image on the same blank URL: the anchor is still written with
        // an empty HREF and the selection is kept inside it.
        QTest::newRow("thumbnail links even without a main image") << thumb << ""
                                                                   << ""
                                                                   << "" << none << ""
                                                                   << "sel"
                                                                   << "<A HREF=\"\"><IMG SRC=\"logo.gif\">sel</A>";
        QTest::newRow("a plain image never links") << plain << ""
                                                   << ""
                                                   << "" << none << "big.htm"
                                                   << "Click here"
                                                   << "<A HREF=\"big.htm\"><IMG SRC=\"logo.gif\">Click here</A>";
        // Double quotes in ALT become &quot; because they would otherwise end the attribute value
        // early. Nothing else is escaped: the <b> in ALT, the punctuation in the URL and the {x}%^
        // of the selection must come through unchanged.
        QTest::newRow("the user's texts go in as typed, a quote kept inside ALT")
            << link << "\"q\" <b>"
            << ""
            << "" << none << "../~user/a+b(1).htm"
            << "{x}%^"
            << "<A HREF=\"../~user/a+b(1).htm\"><IMG SRC=\"logo.gif\" ALT=\"&quot;q&quot; <b>\">{x}%^</A>";
    }
    void compose()
    {
        QFETCH(int, variant);
        QFETCH(QString, alt);
        QFETCH(QString, clear);
        QFETCH(QString, align);
        QFETCH(QStringList, spins);
        QFETCH(QString, url);
        QFETCH(QString, selection);
        QFETCH(QString, element);
        ImageFields f;
        f.file = QStringLiteral("logo.gif");
        f.alt = alt;
        f.clear = clear;
        f.align = align;
        // Copies by index into the fixed array, so every row has to supply ImageSpinCount strings;
        // a shorter list would be read past its end.
        for (int i = 0; i < ImageSpinCount; ++i)
            f.spins[size_t(i)] = spins.at(i);
        f.url = url;
        QCOMPARE(ComposeImage(ImageVariant(variant), f, selection), element);
    }

    // One starting value per row with the results expected from a step up and a step down, both
    // taken from that same value. The rows cover the ends of the ranges, where a step either
    // clamps or turns blank.
    void spinSteps_data()
    {
        QTest::addColumn<int>("spin");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("up");
        QTest::addColumn<QString>("down");
        const int height = int(ImageSpin::Height);
        const int space = int(ImageSpin::VSpace);
        const int border = int(ImageSpin::Border);
        // Blank counts as the position below the first value: up gives 25, the first height, and
        // down stays blank.
        QTest::newRow("height from blank") << height << ""
                                           << "25"
                                           << "";
        // Stepping down from the lowest value returns to blank and not to 0, which is how a user
        // removes the attribute again.
        QTest::newRow("height first") << height << "25"
                                      << "50"
                                      << "";
        // At the top, up has no effect, while down still moves a full step: 900 - 25 = 875.
        QTest::newRow("height at most") << height << "900"
                                        << "900"
                                        << "875";
        // Spacing moves in tens, so 10 goes up to 20, and down from this first value gives blank.
        QTest::newRow("space first") << space << "10"
                                     << "20"
                                     << "";
        QTest::newRow("space at most") << space << "250"
                                       << "250"
                                       << "240";
        // The border starts at 2 and moves in twos, up to the 100 of the next row, where a step
        // down gives 98.
        QTest::newRow("border from blank") << border << ""
                                           << "2"
                                           << "";
        QTest::newRow("border at most") << border << "100"
                                        << "100"
                                        << "98";
    }
    // Both steps start from the same text, not from each other's result. The functions take and
    // return strings because blank is a valid value that a number could not express.
    void spinSteps()
    {
        QFETCH(int, spin);
        QFETCH(QString, from);
        QFETCH(QString, up);
        QFETCH(QString, down);
        const BlankSpin range = ImageSpinRange(ImageSpin(spin));
        QCOMPARE(BlankSpinUp(range, from), up);
        QCOMPARE(BlankSpinDown(range, from), down);
    }

    // Each item and tool button opens its variant; the image mark it leaves
    // is spent on the opening.
    void variants_data()
    {
        // The opener is the control name handed to triggerAction(), so menu items and tool buttons
        // go through the same test. The thumbnail's button is number 18, not next to the other
        // two.
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileCaption");
        QTest::addColumn<QString>("urlCaption"); // "" when the URL box is hidden
        QTest::addColumn<bool>("options");       // the attribute frames show
        QTest::newRow("image") << "MnuInsert(6)"
                               << "Image"
                               << "Image File"
                               << "" << true;
        QTest::newRow("hyperlink image") << "MnuInsert(7)"
                                         << "HyperLink Image"
                                         << "Image File"
                                         << "URL" << true;
        QTest::newRow("thumbnail") << "MnuInsert(8)"
                                   << "Thumb Nail Image"
                                   << "Thumb Nail Image File"
                                   << "Full URL or Relitive path to Main Image File" << false;
        QTest::newRow("image button") << "ToolButton(6)"
                                      << "Image"
                                      << "Image File"
                                      << "" << true;
        QTest::newRow("hyperlink image button") << "ToolButton(7)"
                                                << "HyperLink Image"
                                                << "Image File"
                                                << "URL" << true;
        QTest::newRow("thumbnail button") << "ToolButton(18)"
                                          << "Thumb Nail Image"
                                          << "Thumb Nail Image File"
                                          << "Full URL or Relitive path to Main Image File" << false;
    }
    void variants()
    {
        QFETCH(QString, opener);
        QFETCH(QString, title);
        QFETCH(QString, fileCaption);
        QFETCH(QString, urlCaption);
        QFETCH(bool, options);
        TestEnvironment env;
        // The document has to be open before the opener is triggered, as the element is meant for
        // the current document.
        openDocument(env);
        QVERIFY(triggerAction(opener));
        // QPointer turns null when the form is destroyed, which lets the end of the test tell a
        // destroyed dialog from one that is merely hidden.
        QPointer<ImageForm> form = loaded<ImageForm>();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), title);
        // Checked while the dialog is still up: the mark must be gone by now, not at closing, or a
        // later opening could pick up this variant.
        QCOMPARE(imageFlag(), ImageFlag::None);
        // The document area is locked while the dialog is open, so the selection the element will
        // replace cannot be changed underneath it.
        QVERIFY(!program().frame.mdi->isEnabled());
        QCOMPARE(child<QGroupBox>(form, QStringLiteral("Frame1(0)"))->title(), fileCaption);
        auto *urlFrame = child<QGroupBox>(form, QStringLiteral("Frame1(9)"));
        QCOMPARE(urlFrame->isVisible(), !urlCaption.isEmpty());
        if (!urlCaption.isEmpty())
            QCOMPARE(urlFrame->title(), urlCaption);
        // These frames appear or vanish together. The thumbnail hides all six, leaving the two
        // file boxes as its visible input.
        for (const char *frame : {"Frame1(1)", "Frame1(2)", "Frame1(3)", "Frame1(4)", "Frame1(8)", "Frame1(10)"})
            QCOMPARE(child<QWidget>(form, QLatin1String(frame))->isVisible(), options);
        // Nothing chosen, nothing filled.
        for (QRadioButton *o : form->findChildren<QRadioButton *>())
            QVERIFY(!o->isChecked());
        // The five labels show the spin values. They have to start blank, since a blank spin is
        // what keeps its attribute out of the element.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(child<QLabel>(form, QStringLiteral("Label1(%1)").arg(i))->text(), QString());
        // The hyperlink image has its URL at the top.
        if (title == QLatin1String("HyperLink Image"))
            QVERIFY(urlFrame->y() < child<QWidget>(form, QStringLiteral("Frame1(0)"))->y());
        // Covers every button, group box and label, hidden ones included. Each needs an object
        // name, by which these tests find controls, and an accessible name for assistive tools;
        // the object name is printed on failure.
        for (QWidget *w : form->findChildren<QWidget *>()) {
            if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QGroupBox *>(w) || qobject_cast<QLabel *>(w))
                QVERIFY2(!w->objectName().isEmpty() && !w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
        // Cancel has to destroy the form and unlock the document area by the time the click
        // returns, as both are checked straight afterwards.
        click(form, QStringLiteral("Button(1)"));
        QVERIFY(form.isNull());
        QVERIFY(program().frame.mdi->isEnabled());
    }

    // Opens the hyperlink variant, dismisses it and then opens the plain one. If the mark outlived
    // the first opening, the second would come up as a hyperlink image, so both the title and the
    // variant are checked.
    void theFlagIsSpentOnce()
    {
        TestEnvironment env;
        openDocument(env);
        QVERIFY(triggerAction(QStringLiteral("MnuInsert(7)")));
        loaded<ImageForm>()->reject();
        // Deferred deletions run here. Without this, the lookup after the next opening could find
        // the first form, which is on its way out.
        flushEvents();
        QVERIFY(triggerAction(QStringLiteral("MnuInsert(6)")));
        ImageForm *form = loaded<ImageForm>();
        QCOMPARE(form->windowTitle(), QStringLiteral("Image"));
        QCOMPARE(form->variant(), ImageVariant::Plain);
        form->reject();
        flushEvents();
    }

    // One element of each kind, typed into the dialog.
    void okPutsTheElementInPlaceOfTheSelection_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selFrom");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QStringList>("clicks"); // control names, one click each
        QTest::addColumn<QString>("alt");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("result");
        // Each click is one step, so the numbers can be traced: four clicks on ArrowButton(2) give
        // a width of 4 x 25 = 100, two on ArrowButton(0) a height of 50, and one on ArrowButton(8)
        // the first border value, 2.
        QTest::newRow("plain") << "MnuInsert(6)"
                               << "[]" << 1 << 0
                               << QStringList{"Align(6)",       "ArrowButton(2)", "ArrowButton(2)", "ArrowButton(2)",
                                              "ArrowButton(2)", "ArrowButton(0)", "ArrowButton(0)", "ArrowButton(8)"}
                               << "Logo"
                               << ""
                               << "[<IMG SRC=\"logo.gif\" ALT=\"Logo\" ALIGN=left WIDTH=100 HEIGHT=50 BORDER=2>]";
        QTest::newRow("clear and space") << "MnuInsert(6)"
                                         << "[]" << 1 << 0 << QStringList{"ClearM(0)", "ArrowButton(4)"} << ""
                                         << ""
                                         << "[<IMG SRC=\"logo.gif\" CLEAR=all HSPACE=10>]";
        // The selection starts at 3, after "Go ", and its 10 characters are "Click here". The full
        // stop stays outside, which shows that the text around the selection is untouched.
        QTest::newRow("hyperlink image") << "MnuInsert(7)"
                                         << "Go Click here." << 3 << 10 << QStringList{} << ""
                                         << "big.htm"
                                         << "Go <A HREF=\"big.htm\"><IMG SRC=\"logo.gif\">Click here</A>.";
        QTest::newRow("thumbnail") << "MnuInsert(8)"
                                   << "[]" << 1 << 0 << QStringList{} << ""
                                   << "large.gif"
                                   << "[<A HREF=\"large.gif\"><IMG SRC=\"logo.gif\"></A>]";
        // Same text and selection as the hyperlink row, but here the selected words are lost,
        // because a bare image has nowhere to keep them.
        QTest::newRow("a plain image replaces the selection") << "MnuInsert(6)"
                                                              << "Go Click here." << 3 << 10 << QStringList{} << ""
                                                              << ""
                                                              << "Go <IMG SRC=\"logo.gif\">.";
        // One step up gives 2, the first step down gives blank and the second finds it blank
        // already. The result must equal a spin that was never touched, with no BORDER attribute.
        QTest::newRow("a spin stepped back down to blank writes nothing")
            << "MnuInsert(6)"
            << "[]" << 1 << 0 << QStringList{"ArrowButton(8)", "ArrowButton(9)", "ArrowButton(9)"} << ""
            << ""
            << "[<IMG SRC=\"logo.gif\">]";
    }
    void okPutsTheElementInPlaceOfTheSelection()
    {
        QFETCH(QString, opener);
        QFETCH(QString, text);
        QFETCH(int, selFrom);
        QFETCH(int, selLength);
        QFETCH(QStringList, clicks);
        QFETCH(QString, alt);
        QFETCH(QString, url);
        QFETCH(QString, result);
        TestEnvironment env;
        TextBox *box = openDocument(env, text);
        // The selection is set before the dialog opens, because the document area is locked from
        // then until it closes.
        box->setSelStart(selFrom);
        box->setSelLength(selLength);
        QVERIFY(triggerAction(opener));
        QPointer<ImageForm> form = loaded<ImageForm>();
        child<QLineEdit>(form, QStringLiteral("Text1(0)"))->setText(QStringLiteral("logo.gif"));
        child<QLineEdit>(form, QStringLiteral("Text1(1)"))->setText(alt);
        // Sets the text of the editable combo box without adding a list entry, as typing would.
        child<QComboBox>(form, QStringLiteral("Combo1"))->setEditText(url);
        for (const QString &name : clicks)
            click(form, name);
        click(form, QStringLiteral("Button(0)"));
        QVERIFY(form.isNull());
        QCOMPARE(box->text(), result);
        // Nothing may remain selected after the insertion, or the next key typed would overwrite
        // the new element.
        QCOMPARE(box->selLength(), 0);
        QVERIFY(program().frame.mdi->isEnabled());
    }

    void theUrlIsRecordedHoweverItCloses_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }
    // Opens the hyperlink image with a saved URL list, types a new URL and closes with OK or
    // Cancel. In both cases the typed URL must end up in the list file.
    void theUrlIsRecordedHoweverItCloses()
    {
        QFETCH(bool, ok);
        TestEnvironment env;
        // Has to be written before the dialog opens, which fills its combo box from it. A line
        // holds a name and a URL split by a bar, and the list offers just the URL part, old.htm.
        env.writeFile(QStringLiteral("d:\\urllist.fle"), "OLD|old.htm\r\n");
        openDocument(env);
        QVERIFY(triggerAction(QStringLiteral("MnuInsert(7)")));
        ImageForm *form = loaded<ImageForm>();
        auto *url = child<QComboBox>(form, QStringLiteral("Combo1"));
        QCOMPARE(url->count(), 1);
        QCOMPARE(url->itemText(0), QStringLiteral("old.htm"));
        // The list is filled but nothing is preselected; otherwise pressing OK without typing
        // would link to an old entry.
        QCOMPARE(url->currentText(), QString());
        url->setEditText(QStringLiteral("new.htm"));
        click(form, ok ? QStringLiteral("Button(0)") : QStringLiteral("Button(1)"));
        const QByteArray list = env.readFile(QStringLiteral("d:\\urllist.fle"));
        // The old line must survive byte for byte with the new one after it. Only the start and
        // end of the new line are compared, so the text between "AUTO SAVED " and the bar is left
        // open.
        QVERIFY2(list.startsWith("OLD|old.htm\r\nAUTO SAVED ") && list.endsWith("|new.htm\r\n"), list.constData());
    }

    // Browse picks a picture through the file dialog, which offers to copy
    // it beside the page and writes its bare name into the image box.
    void browsePutsThePictureNameInTheBox_data()
    {
        QTest::addColumn<QString>("pictureThere"); // "" when the page's folder has none
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QByteArray>("result"); // the page folder's picture afterwards; "" for none
        QTest::addColumn<QStringList>("messages");
        const QString copy = QStringLiteral("Do you want Tagsmith to copy (c:\\pics\\logo.gif) to your HTML file "
                                            "directory.");
        const QString replace = QStringLiteral("The file (c:\\web\\logo.gif) already exists.\n\nReplace existing "
                                               "file.");
        // One answer is queued per expected question. The second question, about replacing, comes
        // up in the rows where the page's folder already holds a logo.gif and the copy was
        // accepted.
        QTest::newRow("copied") << "" << QList<Answer>{Answer::Yes} << QByteArray("new picture") << QStringList{copy};
        // Declining the copy is not a cancel: the picture's name still goes into the image box, as
        // the checks after the file dialog apply to every row.
        QTest::newRow("not copied") << "" << QList<Answer>{Answer::No} << QByteArray() << QStringList{copy};
        QTest::newRow("onto an existing file, replaced") << "old picture" << QList<Answer>{Answer::Yes, Answer::Yes}
                                                         << QByteArray("new picture") << QStringList{copy, replace};
        QTest::newRow("onto an existing file, kept") << "old picture" << QList<Answer>{Answer::Yes, Answer::No}
                                                     << QByteArray("old picture") << QStringList{copy, replace};
    }
    // Runs the whole path: image dialog, file dialog, copy questions, back to the image dialog and
    // finally the page. The lock on the main window has to hold across the nested dialog and end
    // with the outer one.
    void browsePutsThePictureNameInTheBox()
    {
        QFETCH(QString, pictureThere);
        QFETCH(QList<Answer>, answers);
        QFETCH(QByteArray, result);
        QFETCH(QStringList, messages);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\pics\\logo.gif"), "new picture");
        if (!pictureThere.isEmpty())
            env.writeFile(QStringLiteral("c:\\web\\logo.gif"), pictureThere.toUtf8());
        TextBox *box = openDocument(env, QStringLiteral("<P>"), QStringLiteral("c:\\web\\index.htm"));
        box->setSelStart(0);
        QVERIFY(triggerAction(QStringLiteral("MnuInsert(6)")));
        QPointer<ImageForm> form = loaded<ImageForm>();
        click(form, QStringLiteral("Button(3)"));
        FileDialog *files = fileDialog();
        QVERIFY(files);
        QCOMPARE(files->windowTitle(), QStringLiteral("Browse"));
        files->setDirectory(QStringLiteral("c:\\pics"));
        // Queued before ok(), because the questions are raised inside that call and take their
        // answers in this order.
        for (Answer a : answers)
            DialogScript::answer(a);
        // Typed in capitals on purpose: the messages and the image box are expected to show
        // logo.gif in lower case.
        child<QLineEdit>(files, QStringLiteral("Text1"))->setText(QStringLiteral("LOGO.GIF"));
        files->ok();
        flushEvents();
        QVERIFY(!fileDialog());
        QStringList shown;
        for (const platform::ShownBox &b : DialogScript::shown())
            shown.append(b.text);
        QCOMPARE(shown, messages);
        // An empty result stands for no file at all, so existence is checked first and the content
        // is read only when there should be some.
        QCOMPARE(env.fileExists(QStringLiteral("c:\\web\\logo.gif")), !result.isEmpty());
        if (!result.isEmpty())
            QCOMPARE(env.readFile(QStringLiteral("c:\\web\\logo.gif")), result);
        QVERIFY(form);
        QCOMPARE(child<QLineEdit>(form, QStringLiteral("Text1(0)"))->text(), QStringLiteral("logo.gif"));
        // The image dialog still holds the main window.
        QVERIFY(!program().frame.mdi->isEnabled());
        QVERIFY(!program().frame.menus.value(QStringLiteral("MenuInsert"))->isEnabled());
        click(form, QStringLiteral("Button(0)"));
        // The caret was put at 0 with nothing selected, so the element lands in front of the
        // existing <P>.
        QCOMPARE(box->text(), QStringLiteral("<IMG SRC=\"logo.gif\"><P>"));
        QVERIFY(program().frame.mdi->isEnabled());
    }

    // A copy that cannot be made is reported; the image dialog stays up with
    // the main window still locked.
    void browseCopyFailures_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("failure"); // 0 read-only folder, 1 picture gone, 2 unmapped drive, 3 folder in the way
        QTest::newRow("read-only folder") << "c:\\web\\index.htm" << 0;
        QTest::newRow("picture gone") << "c:\\web\\index.htm" << 1;
        QTest::newRow("unmapped drive") << "q:\\web\\index.htm" << 2;
        QTest::newRow("a folder named like the picture") << "c:\\web\\index.htm" << 3;
    }
    // Opens everything normally, then breaks one thing just before the copy. Whatever the cause,
    // the user should see the error box, no picture should arrive beside the page, and both
    // dialogs should remain usable.
    void browseCopyFailures()
    {
        QFETCH(QString, page);
        QFETCH(int, failure);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\pics\\logo.gif"), "picture");
        openDocument(env, QStringLiteral("<P>"), QStringLiteral("c:\\web\\index.htm"));
        // The document is opened on c: in every row and only its window title changes, so the
        // unmapped drive row depends on the page's folder being taken from the title.
        CurrentDocument()->setWindowTitle(page);
        QVERIFY(triggerAction(QStringLiteral("MnuInsert(6)")));
        QPointer<ImageForm> form = loaded<ImageForm>();
        click(form, QStringLiteral("Button(3)"));
        FileDialog *files = fileDialog();
        files->setDirectory(QStringLiteral("c:\\pics"));
        const QString web = env.host(QStringLiteral("c:\\web"));
        // Removed after the file dialog has been pointed at the folder, so the failure comes at
        // the copy itself and not from a wrong choice of folder.
        if (failure == 1)
            QFile::remove(env.host(QStringLiteral("c:\\pics\\logo.gif")));
        if (failure == 3)
            QDir(web).mkdir(QStringLiteral("logo.gif"));
        DialogScript::answer(Answer::Yes);
        child<QLineEdit>(files, QStringLiteral("Text1"))->setText(QStringLiteral("logo.gif"));
        {
            // The scope limits the lock to the copy, so the later checks and the clean-up run with
            // normal permissions. Rows other than 0 pass an empty list and lock nothing.
            const ReadOnly locked(env.hostRoot(), failure == 0 ? QStringList{web} : QStringList());
            // Stops the row if the lock did not take effect, as the copy could then succeed and
            // the failure would not be tested.
            QVERIFY(locked.ok());
            files->ok();
            flushEvents();
        }
        const QList<platform::ShownBox> &shown = DialogScript::shown();
        // At least two boxes: the offer to copy and the error. The number between them is left
        // open, and the error has to be the last one.
        QVERIFY(shown.size() >= 2);
        QCOMPARE(shown.last().title, QStringLiteral("Tagsmith Error Message"));
        QVERIFY2(shown.last().text.startsWith(QStringLiteral("A critical-error has occured.")),
                 qPrintable(shown.last().text));
        // Tests for a regular file and not for mere existence, because in the last row a folder of
        // that name is there by design.
        QVERIFY(!QFileInfo(env.host(QStringLiteral("c:\\web\\logo.gif"))).isFile());
        QVERIFY(form);
        QVERIFY(form->isVisible());
        // The file dialog stays for another choice.
        QVERIFY(fileDialog());
        QVERIFY(!program().frame.mdi->isEnabled());
        QVERIFY(!program().frame.menus.value(QStringLiteral("MenuInsert"))->isEnabled());
        // The image dialog is closed first, and the file dialog only if it is still up after
        // events have run. Both must be gone before the main window can be expected to be free.
        form->reject();
        flushEvents();
        if (fileDialog())
            fileDialog()->cancel();
        flushEvents();
        QVERIFY(program().frame.mdi->isEnabled());
    }

    // Opened for another dialog's editor, the element goes into that editor.
    void workingForACellEditor()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("doc"));
        // Puts the main window in the state a dialog such as the owner would have left it in, so
        // that the test can see whether closing the image form wrongly unlocks it.
        DisableMainWindow();
        // Lives on the stack and is declared after env, so it is destroyed before env is. The
        // editor is its child and goes with it.
        QDialog owner(program().frame.mainForm);
        auto *editor = new QLineEdit(&owner);
        editor->setText(QStringLiteral("cell"));
        editor->selectAll();
        owner.show();
        QPointer<ImageForm> form = ShowImageForm(ImageVariant::HyperLink, {&owner, editor});
        // The owner is now the window that gets locked, in the role the main window plays for a
        // form opened from the menu.
        QVERIFY(!owner.isEnabled());
        child<QLineEdit>(form, QStringLiteral("Text1(0)"))->setText(QStringLiteral("a.gif"));
        child<QComboBox>(form, QStringLiteral("Combo1"))->setEditText(QStringLiteral("b.htm"));
        click(form, QStringLiteral("Button(0)"));
        QVERIFY(form.isNull());
        QCOMPARE(editor->text(), QStringLiteral("<A HREF=\"b.htm\"><IMG SRC=\"a.gif\">cell</A>"));
        QCOMPARE(box->text(), QStringLiteral("doc"));
        // Closing hands control back one level only: the owner is enabled again, but the main
        // window's menu stays disabled because the owner is still open.
        QVERIFY(owner.isEnabled());
        QVERIFY(!program().frame.menus.value(QStringLiteral("MenuInsert"))->isEnabled());
        // Undoes the DisableMainWindow() call above, which closing the image form was not meant to
        // do.
        EnableMainWindow();
    }

    void bulletPictures()
    {
        QCOMPARE(BulletPicture(BulletColour::Red), QStringLiteral("red.gif"));
        QCOMPARE(BulletPicture(BulletColour::Green), QStringLiteral("green.gif"));
        QCOMPARE(BulletPicture(BulletColour::Blue), QStringLiteral("blue.gif"));
    }

    // The tool bar's button on a saved page with lines selected: the colour
    // chosen gives the picture, copied beside the page, and the list.
    void okMakesTheListWithTheChosenPicture_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("picture");
        // -1 means that no option is clicked, so this row checks that red is preselected and used
        // by a plain OK.
        QTest::newRow("red at first") << -1 << "red.gif";
        QTest::newRow("green") << 1 << "green.gif";
        QTest::newRow("blue") << 2 << "blue.gif";
    }
    void okMakesTheListWithTheChosenPicture()
    {
        QFETCH(int, option);
        QFETCH(QString, picture);
        TestEnvironment env;
        // Each picture's content includes its own name, so copying the wrong colour under the
        // right name would be noticed.
        for (const char *name : {"red.gif", "green.gif", "blue.gif"})
            env.writeFile(QStringLiteral("d:\\") + QLatin1String(name), QByteArray("GIF89a ") + name);
        TextBox *box = openDocument(env, QStringLiteral("Fruit:\r\nApples\r\nPears\r\nPlums\r\nMore"),
                                    QStringLiteral("c:\\web\\a.htm"));
        // "Fruit:" and its line break take 8 characters, so the selection starts at Apples. Its
        // length is 8 for "Apples" with its break, 7 for "Pears" with its break and 5 for "Plums",
        // 20 in all; the break after Plums is outside.
        box->setSelStart(8);
        box->setSelLength(20);
        QVERIFY(triggerAction(QStringLiteral("ToolButton(16)")));
        QPointer<BulletForm> form = loaded<BulletForm>();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Choose Bullet Colour"));
        QVERIFY(child<QRadioButton>(form, QStringLiteral("Option3D1(0)"))->isChecked());
        QVERIFY(!program().frame.mdi->isEnabled());
        if (option >= 0)
            click(form, QStringLiteral("Option3D1(%1)").arg(option));
        click(form, QStringLiteral("Command1(0)"));
        QVERIFY(form.isNull());
        // Every selected line gets this prefix. The break left outside the selection ends up after
        // </DL>, which is why "More" still starts on its own line.
        const QString item = QStringLiteral("<DT><IMG SRC=\"") + picture + QStringLiteral("\">");
        QCOMPARE(box->text(), QStringLiteral("Fruit:\r\n<DL>\r\n") + item + QStringLiteral("Apples\r\n") + item +
                                  QStringLiteral("Pears\r\n") + item + QStringLiteral("Plums\r\n</DL>\r\nMore"));
        QCOMPARE(env.readFile(QStringLiteral("c:\\web\\") + picture), QByteArray("GIF89a ") + picture.toLatin1());
        QVERIFY(program().frame.mdi->isEnabled());
        // A successful run is silent: neither the copy nor the list raises a message.
        QVERIFY(DialogScript::shown().isEmpty());
    }

    void cancelChangesNothing()
    {
        TestEnvironment env;
        // The picture is present so that a copy could succeed; its absence beside the page
        // afterwards then shows that Cancel never started one.
        env.writeFile(QStringLiteral("d:\\red.gif"), "GIF89a");
        TextBox *box = openDocument(env, QStringLiteral("one"), QStringLiteral("c:\\web\\a.htm"));
        box->setSelStart(0);
        box->setSelLength(3);
        QVERIFY(triggerAction(QStringLiteral("ToolButton(16)")));
        QPointer<BulletForm> form = loaded<BulletForm>();
        click(form, QStringLiteral("Command1(1)"));
        QVERIFY(form.isNull());
        QCOMPARE(box->text(), QStringLiteral("one"));
        QVERIFY(!QFileInfo(env.host(QStringLiteral("c:\\web\\red.gif"))).isFile());
        QVERIFY(program().frame.mdi->isEnabled());
        QVERIFY(program().frame.menus.value(QStringLiteral("MenuInsert"))->isEnabled());
    }

    // A picture that cannot be put beside the page: the list is not made,
    // the dialog closes and the main window is free again.
    void thePictureCannotBeCopied_data()
    {
        QTest::addColumn<int>("failure"); // 0 picture gone, 1 read-only folder, 2 a folder in the way
        QTest::newRow("picture gone from the program folder") << 0;
        QTest::newRow("read-only page folder") << 1;
        QTest::newRow("a folder named like the picture") << 2;
    }
    // The picture has to be in place before the list is written, as a list made first would point
    // to a missing file. Each row makes the copy fail and expects the text unchanged, one message
    // and a closed dialog, unlike the image dialog, which stays up.
    void thePictureCannotBeCopied()
    {
        QFETCH(int, failure);
        TestEnvironment env;
        // For row 0 the failure is simply that this file is never written.
        if (failure != 0)
            env.writeFile(QStringLiteral("d:\\red.gif"), "GIF89a");
        TextBox *box = openDocument(env, QStringLiteral("one"), QStringLiteral("c:\\web\\a.htm"));
        box->setSelStart(0);
        box->setSelLength(3);
        QVERIFY(triggerAction(QStringLiteral("ToolButton(16)")));
        QPointer<BulletForm> form = loaded<BulletForm>();
        const QString web = env.host(QStringLiteral("c:\\web"));
        if (failure == 2)
            QDir(web).mkdir(QStringLiteral("red.gif"));
        {
            const ReadOnly locked(env.hostRoot(), failure == 1 ? QStringList{web} : QStringList());
            QVERIFY(locked.ok());
            click(form, QStringLiteral("Command1(0)"));
        }
        QVERIFY(form.isNull());
        QCOMPARE(box->text(), QStringLiteral("one"));
        QCOMPARE(DialogScript::shown().size(), 1);
        // The missing picture has its own message naming the file, compared in full. The other two
        // causes are recognised by the title of the general error box, and their text is not
        // compared.
        if (failure == 0) {
            QCOMPARE(DialogScript::lastText(),
                     QStringLiteral("Cant find file (d:\\red.gif).\n\nTagsmith is unable to complete the list."));
        } else {
            QCOMPARE(DialogScript::shown().first().title, QStringLiteral("Tagsmith Error Message"));
        }
        QVERIFY(!QFileInfo(env.host(QStringLiteral("c:\\web\\red.gif"))).isFile());
        QVERIFY(program().frame.mdi->isEnabled());
        QVERIFY(program().frame.menus.value(QStringLiteral("MenuInsert"))->isEnabled());
    }
};

// Supplies main() and runs the slots through the class's meta-object. Since the class is declared
// in a .cpp file, moc's output for it has to be included below the class, or the meta-object would
// be undefined at link time.
QTEST_MAIN(TestImages)

#include "test_images.moc"
