/*
 * Turns a template number and the dialog's settings into the rectangles the grid draws and the
 * HTML lines the document gets. Both sides start from the same table of ten layouts and number the
 * cells alike, so a text lands in the row and column where it was shown. TemplateCells serves the
 * drawing alone, while TemplateScript calls ComposeTemplateLines and joins what it returns. No
 * state is kept beyond constant tables, so the calls can come in any order.
 */
#include "builders/table_templates.h"

#include "builders/attribute_value.h"
#include "builders/insertion.h"

namespace {

// The cell places shared by the templates with the same column count, in
// twips.
struct ColumnSet {
    // Entries past the template's column count are zero fillers; they are not read, because the
    // column index is a remainder by that count.
    std::array<int, 4> lefts;
    int width;
    int height;
    int firstRowTop;
    int rowStep;
    int titleTop;
};

constexpr ColumnSet kFourColumns{{180, 1710, 3240, 4770}, 1500, 375, 1035, 450, 585};
constexpr ColumnSet kThreeColumns{{180, 2205, 4230, 0}, 1995, 375, 675, 450, 225};
constexpr ColumnSet kTwoColumns{{180, 3240, 0, 0}, 3030, 285, 540, 315, 225};

const ColumnSet &columnSet(int columns)
{
    return columns == 4 ? kFourColumns : columns == 3 ? kThreeColumns : kTwoColumns;
}

// The title cell of the templates that have one (left and width in twips).
struct TitlePlace {
    int left;
    int width;
};
// Indexed by template number, so the templates with a title must stay the first six of the list.
// In D to F the title starts at the left of the second column (1710, 2205, 3240), leaving the
// place over the side headings free.
constexpr std::array<TitlePlace, 6> kTitles{{
    {180, 6090},  // A
    {180, 6045},  // B
    {180, 6090},  // C
    {1710, 4560}, // D
    {2205, 4005}, // E
    {3240, 3030}, // F
}};

QRect pixels(int left, int top, int width, int height)
{
    // Each length is converted by itself with integer division. The lengths in the tables above
    // are multiples of 15, so nothing is lost; another value would be cut and could shift cells by
    // a pixel.
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

bool hasTitle(TemplateLayout layout)
{
    return layout == TemplateLayout::Title || layout == TemplateLayout::TitleAndSideHeading;
}

bool rowsStartWithHeading(TemplateLayout layout)
{
    return layout == TemplateLayout::TitleAndSideHeading || layout == TemplateLayout::HeadingRowAndColumn;
}

// The result carries its own leading space, so attributes can be joined straight after a tag name
// and None leaves no trace.
QString horizontal(HorizontalAlign a)
{
    switch (a) {
    case HorizontalAlign::Left:
        return QStringLiteral(" ALIGN=left");
    case HorizontalAlign::Center:
        return QStringLiteral(" ALIGN=center");
    case HorizontalAlign::Right:
        return QStringLiteral(" ALIGN=right");
    case HorizontalAlign::None:
        break;
    }
    return QString();
}

QString vertical(VerticalAlign a)
{
    switch (a) {
    case VerticalAlign::Top:
        return QStringLiteral(" VALIGN=top");
    case VerticalAlign::Middle:
        return QStringLiteral(" VALIGN=middle");
    case VerticalAlign::Bottom:
        return QStringLiteral(" VALIGN=bottom");
    case VerticalAlign::None:
        break;
    }
    return QString();
}

QString number(const char *name, int value, const char *suffix = "")
{
    // Zero and negative values drop the whole attribute. A width of 80 with the suffix "%" gives "
    // WIDTH=80%".
    if (value <= 0)
        return QString();
    return QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + QString::number(value) + QLatin1String(suffix);
}

} // namespace

const std::array<TableTemplate, TemplateCount> &TableTemplates()
{
    // The order is the template number used everywhere, including for kTitles, so moving an entry
    // also changes which title place it gets.
    static const std::array<TableTemplate, TemplateCount> templates{{
        {QStringLiteral("Template A"), 4, TemplateLayout::Title},
        {QStringLiteral("Template B"), 3, TemplateLayout::Title},
        {QStringLiteral("Template C"), 2, TemplateLayout::Title},
        {QStringLiteral("Template D"), 4, TemplateLayout::TitleAndSideHeading},
        {QStringLiteral("Template E"), 3, TemplateLayout::TitleAndSideHeading},
        {QStringLiteral("Template F"), 2, TemplateLayout::TitleAndSideHeading},
        {QStringLiteral("Template G"), 4, TemplateLayout::HeadingRow},
        {QStringLiteral("Template H"), 4, TemplateLayout::HeadingRowAndColumn},
        {QStringLiteral("Template I"), 3, TemplateLayout::HeadingRow},
        {QStringLiteral("Template J"), 3, TemplateLayout::HeadingRowAndColumn},
    }};
    return templates;
}

QStringList TemplateNames()
{
    QStringList names;
    for (const TableTemplate &t : TableTemplates())
        names.append(t.name);
    return names;
}

TemplateGrid TemplateCells(int index)
{
    if (index < 0 || index >= TemplateCount)
        index = 0;
    const TableTemplate &t = TableTemplates()[size_t(index)];
    const ColumnSet &set = columnSet(t.columns);
    TemplateGrid grid;
    // Without a title, cell 0 keeps its defaults and is not shown.
    if (hasTitle(t.layout)) {
        const TitlePlace &title = kTitles[size_t(index)];
        grid[0] = {true, true, pixels(title.left, set.titleTop, title.width, set.height)};
    }
    for (int n = 1; n < TemplateCellCount; ++n) {
        // Cell 0 is the title, so counting starts at 1. Cell 8 of a three-column template gives
        // row 7 / 3 = 2 and column 7 % 3 = 1, hence left 2205 and top 675 + 2 * 450 = 1575 twips,
        // or pixel (147, 105).
        const int row = (n - 1) / t.columns;
        const int column = (n - 1) % t.columns;
        TemplateCell &cell = grid[size_t(n)];
        cell.place = pixels(set.lefts[size_t(column)], set.firstRowTop + row * set.rowStep, set.width, set.height);
        // The empty corner above the side headings still takes number 1, so the cells after it
        // keep their row and column.
        cell.shown = !(t.layout == TemplateLayout::HeadingRowAndColumn && n == 1);
        const bool headingRow =
            t.layout == TemplateLayout::HeadingRow || t.layout == TemplateLayout::HeadingRowAndColumn;
        cell.heading = cell.shown && ((headingRow && row == 0) || (rowsStartWithHeading(t.layout) && column == 0));
    }
    return grid;
}

QStringList ComposeTemplateLines(const TemplateFields &f)
{
    const int index = f.templateIndex >= 0 && f.templateIndex < TemplateCount ? f.templateIndex : 0;
    const TableTemplate &t = TableTemplates()[size_t(index)];
    const int columns = t.columns;
    // Built once and put on the title and on each cell written by the lambda below; the empty
    // corner heading goes without.
    const QString cellAttributes =
        horizontal(f.cellAlign) + vertical(f.cellValign) +
        (f.colour.isEmpty() ? QString() : QStringLiteral(" BGCOLOR=") + QuotedValue(f.colour));
    auto cell = [&cellAttributes](const char *tag, const QString &content) {
        return QLatin1Char('<') + QLatin1String(tag) + cellAttributes + QLatin1Char('>') + content +
               QStringLiteral("</") + QLatin1String(tag) + QLatin1Char('>');
    };
    const QString emptyHeading = QStringLiteral("<TH></TH>");
    const QString rowOpen = QStringLiteral("<TR>");
    const QString rowClose = QStringLiteral("</TR>");

    QStringList lines;
    lines.append(QStringLiteral("<TABLE") + number("WIDTH", f.width, "%") + horizontal(f.tableAlign) +
                 vertical(f.tableValign) + number("BORDER", f.border) + number("CELLPADDING", f.padding) +
                 number("CELLSPACING", f.spacing) + QLatin1Char('>'));
    if (!f.caption.isEmpty())
        lines.append(QStringLiteral("<CAPTION>") + f.caption + QStringLiteral("</CAPTION>"));

    int firstDataCell = 1;
    if (hasTitle(t.layout)) {
        // An empty title drops the whole row instead of leaving a blank one.
        if (!f.cells[0].isEmpty()) {
            lines.append(rowOpen);
            const bool side = t.layout == TemplateLayout::TitleAndSideHeading;
            if (side)
                lines.append(emptyHeading);
            // With side headings the empty heading already fills the first column, so a
            // four-column template spans 3 here and the row still adds up to 4.
            lines.append(QStringLiteral("<TH COLSPAN=") + QString::number(side ? columns - 1 : columns) +
                         cellAttributes + QLatin1Char('>') + f.cells[0] + QStringLiteral("</TH>"));
            lines.append(rowClose);
        }
    } else {
        // Cells 1 to the column count form the heading row, so with four columns the data starts
        // at cell 5.
        firstDataCell = columns + 1;
        bool any = false;
        for (int k = 1; k <= columns; ++k)
            any = any || !f.cells[size_t(k)].isEmpty();
        if (any) {
            lines.append(rowOpen);
            for (int k = 1; k <= columns; ++k) {
                if (t.layout == TemplateLayout::HeadingRowAndColumn && k == 1)
                    lines.append(emptyHeading);
                else
                    lines.append(cell("TH", f.cells[size_t(k)]));
            }
            lines.append(rowClose);
        }
    }

    // 24 divides by 2, 3 and 4, so the last row is always full and no index passes 24. With four
    // columns the last pass starts at 21 and reads up to 24.
    for (int first = firstDataCell; first + columns - 1 < TemplateCellCount; first += columns) {
        bool any = false;
        for (int n = first; n < first + columns; ++n)
            any = any || !f.cells[size_t(n)].isEmpty();
        // A row is skipped only when all its cells are empty. One filled cell is enough to write
        // the whole row, which keeps the columns lined up.
        if (!any)
            continue;
        lines.append(rowOpen);
        for (int n = first; n < first + columns; ++n) {
            const bool heading = n == first && rowsStartWithHeading(t.layout);
            lines.append(cell(heading ? "TH" : "TD", f.cells[size_t(n)]));
        }
        lines.append(rowClose);
    }
    lines.append(QStringLiteral("</TABLE>"));
    return lines;
}

QString TemplateScript(const TemplateFields &fields)
{
    QString script;
    // The key name is added outside Literal, so it is sent as a key press and not as text. The
    // last line gets one too, leaving the caret below the table.
    for (const QString &line : ComposeTemplateLines(fields))
        script += Literal(line) + QStringLiteral("{Enter}");
    return script;
}
