#include "documents/text_search.h"

#include "documents/cpu_features.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Where the processor has AVX2, sixteen starts are checked in one step.
#if defined(TAGSMITH_AVX2)
#include <immintrin.h>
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
    m_twoForms = first <= 2 && last <= 2;
    m_quick = true;
}

bool TermFinder::matchesAt(const char16_t *at) const
{
    return QStringView(at, m_term.size()).compare(m_term, m_cs) == 0;
}

#if defined(__SSE2__)
namespace {

// Where in the eight characters at `at` one of the `Forms` forms is (two
// bits a place); the forms past the term's own repeat its first.
template <int Forms> __m128i lanesOf(__m128i chars, const __m128i *forms)
{
    __m128i any = _mm_cmpeq_epi16(chars, forms[0]);
    for (int k = 1; k < Forms; ++k)
        any = _mm_or_si128(any, _mm_cmpeq_epi16(chars, forms[k]));
    return any;
}

// The starts of the eight at `s` whose first and last letters fit: all
// ones in the lane of each.
template <int Forms> __m128i startsAt(const char16_t *s, qsizetype n, const __m128i *first, const __m128i *last)
{
    const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
    const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + n - 1));
    return _mm_and_si128(lanesOf<Forms>(heads, first), lanesOf<Forms>(tails, last));
}

#if defined(TAGSMITH_AVX2)
// The sixteen-at-a-time part with AVX2: from `i` on while sixteen starts
// are left, `i` moved past those looked at. The first start that fits and
// `matches`, or -1.
template <int Forms, typename Matches>
__attribute__((target("avx2"))) qsizetype findSixteenAtATime(const char16_t *s, qsizetype &i, qsizetype lastStart,
                                                             qsizetype n, const char16_t *firstForms,
                                                             const char16_t *lastForms, const Matches &matches)
{
    __m256i first[Forms];
    __m256i last[Forms];
    for (int k = 0; k < Forms; ++k) {
        first[k] = _mm256_set1_epi16(short(firstForms[k]));
        last[k] = _mm256_set1_epi16(short(lastForms[k]));
    }
    for (; i + 15 <= lastStart; i += 16) {
        const __m256i heads = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + i));
        const __m256i tails = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + i + n - 1));
        __m256i atHeads = _mm256_cmpeq_epi16(heads, first[0]);
        __m256i atTails = _mm256_cmpeq_epi16(tails, last[0]);
        for (int k = 1; k < Forms; ++k) {
            atHeads = _mm256_or_si256(atHeads, _mm256_cmpeq_epi16(heads, first[k]));
            atTails = _mm256_or_si256(atTails, _mm256_cmpeq_epi16(tails, last[k]));
        }
        unsigned both = unsigned(_mm256_movemask_epi8(_mm256_and_si256(atHeads, atTails))) & 0x55555555u;
        while (both != 0) {
            const qsizetype at = i + std::countr_zero(both) / 2;
            if (matches(s + at))
                return at;
            both &= both - 1;
        }
    }
    return -1;
}
#endif

} // namespace

template <int Forms>
qsizetype TermFinder::findEightAtATime(const char16_t *s, qsizetype from, qsizetype lastStart) const
{
    const qsizetype n = m_term.size();
    __m128i first[Forms];
    __m128i last[Forms];
    for (int k = 0; k < Forms; ++k) {
        first[k] = _mm_set1_epi16(short(m_first[k]));
        last[k] = _mm_set1_epi16(short(m_last[k]));
    }
    qsizetype i = from;
#if defined(TAGSMITH_AVX2)
    if (HasAvx2()) {
        const qsizetype at = findSixteenAtATime<Forms>(s, i, lastStart, n, m_first, m_last,
                                                       [this](const char16_t *at) { return matchesAt(at); });
        if (at >= 0)
            return at;
    }
#endif
    // Sixteen starts at a time, their two halves' lanes packed into one
    // bit a start: the characters there and where the term would end.
    for (; i + 15 <= lastStart; i += 16) {
        const __m128i low = startsAt<Forms>(s + i, n, first, last);
        const __m128i high = startsAt<Forms>(s + i + 8, n, first, last);
        unsigned both = unsigned(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
        while (both != 0) {
            const qsizetype at = i + std::countr_zero(both);
            if (matchesAt(s + at))
                return at;
            both &= both - 1;
        }
    }
    // Then eight at a time. The last eight may go back over starts already
    // seen, which the mask leaves out: no start is looked at one by one.
    for (; i <= lastStart; i += 8) {
        unsigned skipped = 0;
        if (i + 7 > lastStart) {
            skipped = unsigned(i - (lastStart - 7)) * 2;
            i = lastStart - 7;
        }
        unsigned both = unsigned(_mm_movemask_epi8(startsAt<Forms>(s + i, n, first, last))) & 0x5555u;
        both &= ~((1u << skipped) - 1);
        while (both != 0) {
            const qsizetype at = i + std::countr_zero(both) / 2;
            if (matchesAt(s + at))
                return at;
            both &= both - 1;
        }
    }
    return -1;
}
#endif

qsizetype TermFinder::find(QStringView text, qsizetype from) const
{
    if (!m_quick || from < 0)
        return text.indexOf(m_term, from, m_cs);
    const qsizetype n = m_term.size();
    const qsizetype lastStart = text.size() - n;
    if (from > lastStart)
        return -1;
    const char16_t *s = text.utf16();
#if defined(__SSE2__)
    // Eight starts or more: each a place of the SSE2 lanes.
    if (lastStart >= 7)
        return m_twoForms ? findEightAtATime<2>(s, from, lastStart) : findEightAtATime<MaxForms>(s, from, lastStart);
#endif
    const auto isFirst = [this](char16_t c) {
        return c == m_first[0] || c == m_first[1] || c == m_first[2] || c == m_first[3];
    };
    const auto isLast = [this](char16_t c) {
        return c == m_last[0] || c == m_last[1] || c == m_last[2] || c == m_last[3];
    };
    for (qsizetype i = from; i <= lastStart; ++i) {
        if (isFirst(s[i]) && isLast(s[i + n - 1]) && matchesAt(s + i))
            return i;
    }
    return -1;
}
