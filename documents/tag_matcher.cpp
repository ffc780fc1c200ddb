#include "documents/tag_matcher.h"

#include "documents/html_syntax.h"

#include <QList>

#include <algorithm>

namespace {

// Lines longer than this are walked in pieces that end at a blank.
constexpr int kPiece = 4096;
// Where the caret is this far into the text, the walk to it may start at a
// blank outside markup at least kBack before it.
constexpr qsizetype kSkipFrom = 4 * kPiece;
constexpr qsizetype kBack = kPiece;

struct Tag {
    TagRange range;
    QStringView name;
    bool isEnd = false;
    bool selfClosing = false;
};

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2029) || c == QChar(0x2028);
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Walks the tags of a text in order, line by line.
class TagWalker {
public:
    // From `from`, a line's start (or a blank outside markup, which is
    // one for the scan).
    TagWalker(QStringView text, html::LineState start, int from = 0) : m_text(text), m_lineEnd(from - 1), m_state(start)
    {
    }

    // The next tag, or false at the end of the text.
    bool next(Tag &tag)
    {
        for (;;) {
            while (m_span < m_spans.size()) {
                const html::Span &s = m_spans.at(m_span++);
                const int start = m_lineStart + s.start;
                switch (s.part) {
                case html::Part::TagStart:
                    if (m_open) {
                        // Left open: it ends where the next one starts.
                        m_open = false;
                        m_current.range.end = start;
                        tag = m_current;
                        --m_span;
                        return true;
                    }
                    m_open = true;
                    m_current = Tag();
                    m_current.range.start = start;
                    m_current.isEnd = s.length == 2;
                    break;
                case html::Part::TagName:
                    if (m_open && m_current.name.isNull())
                        m_current.name = m_text.mid(start, s.length);
                    break;
                case html::Part::TagEnd:
                    if (m_open) {
                        m_open = false;
                        m_current.range.end = start + s.length;
                        m_current.selfClosing = s.length == 2;
                        tag = m_current;
                        return true;
                    }
                    break;
                default:
                    break;
                }
            }
            if (!nextLine()) {
                if (!m_open)
                    return false;
                m_open = false;
                m_current.range.end = int(m_text.size());
                tag = m_current;
                return true;
            }
        }
    }

    // Whether the walk has run into the end of the text.
    bool reachedEnd() const { return m_atEnd; }

private:
    bool nextLine()
    {
        const int n = int(m_text.size());
        if (m_lineEnd >= n) {
            m_atEnd = true;
            return false;
        }
        m_lineStart = m_lineEnd + 1;
        int end = m_lineStart;
        // A long line is scanned a piece at a time, so that a walk that
        // stops early reads no more of it: a blank ends a line for the
        // scan as a line break does.
        while (end < n && !isLineBreak(m_text[end]) && (end - m_lineStart < kPiece || m_text[end] != u' '))
            ++end;
        m_lineEnd = end;
        m_spans.clear();
        m_span = 0;
        m_state = html::scanLine(m_text.mid(m_lineStart, end - m_lineStart), m_state, m_spans);
        return true;
    }

    QStringView m_text;
    QList<html::Span> m_spans;
    qsizetype m_span = 0;
    int m_lineStart = 0;
    int m_lineEnd = -1;
    html::LineState m_state = html::TextState;
    bool m_open = false;
    bool m_atEnd = false;
    Tag m_current;
};

// Whether "</" and `name` (letter case aside) stand in the text from `from`
// on: a cheap look before a walk over the tags. Most "</" of a page are
// followed by another name: its first letter tells them, before the name
// is compared letter case aside (where that first character is not ASCII,
// it could still fold to the name's letter).
bool hasEndTagText(QStringView text, qsizetype from, QStringView name)
{
    if (name.isEmpty())
        return false;
    const char16_t *chars = text.utf16();
    const char16_t first = name.front().unicode();
    const bool asciiFirst = first < 0x80;
    const qsizetype last = text.size() - 2 - name.size();
    for (qsizetype at = std::max<qsizetype>(from, 0); at <= last; ++at) {
        if (chars[at] != u'<' || chars[at + 1] != u'/')
            continue;
        const char16_t c = chars[at + 2];
        if (asciiFirst && c < 0x80 && (c | 0x20) != (first | 0x20))
            continue;
        if (text.mid(at + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool pairs(const Tag &t)
{
    return !t.selfClosing && !t.name.isEmpty() && !html::isEmptyElement(t.name);
}

} // namespace

namespace {

// The walk from `from` (in state `start`) to the caret's tag and its
// partner. `unmatchedEnd`: the caret is in an end tag that found no
// partner after `from`.
TagPair walkFrom(QStringView text, int caret, html::LineState start, int from, MatchReach &needs, bool &unmatchedEnd)
{
    TagPair result;
    TagWalker walker(text, start, from);
    needs = MatchReach();
    unmatchedEnd = false;
    // The answer as it stands, and whether it rests on the text the walk
    // has not seen.
    const auto answer = [&](bool partnerBefore) {
        needs.pastEnd = walker.reachedEnd();
        needs.pastStart = !result.tag.isValid() || (partnerBefore && !result.match.isValid());
        return result;
    };
    QList<Tag> before; // the tags before the caret's, for an end tag
    Tag tag;
    while (walker.next(tag)) {
        if (tag.range.start >= caret)
            return answer(false);
        if (caret <= tag.range.end)
            break;
        before.append(tag);
    }
    if (!tag.range.isValid() || tag.range.start >= caret || caret > tag.range.end)
        return answer(false);
    result.tag = tag.range;
    if (!pairs(tag))
        return answer(false);

    int depth = 1;
    if (tag.isEnd) {
        for (qsizetype i = before.size() - 1; i >= 0; --i) {
            const Tag &t = before.at(i);
            // The name first: most tags have another, and the list of
            // empty elements costs more to read.
            if (!sameName(t.name, tag.name) || !pairs(t))
                continue;
            depth += t.isEnd ? 1 : -1;
            if (depth == 0) {
                result.match = t.range;
                break;
            }
        }
        unmatchedEnd = !result.match.isValid();
        return answer(true);
    }
    // Its partner is an end tag: where no "</" and the name follow it,
    // there is none to walk to (and more text could bring one).
    if (!hasEndTagText(text, tag.range.end, tag.name)) {
        needs.pastEnd = true;
        return result;
    }
    Tag t;
    while (walker.next(t)) {
        if (!sameName(t.name, tag.name) || !pairs(t))
            continue;
        depth += t.isEnd ? -1 : 1;
        if (depth == 0) {
            result.match = t.range;
            break;
        }
    }
    return answer(false);
}

// A blank outside markup at least kBack before the caret, where a walk to
// the caret may start: the tag around the caret starts after it, and so
// does the partner of a start tag. Found by the state alone, in pieces that
// end at a blank or a line break, which the scan takes for the same. -1
// where there is none.
qsizetype resumePoint(QStringView text, int caret, html::LineState start)
{
    const qsizetype limit = caret - kBack;
    qsizetype found = -1;
    html::LineState state = start;
    for (qsizetype at = 0; at < limit;) {
        qsizetype end = at;
        while (end < limit && !isLineBreak(text[end]) && (end - at < kPiece || text[end] != u' '))
            ++end;
        if (end >= limit)
            break;
        state = html::scanLine(text.mid(at, end - at), state);
        if (state == html::TextState)
            found = end;
        at = end + 1;
    }
    return found;
}

} // namespace

TagPair MatchTagFrom(QStringView text, int caret, html::LineState start, MatchReach *reach, qsizetype skipFrom)
{
    MatchReach ignored;
    MatchReach &needs = reach ? *reach : ignored;
    bool unmatchedEnd = false;
    // Far into a long line, the walk from its start would read every tag
    // before the caret: it starts near the caret, unless the caret is in an
    // end tag whose partner lies further back.
    if (caret >= skipFrom) {
        const qsizetype resume = resumePoint(text, caret, start);
        if (resume >= 0) {
            const TagPair near = walkFrom(text, caret, html::TextState, int(resume + 1), needs, unmatchedEnd);
            if (!unmatchedEnd)
                return near;
        }
    }
    return walkFrom(text, caret, start, 0, needs, unmatchedEnd);
}

TagPair MatchTag(QStringView text, int caret, html::LineState start, MatchReach *reach)
{
    return MatchTagFrom(text, caret, start, reach, kSkipFrom);
}
