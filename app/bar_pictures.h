#pragma once

#include <QIcon>
#include <QString>

// The pictures of the bar buttons. A button takes the desktop theme's icon
// when the theme has `themeName`, otherwise our own picture `name`, drawn so
// that it is crisp on any screen. Both are settled when the picture is first
// shown and kept from then on. Our pictures draw their lines, pages and greys
// in the palette's colours, again whenever it changes. A disabled button shows
// its picture grey and faint (a theme's picture in the desktop style's
// disabled look). The names:
//   new open save saveas print copy cut paste undo browser exit
//   bold italic underline ordered unordered rule image imagelink link
//   exanchor inanchor anchor left center right table bullets template
//   thumbnail form convert macros macrobar, and the digits "1" to "15".
QIcon BarPicture(const QString &name, const QString &themeName = QString());
