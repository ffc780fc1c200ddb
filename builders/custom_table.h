#pragma once

#include "builders/spin_values.h"

#include <QString>
#include <QStringList>

#include <array>

// What the custom table builder composes: a table of up to ten rows, each
// with at most one heading cell and any number of data cells.

// The alignment lists; the empty first entry writes no attribute.
QStringList HorizontalAlignments(); // "", "Left", "Center", "Right"
QStringList VerticalAlignments();   // "", "Top", "Middle", "Bottom", "Baseline"

// The spins: border, spacing and padding run blank, 1 .. 25; the spans
// blank, 1 .. 10; the table and column widths blank, 10 .. 100 in tens (a
// percentage).
inline constexpr BlankSpin TableCountSpin{1, 1, 25};
inline constexpr BlankSpin SpanSpin{1, 1, 10};
inline constexpr BlankSpin PercentSpin{10, 10, 100};

struct TableRow {
    QString align; // the row's chosen entries ("Center"), empty for none
    QString valign;
    QString heading; // the heading cell's text; empty for no heading cell
    QString headAlign;
    QString headValign;
    QString headRowSpan; // blank or a number
    QString headColSpan;
    QString headWidth; // percent
    QStringList cells; // the data cells, in the order added
    QString dataAlign;
    QString dataValign;
    QString dataRowSpan;
    QString dataColSpan;
};

struct TableFields {
    QString width; // percent
    QString border;
    QString spacing;
    QString padding;
    QString caption;
    std::array<TableRow, 10> rows;
};

// The table's lines, as the document and the preview show them. Rows with
// neither a heading nor a data cell are left out. Every text is used as
// typed.
QStringList ComposeTableLines(const TableFields &fields);

// What OK types: the table on new lines below the caret's line (so a
// selection is never replaced), the caret ending on the line after it.
QString TableScript(const TableFields &fields);

// The preview page written to table.htm (without the file's final line
// break): the table inside HTML and BODY, an empty line before it.
QString TablePreviewPage(const TableFields &fields);
