#pragma once

#include "documents/html_syntax.h"

#include <QStringView>

// The tag the caret is in and the tag that pairs with it: the end tag that
// closes a start tag, or the start tag an end tag closes. Tags pair by name
// (letter case aside), counting the same name's tags nested between them;
// tags inside comments, declarations and the content of script and style do
// not count.
struct TagRange {
    int start = -1; // the "<"
    int end = -1;   // after the ">" (or where an unclosed tag gives way)
    bool isValid() const { return start >= 0; }
    friend bool operator==(const TagRange &, const TagRange &) = default;
};

struct TagPair {
    TagRange tag;   // the tag around the caret
    TagRange match; // its partner; invalid when it has none
};

// Whether the answer for a piece of a page holds for more of the page: more
// text after the piece's end could change it (the work ran into the end),
// or more text before its start could (an end tag found no partner in it,
// or the caret is in no tag: one opened before the piece, and left open,
// may still hold it). A piece that starts outside markup and has neither
// gives the answer the whole page gives.
struct MatchReach {
    bool pastEnd = false;
    bool pastStart = false;
};

// `caret` is inside a tag from just after its "<" to just after its ">".
// Line breaks in `text` may be any of CR, LF or the paragraph separator.
// An empty element (<br>), a tag written <x/> and a tag without a partner
// give no match. The work stops at the partner, so a nearby pair is cheap.
// `start` is the scan's state where the text begins (a piece of a page that
// starts inside a comment or a script, say); `reach`, when given, says
// whether the answer needs more of the page.
TagPair MatchTag(QStringView text, int caret, html::LineState start = html::TextState, MatchReach *reach = nullptr);

// MatchTag, with the walk to the caret allowed to start near it once the
// caret is `skipFrom` characters or more into the text (MatchTag's own
// distance is far larger). The answer is the same: tests compare the two.
TagPair MatchTagFrom(QStringView text, int caret, html::LineState start, MatchReach *reach, qsizetype skipFrom);
