/*
 * Draws the spin buttons' arrows as filled triangles; the two icons are built on first request and
 * then shared.
 */
#include "core/spin_pictures.h"

#include "core/palette_pictures.h"

#include <QPainter>
#include <QPolygonF>

namespace {

QIcon arrowPicture(bool up)
{
    return PalettePicture(
        QSize(10, 6), [up](QPainter &p, const PictureInk &ink) { DrawArrow(p, up, QRectF(1, 0.5, 8, 5), ink.ink); });
}

} // namespace

void DrawArrow(QPainter &p, bool up, const QRectF &r, const QColor &color)
{
    QPolygonF t;
    if (up)
        t << QPointF(r.center().x(), r.top()) << QPointF(r.right(), r.bottom()) << QPointF(r.left(), r.bottom());
    else
        t << QPointF(r.left(), r.top()) << QPointF(r.right(), r.top()) << QPointF(r.center().x(), r.bottom());
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(t);
}

QIcon ArrowUpPicture()
{
    // The kept icon still follows the palette: its engine compares colours whenever it is shown
    // and passes the new ink to the drawing function.
    static const QIcon icon = arrowPicture(true);
    return icon;
}

QIcon ArrowDownPicture()
{
    static const QIcon icon = arrowPicture(false);
    return icon;
}
