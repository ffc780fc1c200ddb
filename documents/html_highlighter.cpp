#include "documents/html_highlighter.h"

#include "documents/document_lines.h"
#include "documents/text_box.h"
#include "platform/keystrokes.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

QColor mix(const QColor &a, const QColor &b, double weightOfA)
{
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    const auto blend = [weightOfA](double p, double q) { return p * weightOfA + q * (1 - weightOfA); };
    return QColor::fromRgbF(float(blend(x.redF(), y.redF())), float(blend(x.greenF(), y.greenF())),
                            float(blend(x.blueF(), y.blueF())));
}

// True when a colour must be lighter than `background` to stand out on it.
bool onDark(const QColor &background)
{
    return ContrastRatio(Qt::white, background) > ContrastRatio(Qt::black, background);
}

// Moves the colour's lightness away from the background until the two
// reach the ratio (or the colour is white or black).
QColor readable(QColor c, const QColor &background, double ratio)
{
    const bool lighten = onDark(background);
    float h = 0;
    float s = 0;
    float l = 0;
    float a = 0;
    c.toHsl().getHslF(&h, &s, &l, &a);
    for (int step = 0; step < 60 && ContrastRatio(c, background) < ratio; ++step) {
        l = lighten ? std::min(1.0f, l + 0.02f) : std::max(0.0f, l - 0.02f);
        c = QColor::fromHslF(h, s, l);
    }
    return c;
}

constexpr double kTextContrast = 4.5;

// The spans a line's scan may leave room for in the list the next scan
// fills.
constexpr qsizetype kKeptSpans = 1024;

// The lines an idle slice takes the colours from (and lays out again).
constexpr qsizetype kForgottenInASlice = 100;

// A block's user state: the line state its end leaves for the next line,
// with this flag when its layout holds its colours (it has been in sight
// since it was last scanned); -1 before the first scan.
constexpr int kColoured = 1 << 24;

html::LineState lineState(const QTextBlock &b)
{
    const int state = b.userState();
    return state < 0 ? html::TextState : state & (kColoured - 1);
}

bool isColoured(const QTextBlock &b)
{
    const int state = b.userState();
    return state >= 0 && (state & kColoured) != 0;
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

SyntaxColours SyntaxColoursFor(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    const bool dark = onDark(base);
    const auto tone = [&](float hue) {
        return readable(QColor::fromHslF(hue, 0.75f, dark ? 0.70f : 0.38f), base, kTextContrast);
    };
    const QColor link = palette.color(QPalette::Active, QPalette::Link).toHsl();
    const float linkHue = link.hslHueF() >= 0 && link.hslSaturationF() > 0.2f ? link.hslHueF() : 0.61f;

    SyntaxColours c;
    c.tag = tone(linkHue);
    c.attributeName = tone(0.07f);
    c.attributeValue = tone(0.36f);
    c.reference = tone(0.83f);
    c.declaration = tone(0.50f);
    c.comment = readable(mix(text, base, 0.55), base, kTextContrast);
    c.matchBackground = mix(palette.color(QPalette::Active, QPalette::Highlight), base, 0.22);
    c.marginBackground = mix(text, base, 0.06);
    c.lineNumber = readable(mix(text, c.marginBackground, 0.5), c.marginBackground, kTextContrast);
    c.currentLineNumber = text;
    return c;
}

HtmlHighlighter::HtmlHighlighter(TextBox *view, QObject *parent)
    : QObject(parent), m_view(view), m_document(view->document())
{
    QTextDocument *document = view->document();
    view->viewport()->installEventFilter(this);
    // Connected after the text box's own tracking of the document, which so
    // sees each edit before the colours follow it.
    connect(document, &QTextDocument::contentsChange, this, &HtmlHighlighter::onContentsChange);
    m_blocks = document->blockCount();
    connect(&platform::keys::Burst::instance(), &platform::keys::Burst::finished, this,
            &HtmlHighlighter::onBurstFinished);
    m_forget.setSingleShot(true);
    connect(&m_forget, &QTimer::timeout, this, &HtmlHighlighter::forgetSlice);
}

void HtmlHighlighter::setColours(const SyntaxColours &colours)
{
    const QColor part[html::PartCount] = {colours.tag,       colours.tag,           colours.tag,
                                          colours.tag,       colours.attributeName, colours.attributeValue,
                                          colours.reference, colours.comment,       colours.declaration};
    bool same = true;
    for (int i = 0; i < html::PartCount; ++i) {
        same = same && m_formats[i].foreground().color() == part[i];
        m_formats[i] = QTextCharFormat();
        m_formats[i].setForeground(part[i]);
    }
    // Brackets, names and punctuation share one format, so a tag is one
    // range in the layout, not three.
    for (int i = 1; i < 4; ++i)
        m_formats[i] = m_formats[0];
    if (m_enabled && !same)
        restyleAll();
}

void HtmlHighlighter::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled)
        restyleAll();
    else
        clearAll();
}

void HtmlHighlighter::keepLineStates(bool keep)
{
    if (keep == m_keepStates)
        return;
    m_keepStates = keep;
    if (m_enabled || !m_document)
        return;
    if (keep) {
        scanUpTo(m_document->blockCount());
    } else {
        for (QTextBlock b = m_document->begin(); b.isValid(); b = b.next())
            b.setUserState(-1);
        m_scanned = 0;
    }
}

html::LineState HtmlHighlighter::stateAtStart(const QTextBlock &block)
{
    scanUpTo(block.blockNumber());
    return startState(block);
}

html::LineState HtmlHighlighter::startState(const QTextBlock &block)
{
    const QTextBlock previous = block.previous();
    return previous.isValid() ? lineState(previous) : html::TextState;
}

void HtmlHighlighter::scanUpTo(int blocks)
{
    if (!tracking() || !m_document || m_scanned >= blocks)
        return;
    // Lines past the known states have no colours: a scan gives them their
    // states alone, and the layouts stay as they are. Each line's state
    // goes on to the next as it is found.
    DocumentLines lines(m_document->findBlockByNumber(m_scanned));
    html::LineState state = lines.atEnd() ? html::TextState : startState(lines.block());
    for (; !lines.atEnd() && m_scanned < blocks; lines.next(), ++m_scanned) {
        QTextBlock b = lines.block();
        if (m_enabled && isColoured(b)) {
            restyleBlock(b, false, lines.line());
            state = lineState(b);
        } else {
            state = html::scanLine(lines.line(), state);
            b.setUserState(state);
        }
    }
}

bool HtmlHighlighter::followChange(int position, int added)
{
    // Block numbers: the change took away lines [first, oldLast] and put
    // [first, newLast] in their place.
    const int blocks = m_document->blockCount();
    const int delta = blocks - m_blocks;
    m_blocks = blocks;
    const QTextBlock from = m_document->findBlock(position);
    const int first = from.blockNumber();
    const int newLast =
        m_document->findBlock(std::clamp(position + added, 0, m_document->characterCount() - 1)).blockNumber();
    const int oldLast = newLast - delta;
    if (!tracking() || first >= m_scanned)
        return false;
    if (oldLast >= m_scanned) {
        // Into the lines of unknown states: the changed ones join them.
        m_scanned = first;
        dropColours(from, newLast);
        return false;
    }
    m_scanned += delta;
    return true;
}

void HtmlHighlighter::dropColours(const QTextBlock &from, int lastBlock)
{
    int number = from.blockNumber();
    for (QTextBlock b = from; b.isValid() && number <= lastBlock; b = b.next(), ++number) {
        if (isColoured(b)) {
            b.setUserState(lineState(b));
            --m_colouredLines;
            QTextLayout *layout = b.layout();
            if (layout->preeditAreaText().isEmpty())
                layout->clearFormats();
        }
    }
}

void HtmlHighlighter::onContentsChange(int position, int removed, int added)
{
    if (!m_document)
        return;
    // The states go on being known as far as they were, whatever changed.
    const bool inKnownStates = followChange(position, added);
    if (!tracking())
        return;
    if (platform::keys::Burst::running()) {
        deferChange(position, removed, added);
        return;
    }
    if (!inKnownStates)
        return;
    // Inside the document's own change: the layout takes the new colours
    // with the edit, and nothing is reported.
    const auto [first, last] = restyle(m_document->findBlock(position), position + added);
    if (first <= last)
        m_document->markContentsDirty(first, last - first);
}

std::pair<int, int> HtmlHighlighter::restyle(const QTextBlock &from, int lastPosition)
{
    int first = INT_MAX;
    int last = -1;
    bool stateChanged = false;
    // The lines are read where the document keeps them, without a copy of
    // the page or a string a line; the positions are added up, a block's
    // position() being a search of its own.
    int position = from.isValid() ? from.position() : 0;
    // Past the known states there is nothing to carry a change on to.
    int number = from.blockNumber();
    for (DocumentLines lines(from); !lines.atEnd() && number < m_scanned && (position <= lastPosition || stateChanged);
         position += lines.block().length(), lines.next(), ++number) {
        const QTextBlock &b = lines.block();
        const int before = b.userState() < 0 ? -1 : lineState(b);
        if (restyleBlock(b, false, lines.line())) {
            first = std::min(first, position);
            last = position + b.length();
        }
        stateChanged = lineState(b) != before;
    }
    return {first, last};
}

bool HtmlHighlighter::restyleBlock(const QTextBlock &block, bool inSight, std::optional<QStringView> given)
{
    const html::LineState start = startState(block);
    const bool coloured = m_enabled && (inSight || isColoured(block));
    if (coloured && !isColoured(block))
        ++m_colouredLines;
    m_spans.clear();
    // The list keeps its room from line to line, but not the room of a
    // long line's thousands of spans.
    const auto release = qScopeGuard([this] {
        if (m_spans.capacity() > kKeptSpans)
            m_spans = QList<html::Span>();
    });
    const QString own = given ? QString() : block.text();
    const QStringView text = given ? *given : QStringView(own);
    // A line out of sight keeps no layout for its colours: its state alone.
    if (!coloured) {
        QTextBlock(block).setUserState(html::scanLine(text, start));
        return false;
    }
    QTextBlock(block).setUserState(html::scanLine(text, start, m_spans) | kColoured);

    QTextLayout *layout = block.layout();
    QList<QTextLayout::FormatRange> ranges;
    // The scan still carries a long line's state on to the next lines.
    if (text.size() > HtmlHighlighter::LongestColouredLine)
        m_spans.clear();
    for (const html::Span &s : std::as_const(m_spans)) {
        const QTextCharFormat &format = m_formats[int(s.part)];
        if (!ranges.isEmpty() && ranges.last().start + ranges.last().length == s.start &&
            ranges.last().format == format) {
            ranges.last().length += s.length;
            continue;
        }
        ranges.append({s.start, s.length, format});
    }
    // Text an input method is composing sits in the layout, not in the
    // document: the colours after it move along, its own marks stay.
    const int preeditStart = layout->preeditAreaPosition();
    const int preeditLength = int(layout->preeditAreaText().size());
    if (preeditLength > 0) {
        for (QTextLayout::FormatRange &r : ranges) {
            if (r.start >= preeditStart)
                r.start += preeditLength;
            else if (r.start + r.length > preeditStart)
                r.length += preeditLength;
        }
        for (const QTextLayout::FormatRange &r : layout->formats()) {
            if (r.start >= preeditStart && r.start + r.length <= preeditStart + preeditLength)
                ranges.append(r);
        }
    }
    if (layout->formats() == ranges)
        return false;
    // The layout keeps the list as it is given: no room to spare.
    ranges.squeeze();
    layout->setFormats(ranges);
    return true;
}

void HtmlHighlighter::deferChange(int position, int removed, int added)
{
    // The touched range follows the edits after it: an edit inside or
    // before it moves its end, one after it widens it.
    if (m_pendingFrom > m_pendingTo) {
        m_pendingFrom = position;
        m_pendingTo = position + added;
    } else {
        m_pendingTo = m_pendingTo >= position + removed ? m_pendingTo + added - removed : position + added;
        m_pendingFrom = std::min(m_pendingFrom, position);
        m_pendingTo = std::max(m_pendingTo, position + added);
    }
    // Colours the layout still holds would sit on the wrong characters
    // until the end of the burst: the edited lines show none meanwhile.
    const QTextBlock last = m_document->findBlock(std::min(position + added, m_document->characterCount() - 1));
    dropColours(m_document->findBlock(position), last.blockNumber());
}

void HtmlHighlighter::onBurstFinished()
{
    if (m_pendingFrom > m_pendingTo)
        return;
    const int from = m_pendingFrom;
    const int to = m_pendingTo;
    m_pendingFrom = INT_MAX;
    m_pendingTo = -1;
    if (!tracking() || !m_document)
        return;
    const auto [first, last] = restyle(m_document->findBlock(std::min(from, m_document->characterCount() - 1)), to);
    if (first <= last)
        m_document->markContentsDirty(first, last - first);
    // The touched lines in sight take their colours with the next paint.
    if (m_view)
        m_view->viewport()->update();
}

void HtmlHighlighter::restyleAll()
{
    if (!m_document)
        return;
    const auto [first, last] = restyle(m_document->begin(), m_document->characterCount());
    if (first <= last)
        m_document->markContentsDirty(first, last - first);
    // The lines in sight take their colours as they are painted.
    if (m_view)
        m_view->viewport()->update();
}

bool HtmlHighlighter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_view && watched == m_view->viewport())
        colourInSight();
    return QObject::eventFilter(watched, event);
}

void HtmlHighlighter::colourInSight()
{
    // A burst's lines wait for its end, when their states are right again.
    if (!m_enabled || !m_document || platform::keys::Burst::running())
        return;
    // A row a line at least (wrapped lines take more): enough lines from
    // the first in sight, without laying out any to measure them.
    const int rows = m_view->viewport()->height() / std::max(1, m_view->fontMetrics().lineSpacing()) + 2;
    QTextBlock b = m_view->firstLineInSight();
    // A line too long to colour shows none: the states are found only as
    // far as the last line in sight that takes colours, and a page of long
    // lines is not scanned to be shown.
    const auto colourable = [](const QTextBlock &line) { return line.length() - 1 <= LongestColouredLine; };
    int scanTo = 0;
    int number = b.blockNumber();
    for (QTextBlock c = b; c.isValid() && number < b.blockNumber() + rows; c = c.next(), ++number) {
        if (colourable(c))
            scanTo = number + 1;
    }
    scanUpTo(scanTo);
    // A layout given colours outside an edit leaves its block as changed
    // in the document, and the next edit would report every block from
    // there to itself as changed: on a large page that is most of it. Each
    // run of lines given colours is marked as changed, and only those: a
    // line between two runs would be laid out again for nothing, which on
    // a line of a megabyte is the cost of opening it.
    int first = -1;
    int last = -1;
    const auto markRun = [this, &first, &last] {
        if (first >= 0)
            m_document->markContentsDirty(first, last - first);
        first = -1;
    };
    for (int row = 0; b.isValid() && row < rows; b = b.next(), ++row) {
        // Only the layout changes, in time for this paint: the document
        // hears of nothing, so no further repaint follows.
        if (!isColoured(b) && colourable(b) && restyleBlock(b, true)) {
            if (first < 0)
                first = b.position();
            last = b.position() + b.length();
        } else {
            markRun();
        }
    }
    markRun();
    // Too many lines hold colours: those well out of sight give theirs
    // back, a slice at a time while the program is idle.
    if (m_colouredLines > MostColouredLines && !m_forget.isActive()) {
        m_forgetFrom = 0;
        m_forgetKept = 0;
        m_forget.start(0);
    }
}

void HtmlHighlighter::forgetSlice()
{
    if (!m_document || !m_view || !m_enabled)
        return;
    if (platform::keys::Burst::running()) {
        m_forget.start(50);
        return;
    }
    // The lines from a screen above the first in sight to two below it
    // keep theirs.
    const int rows = m_view->viewport()->height() / std::max(1, m_view->fontMetrics().lineSpacing()) + 2;
    const int top = m_view->firstLineInSight().blockNumber();
    const int firstKept = top - rows;
    const int lastKept = top + 2 * rows;
    // The document hears of each run of lines whose colours went, as of an
    // edit, and each of those lines is laid out again at once: the widest
    // line laid out sets how far the text scrolls sideways. A line not laid
    // out keeps its colours, as laying it out could widen that. Nothing in
    // sight changes, so nothing is painted again for it.
    QAbstractTextDocumentLayout *lines = m_document->documentLayout();
    const QSizeF size = lines->documentSize();
    QSignalBlocker quiet(lines);
    QList<QTextBlock> cleared;
    int runFrom = -1;
    int runTo = -1;
    const auto endRun = [&] {
        if (runFrom >= 0)
            m_document->markContentsDirty(runFrom, runTo - runFrom);
        runFrom = -1;
    };
    QElapsedTimer clock;
    clock.start();
    int number = m_forgetFrom;
    QTextBlock b = m_document->findBlockByNumber(number);
    for (int passed = 0; b.isValid(); b = b.next(), ++number) {
        if (++passed % 256 == 0 && clock.hasExpired(SliceMilliseconds))
            break;
        if (!isColoured(b))
            continue;
        QTextLayout *layout = b.layout();
        if ((number >= firstKept && number <= lastKept) || !layout->preeditAreaText().isEmpty()) {
            ++m_forgetKept;
            endRun();
            continue;
        }
        if (layout->lineCount() == 0) {
            endRun();
            continue;
        }
        b.setUserState(lineState(b));
        layout->clearFormats();
        cleared.append(b);
        if (runFrom >= 0 && runTo != b.position())
            endRun();
        if (runFrom < 0)
            runFrom = b.position();
        runTo = b.position() + b.length();
        // Laying a line out again takes far longer than the walk.
        if (cleared.size() == kForgottenInASlice || clock.hasExpired(SliceMilliseconds / 2)) {
            b = b.next();
            ++number;
            break;
        }
    }
    endRun();
    for (const QTextBlock &line : std::as_const(cleared))
        lines->blockBoundingRect(line);
    quiet.unblock();
    if (lines->documentSize() != size)
        Q_EMIT lines->documentSizeChanged(lines->documentSize());
    if (b.isValid()) {
        m_forgetFrom = number;
        m_forget.start(0);
    } else {
        // Lines coloured meanwhile above the slices are counted again by
        // the next pass.
        m_colouredLines = m_forgetKept;
    }
}

void HtmlHighlighter::clearAll()
{
    if (!m_document)
        return;
    m_colouredLines = 0;
    m_forget.stop();
    int first = INT_MAX;
    int last = -1;
    for (QTextBlock b = m_document->begin(); b.isValid(); b = b.next()) {
        const bool coloured = isColoured(b);
        b.setUserState(m_keepStates ? lineState(b) : -1);
        if (!coloured)
            continue; // no layout of ours to clear
        QTextLayout *layout = b.layout();
        const QList<QTextLayout::FormatRange> formats = layout->formats();
        if (formats.isEmpty())
            continue;
        // An input method's marks stay.
        const int preeditStart = layout->preeditAreaPosition();
        const int preeditEnd = preeditStart + int(layout->preeditAreaText().size());
        QList<QTextLayout::FormatRange> kept;
        for (const QTextLayout::FormatRange &r : formats) {
            if (preeditEnd > preeditStart && r.start >= preeditStart && r.start + r.length <= preeditEnd)
                kept.append(r);
        }
        layout->setFormats(kept);
        first = std::min(first, b.position());
        last = b.position() + b.length();
    }
    if (first <= last)
        m_document->markContentsDirty(first, last - first);
    if (!m_keepStates)
        m_scanned = 0;
}
