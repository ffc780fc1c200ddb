/*
 * Supplies the icons of the bar buttons. BarPicture wraps a name in a BarPictureEngine, which on
 * first need takes the desktop theme's icon or asks drawn() for one of our own. drawn() keeps one
 * QIcon a name, and its painting callback puts a Canvas over the painter and lets draw() choose
 * the shapes by name. Coordinates are units of a square of side kSize, and the half-unit offsets
 * put thin outlines on whole pixels at that size.
 */
#include "app/bar_pictures.h"

#include "core/palette_pictures.h"
#include "core/spin_pictures.h"

#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Side of the square the pictures are laid out in. The shapes use literal coordinates made for
// this value, so changing it alone would not rescale them.
constexpr int kSize = 20;
// Line art, pages and greys follow the palette (PictureInk); these colours
// belong to the things drawn and read on a light or a dark bar.
const QColor kBlue(46, 104, 178);
const QColor kGreen(48, 140, 70);
const QColor kRed(196, 52, 44);
const QColor kGold(222, 170, 40);
const QColor kLid(246, 210, 110);
const QColor kSky(214, 232, 250);
const QColor kWood(196, 150, 90);
const QColor kHeading(180, 200, 230);

// The pens, brushes and small shapes the pictures are put together from. It holds references to
// the painter and to the PictureInk, so it must not outlive the paint call that made it. The
// helpers change the painter's pen and brush and do not restore them, so code that paints through
// p directly has to set its own first.
class Canvas {
public:
    // The initialisers read the parameter colours, not the member of that name, which is declared
    // last and so is not yet bound while ink, paper, face and blue are set.
    Canvas(QPainter &painter, const PictureInk &colours)
        : p(painter), ink(colours.ink), paper(colours.paper), face(colours.shade(0.08)),
          // On a dark bar the blue of links and globes needs more light to be seen.
          blue(colours.ink.lightness() > colours.paper.lightness() ? kBlue.lighter(150) : kBlue), colours(colours)
    {
    }

    // A sheet with its top right corner cut off by 3 units: the default rectangle ends at x 15.5,
    // so the top edge stops at 12.5 and the slant meets the right side at y 5.5.
    void page(QRectF r = QRectF(4.5, 2.5, 11, 15))
    {
        QPainterPath path;
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right() - 3, r.top());
        path.lineTo(r.right(), r.top() + 3);
        path.lineTo(r.right(), r.bottom());
        path.lineTo(r.left(), r.bottom());
        path.closeSubpath();
        p.setPen(QPen(ink, 1));
        p.setBrush(paper);
        p.drawPath(path);
    }
    // An invalid colour, the default, stands for the ink, as it does in glyph(). With y 7, a count
    // of 2 and the default step, the lines lie at 7 and 10.
    void lines(qreal x, qreal y, qreal w, int count, qreal step = 3, QColor c = QColor())
    {
        p.setPen(QPen(c.isValid() ? c : ink, 1.2));
        for (int i = 0; i < count; ++i)
            p.drawLine(QPointF(x, y + i * step), QPointF(x + w, y + i * step));
    }
    // The text is centred in r, and its size is in the painter's units, so it scales along with
    // the shapes around it.
    void glyph(const QString &text, QRectF r, int pixels, bool bold = false, bool italic = false,
               bool underline = false, QColor c = QColor())
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(pixels);
        f.setBold(bold);
        f.setItalic(italic);
        f.setUnderline(underline);
        p.setFont(f);
        p.setPen(c.isValid() ? c : ink);
        p.drawText(r, Qt::AlignCenter, text);
    }
    void full(const QString &text, int pixels, bool bold = false, bool italic = false, bool underline = false)
    {
        glyph(text, QRectF(0, 0, kSize, kSize), pixels, bold, italic, underline);
    }
    void dot(QPointF at, qreal radius, QColor c)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(at, radius, radius);
    }
    // An invalid fill, the default, means the paper colour. The fill covers what lies beneath, so
    // frames have to be drawn from back to front.
    void frame(QRectF r, QColor fill = QColor())
    {
        p.setPen(QPen(ink, 1));
        p.setBrush(fill.isValid() ? fill : paper);
        p.drawRect(r);
    }
    // The hill and the sun are placed by fractions of r, so that one shape serves the large image
    // and the small thumbnail. The frame goes first because its sky would cover them, and the hill
    // keeps 1 unit away from the outline.
    void mountain(QRectF r)
    {
        frame(r, kSky);
        QPainterPath hill;
        hill.moveTo(r.left() + 1, r.bottom() - 1);
        hill.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.45);
        hill.lineTo(r.left() + r.width() * 0.6, r.top() + r.height() * 0.7);
        hill.lineTo(r.left() + r.width() * 0.75, r.top() + r.height() * 0.55);
        hill.lineTo(r.right() - 1, r.bottom() - 1);
        hill.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawPath(hill);
        dot(QPointF(r.right() - r.width() * 0.25, r.top() + r.height() * 0.28), 1.6, kGold);
    }
    // Two links of 7 by 4 units, the second shifted by 4.5 and 2.5 so that they overlap; without a
    // brush, both outlines stay visible where they cross.
    void chain(QPointF at)
    {
        p.setPen(QPen(blue, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(at.x(), at.y(), 7, 4), 2, 2);
        p.drawRoundedRect(QRectF(at.x() + 4.5, at.y() + 2.5, 7, 4), 2, 2);
    }
    void anchor(QPointF c, QColor color = QColor())
    {
        p.setPen(QPen(color.isValid() ? color : blue, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(c.x(), c.y() - 5), 1.6, 1.6);
        p.drawLine(QPointF(c.x(), c.y() - 3.4), QPointF(c.x(), c.y() + 5));
        p.drawLine(QPointF(c.x() - 3, c.y() - 1.5), QPointF(c.x() + 3, c.y() - 1.5));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock:
        // this one starts at 200 degrees and sweeps 140 through the bottom to 340.
        p.drawArc(QRectF(c.x() - 5, c.y() - 2, 10, 7), 200 * 16, 140 * 16);
    }
    void arrow(bool up, QRectF r, QColor c) { DrawArrow(p, up, r, c); }

    QPainter &p;
    const QColor ink;
    const QColor paper;
    const QColor face; // a key or a panel behind ink
    const QColor blue;
    const PictureInk &colours;
};

// Draws four rows, 14 and 9 units wide by turns. The wide rows start at 3 whatever the alignment
// (17 - 14 and 10 - 7 both give 3), so it is the short ones that show it: they start at 3 for
// left, 8 for right and 5.5 for centre. Any value other than left or right is centred.
void align(Canvas &c, Qt::Alignment a)
{
    c.p.setPen(QPen(c.ink, 1.4));
    const qreal widths[] = {14, 9, 14, 9};
    for (int i = 0; i < 4; ++i) {
        const qreal w = widths[i];
        const qreal x = a == Qt::AlignLeft ? 3 : a == Qt::AlignRight ? 17 - w : 10 - w / 2;
        c.p.drawLine(QPointF(x, 5 + i * 3.5), QPointF(x + w, 5 + i * 3.5));
    }
}

// Chooses the picture by its name, numbers first. A name that fits no branch still gives a visible
// button, through the last branch.
void draw(Canvas &c, const QString &n)
{
    bool number = false;
    // A name such as "bold" leaves number false and goes on to the comparisons below. "7" gives a
    // key with a 7 of size 12; "12" takes size 10, so that two digits fit.
    const int digit = n.toInt(&number);
    if (number) {
        c.p.setPen(QPen(c.ink, 1));
        c.p.setBrush(c.face);
        c.p.drawRoundedRect(QRectF(1.5, 2.5, 17, 15), 3, 3);
        c.glyph(QString::number(digit), QRectF(1.5, 2.5, 17, 15), digit > 9 ? 10 : 12, true);
        return;
    }
    if (n == QLatin1String("new")) {
        c.page();
        c.dot(QPointF(15, 5), 3, kGold);
    } else if (n == QLatin1String("open")) {
        c.p.setPen(QPen(c.ink, 1));
        c.p.setBrush(kGold);
        c.p.drawRect(QRectF(2.5, 6.5, 15, 10));
        c.p.setBrush(kLid);
        QPolygonF lid;
        lid << QPointF(4.5, 9.5) << QPointF(19, 9.5) << QPointF(16.5, 16.5) << QPointF(2.5, 16.5);
        c.p.drawPolygon(lid);
    } else if (n == QLatin1String("save") || n == QLatin1String("saveas")) {
        // Both names share the disk; save-as adds a red A on top of it, hence the second test
        // inside the branch.
        c.frame(QRectF(3.5, 3.5, 13, 13), c.blue);
        c.frame(QRectF(6.5, 3.5, 7, 5));
        c.frame(QRectF(5.5, 11.5, 9, 5), c.colours.shade(0.15));
        if (n == QLatin1String("saveas"))
            c.glyph(QStringLiteral("A"), QRectF(9, 8, 11, 12), 9, true, false, false, kRed);
    } else if (n == QLatin1String("print")) {
        c.frame(QRectF(6.5, 2.5, 7, 6));
        c.frame(QRectF(2.5, 8.5, 15, 6), c.colours.shade(0.3));
        c.frame(QRectF(5.5, 12.5, 9, 5));
    } else if (n == QLatin1String("copy")) {
        c.page(QRectF(2.5, 2.5, 9, 12));
        // Painted after the first sheet, so it hides the part it overlaps and seems to lie in
        // front.
        c.page(QRectF(8.5, 5.5, 9, 12));
    } else if (n == QLatin1String("cut")) {
        c.p.setPen(QPen(c.ink, 1.5));
        c.p.drawLine(QPointF(6, 3), QPointF(13, 13));
        c.p.drawLine(QPointF(14, 3), QPointF(7, 13));
        c.p.setBrush(Qt::NoBrush);
        c.p.setPen(QPen(kRed, 1.5));
        c.p.drawEllipse(QPointF(6, 15), 2.5, 2.5);
        c.p.drawEllipse(QPointF(14, 15), 2.5, 2.5);
    } else if (n == QLatin1String("paste")) {
        c.frame(QRectF(3.5, 3.5, 11, 14), kWood);
        c.frame(QRectF(6.5, 2.5, 5, 3), c.colours.shade(0.45));
        c.page(QRectF(8.5, 7.5, 9, 10));
    } else if (n == QLatin1String("undo")) {
        c.p.setPen(QPen(c.blue, 2));
        c.p.setBrush(Qt::NoBrush);
        // Starts at the bottom (-90 degrees) and runs 220 degrees counter-clockwise, up the right
        // side and over the top to 130 degrees, close to where the arrow is put.
        c.p.drawArc(QRectF(5, 5, 11, 10), -90 * 16, 220 * 16);
        c.arrow(true, QRectF(2, 6, 6, 5), c.blue);
    } else if (n == QLatin1String("browser")) {
        c.p.setPen(QPen(c.blue, 1.2));
        c.p.setBrush(kSky);
        c.p.drawEllipse(QPointF(10, 10), 7.5, 7.5);
        c.p.setBrush(Qt::NoBrush);
        c.p.drawEllipse(QPointF(10, 10), 3.5, 7.5);
        c.p.drawLine(QPointF(2.5, 10), QPointF(17.5, 10));
    } else if (n == QLatin1String("exit")) {
        c.frame(QRectF(3.5, 2.5, 9, 15), kWood);
        c.p.setPen(QPen(kRed, 2));
        c.p.drawLine(QPointF(9, 10), QPointF(18, 10));
        QPolygonF head;
        head << QPointF(14, 6) << QPointF(19, 10) << QPointF(14, 14);
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(kRed);
        c.p.drawPolygon(head);
    } else if (n == QLatin1String("bold")) {
        c.full(QStringLiteral("B"), 15, true);
    } else if (n == QLatin1String("italic")) {
        c.full(QStringLiteral("I"), 15, false, true);
    } else if (n == QLatin1String("underline")) {
        c.full(QStringLiteral("U"), 14, false, false, true);
    } else if (n == QLatin1String("ordered") || n == QLatin1String("unordered") || n == QLatin1String("bullets")) {
        // The rows are centred at 5, 10 and 15. The marker in front is all that differs: a number,
        // a dot in ink, or dots in red, green and blue from top to bottom.
        for (int i = 0; i < 3; ++i) {
            const qreal y = 5 + i * 5;
            if (n == QLatin1String("ordered"))
                c.glyph(QString::number(i + 1), QRectF(1, y - 3.5, 6, 7), 7, true);
            else
                c.dot(QPointF(4, y), 1.8,
                      n == QLatin1String("bullets") ? (i == 0   ? kRed
                                                       : i == 1 ? kGreen
                                                                : c.blue)
                                                    : c.ink);
            c.lines(8, y, 10, 1);
        }
    } else if (n == QLatin1String("rule")) {
        c.lines(3, 5, 14, 1, 3, c.colours.shade(0.5));
        c.p.setPen(QPen(c.ink, 2.4));
        c.p.drawLine(QPointF(2, 10), QPointF(18, 10));
        c.lines(3, 15, 14, 1, 3, c.colours.shade(0.5));
    } else if (n == QLatin1String("image")) {
        c.mountain(QRectF(2.5, 4.5, 15, 11));
    } else if (n == QLatin1String("imagelink")) {
        c.mountain(QRectF(2.5, 2.5, 12, 9));
        c.chain(QPointF(6, 12.5));
    } else if (n == QLatin1String("thumbnail")) {
        c.mountain(QRectF(7.5, 7.5, 10, 8));
        c.frame(QRectF(2.5, 2.5, 5, 4), kSky);
    } else if (n == QLatin1String("link")) {
        c.chain(QPointF(3.5, 7.5));
    } else if (n == QLatin1String("exanchor")) {
        c.page(QRectF(2.5, 2.5, 8, 11));
        c.anchor(QPointF(14, 11));
    } else if (n == QLatin1String("inanchor")) {
        c.anchor(QPointF(6, 10));
        c.p.setPen(QPen(c.blue, 1.4));
        c.p.drawLine(QPointF(11, 10), QPointF(17, 10));
        QPolygonF head;
        head << QPointF(14, 7) << QPointF(18, 10) << QPointF(14, 13);
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(c.blue);
        c.p.drawPolygon(head);
    } else if (n == QLatin1String("anchor")) {
        c.anchor(QPointF(10, 10), c.ink);
    } else if (n == QLatin1String("left")) {
        align(c, Qt::AlignLeft);
    } else if (n == QLatin1String("center")) {
        align(c, Qt::AlignHCenter);
    } else if (n == QLatin1String("right")) {
        align(c, Qt::AlignRight);
    } else if (n == QLatin1String("table") || n == QLatin1String("template")) {
        // A template is a table with a coloured heading band. The band is filled before the grid
        // is drawn, as it would otherwise cover the upper ends of the vertical lines.
        c.frame(QRectF(2.5, 3.5, 15, 13));
        if (n == QLatin1String("template"))
            c.frame(QRectF(2.5, 3.5, 15, 4), kHeading);
        c.p.setPen(QPen(c.ink, 1));
        c.p.drawLine(QPointF(7.5, 3.5), QPointF(7.5, 16.5));
        c.p.drawLine(QPointF(12.5, 3.5), QPointF(12.5, 16.5));
        c.p.drawLine(QPointF(2.5, 7.5), QPointF(17.5, 7.5));
        c.p.drawLine(QPointF(2.5, 12), QPointF(17.5, 12));
    } else if (n == QLatin1String("form")) {
        c.frame(QRectF(2.5, 2.5, 15, 15));
        c.frame(QRectF(5.5, 5.5, 9, 3));
        c.frame(QRectF(5.5, 10.5, 3, 3));
        c.lines(10, 12, 5, 1);
    } else if (n == QLatin1String("convert")) {
        c.page(QRectF(2.5, 2.5, 9, 12));
        c.lines(4.5, 7, 5, 2);
        c.glyph(QStringLiteral("<>"), QRectF(8, 9, 12, 10), 8, true, false, false, c.blue);
    } else if (n == QLatin1String("macros")) {
        c.p.setPen(QPen(c.ink, 1));
        c.p.setBrush(c.colours.shade(0.85));
        c.p.drawRoundedRect(QRectF(1.5, 4.5, 17, 11), 2, 2);
        c.dot(QPointF(6.5, 10), 2.2, c.paper);
        c.dot(QPointF(13.5, 10), 2.2, c.paper);
    } else if (n == QLatin1String("macrobar")) {
        c.p.setPen(QPen(c.ink, 1));
        c.p.setBrush(c.face);
        c.p.drawRoundedRect(QRectF(1.5, 5.5, 17, 9), 2, 2);
        c.glyph(QStringLiteral("123"), QRectF(1.5, 5.5, 17, 9), 7, true);
    } else {
        // left(2) returns the whole of a shorter name, so a single letter works too, and an empty
        // name paints no text.
        c.full(n.left(2), 9, true);
    }
}

// The cache is keyed by name alone, so nothing that depends on the palette may be settled here;
// the colours reach the callback with each painting.
QIcon drawn(const QString &name)
{
    // One picture a name, shared by every button that shows it; each follows
    // the palette on its own.
    static QHash<QString, QIcon> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    // The callback holds its own copy of name: it paints again when the palette changes, long
    // after the caller's string may have gone.
    const QIcon icon = PalettePicture(QSize(kSize, kSize), [name](QPainter &p, const PictureInk &ink) {
        Canvas c(p, ink);
        draw(c, name);
    });
    cache.insert(name, icon);
    return icon;
}

// A bar picture that is looked up in the theme or drawn only when it is first
// shown, then kept: building the bars costs no painting, and the pictures of
// the hidden bars wait until those bars show.
class BarPictureEngine : public DeferredPictureEngine {
public:
    // Just stores the two names; no theme is searched and nothing is painted until picture() is
    // called.
    BarPictureEngine(const QString &name, const QString &themeName) : m_name(name), m_themeName(themeName) {}

    // A copy takes over m_picture as well, so a picture that is already settled is not looked up a
    // second time.
    QIconEngine *clone() const override { return new BarPictureEngine(*this); }
    QString key() const override { return QStringLiteral("BarPictureEngine"); }

protected:
    const QIcon &picture() override
    {
        // A null picture means the choice is still open. An empty theme name skips the theme, and
        // a theme name it does not have falls back to drawn(). Once set, m_picture stays as it is,
        // even if the desktop theme changes later.
        if (m_picture.isNull()) {
            m_picture = !m_themeName.isEmpty() && QIcon::hasThemeIcon(m_themeName) ? QIcon::fromTheme(m_themeName)
                                                                                   : drawn(m_name);
        }
        return m_picture;
    }

private:
    QString m_name;
    QString m_themeName;
    QIcon m_picture;
};

} // namespace

QIcon BarPicture(const QString &name, const QString &themeName)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new BarPictureEngine(name, themeName));
}
