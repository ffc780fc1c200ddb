#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextLayout>

#include <vector>

class QPainter;
class QPaintDevice;

// Draws the part in sight of a line too long to take colours. The text
// layout shapes and draws every glyph of a line on every paint, wherever the
// line is scrolled: on a line of a megabyte that is most of a second per
// key. Here only the characters in sight are laid out and drawn, at the x
// the line's own layout gives them.
//
// Those x positions are the sums of the characters' advances, which holds
// for text drawn without shaping in one font. Each line's sum is checked
// against the width its layout measured; a line whose sum differs (kerning,
// a tab, a character of another script or font) is left to the layout.
class LongLinePainter {
public:
    // Lines longer than this are drawn here: the longest line the colours
    // still reach.
    static constexpr int LongLine = 10000;

    // What the widget's paint gives each line: the selections that reach it
    // (in positions of the line) and the caret's position in it, -1 when
    // the caret is not drawn in this line.
    struct Line {
        QTextBlock block;
        QPointF offset;
        QList<QTextLayout::FormatRange> selections;
        int caret = -1;
    };

    // Draws the line within `clip` with the painter's pen as the text
    // colour. False when the line is not one it can draw: nothing is drawn
    // then.
    bool draw(QPainter &painter, const Line &line, const QRect &clip, int caretWidth);

    // The advances depend on the font and the device: a change of either
    // forgets what was measured.
    void setFont(const QFont &font, QPaintDevice *device);

    // Forgets the lines not drawn since the last call (called once per
    // paint, so that only the lines in sight are kept).
    void dropUnused();

    // The x (from the line's start) of each character, as this painter
    // places it, or an empty list when it would leave the line to the
    // layout. For tests, which compare it with the layout's own places.
    std::vector<double> placesOf(const QTextBlock &block);

private:
    // Every kStep characters of a line, the x where that character starts.
    static constexpr int kStep = 1024;
    struct Index {
        int revision = -1;
        int length = -1;
        double measured = -1;
        bool drawable = false;
        std::vector<double> xAt;
        bool used = false;
    };

    const Index &indexFor(const QTextBlock &block, QStringView text);
    // Finds the x of every kStep-th character, and whether the sum of the
    // advances gives the width the layout measured.
    void place(Index &index, const QTextLayout *layout, QStringView text);
    // The advance of a character on its own, or a negative value for one
    // the sum cannot place.
    double advance(char16_t c);

    struct Resolution {
        int dpiX = 0;
        int dpiY = 0;
        qreal ratio = 0;
        bool operator==(const Resolution &) const = default;
    };
    QFont m_font;
    QPaintDevice *m_device = nullptr;
    Resolution m_resolution;
    std::vector<double> m_advance; // by character, NaN until measured
    QHash<const QTextLayout *, Index> m_lines;
};
