#include "documents/line_number_margin.h"

#include "documents/text_box.h"
#include "platform/keystrokes.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kPadding = 4; // pixels either side of the digits
} // namespace

LineNumberMargin::LineNumberMargin(TextBox *text) : QWidget(text), m_text(text)
{
    setObjectName(QStringLiteral("LineNumbers"));
    setAccessibleName(QStringLiteral("Line Numbers"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
    connect(text, &QPlainTextEdit::blockCountChanged, this, &LineNumberMargin::updateWidth);
    // A new width once the text is in would lay out every line again, and
    // each line would keep a layout of its own: the room is made before.
    connect(text, &TextBox::textComing, this, &LineNumberMargin::updateWidthFor);
    connect(text, &QPlainTextEdit::updateRequest, this, &LineNumberMargin::onUpdateRequest);
    // The caret's number stands out.
    connect(text, &QPlainTextEdit::cursorPositionChanged, this, &LineNumberMargin::onCaretMove);
    connect(&platform::keys::Burst::instance(), &platform::keys::Burst::finished, this,
            &LineNumberMargin::onBurstFinished);
    text->installEventFilter(this);
    text->viewport()->installEventFilter(this);
}

void LineNumberMargin::setColours(const QColor &background, const QColor &number, const QColor &current)
{
    m_background = background;
    m_number = number;
    m_current = current;
    update();
}

void LineNumberMargin::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    updateWidth();
    setVisible(shown);
}

int LineNumberMargin::marginWidth(int lines) const
{
    int digits = 1;
    for (int n = std::max(1, lines > 0 ? lines : m_text->document()->blockCount()); n >= 10; n /= 10)
        ++digits;
    return 2 * kPadding + std::max(2, digits) * QFontMetrics(m_text->font()).horizontalAdvance(QLatin1Char('9'));
}

bool LineNumberMargin::waitForBurst()
{
    if (!m_shown || !platform::keys::Burst::running())
        return false;
    m_pending = true;
    return true;
}

void LineNumberMargin::onBurstFinished()
{
    if (!m_pending)
        return;
    m_pending = false;
    updateWidth();
    update();
    m_caretLine = m_text->textCursor().blockNumber();
}

void LineNumberMargin::onCaretMove()
{
    if (waitForBurst())
        return;
    // Only the number that stood out and the one that now does change; a
    // move within the line changes none. Lines that moved are repainted
    // with the text they stand beside.
    const int line = m_text->textCursor().blockNumber();
    if (line == m_caretLine)
        return;
    updateLine(m_caretLine);
    updateLine(line);
    m_caretLine = line;
}

void LineNumberMargin::updateLine(int blockNumber)
{
    if (blockNumber < 0)
        return;
    const int bottom = m_text->viewport()->height() - 1;
    for (const TextBox::LineInSight &line : m_text->linesInSight(bottom)) {
        if (line.block.blockNumber() == blockNumber) {
            const int height =
                std::max(QFontMetrics(m_text->font()).height(),
                         int(std::ceil(m_text->document()->documentLayout()->blockBoundingRect(line.block).height())));
            update(0, line.top, width(), height);
            return;
        }
    }
}

void LineNumberMargin::updateWidthFor(int lines)
{
    if (waitForBurst())
        return;
    const int width = m_shown ? marginWidth(lines) : 0;
    if (width != m_width) {
        m_width = width;
        m_text->setLeftMargin(width);
    }
    place();
}

void LineNumberMargin::place()
{
    // Beside the text area, above the horizontal scroll bar.
    const QRect area = m_text->viewport()->geometry();
    setGeometry(area.left() - m_width, area.top(), m_width, area.height());
}

void LineNumberMargin::onUpdateRequest(const QRect &rect, int dy)
{
    if (!m_shown || waitForBurst())
        return;
    if (dy != 0)
        scroll(0, dy);
    else
        update(0, rect.y(), width(), rect.height());
}

bool LineNumberMargin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text) {
        if (event->type() == QEvent::FontChange)
            updateWidth();
    } else if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

QList<LineNumberMargin::Number> LineNumberMargin::visibleNumbers() const
{
    QList<Number> numbers;
    for (const TextBox::LineInSight &line : m_text->linesInSight(m_text->viewport()->height() - 1))
        numbers.append({line.block.blockNumber() + 1, line.top});
    return numbers;
}

void LineNumberMargin::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), m_background);
    // The text's font as the text is drawn in it, without shaping: digits
    // need none, and shaping them would load the font's shaping tables.
    painter.setFont(m_text->document()->defaultFont());
    const int rowHeight = QFontMetrics(m_text->font()).height();
    const int caretLine = m_text->textCursor().blockNumber() + 1;
    // The lines down to the bottom of what is repainted, not all in sight:
    // a key repaints the number of its own line.
    const int last = std::min(event->rect().bottom(), m_text->viewport()->height() - 1);
    for (const TextBox::LineInSight &n : m_text->linesInSight(last)) {
        if (n.top + rowHeight < event->rect().top())
            continue;
        const int line = n.block.blockNumber() + 1;
        painter.setPen(line == caretLine ? m_current : m_number);
        painter.drawText(QRect(0, n.top, width() - kPadding, rowHeight), Qt::AlignRight | Qt::AlignTop,
                         QString::number(line));
    }
}
