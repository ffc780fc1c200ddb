#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class TextBox;

// The numbers of a document's lines, in a margin at the left of its text.
// They are drawn in the text's own font, beside the first row of each line,
// and follow scrolling, wrapping, edits and changes of the font; the number
// of the caret's line stands out. While keys are typed as a burst (a macro)
// the margin waits, and catches up once at its end.
class LineNumberMargin : public QWidget {
    Q_OBJECT

public:
    explicit LineNumberMargin(TextBox *text);

    void setColours(const QColor &background, const QColor &number, const QColor &current);
    // Shows the margin and makes room for it, or takes both away.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }

    // A line number in sight and the top of its first row, in the margin's
    // coordinates (the same as the text area's).
    struct Number {
        int line = 0; // 1 for the first line
        int top = 0;
    };
    QList<Number> visibleNumbers() const;
    // The width the numbers take: room for the digits of the last line
    // (at least two) and a little space either side.
    int marginWidth() const { return marginWidth(0); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The same for a text of `lines` lines (0: the text box's own).
    int marginWidth(int lines) const;
    void updateWidth() { updateWidthFor(0); }
    void updateWidthFor(int lines);
    void place();
    void onUpdateRequest(const QRect &rect, int dy);
    void onCaretMove();
    // Repaints the number of the line (0 for the first) where it is in sight.
    void updateLine(int blockNumber);
    // True (and the margin marked to catch up) while a burst runs.
    bool waitForBurst();
    void onBurstFinished();

    TextBox *m_text; // the parent
    QColor m_background;
    QColor m_number;
    QColor m_current;
    bool m_shown = false;
    int m_width = 0;
    bool m_pending = false;
    int m_caretLine = -1; // the line whose number stands out, 0 for the first
};
