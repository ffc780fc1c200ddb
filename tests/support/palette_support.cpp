/*
 * Gives tests a fixed dark palette, a scope that applies a palette to the whole application and
 * puts the former one back, and a measure of how strongly a picture stands out from a background.
 */
#include "tests/support/palette_support.h"

#include "documents/html_highlighter.h"

#include <QApplication>
#include <QImage>

#include <algorithm>

QPalette DarkDesktopPalette()
{
    const QColor window(0x35, 0x35, 0x35);
    const QColor text(0xe8, 0xe8, 0xe8);
    QPalette p(window);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        p.setColor(role, text);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    p.setColor(QPalette::AlternateBase, QColor(0x2c, 0x2c, 0x2c));
    p.setColor(QPalette::Mid, QColor(0x24, 0x24, 0x24));
    p.setColor(QPalette::Highlight, QColor(0x3d, 0x6e, 0xb4));
    p.setColor(QPalette::HighlightedText, Qt::white);
    // Has to follow the first loop: setColor without a group writes all groups, Disabled included,
    // and would overwrite this grey.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return p;
}

// The old palette is saved before the body replaces it. Nested scopes must end in reverse order to
// restore the right one.
ApplicationPaletteScope::ApplicationPaletteScope(const QPalette &palette) : m_old(QApplication::palette())
{
    QApplication::setPalette(palette);
}

ApplicationPaletteScope::~ApplicationPaletteScope()
{
    QApplication::setPalette(m_old);
}

double StrongestContrast(const QPixmap &picture, const QColor &background)
{
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor under = background.toRgb();
    // An empty picture returns this starting value.
    double strongest = 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const double a = qAlpha(p) / 255.0;
            // Blends one channel by alpha and rounds to nearest: 232 over 53 at alpha 128 gives
            // 142.85, so 143.
            const auto over = [a](int top, int bottom) { return int(top * a + bottom * (1 - a) + 0.5); };
            const QColor seen(over(qRed(p), under.red()), over(qGreen(p), under.green()), over(qBlue(p), under.blue()));
            strongest = std::max(strongest, ContrastRatio(seen, under));
        }
    }
    return strongest;
}
