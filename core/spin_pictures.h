#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

// `ArrowUp` and `ArrowDown`: the pictures of every spin button, in the
// palette's text colour (see PalettePicture).
QIcon ArrowUpPicture();
QIcon ArrowDownPicture();

// A filled triangle pointing up or down inside `r`, as on the spin arrows.
void DrawArrow(QPainter &p, bool up, const QRectF &r, const QColor &color);
