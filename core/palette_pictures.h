#pragma once

#include <QColor>
#include <QIcon>
#include <QIconEngine>
#include <QPixmap>
#include <QSize>

#include <functional>

class QPainter;

// The colours drawn line art takes from the application's palette, so that a
// picture reads on a light and on a dark desktop alike.
struct PictureInk {
    QColor ink;   // lines and letters: the window's text colour
    QColor paper; // pages, frames and holes: the colour behind text in a text box

    // A tone between paper (0) and ink (1), for faces and shading.
    QColor shade(qreal towardsInk) const;
    bool operator==(const PictureInk &other) const = default;

    static PictureInk current();
};

// The disabled look of a drawn picture: grey and faint on a light or a dark
// bar alike. The style's own disabled mode only greys the colours, and line
// art in the text colour is grey already.
QPixmap DisabledPicture(const QPixmap &pixmap);

// A picture of `size` drawn by `draw` on a transparent canvas in the current
// palette's colours, for normal and for twice-dense screens, with its disabled
// look. It is drawn when first shown, and again when the application's palette
// has changed since, so that a button shows it in the new colours as soon as
// it repaints for the change.
using DrawPicture = std::function<void(QPainter &, const PictureInk &)>;
QIcon PalettePicture(QSize size, DrawPicture draw);

// An icon engine that hands every request on to the picture `picture()`
// gives: for pictures that are made only when first shown, or drawn again.
class DeferredPictureEngine : public QIconEngine {
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    // Sizes here are device pixels, as the icon asks its engine.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override { return false; }

protected:
    virtual const QIcon &picture() = 0;
};
