/*
 * Draws icons in the palette's colours and caches the result. Paint and pixmap requests go through
 * DeferredPictureEngine to picture(), which compares the present ink with the one last used and
 * calls render() again if they differ. The drawing function is kept as long as the engine and may
 * run many times, so whatever it captures must stay valid.
 */
#include "core/palette_pictures.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <utility>

namespace {

class PalettePictureEngine : public DeferredPictureEngine {
public:
    PalettePictureEngine(QSize size, DrawPicture draw) : m_size(size), m_draw(std::move(draw)) {}

    QIconEngine *clone() const override { return new PalettePictureEngine(*this); }
    QString key() const override { return QStringLiteral("PalettePictureEngine"); }

protected:
    const QIcon &picture() override
    {
        const PictureInk now = PictureInk::current();
        // The first call finds no picture; later ones redraw only after a colour change. m_ink is
        // set first because render() draws with it.
        if (m_picture.isNull() || now != m_ink) {
            m_ink = now;
            m_picture = render();
        }
        return m_picture;
    }

private:
    QIcon render() const
    {
        QIcon icon;
        // A 10 by 6 picture gets pixmaps of 10 by 6 and 20 by 12; the device pixel ratio lets the
        // drawing function use the same 10 by 6 coordinates on both.
        for (const int scale : {1, 2}) {
            QPixmap pixmap(m_size * scale);
            pixmap.setDevicePixelRatio(scale);
            pixmap.fill(Qt::transparent);
            {
                // The block ends the painter before the pixmap goes into the icon.
                QPainter p(&pixmap);
                p.setRenderHint(QPainter::Antialiasing);
                p.setRenderHint(QPainter::TextAntialiasing);
                m_draw(p, m_ink);
            }
            icon.addPixmap(pixmap);
            icon.addPixmap(DisabledPicture(pixmap), QIcon::Disabled);
        }
        return icon;
    }

    QSize m_size;
    DrawPicture m_draw;
    PictureInk m_ink;
    QIcon m_picture;
};

} // namespace

QColor PictureInk::shade(qreal towardsInk) const
{
    // At 0.25, a channel going from paper 1.0 to ink 0.0 becomes 0.75.
    const auto blend = [towardsInk](float from, float to) { return from + (to - from) * float(towardsInk); };
    const QColor a = paper.toRgb();
    const QColor b = ink.toRgb();
    return QColor::fromRgbF(blend(a.redF(), b.redF()), blend(a.greenF(), b.greenF()), blend(a.blueF(), b.blueF()));
}

PictureInk PictureInk::current()
{
    const QPalette palette = QGuiApplication::palette();
    return {palette.color(QPalette::Active, QPalette::WindowText), palette.color(QPalette::Active, QPalette::Base)};
}

QPixmap DisabledPicture(const QPixmap &pixmap)
{
    // This format stores colour unmultiplied by alpha, so the alpha can be lowered on its own.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            // An opaque pixel's alpha of 255 becomes 102; a transparent one stays at 0.
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 5);
        }
    }
    QPixmap faded = QPixmap::fromImage(image);
    faded.setDevicePixelRatio(pixmap.devicePixelRatio());
    return faded;
}

QIcon PalettePicture(QSize size, DrawPicture draw)
{
    return QIcon(new PalettePictureEngine(size, std::move(draw)));
}

void DeferredPictureEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    picture().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap DeferredPictureEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return picture().pixmap(size, 1.0, mode, state);
}

QPixmap DeferredPictureEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    // QIcon takes a logical size and a ratio: 20 by 12 device pixels at scale 2 are asked for as
    // 10 by 6.
    return picture().pixmap(size / scale, scale, mode, state);
}

QSize DeferredPictureEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return pixmap(size, mode, state).size();
}

QList<QSize> DeferredPictureEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return picture().availableSizes(mode, state);
}
