#pragma once

// The table both template tests make, by fields and through the dialog: a
// title and two filled rows, the cells centred, 80% wide with a border of 2.

#include "builders/table_templates.h"

#include <QString>
#include <QStringList>

inline TemplateFields pricesFields(int templateIndex)
{
    TemplateFields f;
    f.templateIndex = templateIndex;
    f.cells[0] = QStringLiteral("Prices");
    f.cells[1] = QStringLiteral("Apple");
    f.cells[2] = QStringLiteral("1.20");
    f.cells[5] = QStringLiteral("Pear");
    f.cells[6] = QStringLiteral("0.90");
    f.cellAlign = HorizontalAlign::Center;
    f.width = 80;
    f.border = 2;
    return f;
}

// Those fields in Template A, line by line.
inline const QStringList kPricesInTemplateA = {
    "<TABLE WIDTH=80% BORDER=2>",
    "<TR>",
    "<TH COLSPAN=4 ALIGN=center>Prices</TH>",
    "</TR>",
    "<TR>",
    "<TD ALIGN=center>Apple</TD>",
    "<TD ALIGN=center>1.20</TD>",
    "<TD ALIGN=center></TD>",
    "<TD ALIGN=center></TD>",
    "</TR>",
    "<TR>",
    "<TD ALIGN=center>Pear</TD>",
    "<TD ALIGN=center>0.90</TD>",
    "<TD ALIGN=center></TD>",
    "<TD ALIGN=center></TD>",
    "</TR>",
    "</TABLE>",
};
