#include "documents/long_line_painter.h"

#include "documents/document_lines.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Characters placed by the sum of advances: those of the Latin, Latin-1 and
// Latin Extended blocks that draw as themselves, one glyph each. A tab's
// width depends on where it stands, a soft hyphen draws as nothing, and
// other scripts may join or need shaping.
constexpr char16_t kPlacedEnd = 0x0250;

bool placedBySum(char16_t c)
{
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < kPlacedEnd && c != 0xAD);
}

} // namespace

void LongLinePainter::setFont(const QFont &font, QPaintDevice *device)
{
    // The advances follow the device's resolution too (a window moved to
    // another screen).
    const Resolution resolution{device->logicalDpiX(), device->logicalDpiY(), device->devicePixelRatioF()};
    if (device == m_device && font == m_font && font.resolveMask() == m_font.resolveMask() &&
        resolution == m_resolution)
        return;
    m_font = font;
    m_device = device;
    m_resolution = resolution;
    m_advance.assign(kPlacedEnd, std::numeric_limits<double>::quiet_NaN());
    m_lines.clear();
}

double LongLinePainter::advance(char16_t c)
{
    if (!placedBySum(c))
        return -1;
    double &a = m_advance[c];
    if (std::isnan(a)) {
        // Measured as the line's layout measures it: a layout of the one
        // character in the same font on the same device.
        if (!QFontMetricsF(m_font, m_device).inFontUcs4(c)) {
            a = -1;
        } else {
            QTextLayout one(QString(QChar(c)), m_font, m_device);
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            one.setTextOption(option);
            one.beginLayout();
            QTextLine line = one.createLine();
            one.endLayout();
            a = line.isValid() ? line.cursorToX(1) : -1;
        }
    }
    return a;
}

const LongLinePainter::Index &LongLinePainter::indexFor(const QTextBlock &block, QStringView text)
{
    Index &index = m_lines[block.layout()];
    index.used = true;
    const QTextLayout *layout = block.layout();
    // The width the layout measured tells whether it laid the line out
    // anew since (another screen, say), for the same text.
    const double measured = layout->lineCount() == 1 ? layout->lineAt(0).naturalTextWidth() : -1;
    if (index.revision == block.revision() && index.length == text.size() && index.measured == measured)
        return index;
    index.revision = block.revision();
    index.length = int(text.size());
    index.measured = measured;
    place(index, layout, text);
    return index;
}

void LongLinePainter::place(Index &index, const QTextLayout *layout, QStringView text)
{
    index.drawable = false;
    index.xAt.clear();
    if (layout->lineCount() != 1 || !layout->formats().isEmpty() || !layout->preeditAreaText().isEmpty())
        return;
    // Only a line set from the left starts its characters at the line's x.
    const QTextOption option = layout->textOption();
    const Qt::Alignment across = option.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    if (option.textDirection() == Qt::RightToLeft || (across != Qt::AlignLeft && across != Qt::AlignLeading))
        return;
    index.xAt.reserve(size_t(text.size() / kStep + 1));
    double x = 0;
    double inked = 0; // to the end of the last character that is not a space
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i % kStep == 0)
            index.xAt.push_back(x);
        const double a = advance(text.at(i).unicode());
        if (a < 0) {
            index.xAt.clear();
            return;
        }
        x += a;
        if (text.at(i) != QLatin1Char(' '))
            inked = x;
    }
    // The layout's width, in its own fixed-point steps, is exactly the sum
    // when every character took its own advance: with or without the
    // spaces at the end, as the layout counts them.
    index.drawable = index.measured == x || index.measured == inked;
    if (!index.drawable)
        index.xAt.clear();
}

bool LongLinePainter::draw(QPainter &painter, const Line &line, const QRect &clip, int caretWidth)
{
    const QTextBlock &block = line.block;
    if (!m_device || !block.layout())
        return false;
    // The line as the document holds it: a copy of a line of a megabyte on
    // every paint would cost more than drawing the part in sight.
    const DocumentLines lines(block);
    const QStringView text = lines.line();
    const Index &index = indexFor(block, text);
    if (!index.drawable)
        return false;
    const QTextLine whole = block.layout()->lineAt(0);
    const double left = clip.left() - line.offset.x() - whole.x();
    const double right = clip.right() + 1 - line.offset.x() - whole.x();

    // The first character that reaches into the clip, and a couple before
    // it and after the last, for glyphs that reach past their advance.
    constexpr int kSpare = 2;
    const auto step = std::upper_bound(index.xAt.begin(), index.xAt.end(), left);
    const qsizetype k = std::max<qsizetype>(0, step - index.xAt.begin() - 1);
    qsizetype from = k * kStep;
    double x = index.xAt.empty() ? 0 : index.xAt[size_t(k)];
    while (from < text.size() && x + advance(text.at(from).unicode()) <= left)
        x += advance(text.at(from++).unicode());
    for (int i = 0; i < kSpare && from > 0; ++i)
        x -= advance(text.at(--from).unicode());
    const double fromX = x;
    qsizetype to = from;
    while (to < text.size() && x < right)
        x += advance(text.at(to++).unicode());
    to = std::min(text.size(), to + kSpare);

    QTextLayout part(text.mid(from, to - from).toString(), m_font, m_device);
    QTextOption option = block.layout()->textOption();
    option.setWrapMode(QTextOption::NoWrap);
    part.setTextOption(option);
    part.beginLayout();
    QTextLine partLine = part.createLine();
    partLine.setLeadingIncluded(whole.leadingIncluded());
    partLine.setLineWidth(whole.width());
    partLine.setPosition(QPointF(whole.x() + fromX, whole.y()));
    part.endLayout();
    if (!partLine.isValid() || partLine.height() != whole.height() || partLine.ascent() != whole.ascent())
        return false;

    QList<QTextLayout::FormatRange> selections;
    for (const QTextLayout::FormatRange &range : line.selections) {
        const qsizetype end = qsizetype(range.start) + range.length - from;
        if (end <= 0)
            continue;
        QTextLayout::FormatRange r = range;
        r.start = int(std::max<qsizetype>(0, range.start - from));
        r.length = int(end - r.start);
        selections.append(r);
    }
    part.draw(&painter, line.offset, selections, clip);
    if (line.caret >= from && line.caret <= to)
        part.drawCursor(&painter, line.offset, int(line.caret - from), caretWidth);
    return true;
}

void LongLinePainter::dropUnused()
{
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        if (!it->used) {
            it = m_lines.erase(it);
        } else {
            it->used = false;
            ++it;
        }
    }
}

std::vector<double> LongLinePainter::placesOf(const QTextBlock &block)
{
    const DocumentLines lines(block);
    const QStringView text = lines.line();
    const Index &index = indexFor(block, text);
    std::vector<double> places;
    if (!index.drawable)
        return places;
    double x = 0;
    places.reserve(size_t(text.size() + 1));
    for (const QChar c : text) {
        places.push_back(x);
        x += advance(c.unicode());
    }
    places.push_back(x);
    return places;
}
