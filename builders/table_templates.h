#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

// What the table template dialog composes: one of ten fixed table layouts,
// filled cell by cell. Cell 0 is the title cell; cells 1 to 24 are read row
// by row, as many to a row as the template has columns.

inline constexpr int TemplateCount = 10;
inline constexpr int TemplateCellCount = 25;

// How a layout turns into rows.
enum class TemplateLayout {
    Title = 1,               // a title row over all columns; data rows
    TitleAndSideHeading = 2, // a title row over all columns but the first; rows start with a heading
    HeadingRow = 3,          // a row of column headings; data rows
    HeadingRowAndColumn = 4, // column headings after an empty corner; rows start with a heading
};

struct TableTemplate {
    QString name; // "Template A"
    int columns;  // 2, 3 or 4
    TemplateLayout layout;
};

// The ten templates, "Template A" to "Template J", in the order of the list.
const std::array<TableTemplate, TemplateCount> &TableTemplates();
QStringList TemplateNames();

// The design's lengths are in twips; this is the one place they become
// pixels (15 twips to a pixel).
constexpr int TwipsToPixels(int twips)
{
    return twips / 15;
}

// One cell of a template as the grid shows it.
struct TemplateCell {
    bool shown = false;
    bool heading = false; // drawn yellow
    QRect place;          // in pixels, inside the grid's frame
};
using TemplateGrid = std::array<TemplateCell, TemplateCellCount>;

// The cells of template `index` (0 for "Template A"); an index out of range
// gives "Template A".
TemplateGrid TemplateCells(int index);

// The alignment choices of the two alignment tabs; the index of each is its
// option button's, None writes nothing.
enum class HorizontalAlign { Left = 0, Center = 1, Right = 2, None = 3 };
enum class VerticalAlign { Top = 0, Middle = 1, Bottom = 2, None = 3 };

using TemplateContents = std::array<QString, TemplateCellCount>;

struct TemplateFields {
    int templateIndex = 0;
    TemplateContents cells; // by cell number; kept across templates
    int width = 0;          // percent; 0 writes nothing, as for the three below
    int border = 0;
    int spacing = 0;
    int padding = 0;
    QString caption;
    HorizontalAlign tableAlign = HorizontalAlign::None;
    VerticalAlign tableValign = VerticalAlign::None;
    HorizontalAlign cellAlign = HorizontalAlign::None;
    VerticalAlign cellValign = VerticalAlign::None;
    QString colour; // "#" + six hex digits, or empty
};

// The table's lines as they land in the document. Every cell text and the
// caption are used as typed.
QStringList ComposeTemplateLines(const TemplateFields &fields);

// What OK types at the caret: the lines, each followed by a line break; a
// selection is replaced. Texts come out character for character.
QString TemplateScript(const TemplateFields &fields);
