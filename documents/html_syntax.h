#pragma once

#include <QList>
#include <QStringView>

// The lexical structure of a page's source, line by line, for colouring it
// and for finding the tag that matches another. It reads what a browser
// would, with two allowances for text being typed: a "<" met inside a tag
// (outside a quoted value) ends that tag and starts the next one, and an
// unclosed comment or quoted value simply runs on to the end of the page.
namespace html {

// What a stretch of the source is. Text outside markup has no part.
enum class Part : quint8 {
    TagStart,    // "<" or "</"
    TagEnd,      // ">" or "/>"
    Punctuation, // "=" and a stray "/" inside a tag
    TagName,
    AttributeName,
    AttributeValue, // quotes included
    Reference,      // &amp; &#169; &#xA9;
    Comment,        // <!-- ... --> with its marks
    Declaration,    // <!DOCTYPE ...>, <?xml ...?> and other <!...>
};
inline constexpr int PartCount = 9;

struct Span {
    int start = 0;
    int length = 0;
    Part part = Part::TagStart;
    friend bool operator==(const Span &, const Span &) = default;
};

// What the lines before a line left open (a comment, a tag, a quoted value,
// the text of a script). Small non-negative numbers: a text block's user
// state holds them.
using LineState = int;
inline constexpr LineState TextState = 0;

// Scans `line` from `state`, appends its spans to `spans` (adjacent spans of
// one part merged) and returns the state the next line starts in. The end of
// the line counts as a blank, so scanning a text line by line gives the spans
// scanning it in one piece gives (line breaks are blanks too).
LineState scanLine(QStringView line, LineState state, QList<Span> &spans);
// The state alone, as the above returns it.
LineState scanLine(QStringView line, LineState state);
// The same, stepping through the line one unit at a time or reading where
// its marks stand 16 (SSE2) or 32 (AVX2) units at a time; a width the
// processor lacks steps through. The one above takes the widest there is:
// all give the same state.
enum class Lanes { One, Sixteen, ThirtyTwo };
LineState scanLine(QStringView line, LineState state, Lanes lanes);
bool hasLanes(Lanes lanes);
// The same, and appends to `words` (their part says nothing) the stretches of the line a
// reader of the page reads as its words: the text outside markup (that of
// TITLE and TEXTAREA included, script and style not) and the values of ALT
// and TITLE attributes, their quotes left out. References are never part of
// a stretch: they lie between two.
LineState scanLine(QStringView line, LineState state, QList<Span> &spans, QList<Span> &words);

// Elements that never have an end tag (<br>, <img>, ...).
bool isEmptyElement(QStringView name);

} // namespace html
