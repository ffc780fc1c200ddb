#include "documents/html_syntax.h"

#include <array>
#include <bit>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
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

// The next `c` in s[i, n), or n. Most are a few characters on: a call into
// Qt's search would cost more than the look.
inline int nextOf(const char16_t *s, int i, int n, char16_t c)
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(short(c));
    for (; i + 8 <= n; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const unsigned hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(chars, wanted)));
        if (hits != 0)
            return i + std::countr_zero(hits) / 2;
    }
#endif
    while (i < n && s[i] != c)
        ++i;
    return i;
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

// The state the line leaves, as the scanner gives it, in one pass for the
// lines out of sight, where neither spans nor words are wanted: the
// references are passed over with the text and values around them (none
// holds a "<", a quote, a blank or a ">"), and text, values and raw text
// are searched for the one character that can end them.
LineState stateAfter(QStringView line, LineState state)
{
    const char16_t *s = line.utf16();
    const int n = int(line.size());
    const auto at = [&](int i) { return i < n ? s[i] : u' '; };
    Open o = decode(state);
    int i = 0;
    while (i < n) {
        // Text, a tag, its values: each goes on into the next where it
        // ends in it, the order they most often come in.
        switch (o.mode) {
        case Text: {
            i = nextOf(s, i, n, u'<');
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
            int j = nameStart;
            while (j < n && !endsName(s[j]))
                ++j;
            o.raw = end ? NoRaw : rawElement(line.mid(nameStart, j - nameStart));
            o.readValue = false;
            o.mode = InTag;
            i = j;
        }
            [[fallthrough]];
        case InTag:
            while (i < n && o.mode == InTag) {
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
                } else if (c == u'/' || isBlank(c)) {
                    ++i;
                } else {
                    int j = i + 1;
                    while (j < n && !endsName(s[j]) && s[j] != u'=')
                        ++j;
                    const QStringView name = line.mid(i, j - i);
                    o.readValue = isName(name, u"alt") || isName(name, u"title");
                    i = j;
                }
            }
            if (o.mode != BeforeValue)
                break;
            [[fallthrough]];
        case BeforeValue: {
            while (i < n && isBlank(s[i]))
                ++i;
            if (i == n)
                break;
            const char16_t c = s[i];
            if (c != u'"' && c != u'\'') {
                o.mode = InTag;
                o.readValue = false;
                while (i < n && !isBlank(s[i]) && s[i] != u'>' && s[i] != u'<')
                    ++i;
                break;
            }
            o.mode = c == u'"' ? DoubleQuoted : SingleQuoted;
            ++i;
        }
            [[fallthrough]];
        case DoubleQuoted:
        case SingleQuoted:
            i = nextOf(s, i, n, o.mode == DoubleQuoted ? u'"' : u'\'');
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
            while (i < n && s[i] != u'>' && s[i] != u'<')
                ++i;
            if (i < n) {
                i += s[i] == u'>' ? 1 : 0;
                o.mode = Text;
            }
            break;
        case RawText:
            for (i = nextOf(s, i, n, u'<'); i < n; i = nextOf(s, i + 1, n, u'<')) {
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

} // namespace

LineState scanLine(QStringView line, LineState state, QList<Span> &spans)
{
    return Scanner(line, state, &spans, nullptr).run();
}

LineState scanLine(QStringView line, LineState state)
{
    return stateAfter(line, state);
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
