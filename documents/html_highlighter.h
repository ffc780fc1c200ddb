#pragma once

#include "documents/html_syntax.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTextCharFormat>
#include <QTimer>

#include <array>
#include <climits>
#include <optional>

class QPalette;
class QTextBlock;
class QTextDocument;
class TextBox;

// The colours of a page's markup, the line numbers and a matched tag pair,
// made from a palette: the tag colour takes the palette's link hue, and
// every colour is dark enough on a light base and light enough on a dark
// one to read.
struct SyntaxColours {
    QColor tag; // brackets, names, "=" and "/"
    QColor attributeName;
    QColor attributeValue;
    QColor reference;
    QColor comment;
    QColor declaration;
    QColor matchBackground; // behind a matched tag pair
    QColor lineNumber;
    QColor currentLineNumber;
    QColor marginBackground;
};
SyntaxColours SyntaxColoursFor(const QPalette &palette);

// The contrast ratio of two colours (1 to 21), as the accessibility
// guidelines reckon it.
double ContrastRatio(const QColor &a, const QColor &b);

// Colours a document's markup as it is edited. The colours live in the
// text layout of each line only: the document's text, undo steps and
// modified state never change, and the document reports no change of its
// own (a text box that tracks every change sees only the user's edits).
// Every line keeps the state its end leaves for the next (in the block's
// user state, at no cost), found when it is first needed (for the lines in
// sight or a reader of the states), but only lines that have come into sight get
// their colours: a layout with colours for each of a page's thousand lines
// would take more memory than the page itself. While keys are typed as a
// burst (a macro), the lines they touch lose their colours and are scanned
// once when the burst ends.
class HtmlHighlighter : public QObject {
    Q_OBJECT

public:
    // Longer lines keep the text colour: the layout splits a line at each
    // colour change, and a line of thousands of tags, laid out again for
    // every key typed into it, would make typing lag.
    static constexpr int LongestColouredLine = 10000;
    // Once more lines than this hold colours, those well out of sight give
    // theirs back (they take them again when they come into sight), in
    // slices of the time below while the program is idle: the colours of
    // every line a large page was scrolled through would take several times
    // the page's size.
    static constexpr int MostColouredLines = 1000;
    static constexpr int SliceMilliseconds = 2;

    // Colours the document of `view`, as its lines come into sight.
    HtmlHighlighter(TextBox *view, QObject *parent);

    void setColours(const SyntaxColours &colours);
    // Colours the whole document, or takes every colour away.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // Keeps every line's state, with or without the colours, for those that
    // read the page line by line (the spelling).
    void keepLineStates(bool keep);
    // The state the line starts in: what the lines before it leave open.
    // Right while the colours are on or the states are kept; the lines
    // before it are scanned first when their states are not known yet.
    html::LineState stateAtStart(const QTextBlock &block);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onContentsChange(int position, int removed, int added);
    // The lines' states are known from the first line up to (not
    // including) line m_scanned, and found as far as they are asked for: a
    // page opened is not scanned past what is shown of it. Lines past them
    // have no colours. Each change moves the bound: true when the change
    // lies within it, so that the lines it touched are scanned again.
    bool followChange(int position, int added);
    void scanUpTo(int blocks);
    static html::LineState startState(const QTextBlock &block);
    void dropColours(const QTextBlock &from, int lastBlock);
    // Gives the lines in sight that have none their colours, before they
    // are painted.
    void colourInSight();
    // Recolours the blocks from `from` on: at least up to `last`, then on
    // while a block ends in another state than it did. Returns the first and
    // last positions whose colours changed (first > last: none).
    std::pair<int, int> restyle(const QTextBlock &from, int lastPosition);
    // Scans the block (its text given, or read from it); its layout takes
    // the colours when it already had them or `inSight`. True when its
    // colours changed.
    bool restyleBlock(const QTextBlock &block, bool inSight = false, std::optional<QStringView> text = std::nullopt);
    void restyleAll();
    void clearAll();
    // Takes the colours from lines well out of sight, from m_forgetFrom on.
    void forgetSlice();
    // A burst's edit: the lines it touched wait, uncoloured, for its end.
    void deferChange(int position, int removed, int added);
    void onBurstFinished();

    QPointer<TextBox> m_view;
    QPointer<QTextDocument> m_document;
    std::array<QTextCharFormat, html::PartCount> m_formats;
    QList<html::Span> m_spans;
    bool m_enabled = false;
    bool m_keepStates = false;
    // Lines holding colours (more, after edits that took lines away), and
    // the pass that takes them from lines out of sight: the line it goes on
    // from, and the coloured lines it kept.
    int m_colouredLines = 0;
    QTimer m_forget;
    int m_forgetFrom = 0;
    int m_forgetKept = 0;
    bool tracking() const { return m_enabled || m_keepStates; }
    int m_scanned = 0;
    int m_blocks = 1; // the document's blocks as of the last change
    // What a running burst touched, in positions of the text as it is now
    // (m_pendingFrom > m_pendingTo: nothing).
    int m_pendingFrom = INT_MAX;
    int m_pendingTo = -1;
};
