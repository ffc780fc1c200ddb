#pragma once

#include <QProxyStyle>

// The desktop's own style for the menus, with separators that show: a line
// in the palette's middle shade with room above and below it, so that it
// stays apart from a highlighted item next to it. The style's own line is
// a faint pixel that a highlight beside it swallows.
class MenuStyle : public QProxyStyle {
    Q_OBJECT

public:
    // One for every menu of the program, kept by the application.
    static MenuStyle *instance();

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
};
