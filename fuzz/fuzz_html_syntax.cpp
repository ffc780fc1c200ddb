// The scan of a page's lines for their states alone: whatever the text and
// the state a line starts in, each width it reads at (one unit, 16 or 32 at
// a time) ends the line in the state the full scan with spans ends it in.

#include "documents/html_syntax.h"
#include "fuzz/fuzz_support.h"

#include <QList>
#include <QString>

namespace {

// The characters markup turns on, and some that only look like them, for
// inputs read one byte a character: random bytes seldom make a tag.
constexpr char16_t kAlphabet[] = {u'<',  u'>',  u'=',   u'/',   u'"',   u'\'',  u'!',   u'?',   u'-', u' ',
                                  u'\t', u'\r', u'\f',  u'\v',  u'\n',  u'&',   u'#',   u';',   u'a', u'b',
                                  u'l',  u't',  u'i',   u'e',   u's',   u'c',   u'r',   u'p',   u'y', u'x',
                                  u'T',  u'S',  0x2028, 0x2029, 0x013C, 0x203E, 0xD800, 0x00FF, 0,    u'1'};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes: the state the first line starts in (any number
    // up to 1023 or below 0, those no scan gives too) and how the rest
    // reads.
    html::LineState state = html::LineState(data[0]) | (data[1] & 0x03) << 8;
    if ((data[1] & 0x04) != 0)
        state = -state - 1;
    const bool alphabet = (data[1] & 0x80) == 0;
    QString text;
    if (alphabet) {
        for (size_t i = 2; i < size; ++i)
            text += QChar(kAlphabet[data[i] % (sizeof kAlphabet / sizeof kAlphabet[0])]);
    } else {
        for (size_t i = 2; i + 1 < size; i += 2)
            text += QChar(char16_t(data[i] | data[i + 1] << 8));
    }
    for (const QStringView line : QStringView(text).split(u'\n')) {
        QList<html::Span> spans;
        const html::LineState expected = html::scanLine(line, state, spans);
        for (const html::Lanes lanes : {html::Lanes::One, html::Lanes::Sixteen, html::Lanes::ThirtyTwo}) {
            if (html::hasLanes(lanes)) {
                fuzz::require(html::scanLine(line, state, lanes) == expected,
                              "the state alone is the full scan's at every width",
                              QStringLiteral("from state %1: %2").arg(state).arg(line.toString()));
            }
        }
        state = expected;
    }
    return 0;
}
