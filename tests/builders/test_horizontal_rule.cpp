/*
 * Tests the horizontal rule builder at two levels: the plain functions that tidy an image name,
 * compose the HR tag, step the numbers and lay out the preview, then the RuleForm dialog driven
 * through its own buttons. A dialog test creates a TestEnvironment, opens a document, opens the
 * form with the HorizontalRule command, presses controls and reads the document's text back. The
 * document comes first because the finished tag goes in at its caret. The MDI area shows who has
 * control: it is disabled while the form is up and enabled again once the form has closed.
 */
#include "app/menus.h"
#include "builders/horizontal_rule.h"
#include "builders/rule_form.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "tests/support/palette_support.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

namespace {

} // namespace

// Qt Test runs the private slots as tests, in the order they are declared. A slot whose name ends
// in _data fills the table for the slot with the same name without that ending, so the two must be
// renamed together.
class TestHorizontalRule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compose_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("align");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("tag"); // "" when refused
        QTest::newRow("start values") << 1 << 500 << "Center"
                                      << ""
                                      << "<HR SIZE=1 WIDTH=500 ALIGN=Center>";
        QTest::newRow("left") << 3 << 250 << "Left"
                              << ""
                              << "<HR SIZE=3 WIDTH=250 ALIGN=Left>";
        QTest::newRow("right") << 25 << 900 << "Right"
                               << ""
                               << "<HR SIZE=25 WIDTH=900 ALIGN=Right>";
        // An image name replaces the drawn rule completely: size 3, width 250 and Left are dropped
        // and SRC stands alone. The name is lower-cased and loses its trailing space.
        QTest::newRow("image wins") << 3 << 250 << "Left"
                                    << "Rule.GIF "
                                    << "<HR SRC=\"rule.gif\">";
        QTest::newRow("mixed case extension") << 1 << 500 << "Center"
                                              << "LINE.Gif"
                                              << "<HR SRC=\"line.gif\">";
        // Three spaces tidy down to an empty name, which means no image rather than a bad one, so
        // the tag falls back to size, width and alignment and is not refused.
        QTest::newRow("only spaces is no image") << 2 << 75 << "Center"
                                                 << "   "
                                                 << "<HR SIZE=2 WIDTH=75 ALIGN=Center>";
        // Tidying trims at the end of the name but not at the front, so the space before a.gif
        // reaches the attribute.
        QTest::newRow("leading space stays") << 1 << 500 << "Center"
                                             << " a.gif"
                                             << "<HR SRC=\" a.gif\">";
        QTest::newRow("not a gif") << 1 << 500 << "Center"
                                   << "rule.jpg"
                                   << "";
        // The name must end in .gif; finding .gif somewhere in the middle is not enough, and this
        // one is refused.
        QTest::newRow("gif inside the name") << 1 << 500 << "Center"
                                             << "rule.gif.bak"
                                             << "";
        QTest::newRow("braces stay literal") << 1 << 500 << "Center"
                                             << "{x}.gif"
                                             << "<HR SRC=\"{x}.gif\">";
        // A double quote would end the SRC attribute early, so it is written as &quot; and the
        // rest of the name stays inside the value.
        QTest::newRow("a quote stays inside the value") << 1 << 500 << "Center"
                                                        << "a\" b.gif"
                                                        << "<HR SRC=\"a&quot; b.gif\">";
    }
    void compose()
    {
        QFETCH(int, size);
        QFETCH(int, width);
        QFETCH(QString, align);
        QFETCH(QString, image);
        QFETCH(QString, tag);
        // The image is tidied before composing, so the rows exercise both functions together:
        // "LINE.Gif" becomes "line.gif" before it is placed in the tag.
        const RuleResult r = ComposeRule({size, width, align, TidyRuleImage(image)});
        // An empty expected tag stands for a refusal, so this line checks the flag and the next
        // one checks that a refused rule also carries no text.
        QCOMPARE(r.refused, tag.isEmpty());
        QCOMPARE(r.tag, tag);
    }

    // Size moves by 1 between 1 and 25, width by 25 between 25 and 900. A step at either end
    // returns the same value instead of wrapping round or going past it, as with 900 up or 25
    // down.
    void spinsStopAtTheirEnds()
    {
        QCOMPARE(RuleSizeUp(1), 2);
        QCOMPARE(RuleSizeUp(25), 25);
        QCOMPARE(RuleSizeDown(2), 1);
        QCOMPARE(RuleSizeDown(1), 1);
        QCOMPARE(RuleWidthUp(500), 525);
        QCOMPARE(RuleWidthUp(875), 900);
        QCOMPARE(RuleWidthUp(900), 900);
        QCOMPARE(RuleWidthDown(50), 25);
        QCOMPARE(RuleWidthDown(25), 25);
    }

    void preview_data()
    {
        QTest::addColumn<QString>("align");
        QTest::addColumn<int>("left");
        QTest::newRow("left") << "Left" << 0;
        // The preview area is 4365 units wide. A 3000 unit rule is centred by taking half of it
        // from half the area in whole numbers: 2182 - 1500 = 682.
        QTest::newRow("center") << "Center" << 2182 - 1500;
        // Flush right puts the rule's right edge on the area's edge, so its left is 4365 - 3000 =
        // 1365.
        QTest::newRow("right") << "Right" << 4365 - 3000;
    }
    void preview()
    {
        QFETCH(QString, align);
        QFETCH(int, left);
        // Width 500 gives 3000 units and size 3 gives 30, so the scales differ: 6 units for one of
        // width, 10 for one of size. Only the left edge depends on the alignment.
        const RulePreview p = ComputeRulePreview(3, 500, align);
        QCOMPARE(p.width, 3000);
        QCOMPARE(p.height, 30);
        QCOMPARE(p.left, left);
    }

    void okTypesTheRuleAtTheCaret_data()
    {
        QTest::addColumn<int>("sizeUps");
        QTest::addColumn<int>("widthDowns");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("tag");
        QTest::newRow("start values") << 0 << 0 << 1 << ""
                                      << "<HR SIZE=1 WIDTH=500 ALIGN=Center>";
        // Two presses up take the size from 1 to 3, and ten presses down take the width from 500
        // to 500 - 10 * 25 = 250.
        QTest::newRow("size 3, width 250, left") << 2 << 10 << 0 << ""
                                                 << "<HR SIZE=3 WIDTH=250 ALIGN=Left>";
        // 24 presses would bring the size to 25 and 19 would bring the width to 25. The extra
        // presses must change nothing.
        QTest::newRow("pressed past the ends") << 40 << 60 << 2 << ""
                                               << "<HR SIZE=25 WIDTH=25 ALIGN=Right>";
        QTest::newRow("image") << 0 << 0 << 1 << "Rule.GIF "
                               << "<HR SRC=\"rule.gif\">";
    }
    void okTypesTheRuleAtTheCaret()
    {
        QFETCH(int, sizeUps);
        QFETCH(int, widthDowns);
        QFETCH(int, option);
        QFETCH(QString, image);
        QFETCH(QString, tag);
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("ab"));
        // The caret stands between the two letters, so the final comparison shows that the tag
        // lands exactly there and that neither letter is overwritten.
        box->setSelStart(1);
        box->setSelLength(0);
        // QPointer turns null when the form is destroyed, which lets the test tell a form that was
        // deleted from one that was merely hidden.
        QPointer<RuleForm> form = openForm<RuleForm>(cmd::HorizontalRule);
        QVERIFY(form);
        QVERIFY(form->isVisible());
        QVERIFY(!program().frame.mdi->isEnabled());
        click(form, QStringLiteral("ArrowButton(0)"), sizeUps);
        click(form, QStringLiteral("ArrowButton(3)"), widthDowns);
        click(form, QStringLiteral("Option1(%1)").arg(option));
        child<QLineEdit>(form, QStringLiteral("Text1"))->setText(image);
        click(form, QStringLiteral("Button(0)"));
        flushEvents();
        QVERIFY(form.isNull());
        QCOMPARE(box->text(), QStringLiteral("a") + tag + QStringLiteral("b"));
        // A good rule goes in without a message box, so the record of shown boxes has to be empty.
        QVERIFY(platform::DialogScript::shown().isEmpty());
        QVERIFY(program().frame.mdi->isEnabled());
    }

    // A picture found beside the page goes in as the directory holds it; a
    // name found nowhere follows the rule of typed names.
    void aRulePictureBesideThePageKeepsItsLetters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tag");
        QTest::newRow("beside the page") << "rule.gif "
                                         << "<HR SRC=\"Rule.GIF\">";
        // The lookup ignores case for the folder as well as the file, and both come back with the
        // letters stored on disk: PICS becomes pics and LINE.GIF becomes Line.Gif.
        QTest::newRow("in a folder beside the page") << "PICS\\LINE.GIF"
                                                     << "<HR SRC=\"pics\\Line.Gif\">";
        // With no such file to copy the letters from, the name is lower-cased as usual.
        QTest::newRow("found nowhere") << "Other.GIF"
                                       << "<HR SRC=\"other.gif\">";
    }
    void aRulePictureBesideThePageKeepsItsLetters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, tag);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\Rule.GIF"), "GIF89a");
        env.writeFile(QStringLiteral("c:\\web\\pics\\Line.Gif"), "GIF89a");
        // The document gets a path in the folder that holds the pictures, because names are looked
        // up relative to the page. Without it there would be no "beside the page".
        TextBox *box = openDocument(env, QString(), QStringLiteral("c:\\web\\a.htm"));
        QPointer<RuleForm> form = openForm<RuleForm>(cmd::HorizontalRule);
        QVERIFY(form);
        child<QLineEdit>(form, QStringLiteral("Text1"))->setText(typed);
        click(form, QStringLiteral("Button(0)"));
        flushEvents();
        QVERIFY(form.isNull());
        QCOMPARE(box->text(), tag);
    }

    void spinLabelsAndPreviewFollowTheButtons()
    {
        TestEnvironment env;
        openDocument(env, QString());
        RuleForm *form = openForm<RuleForm>(cmd::HorizontalRule);
        auto *size = child<QLabel>(form, QStringLiteral("Label1(1)"));
        auto *width = child<QLabel>(form, QStringLiteral("Label1(2)"));
        auto *shape = child<QFrame>(form, QStringLiteral("Shape1"));
        QCOMPARE(size->text(), QStringLiteral("1"));
        QCOMPARE(width->text(), QStringLiteral("500"));
        QVERIFY(child<QRadioButton>(form, QStringLiteral("Option1(1)"))->isChecked());
        // Measured at the starting width of 500, before any button is pressed, as the base for the
        // comparison after widening.
        const int centreWidth = shape->width();
        // The size starts at its lower end, so three presses down leave it at 1.
        click(form, QStringLiteral("ArrowButton(1)"), 3);
        // Sixteen presses reach 900 from 500; the remaining fourteen have no effect.
        click(form, QStringLiteral("ArrowButton(2)"), 30);
        QCOMPARE(size->text(), QStringLiteral("1"));
        QCOMPARE(width->text(), QStringLiteral("900"));
        QVERIFY(shape->width() > centreWidth);
        click(form, QStringLiteral("Option1(0)"));
        QCOMPARE(shape->x(), 0);
        // From 900 down to 25 is 875, exactly 35 steps of 25.
        click(form, QStringLiteral("ArrowButton(3)"), 35);
        click(form, QStringLiteral("Option1(2)"));
        QCOMPARE(width->text(), QStringLiteral("25"));
        // The preview area's 4365 units come to 291 pixels at 15 units a pixel, and the right edge
        // of a right-aligned rule must meet that edge.
        QCOMPARE(shape->x() + shape->width(), 4365 / 15);
        form->reject();
        flushEvents();
    }

    // The spins are reached with Tab and stepped with Space, like any
    // button: without the mouse the size and width can still be set.
    void spinsWorkFromTheKeyboard()
    {
        TestEnvironment env;
        openDocument(env, QString());
        RuleForm *form = openForm<RuleForm>(cmd::HorizontalRule);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        // An active window may not have its focus widget yet, so the test waits for one before it
        // starts tabbing.
        QTRY_VERIFY(QApplication::focusWidget());
        QStringList visited;
        // The limit of 30 keeps the loop from running for ever if Tab goes round without reaching
        // the arrow. The names passed on the way are kept for the failure message.
        for (int i = 0; i < 30 && QApplication::focusWidget(); ++i) {
            QWidget *focus = QApplication::focusWidget();
            if (focus->objectName() == QLatin1String("ArrowButton(0)"))
                break;
            visited.append(focus->objectName());
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QWidget *up = QApplication::focusWidget();
        QVERIFY2(up && up->objectName() == QLatin1String("ArrowButton(0)"), qPrintable(visited.join(' ')));
        QTest::keyClick(up, Qt::Key_Space);
        QCOMPARE(child<QLabel>(form, QStringLiteral("Label1(1)"))->text(), QStringLiteral("2"));
        form->reject();
        flushEvents();
    }

    void notAGifIsRefusedAndSelected()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("keep"));
        QPointer<RuleForm> form = openForm<RuleForm>(cmd::HorizontalRule);
        auto *image = child<QLineEdit>(form, QStringLiteral("Text1"));
        image->setText(QStringLiteral("Rule.BMP  "));
        click(form, QStringLiteral("Button(0)"));
        flushEvents();
        // A refusal keeps the form alive so the name can be corrected, and the document has not
        // been touched.
        QVERIFY(form);
        QCOMPARE(box->text(), QStringLiteral("keep"));
        // The count is compared before first() is called, which needs a list that is not empty; a
        // failing QCOMPARE leaves the function at once.
        QCOMPARE(platform::DialogScript::shown().size(), 1);
        const platform::ShownBox shown = platform::DialogScript::shown().first();
        QCOMPARE(shown.text, QStringLiteral("You have not specified a file with .gif as the extension."));
        QCOMPARE(shown.title, QStringLiteral("Tagsmith Message"));
        QCOMPARE(shown.icon, platform::Icon::Information);
        QCOMPARE(shown.buttons, platform::Buttons::Ok);
        QCOMPARE(image->text(), QStringLiteral("rule.bmp"));
        // The box shows the tidied name, and all of it is selected, so typing replaces the wrong
        // name straight away.
        QCOMPARE(image->selectedText(), QStringLiteral("rule.bmp"));
        QVERIFY(!program().frame.mdi->isEnabled());
        form->reject();
        flushEvents();
        QVERIFY(program().frame.mdi->isEnabled());
    }

    void cancelAndCloseInsertNothing_data()
    {
        QTest::addColumn<CloseBy>("how");
        QTest::newRow("cancel") << CloseBy::Cancel;
        QTest::newRow("close box") << CloseBy::CloseBox;
        QTest::newRow("escape") << CloseBy::Escape;
    }
    void cancelAndCloseInsertNothing()
    {
        QFETCH(CloseBy, how);
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("keep"));
        QPointer<RuleForm> form = openForm<RuleForm>(cmd::HorizontalRule);
        closeBy(form, how, QStringLiteral("Button(0)"), QStringLiteral("Button(1)"));
        QVERIFY(form.isNull());
        QCOMPARE(box->text(), QStringLiteral("keep"));
        QVERIFY(program().frame.mdi->isEnabled());
    }

    void menuItemAndToolButtonOpenIt_data()
    {
        QTest::addColumn<bool>("button");
        QTest::newRow("Insert > Horizontal Rule...") << false;
        QTest::newRow("tool button") << true;
    }
    void menuItemAndToolButtonOpenIt()
    {
        QFETCH(bool, button);
        TestEnvironment env;
        openDocument(env, QString());
        if (button)
            child<QToolButton>(program().frame.mainForm.data(), QStringLiteral("ToolButton(5)"))->click();
        else
            RunMenuCommand(QStringLiteral("MnuInsert"), 5);
        QPointer<RuleForm> form;
        // Neither route hands the form back, so it is picked out of the loaded forms by its type.
        for (QWidget *w : platform::Forms::loaded()) {
            if (auto *f = qobject_cast<RuleForm *>(w))
                form = f;
        }
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Horizontal Rule"));
        form->reject();
        flushEvents();
    }

    void helpKeepsTheDialogOpen()
    {
        TestEnvironment env;
        openDocument(env, QString());
        QPointer<RuleForm> form = openForm<RuleForm>(cmd::HorizontalRule);
        auto *help = child<QPushButton>(form, QStringLiteral("Button(2)"));
        // The Help button is enabled exactly when the help command is available, so the test holds
        // in both cases.
        QCOMPARE(help->isEnabled(), CommandAvailable(cmd::ShowDialogHelp));
        auto *image = child<QLineEdit>(form, QStringLiteral("Text1"));
        image->setText(QStringLiteral("A.GIF "));
        QTest::mouseClick(help, Qt::LeftButton);
        flushEvents();
        QVERIFY(form);
        // The name has been tidied by now, "A.GIF " to "a.gif", although nothing was inserted and
        // the form is still open.
        QCOMPARE(image->text(), QStringLiteral("a.gif"));
        QVERIFY(!program().frame.mdi->isEnabled());
        form->reject();
        flushEvents();
    }

    // On a dark desktop, and after a switch to one while the dialog is open,
    // the spin arrows are drawn in the palette's text colour, their disabled
    // look stays faint, and the example rule takes the new shade.
    void theDialogFollowsTheDesktopPalette()
    {
        TestEnvironment env;
        openDocument(env, QString());
        QPointer<RuleForm> form = openForm<RuleForm>(cmd::HorizontalRule);
        auto *up = child<QToolButton>(form, QStringLiteral("ArrowButton(0)"));
        auto *shape = child<QFrame>(form, QStringLiteral("Shape1"));
        // Taken before any palette is changed, this picture is the reference that later icons must
        // equal or differ from.
        const QImage lightArrow = up->icon().pixmap(10, 6).toImage();
        for (const bool dark : {false, true}) {
            // The scope object lives for one pass of the loop, so the dark palette is in force
            // just for the second pass and is gone before the check after the loop.
            const ApplicationPaletteScope palette(dark ? DarkDesktopPalette() : QApplication::palette());
            flushEvents();
            const QColor window = QApplication::palette().color(QPalette::Window);
            const double live = StrongestContrast(up->icon().pixmap(10, 6), window);
            const double disabled = StrongestContrast(up->icon().pixmap(10, 6, QIcon::Disabled), window);
            QVERIFY2(live >= 4.5, qPrintable(QString::number(live)));
            // The disabled arrow may have at most half the contrast of the live one: with a live
            // value of 6, up to 3 passes.
            QVERIFY2(disabled * 2 <= live, qPrintable(QString::number(disabled)));
            // In the first pass the icon must still equal the reference, in the second it must
            // differ. A form that drew its arrows once and kept them would fail here.
            QCOMPARE(up->icon().pixmap(10, 6).toImage() != lightArrow, dark);
            QCOMPARE(shape->palette().color(shape->backgroundRole()), QApplication::palette().color(QPalette::Mid));
        }
        QCOMPARE(up->icon().pixmap(10, 6).toImage(), lightArrow);
        form->reject();
        flushEvents();
    }
};

// The macro supplies main with a QApplication, which widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestHorizontalRule)
#include "test_horizontal_rule.moc"
