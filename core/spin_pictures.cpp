#include "core/spin_pictures.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace {

QIcon arrowPicture(bool up)
{
    QPixmap pixmap(10, 6);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    DrawArrow(p, up, QRectF(1, 0.5, 8, 5), QColor(40, 40, 48));
    return QIcon(pixmap);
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
    static const QIcon icon = arrowPicture(true);
    return icon;
}

QIcon ArrowDownPicture()
{
    static const QIcon icon = arrowPicture(false);
    return icon;
}
