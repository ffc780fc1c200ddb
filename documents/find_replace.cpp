/*
 * Finds a term in a text and works out what to replace, without changing the text it is given.
 * Find uses FindFirstAccepted, while Replace All goes through PlanReplaceAll, which drives a
 * ReplaceScan. Whoever drives a scan must answer each successful next() with replace() or leave(),
 * since those move the search on. Recorded pieces keep offsets in the original text, and m_delta
 * holds the shift to the changed one.
 */
#include "documents/find_replace.h"

#include <algorithm>

namespace {

// This set differs from the one below because a CR LF break shows its LF to the word after it and
// its CR to the word before it.
bool delimitsBefore(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\n');
}

bool delimitsAfter(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('\r');
}

// A line break is one character in the document: an occurrence never
// begins or ends between its CR and its LF.
bool splitsLineBreak(const QString &text, qsizetype at)
{
    return at > 0 && at < text.size() && text.at(at - 1) == QLatin1Char('\r') && text.at(at) == QLatin1Char('\n');
}

Qt::CaseSensitivity sensitivity(bool matchCase)
{
    return matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

} // namespace

bool IsWholeWord(const QString &text, int position, int length)
{
    const int end = position + length;
    const bool before = position <= 0 || delimitsBefore(text.at(position - 1));
    const bool after = end >= text.size() || delimitsAfter(text.at(end));
    return before && after;
}

int FindOccurrence(const QString &text, const TermFinder &finder, int from)
{
    const QString &term = finder.term();
    if (term.isEmpty() || from < 0 || from >= text.size())
        return -1;
    for (;;) {
        // The finder does not know about line breaks, so a refused match is retried one character
        // on. In "a\r\nb" a lone LF matches at 2, inside the pair, and is refused; a lone CR
        // matches at 1 but would end at 2, and is refused too.
        const qsizetype at = finder.find(text, from);
        if (at < 0 || (!splitsLineBreak(text, at) && !splitsLineBreak(text, at + term.size())))
            return int(at);
        from = int(at + 1);
    }
}

int FindOccurrence(const QString &text, const QString &term, int from, bool matchCase)
{
    return FindOccurrence(text, TermFinder(term, sensitivity(matchCase)), from);
}

int FindFirstAccepted(const QString &text, const SearchOptions &options)
{
    if (text.size() < 2)
        return -1;
    const TermFinder finder(options.term, sensitivity(options.matchCase));
    int from = 0;
    for (;;) {
        const int at = FindOccurrence(text, finder, from);
        if (at < 0)
            return -1;
        if (!options.wholeWord || IsWholeWord(text, at, int(options.term.size())))
            return at;
        // Moves on by one character, so that an occurrence overlapping the refused one is still
        // tried. As a whole word, "a a" in "ba a a" is refused at 1 and accepted at 3.
        from = at + 1;
    }
}

// The replacement is measured in the page's encoding, so m_page has to stay declared before
// m_replacementBytes in the class.
ReplaceScan::ReplaceScan(const QString &text, const SearchOptions &options, int limit, std::optional<PageSize> page,
                         LineBreaks breaks)
    : m_text(text), m_options(options), m_finder(options.term, sensitivity(options.matchCase)), m_limit(limit),
      m_page(page ? *page : PageSize{int(platform::encodedLength(text, platform::TextEncoding::Utf8))}),
      m_breaks(breaks), m_replacementBytes(platform::encodedLength(options.replacement, m_page.encoding))
{
}

QChar ReplaceScan::charBefore(int position) const
{
    // Walk back through replacements that end exactly here.
    for (qsizetype i = m_pieces.size() - 1; i >= 0; --i) {
        const TextBox::Piece &p = m_pieces.at(i);
        if (p.start + p.length != position)
            break;
        if (!p.text.isEmpty())
            return p.text.back();
        position = p.start;
    }
    return position > 0 ? m_text.at(position - 1) : QChar();
}

bool ReplaceScan::next()
{
    const int termLength = int(m_options.term.size());
    while (m_from < m_text.size()) {
        const int at = FindOccurrence(m_text, m_finder, m_from);
        if (at < 0)
            break;
        bool accepted = true;
        if (m_options.wholeWord) {
            const QChar before = charBefore(at);
            const int end = at + termLength;
            accepted = (before.isNull() || delimitsBefore(before) || isLineBreak(before)) &&
                       (end >= m_text.size() || delimitsAfter(m_text.at(end)) || isLineBreak(m_text.at(end)));
        }
        if (accepted) {
            m_occurrence = at;
            // The occurrence as it stands in the page: the term matched in
            // any case may take other bytes than the term itself.
            m_occurrenceBytes = platform::encodedLength(QStringView(m_text).mid(at, termLength), m_page.encoding);
            m_found = true;
            return true;
        }
        m_from = at + termLength;
    }
    m_occurrence = -1;
    return false;
}

bool ReplaceScan::fits() const
{
    // Valid between next() and replace(), while m_growth does not yet include this occurrence. A
    // page of 995 bytes that swaps 3 bytes for 8 comes to 1000, which still fits a limit of 1000.
    return m_page.saved + m_growth - m_occurrenceBytes + m_replacementBytes <= m_limit;
}

void ReplaceScan::replace()
{
    if (m_occurrence < 0)
        return;
    const int termLength = int(m_options.term.size());
    // Growth is counted in encoded bytes for the limit, m_delta in characters for position(). In
    // UTF-8, putting "é" for "e" adds one byte but no character.
    m_growth += m_replacementBytes - m_occurrenceBytes;
    m_pieces.append({m_occurrence, termLength, m_options.replacement});
    m_delta += int(m_options.replacement.size()) - termLength;
    // The search resumes in the original text, so inserted text is never searched and replacing
    // "a" with "aa" comes to an end.
    m_from = m_occurrence + termLength;
    m_occurrence = -1;
}

void ReplaceScan::leave()
{
    if (m_occurrence < 0)
        return;
    m_from = m_occurrence + int(m_options.term.size());
    m_occurrence = -1;
}

QString ReplaceScan::changedText() const
{
    QString out;
    out.reserve(m_text.size() + m_delta);
    int at = 0;
    // The pieces are in ascending order and do not overlap, because the scan only moves forward.
    for (const TextBox::Piece &p : m_pieces) {
        out += QStringView(m_text).mid(at, p.start - at);
        out += p.text;
        at = p.start + p.length;
    }
    out += QStringView(m_text).mid(at);
    return out;
}

ReplacePlan PlanReplaceAll(const QString &text, const SearchOptions &options, int limit, std::optional<PageSize> page,
                           LineBreaks breaks)
{
    ReplacePlan plan;
    ReplaceScan scan(text, options, limit, page, breaks);
    while (scan.next()) {
        if (!scan.fits()) {
            plan.stoppedAtLimit = true;
            break;
        }
        scan.replace();
    }
    // This can be true with no pieces at all, when the first occurrence already fails the limit.
    plan.found = scan.found();
    plan.pieces = scan.pieces();
    return plan;
}

bool ReplacesWithinLines(const SearchOptions &options)
{
    return !HoldsLineBreak(options.term) && !HoldsLineBreak(options.replacement);
}

QString VerifyQuestion(const QString &text, int position, int length)
{
    // At position 0 the search is skipped, because a start index of -1 would make lastIndexOf
    // begin at the end of the text.
    const qsizetype lineStart = position > 0 ? text.lastIndexOf(QLatin1Char('\n'), position - 1) : -1;
    const qsizetype from = lineStart < 0 ? 0 : lineStart;
    const int end = position + length;
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\r'), end);
    // The excerpt includes the LF before the line and the CR after it. For "cd" at 4 in
    // "ab\r\ncd\r\nef", from is 3 and to is 7, which gives "\n(cd)\r".
    const qsizetype to = lineEnd < 0 ? text.size() : lineEnd + 1;
    return QStringLiteral("Do you want to replace.\n\n") + text.mid(from, position - from) + QLatin1Char('(') +
           text.mid(position, length) + QLatin1Char(')') + text.mid(end, to - end);
}

QString CantFindMessage(const QString &term)
{
    return QStringLiteral("Cant find (") + term + QStringLiteral(") please try another search term.");
}
