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
    const QRectF r(1, 0.5, 8, 5);
    QPolygonF t;
    if (up)
        t << QPointF(r.center().x(), r.top()) << QPointF(r.right(), r.bottom()) << QPointF(r.left(), r.bottom());
    else
        t << QPointF(r.left(), r.top()) << QPointF(r.right(), r.top()) << QPointF(r.center().x(), r.bottom());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 48));
    p.drawPolygon(t);
    return QIcon(pixmap);
}

} // namespace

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
