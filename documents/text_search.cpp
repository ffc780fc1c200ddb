#include "documents/text_search.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool HoldsLineBreak(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator ||
               c == QChar(0xFDD0) || c == QChar(0xFDD1);
    });
}

namespace {

bool isSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Every character of the basic plane that folds to another, as pairs of
// the one it folds to and itself, in order: worked out once, on first use.
const std::vector<std::pair<char16_t, char16_t>> &foldedElsewhere()
{
    static const std::vector<std::pair<char16_t, char16_t>> pairs = [] {
        std::vector<std::pair<char16_t, char16_t>> found;
        for (char32_t u = 0; u <= 0xFFFF; ++u) {
            const char32_t folded = QChar::toCaseFolded(u);
            if (!isSurrogate(char16_t(u)) && folded != u && folded <= 0xFFFF)
                found.emplace_back(char16_t(folded), char16_t(u));
        }
        std::sort(found.begin(), found.end());
        return found;
    }();
    return pairs;
}

} // namespace

int TermFinder::formsOf(char16_t c, Qt::CaseSensitivity cs, char16_t *forms)
{
    if (cs == Qt::CaseSensitive) {
        forms[0] = c;
        return 1;
    }
    // Qt's case-blind comparison folds each side: the character it folds to
    // and every other that folds to the same match, and only these.
    const char32_t folded = QChar::toCaseFolded(char32_t(c));
    if (folded > 0xFFFF)
        return 0;
    int count = 0;
    if (QChar::toCaseFolded(folded) == folded)
        forms[count++] = char16_t(folded);
    const auto &others = foldedElsewhere();
    const auto range = std::equal_range(others.cbegin(), others.cend(), std::pair<char16_t, char16_t>(folded, 0),
                                        [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto it = range.first; it != range.second; ++it) {
        if (count == MaxForms)
            return 0;
        forms[count++] = it->second;
    }
    return count;
}

TermFinder::TermFinder(const QString &term, Qt::CaseSensitivity cs) : m_term(term), m_cs(cs)
{
    if (term.isEmpty())
        return;
    for (const QChar c : term) {
        if (isSurrogate(c.unicode()))
            return;
    }
    const int first = formsOf(term.front().unicode(), cs, m_first);
    const int last = formsOf(term.back().unicode(), cs, m_last);
    if (first == 0 || last == 0)
        return;
    // The spare places repeat a form, so that every check makes the same
    // comparisons.
    for (int i = first; i < MaxForms; ++i)
        m_first[i] = m_first[0];
    for (int i = last; i < MaxForms; ++i)
        m_last[i] = m_last[0];
    m_quick = true;
}

bool TermFinder::matchesAt(const char16_t *at) const
{
    return QStringView(at, m_term.size()).compare(m_term, m_cs) == 0;
}

qsizetype TermFinder::find(QStringView text, qsizetype from) const
{
    if (!m_quick || from < 0)
        return text.indexOf(m_term, from, m_cs);
    const qsizetype n = m_term.size();
    const qsizetype lastStart = text.size() - n;
    if (from > lastStart)
        return -1;
    const char16_t *s = text.utf16();
    const auto isFirst = [this](char16_t c) {
        return c == m_first[0] || c == m_first[1] || c == m_first[2] || c == m_first[3];
    };
    const auto isLast = [this](char16_t c) {
        return c == m_last[0] || c == m_last[1] || c == m_last[2] || c == m_last[3];
    };
    qsizetype i = from;
#if defined(__SSE2__)
    const auto any = [](__m128i v, const __m128i *forms) {
        return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, forms[0]), _mm_cmpeq_epi16(v, forms[1])),
                            _mm_or_si128(_mm_cmpeq_epi16(v, forms[2]), _mm_cmpeq_epi16(v, forms[3])));
    };
    __m128i first[MaxForms];
    __m128i last[MaxForms];
    for (int k = 0; k < MaxForms; ++k) {
        first[k] = _mm_set1_epi16(short(m_first[k]));
        last[k] = _mm_set1_epi16(short(m_last[k]));
    }
    // Eight starts at a time: the characters there and where the term
    // would end.
    for (; i + 7 <= lastStart; i += 8) {
        const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + n - 1));
        unsigned both = unsigned(_mm_movemask_epi8(_mm_and_si128(any(heads, first), any(tails, last)))) & 0x5555u;
        while (both != 0) {
            const qsizetype at = i + std::countr_zero(both) / 2;
            if (matchesAt(s + at))
                return at;
            both &= both - 1;
        }
    }
#endif
    for (; i <= lastStart; ++i) {
        if (isFirst(s[i]) && isLast(s[i + n - 1]) && matchesAt(s + i))
            return i;
    }
    return -1;
}
