#include "documents/html_syntax.h"

#include "documents/cpu_features.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(TAGSMITH_AVX2)
#include <immintrin.h>
#endif

namespace html {

namespace {

enum Mode : int {
    Text,
    Comment,
    Declaration,
    InTag,
    BeforeValue,
    DoubleQuoted,
    SingleQuoted,
    RawText,
};

// Elements whose content is not markup: script and style hold their own
// language, textarea and title plain text in which references still count.
enum Raw : int { NoRaw, Script, Style, Textarea, Title };

constexpr int kModeBits = 4;
constexpr int kModeMask = (1 << kModeBits) - 1;
constexpr int kRawMask = 0xF;
// Set while the value of an ALT or TITLE attribute is open: its words count.
constexpr int kReadValue = 1 << 8;

// Most characters of a page are above the blank and below the separators:
// one comparison tells them.
inline bool isBlank(char16_t c)
{
    if (c > u' ')
        return c == 0x2028 || c == 0x2029;
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

bool isLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
bool isHexDigit(char16_t c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A tag or attribute name runs to a blank, "/", ">" or "<" (and an attribute
// name also to "=").
inline bool endsName(char16_t c)
{
    // One look for the ASCII characters names are made of.
    static constexpr std::array<bool, 128> kEnds = [] {
        std::array<bool, 128> ends{};
        for (const char16_t e : std::u16string_view(u" \t\n\f\r/><"))
            ends[e] = true;
        return ends;
    }();
    return c < 128 ? kEnds[c] : c == 0x2028 || c == 0x2029;
}

const std::array<QStringView, 5> kRawNames = {QStringView(), u"script", u"style", u"textarea", u"title"};

// Names of another length never compare equal: most names are not looked
// at letter by letter (a page of many tags has a name for each). `known`
// is in lower case.
bool isName(QStringView name, QStringView known)
{
    if (name.size() != known.size() || name.isEmpty())
        return name.size() == known.size();
    // An ASCII first character settles most names of the right length: no
    // other ASCII character folds to a known name's first letter.
    const char16_t first = name.front().unicode();
    if (first < 128 && (first | 0x20) != known.front().unicode())
        return false;
    return name.compare(known, Qt::CaseInsensitive) == 0;
}

Raw rawElement(QStringView name)
{
    // Most names are of none of their lengths.
    switch (name.size()) {
    case 5:
        return isName(name, kRawNames[Style]) ? Style : isName(name, kRawNames[Title]) ? Title : NoRaw;
    case 6:
        return isName(name, kRawNames[Script]) ? Script : NoRaw;
    case 8:
        return isName(name, kRawNames[Textarea]) ? Textarea : NoRaw;
    default:
        return NoRaw;
    }
}

// What a line state holds, any number read as one (a state no scan gives
// starts in the text).
struct Open {
    int mode = Text;
    int raw = NoRaw;
    bool readValue = false;
};

Open decode(LineState state)
{
    Open o{state & kModeMask, (state >> kModeBits) & kRawMask, (state & kReadValue) != 0};
    if (state < 0 || state > (kReadValue | (kRawMask << kModeBits) | kModeMask) || o.mode > RawText || o.raw > Title ||
        (o.mode == RawText && o.raw == NoRaw))
        o = Open();
    if (o.mode != BeforeValue && o.mode != DoubleQuoted && o.mode != SingleQuoted)
        o.readValue = false;
    return o;
}

LineState encode(int mode, int raw, bool readValue)
{
    return mode | (raw << kModeBits) | (readValue ? kReadValue : 0);
}

// Whether the "<" at i of `line` opens the end tag of the raw element `name`.
bool closesRaw(QStringView line, int i, QStringView name)
{
    const int n = int(line.size());
    const int after = i + 2 + int(name.size());
    return i + 1 < n && line[i + 1] == u'/' && after <= n &&
           line.mid(i + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0 &&
           (after == n || endsName(line[after].unicode()));
}

class Scanner {
public:
    Scanner(QStringView s, LineState state, QList<Span> *out, QList<Span> *words)
        : m_s(s), m_n(int(s.size())), m_out(out), m_words(words)
    {
        const Open o = decode(state);
        m_mode = o.mode;
        m_raw = o.raw;
        m_readValue = o.readValue;
    }

    LineState run()
    {
        while (m_i < m_n) {
            switch (m_mode) {
            case Text:
                text();
                break;
            case Comment:
                comment(m_i);
                break;
            case Declaration:
                declaration(m_i);
                break;
            case InTag:
                inTag();
                break;
            case BeforeValue:
                beforeValue();
                break;
            case DoubleQuoted:
                quoted(u'"', m_i);
                break;
            case SingleQuoted:
                quoted(u'\'', m_i);
                break;
            case RawText:
                rawText();
                break;
            }
        }
        return encode(m_mode, m_raw, m_readValue);
    }

private:
    char16_t at(int i) const { return i < m_n ? m_s[i].unicode() : u' '; }

    void emit(int from, int to, Part part)
    {
        if (!m_out || to <= from)
            return;
        if (!m_out->isEmpty()) {
            Span &last = m_out->last();
            if (last.part == part && last.start + last.length == from) {
                last.length += to - from;
                return;
            }
        }
        m_out->append({from, to - from, part});
    }

    // A stretch of words (for the spelling).
    void words(int from, int to)
    {
        if (m_words && to > from)
            m_words->append({from, to - from, Part::AttributeValue});
    }

    int find(QStringView what, int from) const
    {
        const qsizetype k = m_s.indexOf(what, from);
        return k < 0 ? -1 : int(k);
    }

    // A character reference at m_i ("&" seen): its end, or -1 when the "&"
    // is plain text. Names need their ";", numbers may go without. (at()
    // reads a blank past the end, so no test below runs off the line.)
    int referenceEnd() const
    {
        int j = m_i + 1;
        if (at(j) == u'#') {
            ++j;
            if ((at(j) == u'x' || at(j) == u'X') && isHexDigit(at(j + 1))) {
                j += 2;
                while (isHexDigit(at(j)))
                    ++j;
            } else if (isDigit(at(j))) {
                while (isDigit(at(j)))
                    ++j;
            } else {
                return -1;
            }
            return at(j) == u';' ? j + 1 : j;
        }
        if (!isLetter(at(j)))
            return -1;
        while (isLetter(at(j)) || isDigit(at(j)))
            ++j;
        return at(j) == u';' ? j + 1 : -1;
    }

    void text()
    {
        int from = m_i;
        while (m_i < m_n) {
            const char16_t c = m_s[m_i].unicode();
            if (c == u'<') {
                const int at = m_i;
                if (markupStart()) {
                    words(from, at);
                    return;
                }
            }
            if (c == u'&') {
                const int end = referenceEnd();
                if (end > 0) {
                    words(from, m_i);
                    emit(m_i, end, Part::Reference);
                    m_i = end;
                    from = end;
                    continue;
                }
            }
            ++m_i;
        }
        words(from, m_n);
    }

    // At a "<" of text: true when it opens markup (the mode has changed).
    bool markupStart()
    {
        const char16_t next = at(m_i + 1);
        if (next == u'!' || next == u'?') {
            if (next == u'!' && at(m_i + 2) == u'-' && at(m_i + 3) == u'-') {
                m_mode = Comment;
                // "<!-->" and "<!--->" are whole comments too.
                comment(m_i, m_i + 2);
            } else {
                m_mode = Declaration;
                declaration(m_i, m_i + 2);
            }
            return true;
        }
        const bool end = next == u'/';
        const int nameStart = m_i + (end ? 2 : 1);
        if (!isLetter(at(nameStart)))
            return false;
        emit(m_i, nameStart, Part::TagStart);
        m_readValue = false;
        int j = nameStart;
        while (j < m_n && !endsName(m_s[j].unicode()))
            ++j;
        emit(nameStart, j, Part::TagName);
        m_raw = end ? NoRaw : rawElement(m_s.mid(nameStart, j - nameStart));
        m_mode = InTag;
        m_i = j;
        return true;
    }

    void comment(int from, int searchFrom = -1)
    {
        const int k = find(u"-->", searchFrom < 0 ? from : searchFrom);
        if (k < 0) {
            emit(from, m_n, Part::Comment);
            m_i = m_n;
            return;
        }
        emit(from, k + 3, Part::Comment);
        m_i = k + 3;
        m_mode = Text;
    }

    // <!...> and <?...> end at ">", or give way to the next "<".
    void declaration(int from, int searchFrom = -1)
    {
        int j = searchFrom < 0 ? from : searchFrom;
        while (j < m_n && m_s[j] != u'>' && m_s[j] != u'<')
            ++j;
        if (j == m_n) {
            emit(from, m_n, Part::Declaration);
            m_i = m_n;
            return;
        }
        const bool closed = m_s[j] == u'>';
        emit(from, closed ? j + 1 : j, Part::Declaration);
        m_i = closed ? j + 1 : j;
        m_mode = Text;
    }

    void inTag()
    {
        while (m_i < m_n) {
            const char16_t c = m_s[m_i].unicode();
            if (isBlank(c)) {
                ++m_i;
            } else if (c == u'>') {
                emit(m_i, m_i + 1, Part::TagEnd);
                ++m_i;
                m_mode = m_raw == NoRaw ? Text : RawText;
                return;
            } else if (c == u'/') {
                if (at(m_i + 1) == u'>') {
                    emit(m_i, m_i + 2, Part::TagEnd);
                    m_i += 2;
                    m_mode = Text;
                    m_raw = NoRaw;
                    return;
                }
                emit(m_i, m_i + 1, Part::Punctuation);
                ++m_i;
            } else if (c == u'<') {
                // A tag left open: the next one begins here.
                m_mode = Text;
                m_raw = NoRaw;
                return;
            } else if (c == u'=') {
                emit(m_i, m_i + 1, Part::Punctuation);
                ++m_i;
                m_mode = BeforeValue;
                return;
            } else {
                int j = m_i + 1;
                while (j < m_n && !endsName(m_s[j].unicode()) && m_s[j] != u'=')
                    ++j;
                const QStringView name = m_s.mid(m_i, j - m_i);
                m_readValue = isName(name, u"alt") || isName(name, u"title");
                emit(m_i, j, Part::AttributeName);
                m_i = j;
            }
        }
    }

    void beforeValue()
    {
        while (m_i < m_n && isBlank(m_s[m_i].unicode()))
            ++m_i;
        if (m_i == m_n)
            return;
        const char16_t c = m_s[m_i].unicode();
        if (c == u'"' || c == u'\'') {
            m_mode = c == u'"' ? DoubleQuoted : SingleQuoted;
            const int from = m_i++;
            quoted(c, from);
            return;
        }
        m_mode = InTag;
        const bool read = m_readValue;
        m_readValue = false;
        if (c == u'>' || c == u'<')
            return;
        int from = m_i;
        int wordsFrom = m_i;
        while (m_i < m_n && !isBlank(m_s[m_i].unicode()) && m_s[m_i] != u'>' && m_s[m_i] != u'<') {
            if (m_s[m_i] == u'&') {
                const int at = m_i;
                from = valueReference(from);
                if (read && m_i != at + 1) {
                    words(wordsFrom, at);
                    wordsFrom = m_i;
                }
            } else {
                ++m_i;
            }
        }
        emit(from, m_i, Part::AttributeValue);
        if (read)
            words(wordsFrom, m_i);
    }

    // A reference inside a value (at m_i): the value so far, then the
    // reference. Returns where the value goes on.
    int valueReference(int from)
    {
        const int end = referenceEnd();
        if (end < 0) {
            ++m_i;
            return from;
        }
        emit(from, m_i, Part::AttributeValue);
        emit(m_i, end, Part::Reference);
        m_i = end;
        return end;
    }

    void quoted(char16_t quote, int from)
    {
        int wordsFrom = m_i;
        while (m_i < m_n) {
            const char16_t c = m_s[m_i].unicode();
            if (c == quote) {
                if (m_readValue)
                    words(wordsFrom, m_i);
                ++m_i;
                emit(from, m_i, Part::AttributeValue);
                m_mode = InTag;
                m_readValue = false;
                return;
            }
            if (c == u'&') {
                const int at = m_i;
                from = valueReference(from);
                if (m_readValue && m_i != at + 1) {
                    words(wordsFrom, at);
                    wordsFrom = m_i;
                }
            } else {
                ++m_i;
            }
        }
        emit(from, m_n, Part::AttributeValue);
        if (m_readValue)
            words(wordsFrom, m_n);
    }

    // The content of script, style, textarea and title, up to its end tag.
    void rawText()
    {
        const QStringView name = kRawNames[m_raw];
        // Title and textarea hold text a reader reads; script and style do not.
        const bool references = m_raw == Textarea || m_raw == Title;
        int from = m_i;
        while (m_i < m_n) {
            const char16_t c = m_s[m_i].unicode();
            if (c == u'<' && closesRaw(m_s, m_i, name)) {
                if (references)
                    words(from, m_i);
                m_mode = Text;
                m_raw = NoRaw;
                return;
            }
            if (references && c == u'&') {
                const int end = referenceEnd();
                if (end > 0) {
                    words(from, m_i);
                    emit(m_i, end, Part::Reference);
                    m_i = end;
                    from = end;
                    continue;
                }
            }
            ++m_i;
        }
        if (references)
            words(from, m_n);
    }

    QStringView m_s;
    int m_n;
    QList<Span> *m_out;
    QList<Span> *m_words;
    int m_mode;
    int m_raw;
    bool m_readValue;
    int m_i = 0;
};

// Whether an attribute of this name holds words a reader reads.
bool readsValue(QStringView name)
{
    switch (name.size()) {
    case 3:
        return isName(name, u"alt");
    case 5:
        return isName(name, u"title");
    default:
        return false;
    }
}

// The characters that can end a stretch of text, a tag, a name or a value:
// where each stands in 64 units of a line, one bit a unit.
struct Marks {
    quint64 lt = 0;
    quint64 gt = 0;
    quint64 equals = 0;
    quint64 slash = 0;
    quint64 doubleQuote = 0;
    quint64 singleQuote = 0;
    quint64 blank = 0;
    quint64 bang = 0;   // "!" and "?", which open declarations after a "<"
    quint64 letter = 0; // ASCII
};

constexpr int kMarkedUnits = 64;

// The bytes the AVX2 marks compare with, 32 of each, read from memory as
// the compares go (built in registers, they would cost three steps each).
struct alignas(32) Bytes {
    enum Of {
        Lt,
        Gt,
        Equals,
        Slash,
        DoubleQuote,
        SingleQuote,
        Bang,
        Question,
        Space,
        Tab,
        Four,
        Vt,
        Wide,
        Lower,
        A,
        FromAToZ,
        Count
    };
    char of[Count][32];
};
constexpr Bytes kBytes = [] {
    Bytes bytes{};
    const char each[Bytes::Count] = {'<', '>',  '=', '/',  '"',        '\'', '!', '?',
                                     ' ', '\t', 4,   '\v', char(0xFF), 0x20, 'a', 'z' - 'a'};
    for (int b = 0; b < Bytes::Count; ++b) {
        for (char &c : bytes.of[b])
            c = each[b];
    }
    return bytes;
}();

// The compares take their bytes from memory where the compiler cannot see
// what they hold.
inline const Bytes *markBytes()
{
    const Bytes *bytes = &kBytes;
    asm("" : "+r"(bytes));
    return bytes;
}

// The marked characters are all ASCII but the two separators (blanks too).
// Packed to bytes, a unit over 255 becomes 255 and one read as negative (a
// surrogate, say) 0, neither of them marked: the bytes are compared, and
// only where a 255 stands are the units looked at for the separators.
#if defined(__SSE2__)
struct SixteenAtATime {
    static Marks marks(const char16_t *p)
    {
        const __m128i lt = _mm_set1_epi8('<');
        const __m128i gt = _mm_set1_epi8('>');
        const __m128i equals = _mm_set1_epi8('=');
        const __m128i slash = _mm_set1_epi8('/');
        const __m128i doubleQuote = _mm_set1_epi8('"');
        const __m128i singleQuote = _mm_set1_epi8('\'');
        const __m128i bang = _mm_set1_epi8('!');
        const __m128i question = _mm_set1_epi8('?');
        const __m128i lower = _mm_set1_epi8(0x20);
        const __m128i a = _mm_set1_epi8('a');
        const __m128i z = _mm_set1_epi8('z' - 'a');
        const __m128i space = _mm_set1_epi8(' ');
        const __m128i tab = _mm_set1_epi8('\t');
        const __m128i four = _mm_set1_epi8(4);
        const __m128i vt = _mm_set1_epi8('\v');
        const __m128i wide = _mm_set1_epi8(char(0xFF));
        const __m128i one = _mm_set1_epi16(1);
        const __m128i separators = _mm_set1_epi16(0x2029);
        Marks m;
        for (int k = 0; k < kMarkedUnits; k += 16) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + k));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + k + 8));
            const __m128i bytes = _mm_packus_epi16(low, high);
            const auto bits = [k](__m128i hits) { return quint64(unsigned(_mm_movemask_epi8(hits))) << k; };
            m.lt |= bits(_mm_cmpeq_epi8(bytes, lt));
            m.gt |= bits(_mm_cmpeq_epi8(bytes, gt));
            m.equals |= bits(_mm_cmpeq_epi8(bytes, equals));
            m.slash |= bits(_mm_cmpeq_epi8(bytes, slash));
            m.doubleQuote |= bits(_mm_cmpeq_epi8(bytes, doubleQuote));
            m.singleQuote |= bits(_mm_cmpeq_epi8(bytes, singleQuote));
            m.bang |= bits(_mm_or_si128(_mm_cmpeq_epi8(bytes, bang), _mm_cmpeq_epi8(bytes, question)));
            const __m128i fromA = _mm_sub_epi8(_mm_or_si128(bytes, lower), a);
            m.letter |= bits(_mm_cmpeq_epi8(_mm_min_epu8(fromA, z), fromA));
            // Tab to carriage return (less the vertical tab) are 0 to 4
            // on from the tab.
            const __m128i fromTab = _mm_sub_epi8(bytes, tab);
            const __m128i controls =
                _mm_andnot_si128(_mm_cmpeq_epi8(bytes, vt), _mm_cmpeq_epi8(_mm_min_epu8(fromTab, four), fromTab));
            __m128i blanks = _mm_or_si128(_mm_cmpeq_epi8(bytes, space), controls);
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wide)) != 0) {
                blanks = _mm_or_si128(blanks, _mm_packs_epi16(_mm_cmpeq_epi16(_mm_or_si128(low, one), separators),
                                                              _mm_cmpeq_epi16(_mm_or_si128(high, one), separators)));
            }
            m.blank |= bits(blanks);
        }
        return m;
    }
};
#endif

// Where the processor has AVX2, 32 units at a time.
#if defined(TAGSMITH_AVX2)

struct ThirtyTwoAtATime {
    __attribute__((target("avx2"))) static __m256i all(const Bytes *bytes, Bytes::Of b)
    {
        return _mm256_load_si256(reinterpret_cast<const __m256i *>(bytes->of[b]));
    }

    // Lanes of 16 bits packed to bytes, in their order.
    __attribute__((target("avx2"))) static __m256i bytesOf(__m256i low, __m256i high)
    {
        // The pack works in 128-bit lanes: the middle quarters swap back.
        return _mm256_permute4x64_epi64(_mm256_packs_epi16(low, high), 0xD8);
    }

    __attribute__((target("avx2"))) static quint64 bitsOf(__m256i first, __m256i second, __m256i c)
    {
        const unsigned low = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(first, c)));
        const unsigned high = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(second, c)));
        return quint64(low) | quint64(high) << 32;
    }

    __attribute__((target("avx2"))) static __m256i lettersOf(const Bytes *k, __m256i bytes)
    {
        const __m256i fromA = _mm256_sub_epi8(_mm256_or_si256(bytes, all(k, Bytes::Lower)), all(k, Bytes::A));
        return _mm256_cmpeq_epi8(_mm256_min_epu8(fromA, all(k, Bytes::FromAToZ)), fromA);
    }

    __attribute__((target("avx2"))) static __m256i blanksOf(const Bytes *k, __m256i bytes, __m256i low, __m256i high)
    {
        const __m256i fromTab = _mm256_sub_epi8(bytes, all(k, Bytes::Tab));
        const __m256i controls =
            _mm256_andnot_si256(_mm256_cmpeq_epi8(bytes, all(k, Bytes::Vt)),
                                _mm256_cmpeq_epi8(_mm256_min_epu8(fromTab, all(k, Bytes::Four)), fromTab));
        const __m256i blanks = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, all(k, Bytes::Space)), controls);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, all(k, Bytes::Wide))) == 0)
            return blanks;
        const __m256i one = _mm256_set1_epi16(1);
        const __m256i separators = _mm256_set1_epi16(0x2029);
        const __m256i lowSeparators = _mm256_cmpeq_epi16(_mm256_or_si256(low, one), separators);
        const __m256i highSeparators = _mm256_cmpeq_epi16(_mm256_or_si256(high, one), separators);
        return _mm256_or_si256(blanks, bytesOf(lowSeparators, highSeparators));
    }

    __attribute__((target("avx2"), noinline)) static Marks marks(const char16_t *p)
    {
        const __m256i u0 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        const __m256i u1 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 16));
        const __m256i u2 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 32));
        const __m256i u3 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 48));
        // Units over 255 pack to 255, those read as negative to 0.
        const __m256i first = _mm256_permute4x64_epi64(_mm256_packus_epi16(u0, u1), 0xD8);
        const __m256i second = _mm256_permute4x64_epi64(_mm256_packus_epi16(u2, u3), 0xD8);
        const Bytes *k = markBytes();
        Marks m;
        m.lt = bitsOf(first, second, all(k, Bytes::Lt));
        m.gt = bitsOf(first, second, all(k, Bytes::Gt));
        m.equals = bitsOf(first, second, all(k, Bytes::Equals));
        m.slash = bitsOf(first, second, all(k, Bytes::Slash));
        m.doubleQuote = bitsOf(first, second, all(k, Bytes::DoubleQuote));
        m.singleQuote = bitsOf(first, second, all(k, Bytes::SingleQuote));
        m.bang = bitsOf(first, second, all(k, Bytes::Bang)) | bitsOf(first, second, all(k, Bytes::Question));
        m.letter = quint64(unsigned(_mm256_movemask_epi8(lettersOf(k, first)))) |
                   quint64(unsigned(_mm256_movemask_epi8(lettersOf(k, second)))) << 32;
        const unsigned lowBlanks = unsigned(_mm256_movemask_epi8(blanksOf(k, first, u0, u1)));
        const unsigned highBlanks = unsigned(_mm256_movemask_epi8(blanksOf(k, second, u2, u3)));
        m.blank = quint64(lowBlanks) | quint64(highBlanks) << 32;
        return m;
    }
};
#endif

// What ends a stretch the scan for the state alone is in: it goes on at
// the next character of the kind.
struct StopKinds {
    enum Kind {
        TagOpen,            // "<"
        NameEnd,            // a blank, "/", ">" or "<"
        TagStop,            // those and "="
        ValueEnd,           // of a value without quotes: a blank, ">" or "<"
        ClosingDeclaration, // ">" or "<"
        DoubleQuoteStop,
        SingleQuoteStop,
        NotBlank,
        // For the tags passed over a block at a time (pastTagsOfBlock()):
        TagClose, // ">"
        Bang,     // "!" and "?"
        Slash,
        Letter,
        KindCount
    };
};

// A line looked at one unit at a time for the next character of a kind:
// where the processor has no vectors, and the plain form of Stops.
class Steps : public StopKinds {
public:
    Steps(const char16_t *s, int n) : m_s(s), m_n(n) {}

    template <Kind kind> int next(int from) const
    {
        while (from < m_n && !is<kind>(m_s[from]))
            ++from;
        return from;
    }

    // Tags are gone through one at a time.
    int pastTags(int from, Open &) const { return from; }

private:
    template <Kind kind> static bool is(char16_t c)
    {
        switch (kind) {
        case TagOpen:
            return c == u'<';
        case NameEnd:
            return endsName(c);
        case TagStop:
            return endsName(c) || c == u'=';
        case ValueEnd:
            return isBlank(c) || c == u'>' || c == u'<';
        case ClosingDeclaration:
            return c == u'>' || c == u'<';
        case DoubleQuoteStop:
            return c == u'"';
        case SingleQuoteStop:
            return c == u'\'';
        case NotBlank:
            return !isBlank(c);
        default:
            return false;
        }
    }

    const char16_t *m_s;
    int m_n;
};

// A line read 64 units at a time for the next character of a kind, for a
// scan that only goes forward: what ends a stretch is found without looking
// at the units before it one by one.
template <typename Width> class Stops : public StopKinds {
public:
    Stops(const char16_t *s, int n) : m_s(s), m_n(n) {}

    // The first character of `kind` at or after `from`, or n.
    template <Kind kind> [[gnu::always_inline]] int next(int from)
    {
        for (;;) {
            const unsigned offset = unsigned(from - m_base);
            if (offset < unsigned(kMarkedUnits)) {
                // Nothing is marked past the end but as not blank: the
                // first of those is at n.
                const quint64 bits = m_stops[kind] >> offset;
                if (bits != 0)
                    return from + std::countr_zero(bits);
                from = m_base + kMarkedUnits;
            }
            if (from >= m_n)
                return m_n;
            mark(from);
        }
    }

    // From `from` in the text, no raw element or read value open, past the
    // tags and the text between them as far as the marks tell: where the
    // steps of the scan go on (at a "<" of anything else, or past a raw
    // element's start tag or a tag that leaves a value to be read, `o`
    // telling), or n. The tags of a block are passed over together
    // (pastTagsOfBlock()), one that stops that alone (pastValues()); the
    // marks are read again from a tag that runs on past them.
    int pastTags(int from, Open &o)
    {
        for (;;) {
            unsigned offset = unsigned(from - m_base);
            if (offset >= unsigned(kMarkedUnits)) {
                if (from >= m_n)
                    return m_n;
                mark(from);
                offset = 0;
            }
            const quint64 opens = m_stops[TagOpen] & (~quint64(0) << offset);
            if (opens == 0) {
                from = m_base + kMarkedUnits;
                continue;
            }
            const int stop = pastTagsOfBlock(offset, opens, o);
            if (o.mode != Text || o.readValue || m_base + stop >= m_n)
                return std::min(m_base + stop, m_n);
            if (stop > 0 && (opens >> stop) == 1 && m_base + kMarkedUnits < m_n && m_s[m_base + stop + 1] != u'!' &&
                m_s[m_base + stop + 1] != u'?') {
                // The last "<" of the block, the line going on: the marks
                // from its tag on.
                from = m_base + stop;
                mark(from);
                continue;
            }
            const int next = pastValues(stop, o);
            if (next == kPastTheBlock && stop > 0) {
                // The marks from this tag on.
                from = m_base + stop;
                mark(from);
                continue;
            }
            if (next < 0)
                return m_base + stop;
            from = next;
            if (o.mode != Text || o.raw != NoRaw || o.readValue)
                return from;
        }
    }

private:
    // The first mark of `marks` after each bit of `starts` (each start
    // before the next's first mark): the carry of each runs over the units
    // between. One that runs past `within` is lost.
    static quint64 firstAfter(quint64 starts, quint64 marks, quint64 within)
    {
        return ((starts << 1) + (~marks & within)) & marks;
    }

    // The tags of this block from `offset` on (`opens` their "<") up to the
    // end of the line, or to the last "<" of a block the line goes on past
    // (its tag may run on into the next) or a "<!" or "<?", all told from
    // the marks at once, where the tags are made of names and values in
    // quotes right after their "=" (a "<" that opens no tag is text).
    // Returns the offset where the scan goes on: that end, or the first
    // "<" where the tags are not all of that kind; `o` as the tags passed
    // over leave it (past a raw element's start tag or a tag that leaves a
    // value to be read, the offset is just after it).
    int pastTagsOfBlock(unsigned offset, quint64 opens, Open &o) const
    {
        int last = m_base + kMarkedUnits > m_n ? m_n - m_base : 63 - std::countl_zero(opens);
        if (const quint64 declarations = opens & (m_stops[Bang] >> 1))
            last = std::min(last, std::countr_zero(declarations));
        const quint64 region = (~quint64(0) << offset) & ((quint64(1) << last) - 1);
        const quint64 lt = opens & region;
        if (lt == 0)
            return last;
        const int none = std::countr_zero(lt);
        const quint64 equals = m_stops[TagStop] & ~m_stops[NameEnd] & region;
        const quint64 doubleQuotes = m_stops[DoubleQuoteStop] & region;
        const quint64 singleQuotes = m_stops[SingleQuoteStop] & region;
        // Values: from a quote right after an "=" to the next such quote.
        // (Where the steps would see one in text, in a tag's name, in
        // another value or after an "=" of a value without quotes, the tags
        // are not all of the kind.)
        const quint64 doubleOpens = (equals << 1) & doubleQuotes;
        const quint64 singleOpens = (equals << 1) & singleQuotes;
        const quint64 doubleCloses = firstAfter(doubleOpens, doubleQuotes, region);
        const quint64 singleCloses = firstAfter(singleOpens, singleQuotes, region);
        if ((doubleCloses & doubleOpens) != 0 || (singleCloses & singleOpens) != 0)
            return none;
        // A value left open takes in all that follows, the tag's end too:
        // the tag is found to run on to the region's end.
        const quint64 doubleValues = (doubleCloses - doubleOpens) | doubleCloses;
        const quint64 singleValues = (singleCloses - singleOpens) | singleCloses;
        if ((doubleOpens & singleValues) != 0 || (singleOpens & doubleValues) != 0)
            return none;
        const quint64 values = doubleValues | singleValues;
        const quint64 valueOpens = doubleOpens | singleOpens;
        // The tags: from a "<" (not in a value) followed by a letter, or by
        // "/" and a letter, to its ">".
        const quint64 ends = ((lt | m_stops[TagClose]) & region & ~values) | quint64(1) << last;
        const quint64 starts = lt & ~values;
        const quint64 letters = m_stops[Letter];
        const quint64 tags = starts & ((letters >> 1) | ((m_stops[Slash] >> 1) & (letters >> 2)));
        const quint64 tagEnds = firstAfter(tags, ends, region | quint64(1) << last);
        if ((tagEnds & ~m_stops[TagClose]) != 0)
            return none;
        const quint64 inTags = tagEnds - tags;
        // Each value in a tag, past its name, and no "=" in a tag but those.
        const quint64 nameEnds = m_stops[NameEnd] & ~((tags << 1) & m_stops[Slash]);
        const quint64 tagNameEnds = firstAfter(tags, nameEnds, ~quint64(0));
        const quint64 names = tagNameEnds - tags;
        if ((valueOpens & ~inTags) != 0 || ((valueOpens >> 1) & names) != 0 ||
            (equals & inTags & ~values & ~(valueOpens >> 1)) != 0)
            return none;
        // Start tags whose names are as long as a raw element's.
        for (quint64 maybeRaw = tags & (letters >> 1) & ((tagNameEnds >> 6) | (tagNameEnds >> 7) | (tagNameEnds >> 9));
             maybeRaw != 0; maybeRaw &= maybeRaw - 1) {
            const int at = std::countr_zero(maybeRaw);
            const int nameEnd = std::countr_zero(tagNameEnds & ~quint64(1) << at);
            const Raw raw = rawElement(QStringView(m_s + m_base + at + 1, nameEnd - at - 1));
            if (raw == NoRaw)
                continue;
            const int close = leaveTag(at, nameEnd, tagEnds, values, raw, o);
            if (o.mode != Text || o.readValue)
                return close + 1;
        }
        if (tags != 0) {
            const int at = 63 - std::countl_zero(tags);
            leaveTag(at, std::countr_zero(tagNameEnds & ~quint64(1) << at), tagEnds, values, NoRaw, o);
        }
        return last;
    }

    // The state after the tag at `at` (its name ending at `nameEnd`, its
    // values `values`), as pastTagsOfBlock() found it; the offset of its
    // ">".
    int leaveTag(int at, int nameEnd, quint64 tagEnds, quint64 values, Raw raw, Open &o) const
    {
        const int close = std::countr_zero(tagEnds & ~quint64(1) << at);
        const quint64 before = (quint64(1) << close) - 1;
        const quint64 valuesIn = values & before & ~quint64(0) << at;
        const int from = valuesIn == 0 ? nameEnd : 64 - std::countl_zero(valuesIn);
        o.readValue = readsLastName(from, close);
        o.raw = m_s[m_base + close - 1] == u'/' ? NoRaw : raw;
        o.mode = o.raw == NoRaw ? Text : RawText;
        return close;
    }

    // Whether the last attribute name in [from, close) of the block holds
    // a value to be read.
    bool readsLastName(int from, int close) const
    {
        const quint64 span = (~quint64(0) << from) & ((quint64(1) << close) - 1);
        const quint64 names = ~m_stops[TagStop] & span;
        if (names == 0)
            return false;
        const int last = 63 - std::countl_zero(names);
        const quint64 stops = m_stops[TagStop] & span & ((quint64(1) << last) - 1);
        const int first = stops == 0 ? from : 64 - std::countl_zero(stops);
        return readsValue(QStringView(m_s + m_base + first, last + 1 - first));
    }

    // What pastValues() gives where it does not pass over the tag.
    static constexpr int kNotPlain = -1;
    static constexpr int kPastTheBlock = -2;

    // The tag at `at` of this block, in the text, where all of it is in the
    // block and each "=" in it is followed at once by a quote: where the
    // text goes on after it, `o` as it leaves it. Or, nothing changed,
    // kPastTheBlock where it may be so but runs on past the block, and
    // kNotPlain. A "<" that opens nothing is passed over.
    int pastValues(int at, Open &o) const
    {
        const char16_t *block = m_s + m_base;
        // Where the marks end before the line does, a tag may go on.
        const int past = m_base + kMarkedUnits < m_n ? kPastTheBlock : kNotPlain;
        const auto inBlock = [this](int k) { return k < kMarkedUnits && m_base + k < m_n; };
        if (!inBlock(at + 1))
            return past;
        const char16_t next = block[at + 1];
        if (next == u'!' || next == u'?')
            return kNotPlain;
        const bool end = next == u'/';
        const int nameStart = at + (end ? 2 : 1);
        if (!inBlock(nameStart))
            return past;
        if (!isLetter(block[nameStart]))
            return m_base + at + 1;
        const auto after = [](int k) { return k >= kMarkedUnits - 1 ? 0 : ~quint64(0) << (k + 1); };
        const quint64 nameEnds = m_stops[NameEnd] & after(nameStart);
        if (nameEnds == 0)
            return past;
        const int nameEnd = std::countr_zero(nameEnds);
        const Raw raw = end ? NoRaw : rawElement(QStringView(block + nameStart, nameEnd - nameStart));
        // The attributes: names, and values in quotes, up to the ">" or
        // "<" after the last value.
        int from = nameEnd;
        int close = 0;
        for (;;) {
            const quint64 rest = ~quint64(0) << from;
            const quint64 closes = m_stops[ClosingDeclaration] & rest;
            if (closes == 0)
                return past;
            close = std::countr_zero(closes);
            const quint64 equals = m_stops[TagStop] & ~m_stops[NameEnd] & rest;
            if (equals == 0 || std::countr_zero(equals) > close)
                break;
            const int quote = std::countr_zero(equals) + 1;
            if (quote >= kMarkedUnits)
                return past;
            const quint64 bit = quint64(1) << quote;
            const quint64 quotes = (m_stops[DoubleQuoteStop] & bit) != 0   ? m_stops[DoubleQuoteStop]
                                   : (m_stops[SingleQuoteStop] & bit) != 0 ? m_stops[SingleQuoteStop]
                                                                           : 0;
            if (quotes == 0)
                return kNotPlain;
            const quint64 closing = quotes & after(quote);
            if (closing == 0)
                return past;
            from = std::countr_zero(closing) + 1;
            if (from >= kMarkedUnits)
                return past;
        }
        // The last name after the last value sets whether a value is read.
        o.readValue = readsLastName(from, close);
        if (block[close] == u'<') {
            // A tag left open: the next one begins here.
            o.mode = Text;
            o.raw = NoRaw;
            return m_base + close;
        }
        const bool closed = block[close - 1] == u'/';
        o.raw = closed ? NoRaw : raw;
        o.mode = o.raw == NoRaw ? Text : RawText;
        return m_base + close + 1;
    }

    [[gnu::noinline]] void mark(int base)
    {
        Marks m;
        if (base + kMarkedUnits <= m_n) {
            m = Width::marks(m_s + base);
        } else if (m_n >= kMarkedUnits) {
            // The end of a long line: its last 64 units, moved down to the
            // place of the block.
            m = Width::marks(m_s + m_n - kMarkedUnits);
            const int shift = base - (m_n - kMarkedUnits);
            m.lt >>= shift;
            m.gt >>= shift;
            m.equals >>= shift;
            m.slash >>= shift;
            m.doubleQuote >>= shift;
            m.singleQuote >>= shift;
            m.blank >>= shift;
            m.bang >>= shift;
            m.letter >>= shift;
        } else {
            std::array<char16_t, kMarkedUnits> tail{};
            std::copy(m_s + base, m_s + m_n, tail.begin());
            m = Width::marks(tail.data());
        }
        m_base = base;
        const quint64 closing = m.gt | m.lt;
        m_stops[TagOpen] = m.lt;
        m_stops[ValueEnd] = closing | m.blank;
        m_stops[NameEnd] = m_stops[ValueEnd] | m.slash;
        m_stops[TagStop] = m_stops[NameEnd] | m.equals;
        m_stops[ClosingDeclaration] = closing;
        m_stops[DoubleQuoteStop] = m.doubleQuote;
        m_stops[SingleQuoteStop] = m.singleQuote;
        m_stops[NotBlank] = ~m.blank;
        m_stops[TagClose] = m.gt;
        m_stops[Bang] = m.bang;
        m_stops[Slash] = m.slash;
        m_stops[Letter] = m.letter;
    }

    const char16_t *m_s;
    int m_n;
    int m_base = -kMarkedUnits;
    // Set by mark() before they are read.
    std::array<quint64, KindCount> m_stops;
};

// The state the line leaves, as the scanner gives it, in one pass for the
// lines out of sight, where neither spans nor words are wanted: the
// references are passed over with the text and values around them (none
// holds a "<", a quote, a blank or a ">"), and each stretch goes to the next
// character that can end it.
template <typename Stops> LineState stateAfter(QStringView line, LineState state)
{
    const char16_t *s = line.utf16();
    const int n = int(line.size());
    const auto at = [s, n](int i) { return i < n ? s[i] : u' '; };
    Stops stops(s, n);
    Open o = decode(state);
    int i = 0;
    while (i < n) {
        // Text, a tag, its values: each goes on into the next where it
        // ends in it, the order they most often come in.
        switch (o.mode) {
        case Text: {
            if (o.raw == NoRaw && !o.readValue) {
                i = stops.pastTags(i, o);
                if (o.mode != Text || o.raw != NoRaw || o.readValue)
                    break;
            }
            i = stops.template next<Stops::TagOpen>(i);
            if (i == n)
                break;
            const char16_t next = at(i + 1);
            if (next == u'!' || next == u'?') {
                // The comment's end is looked for past "<!", the
                // declaration's too.
                o.mode = next == u'!' && at(i + 2) == u'-' && at(i + 3) == u'-' ? Comment : Declaration;
                i += 2;
                break;
            }
            const bool end = next == u'/';
            const int nameStart = i + (end ? 2 : 1);
            if (!isLetter(at(nameStart))) {
                ++i;
                break;
            }
            const int j = stops.template next<Stops::NameEnd>(nameStart);
            o.raw = end ? NoRaw : rawElement(QStringView(s + nameStart, j - nameStart));
            o.readValue = false;
            o.mode = InTag;
            i = j;
        }
            [[fallthrough]];
        case InTag:
            while (o.mode == InTag) {
                // An attribute name runs to the next stop.
                const int j = stops.template next<Stops::TagStop>(i);
                if (j > i) {
                    o.readValue = readsValue(QStringView(s + i, j - i));
                    i = j;
                }
                if (i == n)
                    break;
                const char16_t c = s[i];
                if (c == u'>') {
                    ++i;
                    o.mode = o.raw == NoRaw ? Text : RawText;
                } else if (c == u'/' && at(i + 1) == u'>') {
                    i += 2;
                    o.mode = Text;
                    o.raw = NoRaw;
                } else if (c == u'<') {
                    o.mode = Text;
                    o.raw = NoRaw;
                } else if (c == u'=') {
                    ++i;
                    o.mode = BeforeValue;
                } else {
                    // A blank or a stray "/".
                    ++i;
                }
            }
            if (o.mode != BeforeValue)
                break;
            [[fallthrough]];
        case BeforeValue: {
            i = stops.template next<Stops::NotBlank>(i);
            if (i == n)
                break;
            const char16_t c = s[i];
            if (c != u'"' && c != u'\'') {
                o.mode = InTag;
                o.readValue = false;
                i = stops.template next<Stops::ValueEnd>(i);
                break;
            }
            o.mode = c == u'"' ? DoubleQuoted : SingleQuoted;
            ++i;
        }
            [[fallthrough]];
        case DoubleQuoted:
        case SingleQuoted:
            i = o.mode == DoubleQuoted ? stops.template next<Stops::DoubleQuoteStop>(i)
                                       : stops.template next<Stops::SingleQuoteStop>(i);
            if (i < n) {
                ++i;
                o.mode = InTag;
                o.readValue = false;
            }
            break;
        case Comment: {
            const qsizetype k = line.indexOf(u"-->", i);
            i = k < 0 ? n : int(k) + 3;
            if (k >= 0)
                o.mode = Text;
            break;
        }
        case Declaration:
            i = stops.template next<Stops::ClosingDeclaration>(i);
            if (i < n) {
                i += s[i] == u'>' ? 1 : 0;
                o.mode = Text;
            }
            break;
        case RawText:
            for (i = stops.template next<Stops::TagOpen>(i); i < n; i = stops.template next<Stops::TagOpen>(i + 1)) {
                if (closesRaw(line, i, kRawNames[o.raw])) {
                    o.mode = Text;
                    o.raw = NoRaw;
                    break;
                }
            }
            break;
        }
    }
    return encode(o.mode, o.raw, o.readValue);
}

// Each width's scan in one piece, the marks worked out where they are used.
using StateAfter = LineState (*)(QStringView, LineState);

LineState stateOneAtATime(QStringView line, LineState state)
{
    return stateAfter<Steps>(line, state);
}

#if defined(__SSE2__)
LineState stateSixteenAtATime(QStringView line, LineState state)
{
    return stateAfter<Stops<SixteenAtATime>>(line, state);
}
#endif

#if defined(TAGSMITH_AVX2)
LineState stateThirtyTwoAtATime(QStringView line, LineState state)
{
    return stateAfter<Stops<ThirtyTwoAtATime>>(line, state);
}

#endif

StateAfter stateAfterWith(Lanes lanes)
{
    switch (lanes) {
    case Lanes::ThirtyTwo:
#if defined(TAGSMITH_AVX2)
        if (HasAvx2())
            return stateThirtyTwoAtATime;
#endif
        [[fallthrough]];
    case Lanes::Sixteen:
#if defined(__SSE2__)
        return stateSixteenAtATime;
#else
        break;
#endif
    case Lanes::One:
        break;
    }
    return stateOneAtATime;
}

} // namespace

LineState scanLine(QStringView line, LineState state, QList<Span> &spans)
{
    return Scanner(line, state, &spans, nullptr).run();
}

LineState scanLine(QStringView line, LineState state)
{
    static const StateAfter widest = stateAfterWith(Lanes::ThirtyTwo);
    return widest(line, state);
}

LineState scanLine(QStringView line, LineState state, Lanes lanes)
{
    return hasLanes(lanes) ? stateAfterWith(lanes)(line, state) : stateOneAtATime(line, state);
}

bool hasLanes(Lanes lanes)
{
    switch (lanes) {
    case Lanes::One:
        return true;
    case Lanes::Sixteen:
#if defined(__SSE2__)
        return true;
#else
        return false;
#endif
    case Lanes::ThirtyTwo:
#if defined(TAGSMITH_AVX2)
        return HasAvx2();
#else
        return false;
#endif
    }
    return false;
}

LineState scanLine(QStringView line, LineState state, QList<Span> &spans, QList<Span> &words)
{
    return Scanner(line, state, &spans, &words).run();
}

bool isEmptyElement(QStringView name)
{
    static constexpr QStringView kEmpty[] = {
        u"area",  u"base",    u"basefont", u"bgsound", u"br",   u"col",   u"embed",  u"frame",  u"hr",    u"img",
        u"input", u"isindex", u"keygen",   u"link",    u"meta", u"param", u"source", u"spacer", u"track", u"wbr"};
    for (QStringView e : kEmpty) {
        if (name.compare(e, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace html
