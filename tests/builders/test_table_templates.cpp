/*
 * Checks that a filled-in table template turns into the right lines of HTML, that those lines
 * reach a text box unchanged, and that the cells of each layout sit where they should. The markup
 * tests fill a TemplateFields and compare ComposeTemplateLines with a literal list, while the two
 * typing tests pass TemplateScript to TypeKeys and read the box back. The geometry tests use only
 * TemplateNames and TemplateCells. A slot with a matching _data slot runs once per row of that
 * data, and each run builds its own objects, so no state passes between tests.
 */
#include "builders/insertion.h"
#include "builders/table_templates.h"
#include "documents/text_box.h"
#include "tests/builders/prices_table.h"

#include <QtTest>

#include <set>

namespace {

// Template indexes as used by TemplateFields and TemplateCells: 0 goes with Template A and 9 with
// Template J. Layouts with no constant here appear as plain numbers in the data rows.
constexpr int kA = 0, kD = 3, kG = 6, kH = 7, kI = 8, kJ = 9;

// Turns a list such as "0 2 5" into a set, so order and repeats make no difference in a
// comparison. Text that is not a number would count as cell 0, because toInt gives 0 on failure.
std::set<int> numbers(const QString &list)
{
    std::set<int> out;
    // Without SkipEmptyParts, a list with no numbers would still split into one empty part, which
    // toInt would turn into cell 0.
    for (const QString &n : list.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.insert(n.toInt());
    return out;
}

// The end is included when a step lands on it: range(1, 21, 4) gives "1 5 9 13 17 21", the first
// cell of each row of four. The step has to be positive, since the loop stops only once n passes
// the end.
QString range(int from, int to, int step = 1)
{
    QStringList out;
    for (int n = from; n <= to; n += step)
        out.append(QString::number(n));
    return out.join(QLatin1Char(' '));
}

} // namespace

// Qt Test finds the private slots through the meta-object, so a new test needs only a slot here. A
// failed QCOMPARE or QVERIFY2 returns from the function it stands in, so one moved into a helper
// would no longer end the test by itself.
class TestTableTemplates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // --- Template A and D with a title and two rows ------------------------

    void templateAIsTypedLineForLine()
    {
        TextBox box;
        box.setText(QStringLiteral("before\r\nafter"));
        // Offset 8 is the start of "after": six letters plus the two characters of the line break.
        box.setSelStart(8);
        TypeKeys(&box, TemplateScript(pricesFields(kA)));
        // The last table line is followed by a line break too, which keeps "after" on a line of
        // its own.
        const QString table = kPricesInTemplateA.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        QCOMPARE(box.text(), QStringLiteral("before\r\n") + table + QStringLiteral("after"));
        // The caret ends at the start of the line after the table.
        QCOMPARE(box.selStart(), int(8 + table.size()));
    }

    void templateDStartsRowsWithHeadings()
    {
        // The title spans three of the four columns, beside an empty corner that takes no
        // alignment. The grid has room for six rows below the title, but only the two with content
        // are written.
        const QStringList expected = {
            "<TABLE WIDTH=80% BORDER=2>",
            "<TR>",
            "<TH></TH>",
            "<TH COLSPAN=3 ALIGN=center>Prices</TH>",
            "</TR>",
            "<TR>",
            "<TH ALIGN=center>Apple</TH>",
            "<TD ALIGN=center>1.20</TD>",
            "<TD ALIGN=center></TD>",
            "<TD ALIGN=center></TD>",
            "</TR>",
            "<TR>",
            "<TH ALIGN=center>Pear</TH>",
            "<TD ALIGN=center>0.90</TD>",
            "<TD ALIGN=center></TD>",
            "<TD ALIGN=center></TD>",
            "</TR>",
            "</TABLE>",
        };
        QCOMPARE(ComposeTemplateLines(pricesFields(kD)), expected);
    }

    // --- Rows of each layout ------------------------------------------------

    void rows_data()
    {
        // Only the template and the cells vary here. The other fields keep their defaults, so
        // COLSPAN is the one attribute expected.
        QTest::addColumn<int>("templateIndex");
        QTest::addColumn<QString>("filled"); // cell numbers, each filled with "c" + number
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("empty grid: only the table") << kA << "" << QStringList{"<TABLE>", "</TABLE>"};
        QTest::newRow("empty grid of a heading layout") << kH << "" << QStringList{"<TABLE>", "</TABLE>"};
        // Cell 3 belongs to the row of cells 1 to 4, and one filled cell is enough to write that
        // whole row, empty neighbours included.
        QTest::newRow("kind 1 without a title writes no title row")
            << kA << "3" << QStringList{"<TABLE>",     "<TR>",      "<TD></TD>", "<TD></TD>",
                                        "<TD>c3</TD>", "<TD></TD>", "</TR>",     "</TABLE>"};
        // With two columns the last row is cells 23 and 24. The eleven rows before it are empty
        // and leave no trace in the output.
        QTest::newRow("two columns: the last row ends at cell 24")
            << 2 << "0 24"
            << QStringList{"<TABLE>", "<TR>",    "<TH COLSPAN=2>c0</TH>", "</TR>", "<TR>", "<TD></TD>", "<TD>c24</TD>",
                           "</TR>",   "</TABLE>"};
        // The title spans the columns left beside the corner, 2 - 1 = 1, and COLSPAN is written
        // even for that single column.
        QTest::newRow("kind 2 with two columns spans one column")
            << 5 << "0" << QStringList{"<TABLE>", "<TR>", "<TH></TH>", "<TH COLSPAN=1>c0</TH>", "</TR>", "</TABLE>"};
        // Cell 0 is filled, yet c0 must not appear. Cell 5 starts the first row under the headings
        // and stays a TD, because this kind has no row headings.
        QTest::newRow("kind 3 never writes cell 0; cells 1 to 4 head the columns")
            << kG << "0 2 5"
            << QStringList{"<TABLE>", "<TR>",        "<TH></TH>", "<TH>c2</TH>", "<TH></TH>", "<TH></TH>", "</TR>",
                           "<TR>",    "<TD>c5</TD>", "<TD></TD>", "<TD></TD>",   "<TD></TD>", "</TR>",     "</TABLE>"};
        // Neither c0 nor c1 may appear. Cell 24 closes the row of cells 21 to 24, where the empty
        // cell 21 is still a TH because it heads the row; cells 5 to 20 are empty, so their rows
        // are skipped.
        QTest::newRow("kind 4 writes an empty corner whatever cell 1 holds")
            << kH << "0 1 3 24"
            << QStringList{"<TABLE>", "<TR>",      "<TH></TH>", "<TH></TH>", "<TH>c3</TH>",  "<TH></TH>", "</TR>",
                           "<TR>",    "<TH></TH>", "<TD></TD>", "<TD></TD>", "<TD>c24</TD>", "</TR>",     "</TABLE>"};
        QTest::newRow("kind 4: a hidden corner's content still opens the heading row")
            << kJ << "1" << QStringList{"<TABLE>", "<TR>", "<TH></TH>", "<TH></TH>", "<TH></TH>", "</TR>", "</TABLE>"};
        // Cells 1 to 3 are empty, so no heading row comes first. Cell 4 heads the row 4 to 6, and
        // cell 8 is the middle of the row 7 to 9.
        QTest::newRow("kind 4 with three columns: rows start at cell 4")
            << kJ << "4 8" << QStringList{"<TABLE>", "<TR>",      "<TH>c4</TH>", "<TD></TD>", "<TD></TD>", "</TR>",
                                          "<TR>",    "<TH></TH>", "<TD>c8</TD>", "<TD></TD>", "</TR>",     "</TABLE>"};
        QTest::newRow("kind 3 with three columns: the heading row is cells 1 to 3")
            << kI << "3 4"
            << QStringList{"<TABLE>", "<TR>",        "<TH></TH>", "<TH></TH>", "<TH>c3</TH>", "</TR>",
                           "<TR>",    "<TD>c4</TD>", "<TD></TD>", "<TD></TD>", "</TR>",       "</TABLE>"};
    }
    void rows()
    {
        QFETCH(int, templateIndex);
        QFETCH(QString, filled);
        QFETCH(QStringList, lines);
        TemplateFields f;
        f.templateIndex = templateIndex;
        // Each number must be a valid cell, 0 to 24. Putting the number in the text shows which
        // cell ended up in which place.
        for (int n : numbers(filled))
            f.cells[size_t(n)] = QStringLiteral("c%1").arg(n);
        QCOMPARE(ComposeTemplateLines(f), lines);
    }

    // --- Table and cell attributes ------------------------------------------

    void tableOpening_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("border");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("padding");
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("valign");
        QTest::addColumn<QString>("opening");
        // The value 3 stands for no alignment in both columns, and zero leaves out the width,
        // border, spacing and padding.
        QTest::newRow("all at zero") << 0 << 0 << 0 << 0 << 3 << 3 << "<TABLE>";
        // The values follow the column order above, so 25 is the spacing and 1 the padding,
        // although the tag writes CELLPADDING first.
        QTest::newRow("in their order") << 100 << 10 << 25 << 1 << 2 << 2
                                        << "<TABLE WIDTH=100% ALIGN=right VALIGN=bottom BORDER=10 CELLPADDING=1 "
                                           "CELLSPACING=25>";
        QTest::newRow("left, top") << 10 << 0 << 0 << 0 << 0 << 0 << "<TABLE WIDTH=10% ALIGN=left VALIGN=top>";
        QTest::newRow("center, middle, spacing only")
            << 0 << 0 << 3 << 0 << 1 << 1 << "<TABLE ALIGN=center VALIGN=middle CELLSPACING=3>";
    }
    void tableOpening()
    {
        QFETCH(int, width);
        QFETCH(int, border);
        QFETCH(int, spacing);
        QFETCH(int, padding);
        QFETCH(int, align);
        QFETCH(int, valign);
        QFETCH(QString, opening);
        // The template index stays at its default. The expected row of four plain TDs relies on
        // that default being a four-column layout without row headings.
        TemplateFields f;
        f.width = width;
        f.border = border;
        f.spacing = spacing;
        f.padding = padding;
        f.tableAlign = HorizontalAlign(align);
        f.tableValign = VerticalAlign(valign);
        // Table settings never reach the cells.
        f.cells[2] = QStringLiteral("x");
        // The extra parentheses keep the preprocessor from reading the commas inside the braces as
        // separators between QCOMPARE arguments.
        QCOMPARE(ComposeTemplateLines(f), (QStringList{opening, "<TR>", "<TD></TD>", "<TD>x</TD>", "<TD></TD>",
                                                       "<TD></TD>", "</TR>", "</TABLE>"}));
    }

    // Alignment, vertical alignment and colour go on every cell written,
    // headings too, but not on the empty corner and title padding.
    void cellAttributesOnEveryWrittenCell_data()
    {
        QTest::addColumn<int>("templateIndex");
        QTest::addColumn<QStringList>("lines");
        const QString a = QStringLiteral(" ALIGN=left VALIGN=top BGCOLOR=\"#FFFF00\"");
        // Cells 0, 1 and 5 hold text, which gives a title row and two data rows. The title takes
        // the attributes after its COLSPAN; the caption takes none and keeps its bare ampersand.
        QTest::newRow("kind 2") << kD
                                << QStringList{"<TABLE>",
                                               "<CAPTION>Fruit & veg</CAPTION>",
                                               "<TR>",
                                               "<TH></TH>",
                                               "<TH COLSPAN=3" + a + ">T</TH>",
                                               "</TR>",
                                               "<TR>",
                                               "<TH" + a + ">one</TH>",
                                               "<TD" + a + "></TD>",
                                               "<TD" + a + "></TD>",
                                               "<TD" + a + "></TD>",
                                               "</TR>",
                                               "<TR>",
                                               "<TH" + a + ">five</TH>",
                                               "<TD" + a + "></TD>",
                                               "<TD" + a + "></TD>",
                                               "<TD" + a + "></TD>",
                                               "</TR>",
                                               "</TABLE>"};
        // The same fields in a layout that writes neither cell 0 nor cell 1. The text in cell 1
        // still opens the heading row, where cells 2 to 4 are empty but carry the attributes.
        QTest::newRow("kind 4") << kH
                                << QStringList{"<TABLE>",
                                               "<CAPTION>Fruit & veg</CAPTION>",
                                               "<TR>",
                                               "<TH></TH>",
                                               "<TH" + a + "></TH>",
                                               "<TH" + a + "></TH>",
                                               "<TH" + a + "></TH>",
                                               "</TR>",
                                               "<TR>",
                                               "<TH" + a + ">five</TH>",
                                               "<TD" + a + "></TD>",
                                               "<TD" + a + "></TD>",
                                               "<TD" + a + "></TD>",
                                               "</TR>",
                                               "</TABLE>"};
    }
    void cellAttributesOnEveryWrittenCell()
    {
        QFETCH(int, templateIndex);
        QFETCH(QStringList, lines);
        TemplateFields f;
        f.templateIndex = templateIndex;
        f.caption = QStringLiteral("Fruit & veg");
        f.cells[0] = QStringLiteral("T");
        f.cells[1] = QStringLiteral("one");
        f.cells[5] = QStringLiteral("five");
        // The table's own alignment keeps its default, so the opening tag is expected to stay
        // bare.
        f.cellAlign = HorizontalAlign::Left;
        f.cellValign = VerticalAlign::Top;
        f.colour = QStringLiteral("#FFFF00");
        QCOMPARE(ComposeTemplateLines(f), lines);
    }

    // Texts with the characters of the key notation, braces and angle
    // brackets are typed as they are.
    void textsGoInLiterally()
    {
        // Read as key notation, a part such as {Enter} would act as a key press instead of
        // appearing as text. The caption and a heading cell both get this string, so both are
        // covered.
        const QString odd = QStringLiteral("{Enter}~+^%()[]{}<B>x</B> {Left 3}{%}");
        TemplateFields f;
        f.templateIndex = kI;
        f.caption = odd;
        f.cells[1] = odd;
        f.colour = QStringLiteral("#00FF00");
        TextBox box;
        box.setText(QStringLiteral("[old]"));
        box.setSelStart(0);
        box.setSelLength(5);
        TypeKeys(&box, TemplateScript(f));
        const QString a = QStringLiteral(" BGCOLOR=\"#00FF00\"");
        // The empty last entry makes join end with a line break, matching the one typed after the
        // closing table tag.
        const QStringList expected = {"<TABLE>",
                                      "<CAPTION>" + odd + "</CAPTION>",
                                      "<TR>",
                                      "<TH" + a + ">" + odd + "</TH>",
                                      "<TH" + a + "></TH>",
                                      "<TH" + a + "></TH>",
                                      "</TR>",
                                      "</TABLE>",
                                      ""};
        // The selection is replaced by the table.
        QCOMPARE(box.text(), expected.join(QStringLiteral("\r\n")));
    }

    // --- Geometry -----------------------------------------------------------

    void layouts_data()
    {
        QTest::addColumn<int>("templateIndex");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("headings");
        QTest::addColumn<QRect>("title");
        const QRect none;
        QTest::newRow("A") << 0 << "Template A" << range(0, 24) << "0" << QRect(12, 39, 406, 25);
        QTest::newRow("B") << 1 << "Template B" << range(0, 24) << "0" << QRect(12, 15, 403, 25);
        QTest::newRow("C") << 2 << "Template C" << range(0, 24) << "0" << QRect(12, 15, 406, 19);
        // Row headings step by the column count, here 4. The title starts at the second column, x
        // = 114, and its 304 pixels reach 418, the right edge of the fourth column (318 + 100).
        QTest::newRow("D") << 3 << "Template D" << range(0, 24) << "0 " + range(1, 21, 4) << QRect(114, 39, 304, 25);
        QTest::newRow("E") << 4 << "Template E" << range(0, 24) << "0 " + range(1, 22, 3) << QRect(147, 15, 267, 25);
        QTest::newRow("F") << 5 << "Template F" << range(0, 24) << "0 " + range(1, 23, 2) << QRect(216, 15, 202, 19);
        // Cell 0 is not shown from here on, and the null rectangle makes the test skip the title
        // check.
        QTest::newRow("G") << 6 << "Template G" << range(1, 24) << "1 2 3 4" << none;
        // Cell 1, the corner, is hidden as well. Cells 2 to 4 head the columns, so the row
        // headings begin at 5.
        QTest::newRow("H") << 7 << "Template H" << range(2, 24) << "2 3 4 " + range(5, 21, 4) << none;
        QTest::newRow("I") << 8 << "Template I" << range(1, 24) << "1 2 3" << none;
        QTest::newRow("J") << 9 << "Template J" << range(2, 24) << "2 3 " + range(4, 22, 3) << none;
    }
    void layouts()
    {
        QFETCH(int, templateIndex);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(QString, headings);
        QFETCH(QRect, title);
        QCOMPARE(TemplateNames().at(templateIndex), name);
        const TemplateGrid grid = TemplateCells(templateIndex);
        // Comparing whole sets catches a cell that is wrongly shown as well as one that is
        // missing.
        std::set<int> isShown, isHeading;
        for (int n = 0; n < TemplateCellCount; ++n) {
            if (grid[size_t(n)].shown)
                isShown.insert(n);
            if (grid[size_t(n)].heading)
                isHeading.insert(n);
        }
        QCOMPARE(isShown, numbers(shown));
        QCOMPARE(isHeading, numbers(headings));
        if (!title.isNull())
            QCOMPARE(grid[0].place, title);
    }

    // Cells run row by row at the column places of their column count.
    void cellPlaces_data()
    {
        // The expected rectangles are in pixels, at 15 twips to the pixel: 180 / 15 = 12 and 1035
        // / 15 = 69.
        QTest::addColumn<int>("templateIndex");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QRect>("place");
        // Four columns: left 180, 1710, 3240, 4770 twips; 1500 wide, 375
        // high; rows 450 apart from 1035.
        QTest::newRow("A 1") << 0 << 1 << QRect(12, 69, 100, 25);
        QTest::newRow("A 4") << 0 << 4 << QRect(318, 69, 100, 25);
        // Cell 5 opens the second row: 1035 + 450 = 1485 twips, which is 99 pixels.
        QTest::newRow("H 5") << 7 << 5 << QRect(12, 99, 100, 25);
        // Cell 24 has (24 - 1) / 4 = 5 rows above it: 1035 + 5 * 450 = 3285 twips, or 219 pixels.
        QTest::newRow("G 24") << 6 << 24 << QRect(318, 219, 100, 25);
        // Three columns: 180, 2205, 4230; 1995 wide; rows from 675.
        QTest::newRow("B 2") << 1 << 2 << QRect(147, 45, 133, 25);
        // Hidden cell 1 still keeps its place in the count, so cell 24 has 23 / 3 = 7 rows above
        // it: 675 + 7 * 450 = 3825 twips, or 255 pixels.
        QTest::newRow("J 24") << 9 << 24 << QRect(282, 255, 133, 25);
        // Two columns: 180, 3240; 3030 wide, 285 high; rows 315 apart from 540.
        QTest::newRow("C 1") << 2 << 1 << QRect(12, 36, 202, 19);
        // 23 / 2 = 11 rows lie above: 540 + 11 * 315 = 4005 twips, or 267 pixels.
        QTest::newRow("F 24") << 5 << 24 << QRect(216, 267, 202, 19);
    }
    void cellPlaces()
    {
        QFETCH(int, templateIndex);
        QFETCH(int, cell);
        QFETCH(QRect, place);
        QCOMPARE(TemplateCells(templateIndex)[size_t(cell)].place, place);
    }

    // Covers every template, so it also checks places that have no row in cellPlaces_data.
    void noCellsOverlap()
    {
        for (int t = 0; t < TemplateCount; ++t) {
            const TemplateGrid grid = TemplateCells(t);
            for (int a = 0; a < TemplateCellCount; ++a) {
                // Starting after the first cell tests each pair once and never a cell against
                // itself.
                for (int b = a + 1; b < TemplateCellCount; ++b) {
                    if (grid[size_t(a)].shown && grid[size_t(b)].shown)
                        QVERIFY2(!grid[size_t(a)].place.intersects(grid[size_t(b)].place),
                                 qPrintable(QStringLiteral("template %1, cells %2 and %3").arg(t).arg(a).arg(b)));
                }
            }
        }
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output has to be included here, after the class it
// refers to.
QTEST_MAIN(TestTableTemplates)
#include "test_table_templates.moc"
