/*
 * Checks the custom table builder from plain fields up to its dialog. A TableFields value is
 * turned into HTML lines, into a keystroke script typed into a text box, and into a small preview
 * page, and each result is compared with exact expected text. The dialog tests then drive the real
 * controls by their design names and look at the document, the written preview file, the message
 * boxes and the started programs. The fields of pricesTable() and the lines of kPricesTable must
 * be changed together, because the composing, preview and OK tests all rely on that pair.
 */
#include "app/main_window.h"
#include "builders/custom_table.h"
#include "builders/insertion.h"
#include "builders/table_form.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/program_start.h"
#include "tests/support/read_only.h"
#include "tests/support/test_environment.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <unistd.h>

using platform::DialogScript;

namespace {

// findText() matches the whole entry, case included, and gives -1 when there is none. A misspelt
// entry therefore clears the combo box instead of failing here, and shows up only later as a
// missing attribute.
void choose(QWidget *form, const QString &combo, const QString &entry)
{
    auto *c = child<QComboBox>(form, combo);
    c->setCurrentIndex(c->findText(entry));
}

// The slot counts from 0, so row 5 of the dialog is slot 4. The add button carries no slot of its
// own name, so callers first move the dialog to the row they want to fill.
void addCell(QWidget *form, int slot, const QString &text)
{
    child<QLineEdit>(form, QStringLiteral("Text3(%1)").arg(slot))->setText(text);
    click(form, QStringLiteral("Command1(4)"));
}

// Fills two rows and leaves the padding and the other rows blank, so a comparison with
// kPricesTable also proves that blank fields write no attribute and blank rows no TR. The
// alignments are spelt as the dialog's lists offer them, with a capital, and come out in lower
// case.
TableFields pricesTable()
{
    TableFields f;
    f.width = QStringLiteral("50");
    f.border = QStringLiteral("1");
    f.spacing = QStringLiteral("2");
    f.caption = QStringLiteral("Prices");
    TableRow &r = f.rows[0];
    r.align = QStringLiteral("Center");
    r.heading = QStringLiteral("Fruit");
    r.headWidth = QStringLiteral("30");
    r.headAlign = QStringLiteral("Left");
    r.cells = {QStringLiteral("Apple"), QStringLiteral("Pear")};
    r.dataAlign = QStringLiteral("Right");
    r.dataValign = QStringLiteral("Top");
    // The data settings belong to the row, not to one cell: this single value puts ROWSPAN=2 on
    // both Apple and Pear.
    r.dataRowSpan = QStringLiteral("2");
    f.rows[1].cells = {QStringLiteral("1.20")};
    return f;
}

// The only copy of the expected lines, without line breaks. Each test joins them with CR LF and
// adds the surroundings it expects, such as the text of the document or the BODY tags.
const QStringList kPricesTable = {"<TABLE WIDTH=50% BORDER=1 CELLSPACING=2>",
                                  "<CAPTION>Prices</CAPTION>",
                                  "<TR ALIGN=center>",
                                  "<TH WIDTH=30% ALIGN=left>Fruit</TH>",
                                  "<TD ALIGN=right VALIGN=top ROWSPAN=2>Apple</TD>",
                                  "<TD ALIGN=right VALIGN=top ROWSPAN=2>Pear</TD>",
                                  "</TR>",
                                  "<TR>",
                                  "<TD>1.20</TD>",
                                  "</TR>",
                                  "</TABLE>"};

// Ten rows of ten cells, every attribute set.
TableFields fullTable()
{
    TableFields f;
    f.width = QStringLiteral("100");
    f.border = QStringLiteral("25");
    f.spacing = QStringLiteral("25");
    f.padding = QStringLiteral("25");
    f.caption = QStringLiteral("All of it");
    // Every cell line is about 70 characters with its attributes and line break, so the hundred
    // cells alone come to some 7000, far more than the 2000 characters of room that
    // aFullTableNearTheLimit() leaves.
    for (int i = 0; i < 10; ++i) {
        TableRow &r = f.rows[size_t(i)];
        r.align = r.headAlign = r.dataAlign = QStringLiteral("Center");
        r.valign = r.headValign = r.dataValign = QStringLiteral("Baseline");
        r.heading = QStringLiteral("Heading %1").arg(i);
        r.headRowSpan = r.headColSpan = r.dataRowSpan = r.dataColSpan = QStringLiteral("10");
        r.headWidth = QStringLiteral("100");
        for (int n = 0; n < 10; ++n)
            r.cells.append(QStringLiteral("cell %1.%2").arg(i).arg(n));
    }
    return f;
}

// Returns the path in the form the settings hold, while the permissions are set on the host file
// behind it. They leave out the right to write, so the content has to be written first.
QString browserPath(TestEnvironment &env)
{
    const QString browser = QStringLiteral("c:\\bin\\browser");
    env.writeFile(browser, "#!/bin/sh\n");
    QFile::setPermissions(env.host(browser), QFile::ReadOwner | QFile::ExeOwner);
    return browser;
}

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row made
// there, so the two names must stay in step. Tests that need a document or the dialog begin by
// making their own TestEnvironment.
class TestCustomTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The number in each row selects a case in compose(), where the fields are built; only the
    // expected lines stand here. A new row needs a new number there too, or it runs with empty
    // fields.
    void compose_data()
    {
        QTest::addColumn<int>("example");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("every field and a row span") << 0 << kPricesTable;
        QTest::newRow("nothing set") << 1 << QStringList{"<TABLE>", "</TABLE>"};
        QTest::newRow("a heading only") << 2 << QStringList{"<TABLE>", "<TR>", "<TH>H</TH>", "</TR>", "</TABLE>"};
        // Slot 4 holds the only cell. Slot 0 has an alignment but neither heading nor cell, and
        // must not leave an empty TR in front.
        QTest::newRow("row five alone is the first row")
            << 3 << QStringList{"<TABLE>", "<TR VALIGN=middle>", "<TD>only</TD>", "</TR>", "</TABLE>"};
        // Each attribute has a value of its own, so two that were swapped would be noticed.
        // Padding comes before spacing and COLSPAN before ROWSPAN, although the fields are set in
        // another order.
        QTest::newRow("attribute order") << 4
                                         << QStringList{
                                                "<TABLE WIDTH=10% BORDER=3 CELLPADDING=4 CELLSPACING=5>",
                                                "<TR ALIGN=right VALIGN=baseline>",
                                                "<TH WIDTH=100% ALIGN=center VALIGN=bottom COLSPAN=2 ROWSPAN=3>H</TH>",
                                                "<TD ALIGN=left VALIGN=top COLSPAN=9 ROWSPAN=10>d</TD>",
                                                "</TR>",
                                                "</TABLE>"};
        // Braces, percent, tilde, plus and caret are keys in a keystroke script. A cell reading
        // {Enter} has to arrive as those seven characters and not as a line break, which the typed
        // half of compose() checks.
        QTest::newRow("texts go in as typed") << 5
                                              << QStringList{"<TABLE>",
                                                             "<CAPTION>{a} 100% ~+^</CAPTION>",
                                                             "<TR>",
                                                             "<TH><B>\"h\"</B></TH>",
                                                             "<TD>{Enter}</TD>",
                                                             "<TD>50%</TD>",
                                                             "</TR>",
                                                             "</TABLE>"};
    }
    // Tests one set of fields twice: first the composed lines directly, then the script typed into
    // a document. A failure in the second half alone points to the script or the typing, not to
    // the HTML.
    void compose()
    {
        QFETCH(int, example);
        QFETCH(QStringList, lines);
        TableFields f;
        // Example 1 has no case and takes the default, which leaves every field blank.
        switch (example) {
        case 0:
            f = pricesTable();
            break;
        case 2:
            f.rows[0].heading = QStringLiteral("H");
            break;
        case 3:
            f.rows[4].valign = QStringLiteral("Middle");
            f.rows[4].cells = {QStringLiteral("only")};
            f.rows[0].align = QStringLiteral("Left"); // a row without cells counts for nothing
            break;
        // The braces are needed: without them the jump to case 5 would pass over the
        // initialisation of the reference r, which C++ does not allow.
        case 4: {
            f.width = QStringLiteral("10");
            f.border = QStringLiteral("3");
            f.padding = QStringLiteral("4");
            f.spacing = QStringLiteral("5");
            TableRow &r = f.rows[0];
            r.align = QStringLiteral("Right");
            r.valign = QStringLiteral("Baseline");
            r.heading = QStringLiteral("H");
            r.headAlign = QStringLiteral("Center");
            r.headValign = QStringLiteral("Bottom");
            r.headColSpan = QStringLiteral("2");
            r.headRowSpan = QStringLiteral("3");
            r.headWidth = QStringLiteral("100");
            r.cells = {QStringLiteral("d")};
            r.dataAlign = QStringLiteral("Left");
            r.dataValign = QStringLiteral("Top");
            r.dataColSpan = QStringLiteral("9");
            r.dataRowSpan = QStringLiteral("10");
            break;
        }
        case 5:
            f.caption = QStringLiteral("{a} 100% ~+^");
            f.rows[0].heading = QStringLiteral("<B>\"h\"</B>");
            f.rows[0].cells = {QStringLiteral("{Enter}"), QStringLiteral("50%")};
            break;
        default:
            break;
        }
        QCOMPARE(ComposeTableLines(f), lines);
        // Typed below the caret's line, the script gives the same lines.
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("ab"));
        // Selects the b of ab. The expected text still starts with ab, so a script that typed over
        // the selection or split the line at the caret would fail.
        box->setSelStart(1);
        box->setSelLength(1);
        TypeKeys(box, TableScript(f));
        QCOMPARE(box->text(), QStringLiteral("ab\r\n") + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        // The table ends with a line break and nothing follows it, so the caret stands at the very
        // end of the text.
        QCOMPARE(box->selStart(), box->length());
    }

    // Even blank fields give a page with an empty table in it. The page ends at the closing HTML
    // tag; the line break after it that viewTable() expects belongs to the file.
    void previewPage()
    {
        QCOMPARE(TablePreviewPage(TableFields{}),
                 QStringLiteral("<HTML>\r\n<BODY>\r\n\r\n<TABLE>\r\n</TABLE>\r\n</BODY>\r\n</HTML>"));
        QCOMPARE(TablePreviewPage(pricesTable()), QStringLiteral("<HTML>\r\n<BODY>\r\n\r\n") +
                                                      kPricesTable.join(QStringLiteral("\r\n")) +
                                                      QStringLiteral("\r\n</BODY>\r\n</HTML>"));
    }

    // Blank is the step below the first number, and means that the attribute is not written.
    // Counts run from 1 to 25 and spans up to 10, both by ones; percentages run from 10 to 100 by
    // tens. Going up from blank gives 1 or 10, going down from 1 or 10 gives blank, and at the top
    // a value stays as it is.
    void spinSteps_data()
    {
        QTest::addColumn<int>("range"); // 0 count, 1 span, 2 percent
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("up");
        QTest::addColumn<QString>("down");
        QTest::newRow("count from blank") << 0 << ""
                                          << "1"
                                          << "";
        QTest::newRow("count at most") << 0 << "25"
                                       << "25"
                                       << "24";
        QTest::newRow("count first") << 0 << "1"
                                     << "2"
                                     << "";
        QTest::newRow("span at most") << 1 << "10"
                                      << "10"
                                      << "9";
        QTest::newRow("percent from blank") << 2 << ""
                                            << "10"
                                            << "";
        QTest::newRow("percent first") << 2 << "10"
                                       << "20"
                                       << "";
        QTest::newRow("percent at most") << 2 << "100"
                                         << "100"
                                         << "90";
    }
    void spinSteps()
    {
        QFETCH(int, range);
        QFETCH(QString, from);
        QFETCH(QString, up);
        QFETCH(QString, down);
        // The order must follow the range numbers of spinSteps_data(), since the number is used as
        // the index.
        const BlankSpin spins[] = {TableCountSpin, SpanSpin, PercentSpin};
        QCOMPARE(BlankSpinUp(spins[range], from), up);
        QCOMPARE(BlankSpinDown(spins[range], from), down);
    }

    // A table made with the dialog's own controls from the menu item: OK
    // types it below the caret's line, never over the selection.
    void okTypesTheTableBelowTheCaretsLine()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("before\r\nafter"));
        // The caret is inside the word before, with the letters for selected. The word must come
        // through whole.
        box->setSelStart(2);
        box->setSelLength(3);
        QVERIFY(triggerAction(QStringLiteral("MnuInsert(1)")));
        // A QPointer turns null when the form is deleted, which is how the test can tell after OK
        // that the dialog is really gone and not just hidden.
        QPointer<TableForm> form = loaded<TableForm>();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Custom Table"));
        QVERIFY(!program().frame.mdi->isEnabled());
        // The spin buttons start from blank, so five clicks in steps of ten give 10, 20, 30, 40,
        // 50. The spacing takes two clicks, 1 and 2, and the column width three, up to 30.
        click(form, QStringLiteral("Button(0)"), 5); // width 50
        click(form, QStringLiteral("Button(2)"));    // border 1
        click(form, QStringLiteral("Button(4)"), 2); // spacing 2
        child<QLineEdit>(form, QStringLiteral("Text1"))->setText(QStringLiteral("Prices"));
        choose(form, QStringLiteral("Combo1(0)"), QStringLiteral("Center"));
        child<QLineEdit>(form, QStringLiteral("Text2(0)"))->setText(QStringLiteral("Fruit"));
        click(form, QStringLiteral("Button(14)"), 3); // column width 30
        choose(form, QStringLiteral("Combo3(0)"), QStringLiteral("Left"));
        addCell(form, 0, QStringLiteral("Apple"));
        addCell(form, 0, QStringLiteral("Pear"));
        choose(form, QStringLiteral("Combo5(0)"), QStringLiteral("Right"));
        choose(form, QStringLiteral("Combo6(0)"), QStringLiteral("Top"));
        click(form, QStringLiteral("Button(16)"), 2); // data span rows 2
        // Everything for row 1 has to be set before this click, because the width and span buttons
        // act on the row that is shown.
        click(form, QStringLiteral("Button(8)"));     // row 2
        addCell(form, 1, QStringLiteral("1.20"));
        QCOMPARE(child<QLabel>(form, QStringLiteral("Label1(0)"))->text(), QStringLiteral("50"));
        // Row 2 is shown by now, yet the label of slot 0 still holds the data row span given to
        // row 1.
        QCOMPARE(child<QLabel>(form, QStringLiteral("Label5(0)"))->text(), QStringLiteral("2"));
        click(form, QStringLiteral("Command1(0)"));
        QVERIFY(form.isNull());
        // The line that held the caret keeps its line break: the caret
        // ends on the empty line after the table.
        QCOMPARE(box->text(), QStringLiteral("before\r\n") + kPricesTable.join(QStringLiteral("\r\n")) +
                                  QStringLiteral("\r\n\r\nafter"));
        // The two characters before after are the old line break, so this position is the start of
        // the empty line.
        QCOMPARE(box->selStart(), box->text().indexOf(QLatin1String("after")) - 2);
        QVERIFY(program().frame.mdi->isEnabled());
        QVERIFY(DialogScript::shown().isEmpty());
    }

    // Each row slot keeps its own values while another is shown; the spans
    // and widths act on the row shown.
    void rowsKeepTheirValues()
    {
        TestEnvironment env;
        openDocument(env, QString());
        // The toolbar button has to open the same form as the menu item the other tests use.
        QVERIFY(triggerAction(QStringLiteral("ToolButton(15)")));
        TableForm *form = loaded<TableForm>();
        QVERIFY(form);
        auto *rowFrame = child<QGroupBox>(form, QStringLiteral("Frame1(6)"));
        QCOMPARE(rowFrame->title(), QStringLiteral("Row 1"));
        // The alignment lists offer their empty first entry and start blank.
        auto *combo = child<QComboBox>(form, QStringLiteral("Combo2(0)"));
        QCOMPARE(combo->count(), 5);
        QCOMPARE(combo->itemText(0), QString());
        QCOMPARE(combo->itemText(4), QStringLiteral("Baseline"));
        // Index -1 means that nothing is chosen yet, which is not the same as index 0, the blank
        // entry a user can pick to clear an alignment.
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(form, QStringLiteral("Combo5(9)"))->count(), 4);

        child<QLineEdit>(form, QStringLiteral("Text2(0)"))->setText(QStringLiteral("first"));
        click(form, QStringLiteral("Button(10)"), 3);
        click(form, QStringLiteral("Button(9)")); // down at row 1 stays
        QCOMPARE(form->currentRow(), 1);
        // Four steps from row 1 lead to row 5, whose controls are those of slot 4.
        click(form, QStringLiteral("Button(8)"), 4);
        QCOMPARE(form->currentRow(), 5);
        QCOMPARE(rowFrame->title(), QStringLiteral("Row 5"));
        QCOMPARE(child<QLabel>(form, QStringLiteral("Label1(4)"))->text(), QStringLiteral("5"));
        // Each slot has its own edit field and only the one of the shown row is visible; the text
        // of the others stays in the hidden fields.
        QVERIFY(!child<QLineEdit>(form, QStringLiteral("Text2(0)"))->isVisible());
        QVERIFY(child<QLineEdit>(form, QStringLiteral("Text2(4)"))->isVisible());
        // The three clicks made on row 1 must not show up in the span of row 5.
        QCOMPARE(child<QLabel>(form, QStringLiteral("Label2(4)"))->text(), QString());
        click(form, QStringLiteral("Button(12)"));
        addCell(form, 4, QStringLiteral("fifth"));
        // An empty entry adds nothing.
        addCell(form, 4, QString());
        QCOMPARE(child<QListWidget>(form, QStringLiteral("List1(4)"))->count(), 1);
        // Twenty clicks from row 5 would pass the end; the row stops at 10. Nine clicks down then
        // lead back to row 1 exactly.
        click(form, QStringLiteral("Button(8)"), 20);
        QCOMPARE(form->currentRow(), 10);
        click(form, QStringLiteral("Button(9)"), 9);
        QCOMPARE(child<QLineEdit>(form, QStringLiteral("Text2(0)"))->text(), QStringLiteral("first"));
        QCOMPARE(child<QLabel>(form, QStringLiteral("Label2(0)"))->text(), QStringLiteral("3"));
        // The labels could be right while the collected fields are not, so the values are read
        // again as the composer gets them. The column span of row 1 was never touched and must be
        // blank, not 0.
        const TableFields f = form->fields();
        QCOMPARE(f.rows[0].heading, QStringLiteral("first"));
        QCOMPARE(f.rows[0].headRowSpan, QStringLiteral("3"));
        QCOMPARE(f.rows[0].headColSpan, QString());
        QCOMPARE(f.rows[4].headColSpan, QStringLiteral("1"));
        QCOMPARE(f.rows[4].cells, QStringList{QStringLiteral("fifth")});
        // Every control has its design name and a name for assistive tools.
        for (QWidget *w : form->findChildren<QWidget *>()) {
            // The edit field inside a combo box is a part Qt makes itself, without a design name,
            // and is therefore left out.
            if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QGroupBox *>(w) || qobject_cast<QLabel *>(w) ||
                qobject_cast<QListWidget *>(w) ||
                (qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget())))
                QVERIFY2(!w->objectName().isEmpty() && !w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
        form->reject();
        flushEvents();
    }

    // View Table writes the page and starts the browser on it; the dialog
    // stays open and the document is not touched.
    void viewTable_data()
    {
        // An empty message stands for success: viewTable() then expects a started program and no
        // box, otherwise one box with this text and no program.
        QTest::addColumn<int>("browser"); // 0 none set, 1 set, 2 cannot start
        QTest::addColumn<QString>("message");
        QTest::newRow("no browser") << 0 << NoBrowserMessage;
        QTest::newRow("browser") << 1 << "";
        QTest::newRow("browser cannot start") << 2 << BrowserRunningMessage;
    }
    void viewTable()
    {
        QFETCH(int, browser);
        QFETCH(QString, message);
        TestEnvironment env;
        env.writeFile(QStringLiteral("d:\\table.htm"), "an older preview, longer than the new one ..........");
        TextBox *box = openDocument(env, QStringLiteral("doc"));
        // With 0 neither line runs and the setting stays as the environment made it. With 2 a path
        // is set, but no file was made for it.
        if (browser == 1)
            WriteIni(ini::Paths, ini::Browser, browserPath(env));
        if (browser == 2)
            WriteIni(ini::Paths, ini::Browser, QStringLiteral("c:\\bin\\gone"));
        QVERIFY(triggerAction(QStringLiteral("MnuInsert(1)")));
        QPointer<TableForm> form = loaded<TableForm>();
        // The percent sign in the caption must reach the page as it is, next to the one that
        // belongs to WIDTH=10%.
        child<QLineEdit>(form, QStringLiteral("Text1"))->setText(QStringLiteral("50%"));
        click(form, QStringLiteral("Button(0)"));
        click(form, QStringLiteral("Command1(3)"));
        QCOMPARE(env.readFile(QStringLiteral("d:\\table.htm")),
                 QByteArray("<HTML>\r\n<BODY>\r\n\r\n<TABLE WIDTH=10%>\r\n<CAPTION>50%</CAPTION>\r\n</TABLE>\r\n"
                            "</BODY>\r\n</HTML>\r\n"));
        if (message.isEmpty()) {
            QVERIFY(DialogScript::shown().isEmpty());
            // The browser gets the path as the program knows it, on drive d:, and not the host
            // path behind it.
            QCOMPARE(platform::ProgramStarts::commandLines(), QStringList{"c:\\bin\\browser d:\\table.htm"});
        } else {
            QCOMPARE(DialogScript::shown().size(), 1);
            const platform::ShownBox shown = DialogScript::shown().first();
            QCOMPARE(shown.text, message);
            QCOMPARE(shown.title, QStringLiteral("Tagsmith Message"));
            QCOMPARE(shown.icon, platform::Icon::None);
            QVERIFY(platform::ProgramStarts::commandLines().isEmpty());
        }
        // The preview must neither delete nor hide the form, and the main window stays locked
        // until the form is rejected below.
        QVERIFY(form);
        QVERIFY(form->isVisible());
        QCOMPARE(box->text(), QStringLiteral("doc"));
        QVERIFY(!program().frame.mdi->isEnabled());
        QVERIFY(!program().frame.menus.value(QStringLiteral("MenuInsert"))->isEnabled());
        form->reject();
        flushEvents();
        QVERIFY(program().frame.mdi->isEnabled());
    }

    // A preview that cannot be written is reported; the dialog stays up
    // with the main window locked.
    void viewTableThatCannotBeWritten_data()
    {
        // Two ways for the write to fail: the folder does not take new files, or the name itself
        // belongs to a folder, which cannot be opened as a file.
        QTest::addColumn<bool>("readOnly"); // else the name is taken by a folder
        QTest::newRow("read-only program folder") << true;
        QTest::newRow("a folder named table.htm") << false;
    }
    void viewTableThatCannotBeWritten()
    {
        QFETCH(bool, readOnly);
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("doc"));
        // A working browser is set, so if none starts, the reason is the failed write and not a
        // missing setting.
        WriteIni(ini::Paths, ini::Browser, browserPath(env));
        QVERIFY(triggerAction(QStringLiteral("MnuInsert(1)")));
        QPointer<TableForm> form = loaded<TableForm>();
        if (readOnly) {
            // The click has to happen inside this block, while the object still exists.
            const ReadOnly locked(env.hostRoot(), {env.hostApp()});
            QVERIFY(locked.ok());
            click(form, QStringLiteral("Command1(3)"));
        } else {
            QDir(env.hostApp()).mkdir(QStringLiteral("table.htm"));
            click(form, QStringLiteral("Command1(3)"));
        }
        QCOMPARE(DialogScript::shown().size(), 1);
        QCOMPARE(DialogScript::shown().first().title, QStringLiteral("Tagsmith Error Message"));
        // Asks for a file and not merely for existence, because in the second case a folder of
        // that name is there.
        QVERIFY(!QFileInfo(env.host(QStringLiteral("d:\\table.htm"))).isFile());
        // No browser on a page that is not there.
        QVERIFY(platform::ProgramStarts::commandLines().isEmpty());
        QVERIFY(form && form->isVisible());
        QVERIFY(!program().frame.mdi->isEnabled());
        QVERIFY(!program().frame.menus.value(QStringLiteral("MenuInsert"))->isEnabled());
        // After the failed preview OK still works. No field was set, so it types the empty table,
        // with a line break first because doc had none.
        click(form, QStringLiteral("Command1(0)"));
        QCOMPARE(box->text(), QStringLiteral("doc\r\n<TABLE>\r\n</TABLE>\r\n"));
    }

    // Ten rows of ten cells into a page with less room than the table
    // needs: typing stops at the limit as typed keys would, and the page
    // stays whole.
    void aFullTableNearTheLimit()
    {
        TestEnvironment env;
        // One single line that leaves room for 2000 characters, while the script typed below must
        // be longer than 4000.
        const QString page = QString(MaxDocumentLength - 2000, QLatin1Char('x'));
        TextBox *box = openDocument(env, page);
        // The caret is in the middle of that line; the table must still begin after its last
        // character.
        box->setSelStart(100);
        const QString script = TableScript(fullTable());
        QVERIFY(script.size() > 4000);
        TypeKeys(box, script);
        // The room left is too small for the next line break of the table.
        QVERIFY2(box->length() > MaxDocumentLength - 4, qPrintable(QString::number(box->length())));
        QVERIFY(box->text().startsWith(page + QStringLiteral("\r\n<TABLE WIDTH=100% BORDER=25 CELLPADDING=25")));
        // A line break is two characters. Stopping between them would leave a lone CR at the end.
        QVERIFY(!box->text().endsWith(QLatin1Char('\r')));
        // One more table goes no further than the room: the page with the
        // line break a save adds stays within the limit.
        TypeKeys(box, TableScript(TableFields{}));
        // A save adds two characters only when the text does not already end with a line break, so
        // a page that ends in the middle of a tag must leave two free.
        const bool endsWithBreak = box->text().endsWith(QLatin1String("\r\n"));
        QVERIFY(box->length() + (endsWithBreak ? 0 : 2) <= MaxDocumentLength);
        QVERIFY(box->text().startsWith(page));
    }
};

// Supplies main() with the application object the widgets need. The moc file has to be included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCustomTable)
#include "test_custom_table.moc"
