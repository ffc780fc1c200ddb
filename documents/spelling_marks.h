#pragma once

#include "documents/spelling.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class HtmlHighlighter;
class QMenu;
class QPainter;
class QTextBlock;
class TextBox;

// The wavy underline under each misspelt word of a document window, and the
// corrections its text box's context menu offers. The marks are drawn over
// the text as it is painted: the text, its bytes, the undo history and the
// changed mark never change for them. Each line keeps the words found in it
// until it changes (or the line before it leaves another state, or a word
// is added or ignored): a key checks its own line, a paint the lines in
// sight that are not checked yet, and the rest are checked a slice at a time
// while the program is idle. Lines longer than the colours take are passed
// over, as they are for the colours.
class SpellingMarks : public QObject {
    Q_OBJECT

public:
    // The time one idle slice may take.
    static constexpr int SliceMilliseconds = 2;

    // Marks the words of `box`, whose line states `states` keeps. A child of
    // the box, which finds it for its context menu.
    SpellingMarks(TextBox *box, HtmlHighlighter *states);
    ~SpellingMarks() override;

    // Shows the marks (with the program's checker) or takes them away.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }

    // The misspelt words of the line, checked now when its marks are out of
    // date; none while the marks are hidden.
    QList<WordRange> wordsOf(const QTextBlock &block);
    // Whether the idle slices have checked every line.
    bool isIdleWorkDone() const { return !m_idle.isActive(); }

    // For a misspelt word at the point (of the text area), puts at the top
    // of the menu its suggestions (each replaces the word as one undo
    // step), "Add to Dictionary" and "Ignore".
    void offerCorrections(QMenu *menu, const QPoint &point);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onContentsChange(int position, int removed, int added);
    html::LineState startOf(const QTextBlock &block);
    void checkSlice();
    void paintMarks(QPainter &painter, const QRect &area);
    // Run as a command: one undo step.
    void replaceWord(int position, const QString &word, const QString &replacement);
    // Every window's marks are checked again (a word was added or ignored).
    static void recheckAll();
    void recheck();
    void forgetAll();

    QPointer<TextBox> m_box;
    QPointer<HtmlHighlighter> m_states;
    QTimer m_idle;
    int m_idleFrom = 0; // the line the idle slices go on from
    bool m_shown = false;
    bool m_painting = false;
};
