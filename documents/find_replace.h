#pragma once

#include "documents/text_box.h"
#include "documents/text_search.h"

#include <QList>
#include <QString>

#include <optional>

// The search rules of Find and Replace, on the program's text (CR LF line
// breaks, 0-based offsets). The dialog reads its fields into a SearchOptions
// and calls these; nothing here touches a window.
struct SearchOptions {
    QString term;
    QString replacement;
    bool wholeWord = false;
    bool matchCase = false;
};

// A whole word has a blank or a line feed before it and a blank, a full stop,
// a comma or a carriage return after it. The start and the end of the text
// count as boundaries too, so a word that opens or closes the page is found.
bool IsWholeWord(const QString &text, int position, int length);

// The next occurrence of the term at or after `from`, or -1. An occurrence
// that would take half of a CR LF pair is none.
int FindOccurrence(const QString &text, const QString &term, int from, bool matchCase);
int FindOccurrence(const QString &text, const TermFinder &finder, int from);

// Find: the first accepted occurrence (a whole word when asked), or -1. A text
// of fewer than two characters is not searched.
int FindFirstAccepted(const QString &text, const SearchOptions &options);

// What the limit of a replacement counts: the page's size as saved and the
// encoding that measures the texts replaced and put in. Without one, the text
// itself measured in UTF-8.
struct PageSize {
    int saved = 0;
    platform::TextEncoding encoding = platform::TextEncoding::Utf8;
};

// How a text searched holds its line breaks: as CR LF pairs (the program's
// text), or each as one paragraph separator (the text box's own
// characters, TextBox::widgetText(), searched for a term and a replacement
// without line breaks). A separator counts as the line break would for a
// whole word.
enum class LineBreaks { CrLf, Separators };

// The replace loop over one text. next() moves to the following accepted
// occurrence; the caller then replaces it or leaves it, and the search goes
// on after the replacement or after the occurrence. The text itself is not
// copied per replacement: the replacements are kept as pieces of the
// original text, and the whole-word test looks through them, so an
// occurrence right after a replacement sees the replaced text before it.
class ReplaceScan {
public:
    ReplaceScan(const QString &text, const SearchOptions &options, int limit = TextBox::limit(),
                std::optional<PageSize> page = std::nullopt, LineBreaks breaks = LineBreaks::CrLf);

    bool next();
    // The occurrence in the original text and in the text as changed so far.
    int occurrence() const { return m_occurrence; }
    int position() const { return m_occurrence + m_delta; }
    // False when replacing this occurrence would take the page past the limit.
    bool fits() const;
    void replace();
    void leave();

    bool found() const { return m_found; }
    const QList<TextBox::Piece> &pieces() const { return m_pieces; }
    // The text with the replacements made so far.
    QString changedText() const;

private:
    QChar charBefore(int position) const;
    bool isLineBreak(QChar c) const { return m_breaks == LineBreaks::Separators && c == QChar::ParagraphSeparator; }

    QString m_text;
    SearchOptions m_options;
    TermFinder m_finder;
    int m_limit;
    PageSize m_page;
    LineBreaks m_breaks;
    qint64 m_replacementBytes = 0;
    qint64 m_growth = 0; // bytes the replacements so far add to the page
    int m_from = 0;
    int m_occurrence = -1;
    qint64 m_occurrenceBytes = 0; // the occurrence's bytes in the page
    int m_delta = 0;
    bool m_found = false;
    QList<TextBox::Piece> m_pieces;
};

// Replace All on one text: the replacements to make, whether any accepted
// occurrence was met, and whether the page would pass `limit` bytes (the
// replacements stop before the one that would).
struct ReplacePlan {
    QList<TextBox::Piece> pieces;
    bool found = false;
    bool stoppedAtLimit = false;
};
ReplacePlan PlanReplaceAll(const QString &text, const SearchOptions &options, int limit = TextBox::limit(),
                           std::optional<PageSize> page = std::nullopt, LineBreaks breaks = LineBreaks::CrLf);
// Whether the term and the replacement can be looked for and put in the
// text box's own characters (LineBreaks::Separators): neither holds a line
// break or a character the box takes for one.
bool ReplacesWithinLines(const SearchOptions &options);

// The question of a verified replace: the line around the occurrence, the
// occurrence itself in brackets.
QString VerifyQuestion(const QString &text, int position, int length);

// The messages.
QString CantFindMessage(const QString &term);
