/*
 * Tests the HTML scanner, the tag matcher built for the caret and the colours chosen for a
 * palette. The scanner turns a line and the state left by the line before into spans and a new
 * state; the tests paint the spans into a mask of letters and compare it with one written by hand.
 * A second form of the scan gives the state alone, at several widths, and is held against the full
 * scan on fixed, shifted and random lines. The matcher is tried on whole pages, on pieces of them
 * and from different starting points, where the answers have to agree.
 */
#include "documents/html_highlighter.h"
#include "documents/html_syntax.h"
#include "documents/tag_matcher.h"

#include <QElapsedTimer>
#include <QPalette>
#include <QRandomGenerator>
#include <QStringList>
#include <QtTest>

#include <algorithm>

using namespace Qt::StringLiterals;

using html::Part;

namespace {

// One letter per UTF-16 unit for what the scanner made of it: '<' a tag's
// opening, '>' its close, '=' punctuation, 'n' a tag name, 'a' an attribute
// name, 'v' a value, 'r' a reference, 'c' a comment, 'd' a declaration, '.'
// text. Line breaks stay line breaks.
QChar letter(Part p)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a Part is added. A value outside the list falls through to '?', which no expected mask
    // holds.
    switch (p) {
    case Part::TagStart:
        return u'<';
    case Part::TagEnd:
        return u'>';
    case Part::Punctuation:
        return u'=';
    case Part::TagName:
        return u'n';
    case Part::AttributeName:
        return u'a';
    case Part::AttributeValue:
        return u'v';
    case Part::Reference:
        return u'r';
    case Part::Comment:
        return u'c';
    case Part::Declaration:
        return u'd';
    }
    return u'?';
}

// Spans in order, inside their line, none empty.
bool paint(QString &mask, const QList<html::Span> &spans, int offset, int lineEnd)
{
    // Starting at the line's own offset also turns down a span with a negative start. Spans may
    // touch, since a start equal to the previous end passes; they may not overlap or go back.
    int previousEnd = offset;
    for (const html::Span &s : spans) {
        const int start = offset + s.start;
        // This is tested before anything is written: a span that ran past its line would otherwise
        // paint over the line break or index beyond the mask.
        if (s.length <= 0 || start < previousEnd || start + s.length > lineEnd)
            return false;
        for (int i = start; i < start + s.length; ++i)
            mask[i] = letter(s.part);
        previousEnd = start + s.length;
    }
    return true;
}

QString blankMask(const QString &text)
{
    // The mask has one letter for each UTF-16 unit of the text, so an index into the one is an
    // index into the other. Units that no span covers stay '.'.
    QString mask(text.size(), u'.');
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            mask[i] = u'\n';
    }
    return mask;
}

// Scanned the way the document's colours are: line by line.
QString lineMask(const QString &text)
{
    QString mask = blankMask(text);
    // The state a line ends in is what the next one starts from. That is how a comment, a script
    // or an open quote carries over, and the lines must be scanned in order for it.
    html::LineState state = html::TextState;
    int offset = 0;
    for (const QString &line : text.split(u'\n')) {
        QList<html::Span> spans;
        const html::LineState next = html::scanLine(line, state, spans);
        // The scan for the state alone (of lines out of sight) ends alike.
        if (html::scanLine(line, state) != next)
            return QStringLiteral("another state");
        state = next;
        if (!paint(mask, spans, offset, offset + int(line.size())))
            return QStringLiteral("bad spans");
        // Spans count from the start of their own line, so the offset moves them into the mask.
        // The 1 is for the line break that split removed: in "a\nbc" the second line starts at 2.
        offset += int(line.size()) + 1;
    }
    return mask;
}

// Scanned in one piece, line breaks and all (a line break inside a comment
// or a value shows as a line break all the same).
QString wholeMask(const QString &text)
{
    QString mask = blankMask(text);
    QList<html::Span> spans;
    html::scanLine(text, html::TextState, spans);
    if (!paint(mask, spans, 0, int(text.size())))
        return QStringLiteral("bad spans");
    // In one piece a comment or value span runs across the line breaks and paints them over. They
    // are put back here, since otherwise the result could not equal the one made line by line.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            mask[i] = u'\n';
    }
    return mask;
}

// "<b|>x</b>": the text without the bar, and the caret where it was.
std::pair<QString, int> withCaret(QString text)
{
    // The text must hold a bar, and its index becomes the caret once it is gone: "<b|>x</b>" gives
    // "<b>x</b>" and 2, the place between the b and the >.
    const int caret = int(text.indexOf(u'|'));
    text.remove(caret, 1);
    return {text, caret};
}

// The text with brackets round the tag and its partner when it has one.
QString bracketed(const QString &text, const TagPair &pair)
{
    if (!pair.match.isValid())
        return text;
    QString out = text;
    // The caret may be in the end tag, in which case the partner comes first in the text. The two
    // are sorted by their start so that the inserts below can count on the order.
    const TagRange first = pair.tag.start < pair.match.start ? pair.tag : pair.match;
    const TagRange second = pair.tag.start < pair.match.start ? pair.match : pair.tag;
    // The inserts go from the back to the front, so that no insert moves a place still to be used.
    // For "<b>x</b>" they are at 8, 4, 3 and 0. Where the tags touch, the '[' goes in first and
    // the ']' then pushes it along, which gives "][".
    out.insert(second.end, u']');
    out.insert(second.start, u'[');
    out.insert(first.end, u']');
    out.insert(first.start, u'[');
    return out;
}

// The roles set here and in lightPalette have fixed values, so the contrast tests get the same
// base, text, highlight and link colours under whatever desktop theme they run.
QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    p.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    p.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
    return p;
}

QPalette lightPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    p.setColor(QPalette::Link, QColor(0x00, 0x00, 0xff));
    return p;
}

// The states a line can start in, each as the lines before it left it.
QList<html::LineState> startStates()
{
    // The states are got by scanning a beginning of markup rather than written as numbers, so the
    // tests keep working when the numbering of LineState changes.
    QList<html::LineState> states;
    for (const char16_t *before :
         {u"", u"<!--", u"<!x", u"<?x", u"<a", u"<a alt", u"<a b=", u"<a alt=", u"<a b=\"", u"<a alt=\"", u"<a b='",
          u"<a title='", u"<script", u"<script>", u"<style>", u"<textarea>", u"<title>", u"<img alt>"}) {
        QList<html::Span> spans;
        const html::LineState state = html::scanLine(QStringView(before), html::TextState, spans);
        // Different beginnings may leave the same state. Taking it once spares the loops over
        // offsets and pieces from repeating their work.
        if (!states.contains(state))
            states.append(state);
    }
    return states;
}

// What can change the state, and what looks like it but must not: the
// separators and the units whose low byte is a mark, surrogates, NUL.
const QStringList &turningPieces()
{
    // Some units look like a mark when cut down to a byte: U+013C ends in 3C, the code of '<',
    // U+203E in 3E, that of '>', and U+0122 in 22, that of the double quote. The list is built on
    // the first call and shared after that.
    static const QStringList pieces = {
        u"<"_s, u">"_s, u"/>"_s, u"</"_s, u"<!--"_s, u"<!-->"_s, u"-->"_s, u"--"_s, u"<!"_s, u"<?"_s, u"\""_s, u"'"_s,
        u"="_s, u"/"_s, u" "_s, u"\t"_s, u"\n"_s, u"\f"_s, u"\r"_s, u"\v"_s, u"\u2028"_s, u"\u2029"_s, u"\u202a"_s,
        u"\u013c"_s, u"\u203e"_s, u"\u0122"_s, u"\u00ff"_s, u"\u00a0"_s, u"\U0001F600"_s, u"\xd800"_s,
        QString(1, QChar(0)), u"&amp;"_s, u"alt"_s, u"TITLE="_s, u"<b"_s, u"</b >"_s, u"<script>"_s, u"</script>"_s,
        u"</SCRIPT "_s, u"<title>"_s, u"</title>"_s, u"<textarea>"_s, u"</style"_s, u"a=b"_s,
        // Whole tags, the kinds read many at a time, and what looks like them.
        u"<a b=c=\"<script>\">"_s, u"<a b=\"x>"_s, u"<a b=\"x='\"><script>'>"_s, u"<script/>"_s, u"<title a=\"b\"/>"_s,
        u"<a=\"<script>\">"_s, u"<img alt>"_s, u"<img src=\"x\" title>"_s, u"<img alt=\"x\">"_s,
        u"<p class='a\"b' id=\"c'd\">"_s, u"<td a=\"1\"b=\"2\">"_s, u"x=\"<b>\""_s};
    return pieces;
}

const html::Lanes kAllLanes[] = {html::Lanes::One, html::Lanes::Sixteen, html::Lanes::ThirtyTwo};

// The state alone, read at each width the processor has, against the full
// scan's: "" when all agree.
QString stateMismatch(const QString &line, html::LineState state)
{
    QList<html::Span> spans;
    // The scan that also gives the spans is the yardstick here. The colouring tests compare those
    // spans with masks written by hand, so a state that agrees with it has firm ground.
    const html::LineState expected = html::scanLine(line, state, spans);
    for (const html::Lanes lanes : kAllLanes) {
        // A width that the processor does not have is passed over, not counted as a failure, so
        // how much is compared depends on the machine the test runs on.
        if (html::hasLanes(lanes) && html::scanLine(line, state, lanes) != expected) {
            QString shown;
            for (const QChar c : line) {
                if (c.unicode() >= 32 && c.unicode() < 127)
                    shown += c;
                else
                    shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            }
            return QStringLiteral("\"%1\" (%2 units) from state %3, %4 lanes")
                .arg(shown)
                .arg(line.size())
                .arg(state)
                .arg(lanes == html::Lanes::One       ? 1
                     : lanes == html::Lanes::Sixteen ? 16
                                                     : 32);
        }
    }
    return {};
}

} // namespace

// QtTest calls the slot named with _data first and then the plain one once for each row it added.
// The slots without such a partner run a single time and build their own input.
class TestHtmlSyntax : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void colouring_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mask");
        QTest::newRow("plain text") << "Just words."
                                    << "...........";
        QTest::newRow("start tag with attributes") << R"(<A HREF="menu.htm" TARGET=_top>)"
                                                   << "<n.aaaa=vvvvvvvvvv.aaaaaa=vvvv>";
        QTest::newRow("end tag") << "x</A>"
                                 << ".<<n>";
        QTest::newRow("written closed") << "<BR/>"
                                        << "<nn>>";
        QTest::newRow("single quotes") << "<H1 ALIGN='center'>"
                                       << "<nn.aaaaa=vvvvvvvv>";
        QTest::newRow("blanks round the equals sign") << "<P ALIGN = left >"
                                                      << "<n.aaaaa.=.vvvv.>";
        // A number reference without its semicolon still counts, so &#39 gets four letters. The &
        // in AT&T and the one standing alone stay text.
        QTest::newRow("references") << "caf&eacute; &#169; &#xA9; &#39 AT&T & x"
                                    << "...rrrrrrrr.rrrrrr.rrrrrr.rrrr.........";
        QTest::newRow("a reference in a value") << R"(<A HREF="?a=1&amp;b=2">)"
                                                << "<n.aaaa=vvvvvrrrrrvvvv>";
        QTest::newRow("comment") << "a<!-- c -->b"
                                 << ".cccccccccc.";
        QTest::newRow("comment over lines") << "<!-- one\ntwo -->x"
                                            << "cccccccc\nccccccc.";
        QTest::newRow("bookmark") << "<!--BOOKMARK=Top-->"
                                  << "ccccccccccccccccccc";
        // Both short forms are whole comments, of five and six units. Were the > not taken as
        // their close, the x and the y would be painted as comment too.
        QTest::newRow("empty comments") << "<!-->x<!--->y"
                                        << "ccccc.cccccc.";
        QTest::newRow("markup inside a comment") << "<!-- <B>x</B> -->"
                                                 << "ccccccccccccccccc";
        QTest::newRow("doctype") << R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 3.2//EN">)" << QString(49, u'd');
        QTest::newRow("processing instruction") << R"(<?xml version="1.0"?>)" << QString(21, u'd');
        // A < opens a tag only before something that can start one. Before a blank, a digit or a >
        // it is text, and so is a </ followed by a blank.
        QTest::newRow("no markup") << "a < b, 1<2, </ x, <>"
                                   << "....................";
        // The first tag has no > of its own, so no '>' is painted for it; the next < both ends it
        // and opens the <B>. Compare the row below, where an open quote lets neither > nor < end
        // anything.
        QTest::newRow("a tag left open ends at the next") << "<A HREF=x <B>bold"
                                                          << "<n.aaaa=v.<n>....";
        QTest::newRow("an open quote runs to the end") << "<A HREF=\"x>text\n</A>\nmore"
                                                       << "<n.aaaa=vvvvvvv\nvvvv\nvvvv";
        QTest::newRow("an open comment runs to the end") << "<!-- open\n<B>x</B>"
                                                         << "ccccccccc\ncccccccc";
        QTest::newRow("a tag over lines") << "<IMG\n  SRC=\"a.gif\"\n  ALT='x'>"
                                          << "<nnn\n..aaa=vvvvvvv\n..aaa=vvv>";
        // That a value is still due has to outlast the line break. If the state lost it, the "x"
        // on the next line would be painted as something other than a value.
        QTest::newRow("a value on the next line") << "<A HREF=\n\"x\">"
                                                  << "<n.aaaa=\nvvv>";
        QTest::newRow("script") << R"(<SCRIPT>if (a<b) x="</b>";</SCRIPT>)"
                                << "<nnnnnn>..................<<nnnnnn>";
        // The end tag that closes a script may differ in letter case and have a blank before its
        // >. The < in a<b is text, as only the script's own end tag counts there.
        QTest::newRow("script over lines") << "<script>\nif (a<b)\n</ScRiPt >x"
                                           << "<nnnnnn>\n........\n<<nnnnnn.>.";
        QTest::newRow("style") << "<style>p{a:b}</style><b>"
                               << "<nnnnn>......<<nnnnn><n>";
        // A script tag written closed has no content, so the <b> behind it is a tag again. In the
        // row "script" the same kind of markup is left as text.
        QTest::newRow("a script written closed") << "<script/><b>"
                                                 << "<nnnnnn>><n>";
        QTest::newRow("title keeps references, not tags") << "<TITLE>A&amp;B <b></TITLE>"
                                                          << "<nnnnn>.rrrrr.....<<nnnnn>";
        // A row given as a plain C string would end at its first NUL, so '#' holds the place and
        // is swapped afterwards. A NUL within a name or a value belongs to it and must not end the
        // scan.
        QTest::newRow("NUL characters") << QStringLiteral("<A#B x=\"#\">#&amp;").replace(u'#', QChar(0))
                                        << "<nnn.a=vvv>.rrrrr";
        // The emoji is two UTF-16 units and gets two letters: with its quotes the value is four
        // 'v' long, and in the text it is two dots.
        QTest::newRow("outside the basic plane")
            << QStringLiteral("<A TITLE=\"\U0001F600\">\U0001F600&amp;</A>") << "<n.aaaaa=vvvv>..rrrrr<<n>";
    }
    void colouring()
    {
        QFETCH(QString, text);
        QFETCH(QString, mask);
        // The same mask must come out both ways, so a row with line breaks also checks that the
        // state between lines loses nothing.
        QCOMPARE(lineMask(text), mask);
        QCOMPARE(wholeMask(text), mask);
    }

    // Line by line and in one piece agree on any text, and the scan always
    // ends: random markup fragments, unbalanced on purpose.
    void linesAndOnePieceAgreeOnAnyText()
    {
        const QStringList pieces = {
            QStringLiteral("<"),       QStringLiteral(">"),  QStringLiteral("</"),     QStringLiteral("<!--"),
            QStringLiteral("-->"),     QStringLiteral("<!"), QStringLiteral("\""),     QStringLiteral("'"),
            QStringLiteral("="),       QStringLiteral("/"),  QStringLiteral("&"),      QStringLiteral("&amp;"),
            QStringLiteral("&#"),      QStringLiteral("9"),  QStringLiteral(";"),      QStringLiteral("a"),
            QStringLiteral(" "),       QStringLiteral("\n"), QStringLiteral("script"), QStringLiteral("title"),
            QStringLiteral("-"),       QStringLiteral("?"),  QStringLiteral("x"),      QStringLiteral("ALT"),
            QStringLiteral("textarea")};
        // The seed is fixed, so each run builds the same texts and a failure can be repeated.
        QRandomGenerator random(15);
        for (int round = 0; round < 3000; ++round) {
            QString text;
            const int count = int(random.bounded(1, 40));
            for (int i = 0; i < count; ++i)
                text += pieces.at(random.bounded(int(pieces.size())));
            const QString lines = lineMask(text);
            // Both helpers return "bad spans" when painting fails, and two such results would
            // compare as equal. This check keeps that from passing as agreement.
            QVERIFY2(lines != QLatin1String("bad spans"), qPrintable(text));
            QVERIFY2(lines == wholeMask(text), qPrintable(text));
        }
    }

    // The scan for the state alone ends in the state the full scan does,
    // from every state a line can start in (and numbers no scan gives).
    void theStateAloneIsTheFullScansFromAnyState()
    {
        const QStringList pieces = {
            QStringLiteral("<"),     QStringLiteral(">"),        QStringLiteral("</"),    QStringLiteral("<!--"),
            QStringLiteral("-->"),   QStringLiteral("<!"),       QStringLiteral("<?"),    QStringLiteral("\""),
            QStringLiteral("'"),     QStringLiteral("="),        QStringLiteral("/"),     QStringLiteral("/>"),
            QStringLiteral("&amp;"), QStringLiteral("&#"),       QStringLiteral(" "),     QStringLiteral("\t"),
            QStringLiteral("a"),     QStringLiteral("alt"),      QStringLiteral("TITLE"), QStringLiteral("Script"),
            QStringLiteral("style"), QStringLiteral("textarea"), QStringLiteral("x="),    QStringLiteral("\u2028")};
        QRandomGenerator random(25);
        for (int round = 0; round < 400; ++round) {
            QString line;
            const int count = int(random.bounded(0, 16));
            for (int i = 0; i < count; ++i)
                line += pieces.at(random.bounded(int(pieces.size())));
            // The 514 numbers from -1 to 512 take in ones that no scan returns. Both forms of the
            // scan have to treat even those alike, and neither may hang on them.
            for (html::LineState state = -1; state <= 512; ++state) {
                QList<html::Span> spans;
                if (html::scanLine(line, state) != html::scanLine(line, state, spans))
                    QFAIL(qPrintable(QStringLiteral("\"%1\" from state %2").arg(line).arg(state)));
            }
        }
    }

    // The scan for the state alone reads many units at a time: each thing
    // that turns the state (or looks as if it would) at each place about the
    // edges of those units, at the line's end and before more of it, ends
    // where the full scan does.
    void theStateAloneIsTheFullScansAtEveryOffset()
    {
        const QList<html::LineState> states = startStates();
        // startStates scans eighteen beginnings. If many of them fell together into one state, the
        // loops below would cover far less than they seem to, so more than twelve different ones
        // are asked for.
        QVERIFY(states.size() > 12);
        for (const html::LineState state : states) {
            for (const QString &piece : turningPieces()) {
                // The filling matters as much as the piece: an a can lengthen a name next to it, a
                // blank parts names and values, and U+00E9 is a unit outside ASCII.
                for (const QChar fill : {u'a', u' ', u'\u00e9'}) {
                    // The offsets tried are 0 to 39, 56 to 71 and 120 to 136, since the jumps
                    // below take 40 to 56 and 72 to 120. That puts a piece before, on and after
                    // 16, 32, 64 and 128 without running through everything between.
                    for (int offset = 0; offset <= 136; ++offset) {
                        // Past the first block edges, the next ones.
                        if (offset == 40)
                            offset = 56;
                        else if (offset == 72)
                            offset = 120;
                        // With 0 the piece ends the line, with 1 a single unit follows, and with
                        // 70 there is room for two more blocks of 32 units behind it.
                        for (const int after : {0, 1, 70}) {
                            const QString line = QString(offset, fill) + piece + QString(after, fill);
                            const QString mismatch = stateMismatch(line, state);
                            if (!mismatch.isEmpty())
                                QFAIL(qPrintable(mismatch));
                        }
                    }
                }
            }
        }
    }

    // Long random lines of those pieces, names and words, from every state.
    void theStateAloneIsTheFullScansOnRandomLongLines()
    {
        // This is a copy, so the pieces added here do not reach the shared list that the test of
        // the offsets uses.
        QStringList pieces = turningPieces();
        pieces << u"abc"_s << u"  "_s << u"caf\u00e9"_s << u"x"_s << u"<td class=\"c\">"_s << u"&eacute;"_s
               << u"<a href=\""_s << u"\" b='"_s << u"='"_s << u"=\""_s << u"x=\"<script>\""_s << u" alt="_s
               << u"<img src='a>b' alt=\"x\">"_s << u"<p title=\"a='b'\">"_s << u"<a=\"b\">"_s << u"<?x>"_s;
        const QList<html::LineState> states = startStates();
        QRandomGenerator random(35);
        for (int round = 0; round < 3000; ++round) {
            QString line;
            const int length = int(random.bounded(1, 300));
            // The length is a lower bound: the last piece is added whole, so a line may run some
            // units past it. Cutting it would be no gain, as the pieces hold half-finished markup
            // already.
            while (line.size() < length)
                line += pieces.at(random.bounded(int(pieces.size())));
            const html::LineState state = states.at(random.bounded(int(states.size())));
            const QString mismatch = stateMismatch(line, state);
            if (!mismatch.isEmpty())
                QFAIL(qPrintable(mismatch));
        }
    }

    void aPageOfOneLongLine()
    {
        QString line;
        while (line.size() < 64000)
            line += QStringLiteral(R"(<TD CLASS="c">caf&eacute;</TD>)");
        // The repeated cell is 30 units long and 64000 is no multiple of that, so the line ends
        // within a cell, 10 units into its start tag.
        line.truncate(64000);
        QElapsedTimer clock;
        clock.start();
        QList<html::Span> spans;
        html::scanLine(line, html::TextState, spans);
        QVERIFY(spans.size() > 10000);
        // Index 30001 is one unit into the cell that starts at 30000, just behind its <. The
        // partner is near, but the place of the caret within the markup has to be worked out for a
        // spot far into the line.
        const auto [tag, match] = MatchTag(line, 30001);
        QVERIFY(tag.isValid());
        QVERIFY(match.isValid());
        // Far below anything that would look like a freeze, even on a loaded
        // machine.
        QVERIFY(clock.elapsed() < 2000);
    }

    void tagMatching_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("start tag") << "<b|>x</b>"
                                   << "[<b>]x[</b>]";
        QTest::newRow("end tag") << "<b>x</b|>"
                                 << "[<b>]x[</b>]";
        QTest::newRow("just inside the end tag") << "<b>x<|/b>"
                                                 << "[<b>]x[</b>]";
        // The place right behind the > still belongs to the tag, while the place right before the
        // < in the next row does not. A caret between two touching tags therefore goes with the
        // one on its left.
        QTest::newRow("just after the close") << "<b>|x</b>"
                                              << "[<b>]x[</b>]";
        QTest::newRow("before the tag") << "|<b>x</b>"
                                        << "<b>x</b>";
        QTest::newRow("in the text") << "<b>x|y</b>"
                                     << "<b>xy</b>";
        QTest::newRow("nested, outer") << "<div|><div></div></div>"
                                       << "[<div>]<div></div>[</div>]";
        // The two inner tags touch, so this row also checks that a start tag is paired with the
        // nearest end tag that fits and not with the last one.
        QTest::newRow("nested, inner end") << "<div><div></di|v></div>"
                                           << "<div>[<div>][</div>]</div>";
        QTest::newRow("letter case") << "<B|>x</b>"
                                     << "[<B>]x[</b>]";
        QTest::newRow("caret in a value") << R"(<a href="x|">y</a>)"
                                          << R"([<a href="x">]y[</a>])";
        QTest::newRow("over lines") << "<table\n border=1|>\n<tr></tr>\n</table>"
                                    << "[<table\n border=1>]\n<tr></tr>\n[</table>]";
        QTest::newRow("CR LF breaks") << "<b>\r\nx\r\n</b|>"
                                      << "[<b>]\r\nx\r\n[</b>]";
        // A br has no content and gets no partner, even when a </br> stands in the text. A tag
        // written closed, as in the row below, is treated the same way.
        QTest::newRow("empty element") << "<b|r>x</br>"
                                       << "<br>x</br>";
        QTest::newRow("written closed") << "<p|/>x</p>"
                                        << "<p/>x</p>";
        QTest::newRow("no partner") << "<li|>a<li>b</ul>"
                                    << "<li>a<li>b</ul>";
        QTest::newRow("tags in comments do not count") << "<b|>x<!-- </b> --></b>"
                                                       << "[<b>]x<!-- </b> -->[</b>]";
        QTest::newRow("its end tag only in a comment") << "<b|>x<!-- </b> -->"
                                                      << "<b>x<!-- </b> -->";
        QTest::newRow("a longer name") << "<b|>x</bx>"
                                       << "<b>x</bx>";
        QTest::newRow("caret in a comment") << "<!-- <b|> --></b>"
                                            << "<!-- <b> --></b>";
        QTest::newRow("script content does not count") << "<p|><script>if(a<p)</p></script></p>"
                                                       << "[<p>]<script>if(a<p)</p></script>[</p>]";
        // A tag without a > reaches up to the next <, so its range takes in the blank: "<b " from
        // 0 to 3. It still has a partner.
        QTest::newRow("a tag left open") << "<b| <i>x</i></b>"
                                         << "[<b ]<i>x</i>[</b>]";
        QTest::newRow("open at the end of the page") << "<b>x<b|"
                                                     << "<b>x<b";
        QTest::newRow("end tag without a start") << "x</b|>"
                                                 << "x</b>";
        QTest::newRow("past end tags of other names") << "<li|>a</i></p></ul></LI>"
                                                      << "[<li>]a</i></p></ul>[</LI>]";
        QTest::newRow("its end tag left open at the end") << "<li|>a</p></l"
                                                         << "<li>a</p></l";
        // An end tag cut off by the end of the text counts if its name is whole. In the row above
        // the name has got only as far as "l", and there is no match.
        QTest::newRow("its end tag left open at the very end") << "<li|>a</p></li"
                                                              << "[<li>]a</p>[</li]";
    }
    void tagMatching()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const auto [plain, caret] = withCaret(text);
        QCOMPARE(bracketed(plain, MatchTag(plain, caret)), expected);
        // The text box holds its line breaks as paragraph separators.
        QString widget = plain;
        // One unit takes the place of one unit, so the caret and the expected brackets stay where
        // they were. The matcher must take U+2029 for a line break just as it does \n.
        widget.replace(u'\n', QChar(0x2029));
        QString widgetExpected = expected;
        widgetExpected.replace(u'\n', QChar(0x2029));
        QCOMPARE(bracketed(widget, MatchTag(widget, caret)), widgetExpected);
    }

    // A piece of a page, from a line that starts outside markup (or the
    // page's first) to the end of a line, gives the answer the whole page
    // gives unless it says that it needs more of the page: for every caret
    // and every such piece around it. The pages hold what reaches across
    // lines: tags, comments, a script, a value left open, a tag left open.
    // Far into a long line the walk to the caret starts near it; the
    // answer, and what it says it needs, are those of the walk from the
    // text's start, on lines of every kind of markup.
    void aWalkThatStartsNearTheCaretGivesTheSameAnswer()
    {
        // Pieces of markup, the first four the plain tags most lines hold.
        const QStringList pieces = u"<b>|</b>|<i>|</i>|<a href=\"x y\">|</a>|<!-- c -->|<!--|-->|\"|'| |text "
                                   u"|<br>|<|>|<td class=c>|</td>|<script>|</script>|&amp;|<p/>|\n"_s.split(u'|');
        int compared = 0;
        int skipped = 0;
        for (quint32 seed = 1; seed <= 6; ++seed) {
            QRandomGenerator random(seed);
            QString text;
            while (text.size() < 60000) {
                // Mostly plain tags and text: comments, quotes and scripts
                // left open would keep the whole line in markup.
                const int pick = int(random.bounded(100));
                // Picks 0 to 59, some 60 in 100, take one of the first four pieces and a word. The
                // others draw from the whole list, the first four included, so the order of the
                // pieces matters.
                text += pick < 60 ? pieces[int(random.bounded(4))] + u"word "_s
                                  : pieces[int(random.bounded(qsizetype(pieces.size())))];
            }
            // The step is 1 to 40 units, drawn at random. Trying each caret in six texts of 60000
            // units or more would mean walking from the start hundreds of thousands of times.
            for (int caret = 0; caret <= text.size(); caret += 1 + int(random.bounded(40))) {
                MatchReach near;
                MatchReach whole;
                // The last argument is what sets the two walks apart: 0 lets this one start near
                // the caret, while INT_MAX below keeps the other at the start of the text.
                const TagPair a = MatchTagFrom(text, caret, html::TextState, &near, 0);
                const TagPair b = MatchTagFrom(text, caret, html::TextState, &whole, INT_MAX);
                const QString where = QStringLiteral("seed %1, caret %2").arg(seed).arg(caret);
                QVERIFY2(a.tag == b.tag && a.match == b.match, qPrintable(where));
                QVERIFY2(near.pastEnd == whole.pastEnd && near.pastStart == whole.pastStart, qPrintable(where));
                ++compared;
                // Equal answers prove little where both are empty or the caret is near the start.
                // This counts the carets beyond 8192 that have a partner, and the test asks for
                // more than 100 of them at the end.
                skipped += a.match.isValid() && caret > 8192;
            }
        }
        QVERIFY(compared > 5000);
        QVERIFY(skipped > 100);
    }

    void aPieceOfThePageSaysWhenItNeedsMore_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("settlesEarly"); // some piece short of the whole page settles some caret
        QTest::newRow("a table") << "<table>\n<tr><td>a</td>\n<td>b</td></tr>\n</table>" << true;
        QTest::newRow("nested over lines") << "<div>\n<div>\nx\n</div>\n</div>\n" << true;
        QTest::newRow("a tag over lines") << "<table\n border=1\n>\n<tr></tr>\n</table>" << true;
        QTest::newRow("a comment over lines") << "<b>\n<!-- </b>\n-->\n</b>" << true;
        QTest::newRow("a script") << "<p>\n<script>\nif (a<p) x = '</p>';\n</script>\n</p>" << true;
        QTest::newRow("end tags alone") << "</b>\n<b>\n</b>\n</b>" << true;
        // The quote on the first line is not closed. The lines after it start inside the value, so
        // a piece may not begin there, and one that ends before the page does has to ask for more.
        QTest::newRow("a value left open") << "<a href=\"x\n</a>\n<b>y</b>" << false;
        QTest::newRow("a tag left open over lines") << "<a href=x <\nwords <b>\nbold</b>\n</a>" << true;
        QTest::newRow("empty elements") << "<br>\n<p/>\n<img src=x>\n<b>\n</b>" << true;
        QTest::newRow("an end tag lines on") << "<li>a\n<li>b\n</ul>\n</li>" << true;
    }
    void aPieceOfThePageSaysWhenItNeedsMore()
    {
        QFETCH(QString, page);
        QFETCH(bool, settlesEarly);
        const QStringList lines = page.split(u'\n');
        QList<int> starts;
        QList<html::LineState> states;
        html::LineState state = html::TextState;
        // For each line this keeps its offset in the page and the state it starts in. With
        // "<div>\n<div>\nx" the offsets are 0, 6 and 12; the 1 added to each length is the line
        // break.
        for (qsizetype i = 0, at = 0; i < lines.size(); at += lines[i].size() + 1, ++i) {
            starts.append(int(at));
            states.append(state);
            QList<html::Span> spans;
            state = html::scanLine(lines[i], state, spans);
        }
        const auto lineOf = [&starts](int caret) {
            return int(std::upper_bound(starts.begin(), starts.end(), caret) - starts.begin()) - 1;
        };
        const auto shifted = [](TagPair p, int by) {
            for (TagRange *r : {&p.tag, &p.match}) {
                // Ranges found in a piece count from the piece's start and are moved to count from
                // the page's. An invalid one is left alone: moved by different amounts, two
                // answers of "no partner" would no longer compare as equal.
                if (r->isValid())
                    *r = TagRange{r->start + by, r->end + by};
            }
            return p;
        };
        int settled = 0;
        for (int caret = 0; caret <= page.size(); ++caret) {
            const TagPair whole = MatchTag(page, caret);
            const int caretLine = lineOf(caret);
            // The two loops go through each run of whole lines that holds the caret's line, from
            // that line alone up to the full page.
            for (int first = 0; first <= caretLine; ++first) {
                for (int last = caretLine; last < lines.size(); ++last) {
                    const int base = starts[first];
                    const QStringView piece = QStringView(page).mid(base, starts[last] + lines[last].size() - base);
                    MatchReach needs;
                    const TagPair answer = shifted(MatchTag(piece, caret - base, states[first], &needs), base);
                    const bool toTheEnd = last == lines.size() - 1;
                    const QString where = QStringLiteral("caret %1, lines %2 to %3").arg(caret).arg(first).arg(last);
                    // To the end of the page from here: what the piece says
                    // holds unless it needs what follows.
                    if (!needs.pastEnd && !toTheEnd) {
                        // This text starts at the same line in the same state but runs to the end
                        // of the page. It tests pastEnd by itself, also for pieces that start
                        // within markup and are left out of the comparison below.
                        const TagPair rest =
                            shifted(MatchTag(QStringView(page).mid(base), caret - base, states[first]), base);
                        QVERIFY2(answer.tag == rest.tag && answer.match == rest.match, qPrintable(where));
                    }
                    // A piece can be held against the full page if it asks for nothing at either
                    // end, or has that end of the page itself, and if it starts outside markup.
                    // The page's first line meets the last condition by its nature.
                    if ((!needs.pastEnd || toTheEnd) && (!needs.pastStart || first == 0) &&
                        (first == 0 || states[first] == html::TextState)) {
                        QVERIFY2(answer.tag == whole.tag && answer.match == whole.match, qPrintable(where));
                        // The full page agreeing with itself shows nothing, so only pieces that
                        // leave out a line at the start or the end are counted.
                        settled += first > 0 || !toTheEnd;
                    }
                }
            }
        }
        // Pieces short of the whole page settle the answer, except where a
        // value left open runs on to the page's end.
        QCOMPARE(settled > 0, settlesEarly);
    }

    void theTagAroundTheCaretIsReportedAlone()
    {
        // The caret is between the b and the r. The tag comes back as 1 to 5 with an invalid
        // partner, so a caller can tell a tag without a partner from a caret outside markup.
        const TagPair pair = MatchTag(u"x<br>y", 3);
        QCOMPARE(pair.tag, (TagRange{1, 5}));
        QVERIFY(!pair.match.isValid());
    }

    void theColoursReadOnLightAndDark_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light") << lightPalette();
        QTest::newRow("dark") << darkPalette();
        QPalette yellowLinks = lightPalette();
        // By the WCAG formula pure yellow on white has a contrast of about 1.07, far under the 4.5
        // asked for below. A link colour passed on unchanged would fail this row.
        yellowLinks.setColor(QPalette::Link, QColor(0xff, 0xff, 0x00));
        QTest::newRow("a pale link colour") << yellowLinks;
    }
    void theColoursReadOnLightAndDark()
    {
        QFETCH(QPalette, palette);
        const SyntaxColours c = SyntaxColoursFor(palette);
        const QColor base = palette.color(QPalette::Base);
        const QList<QColor> markup = {c.tag, c.attributeName, c.attributeValue, c.reference, c.comment, c.declaration};
        for (const QColor &colour : markup) {
            // 4.5 is the least contrast WCAG sets at level AA for normal text, and 3 the least for
            // large text. The mark behind a matched tag is held to the lower one.
            QVERIFY2(ContrastRatio(colour, base) >= 4.5, qPrintable(colour.name()));
            // A matched tag stays legible on its mark.
            QVERIFY2(ContrastRatio(colour, c.matchBackground) >= 3.0, qPrintable(colour.name()));
        }
        // Starting j behind i compares each pair once, 15 pairs for the six colours, and keeps a
        // colour from being compared with itself.
        for (qsizetype i = 0; i < markup.size(); ++i) {
            for (qsizetype j = i + 1; j < markup.size(); ++j)
                QVERIFY2(markup[i] != markup[j], qPrintable(markup[i].name()));
        }
        QVERIFY(ContrastRatio(c.lineNumber, c.marginBackground) >= 4.5);
        QVERIFY(ContrastRatio(c.currentLineNumber, c.marginBackground) >= 4.5);
        QVERIFY(c.marginBackground != base);
        QVERIFY(c.matchBackground != base);
    }

    void theTagColourTakesTheLinkHue()
    {
        QPalette red = lightPalette();
        red.setColor(QPalette::Link, QColor(0xc0, 0x00, 0x00));
        const int hue = SyntaxColoursFor(red).tag.hslHue();
        // Hue is an angle and red lies at 0, so a slightly shifted red may come out as 5 or as
        // 355; both ends have to be accepted. Blue at 240 is far from the seam, and a plain
        // difference does for it below.
        QVERIFY2(hue < 10 || hue > 350, qPrintable(QString::number(hue)));
        QVERIFY(std::abs(SyntaxColoursFor(lightPalette()).tag.hslHue() - 240) < 10);
    }
};

// QTEST_MAIN must come after the class is complete, and the moc output follows for the same
// reason: both use the full definition of TestHtmlSyntax.
QTEST_MAIN(TestHtmlSyntax)
#include "test_html_syntax.moc"
