/*
 * Gives menu separators without text a height of about half a text line and draws them as a thin
 * line, leaving everything else to the base style. Sizing and drawing ask the same test which
 * items are meant, so the space reserved and the line painted belong together. One shared style
 * object, owned by the application, serves all callers.
 */
#include "app/menu_style.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>

namespace {

bool plainSeparator(const QStyleOption *option)
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    return item && item->menuItemType == QStyleOptionMenuItem::Separator && item->text.isEmpty();
}

} // namespace

MenuStyle *MenuStyle::instance()
{
    // The QPointer becomes null when the application deletes the style, so a later call makes a
    // new one instead of returning a dangling pointer.
    static QPointer<MenuStyle> style;
    if (!style) {
        style = new MenuStyle;
        style->setParent(qApp);
    }
    return style;
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                  const QWidget *widget) const
{
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    // A font height of 16 gives at least 9 pixels; a taller size from the base style is kept.
    if (type == CT_MenuItem && plainSeparator(option))
        s.setHeight(qMax(s.height(), option->fontMetrics.height() / 2 + 1));
    return s;
}

void MenuStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    if (element != CE_MenuItem || !plainSeparator(option)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The menu's panel is painted already: only the line.
    const QRect r = option->rect;
    const int margin = option->fontMetrics.height() / 3;
    painter->save();
    painter->setPen(QPen(option->palette.color(QPalette::Mid), 1));
    const int y = r.top() + r.height() / 2;
    painter->drawLine(r.left() + margin, y, r.right() - margin, y);
    painter->restore();
}
