#pragma once

#include <QColor>
#include <QPalette>
#include <QPixmap>

// A dark desktop palette, as a dark theme sets it on the application.
QPalette DarkDesktopPalette();

// Sets the application's palette for its lifetime, then puts the old one back.
class ApplicationPaletteScope {
public:
    explicit ApplicationPaletteScope(const QPalette &palette);
    ~ApplicationPaletteScope();
    ApplicationPaletteScope(const ApplicationPaletteScope &) = delete;
    ApplicationPaletteScope &operator=(const ApplicationPaletteScope &) = delete;

private:
    QPalette m_old;
};

// The highest contrast ratio any pixel of `picture` has with `background`,
// each pixel laid over that background as a bar shows it.
double StrongestContrast(const QPixmap &picture, const QColor &background);
