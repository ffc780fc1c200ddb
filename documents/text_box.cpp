#include "documents/text_box.h"

#include "core/messages.h"
#include "core/program.h"
#include "documents/document_edits.h"
#include "documents/document_lines.h"
#include "documents/document_storage.h"
#include "documents/document_window.h"
#include "documents/file_drops.h"
#include "documents/spelling_marks.h"
#include "documents/text_search.h"
#include "documents/undo_step.h"
#include "platform/clipboard.h"
#include "platform/keystrokes.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QVarLengthArray>

// A page's lines go into the document through its own insertions: the
// public ones walk every cursor of the document for each line and each break.
#include <QtGui/private/qtextdocument_p.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr QChar kParagraph(0x2029);
// The widget's own frame marks: a character of the file that the widget would
// take for a line break.
constexpr QChar kFrameStart(0xFDD0);
constexpr QChar kFrameEnd(0xFDD1);
constexpr QChar kByteOrderMark(0xFEFF);

// From `i` on, the characters no line break can be (all but those below the
// CR's successor and from the paragraph separator on), passed over; their
// bits go into `seen`. Eight at a time where the processor has the vector
// instructions every x86-64 one has: most of a page is such characters.
qsizetype passPlain(const char16_t *chars, qsizetype i, qsizetype n, char16_t &seen)
{
    constexpr char16_t kFirst = u'\r' + 1;
    constexpr char16_t kRun = char16_t(kParagraph.unicode() - kFirst);
#ifdef __SSE2__
    const __m128i first = _mm_set1_epi16(short(kFirst));
    const __m128i last = _mm_set1_epi16(short(kRun - 1));
    const __m128i zero = _mm_setzero_si128();
    __m128i bits = zero;
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i));
        // Past the run when (c - first) > run - 1, unsigned.
        const __m128i past = _mm_subs_epu16(_mm_sub_epi16(v, first), last);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(past, zero)) != 0xFFFF)
            break;
        bits = _mm_or_si128(bits, v);
    }
    bits = _mm_or_si128(bits, _mm_srli_si128(bits, 8));
    bits = _mm_or_si128(bits, _mm_srli_si128(bits, 4));
    bits = _mm_or_si128(bits, _mm_srli_si128(bits, 2));
    seen |= char16_t(_mm_cvtsi128_si32(bits));
#endif
    for (; i < n && char16_t(chars[i] - kFirst) < kRun; ++i)
        seen |= chars[i];
    return i;
}

// The kind of the line break that starts at `i`, as the text has it (a CR LF
// is one break), or none.
std::optional<TextBox::BreakKind> breakAt(const char16_t *chars, qsizetype i, qsizetype n)
{
    switch (chars[i]) {
    case u'\r':
        return i + 1 < n && chars[i + 1] == u'\n' ? TextBox::CrLf : TextBox::Cr;
    case u'\n':
        return TextBox::Lf;
    case kParagraph.unicode():
        return TextBox::ParagraphSeparator;
    case kFrameStart.unicode():
        return TextBox::FrameStart;
    case kFrameEnd.unicode():
        return TextBox::FrameEnd;
    default:
        return std::nullopt;
    }
}

struct Split {
    QString widgetText;
    QVector<quint8> kinds;
};

constexpr int kOwnKinds = -1;

// Program text (or decoded file text) to the widget's text with '\n' between
// lines, and the kind of each line break: its own, or for the program's text
// going into a page `lineBreak` for every CR LF, CR and LF.
Split splitLines(const QString &text, int lineBreak = kOwnKinds)
{
    const auto kind = [lineBreak](TextBox::BreakKind own) {
        return quint8(lineBreak == kOwnKinds ? own : lineBreak);
    };
    Split s;
    const qsizetype n = text.size();
    // The text between breaks goes over in runs, not a character at a time.
    qsizetype run = 0;
    const auto *chars = reinterpret_cast<const char16_t *>(text.constData());
    char16_t seen = 0;
    for (qsizetype i = 0; i < n; ++i) {
        i = passPlain(chars, i, n, seen);
        if (i == n)
            break;
        const std::optional<TextBox::BreakKind> own = breakAt(chars, i, n);
        if (!own)
            continue;
        if (s.widgetText.isNull())
            s.widgetText.reserve(text.size());
        s.widgetText.append(QStringView(text).mid(run, i - run));
        s.kinds.append(*own <= TextBox::Cr ? kind(*own) : quint8(*own));
        if (*own == TextBox::CrLf)
            ++i;
        s.widgetText.append(QLatin1Char('\n'));
        run = i + 1;
    }
    // A text without breaks is shared, not copied: Replace All splits the
    // same replacement for every hit.
    if (run == 0)
        s.widgetText = text;
    else
        s.widgetText.append(QStringView(text).mid(run));
    return s;
}

// The characters a break of each kind stands for in the file.
QString breakText(TextBox::BreakKind kind)
{
    switch (kind) {
    case TextBox::CrLf: return QStringLiteral("\r\n");
    case TextBox::Lf: return QStringLiteral("\n");
    case TextBox::Cr: return QStringLiteral("\r");
    case TextBox::ParagraphSeparator: return QString(kParagraph);
    case TextBox::FrameStart: return QString(kFrameStart);
    case TextBox::FrameEnd: return QString(kFrameEnd);
    }
    return QStringLiteral("\r\n");
}

// A typed character lays its line out again, and the widget then shapes the
// line a second time to place the caret, having dropped the glyphs of the
// layout it had just made. Kept through the key, they serve both; afterwards
// the line keeps them only as long as it would have anyway.
class ShapingKept {
public:
    explicit ShapingKept(const QPlainTextEdit *box)
        : m_box(box), m_line(box->textCursor().block().layout()), m_kept(m_line->cacheEnabled())
    {
        m_line->setCacheEnabled(true);
    }
    ~ShapingKept()
    {
        // A line the key took away (or left the caret off) is not touched.
        if (m_box->textCursor().block().layout() == m_line)
            m_line->setCacheEnabled(m_kept);
    }
    ShapingKept(const ShapingKept &) = delete;
    ShapingKept &operator=(const ShapingKept &) = delete;

private:
    const QPlainTextEdit *m_box;
    QTextLayout *m_line;
    bool m_kept;
};

// The plain layout lays out again the lines over as many characters from an
// edit's start as the edit removed and added together, and repaints the
// whole text area when that reaches past one line. A key whose line takes
// new colours is reported as the whole line changed, and from the first half
// of the line that reaches into the next: every key would repaint every line
// in sight. The lines the new text spans are the ones that changed.
class EditedLinesLayout : public QPlainTextDocumentLayout {
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

protected:
    void documentChanged(int from, int removed, int added) override
    {
        Q_UNUSED(removed);
        QPlainTextDocumentLayout::documentChanged(from, 0, std::max(added, 1));
    }
};

} // namespace

// The line-break kinds of one edit, in the same undo step as its text.
class TextBox::BreakKindsUndo : public QAbstractUndoItem {
public:
    BreakKindsUndo(TextBox *box, qsizetype first, QVector<BreakKind> removed, QVector<BreakKind> added)
        : m_box(box), m_first(first), m_removed(std::move(removed)), m_added(std::move(added))
    {
    }
    // The text comes back after this, in the same step: the change it makes
    // puts the kinds in place.
    void undo() override
    {
        m_box->m_undoneFirst = m_first;
        m_box->m_undoneKinds = m_removed;
    }
    void redo() override
    {
        m_box->m_undoneFirst = m_first;
        m_box->m_undoneKinds = m_added;
    }

private:
    TextBox *m_box; // owns the document that owns this
    qsizetype m_first;
    QVector<BreakKind> m_removed;
    QVector<BreakKind> m_added;
};

// A step of the widget's undo stack that changes nothing: it opens and
// closes a command's unit.
class TextBox::UnitMark : public QAbstractUndoItem {
public:
    void undo() override {}
    void redo() override {}
};

namespace {
// The running commands and the text boxes whose unit is open for them.
struct RunningCommands {
    int depth = 0;
    QList<QPointer<TextBox>> open;
};

RunningCommands &runningCommands()
{
    static RunningCommands r;
    return r;
}
} // namespace

CommandUndoStep::CommandUndoStep()
{
    ++runningCommands().depth;
}

CommandUndoStep::~CommandUndoStep()
{
    if (--runningCommands().depth > 0)
        return;
    const QList<QPointer<TextBox>> open = std::exchange(runningCommands().open, {});
    for (const QPointer<TextBox> &box : open) {
        if (box)
            box->endUnit();
    }
}

bool CommandUndoStep::active()
{
    return runningCommands().depth > 0;
}

TextBox::TextBox(QWidget *parent) : QPlainTextEdit(parent)
{
    auto *page = new QTextDocument(this);
    auto *layout = new EditedLinesLayout(page);
    layout->setPaintDevice(viewport());
    page->setDocumentLayout(layout);
    setDocument(page);
    setObjectName(QStringLiteral("Text1"));
    setAccessibleName(QStringLiteral("Text1"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll area places its bars again whenever the range of one
    // changes, as with every key that widens the widest line, and that
    // repaints both bars and what lies beneath them. Always shown, they
    // stay where they are, unless the style shows them only while there is
    // something to scroll.
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        disconnect(bar, &QAbstractSlider::rangeChanged, this, nullptr);
        connect(bar, &QAbstractSlider::rangeChanged, this, &TextBox::followScrollRange, Qt::QueuedConnection);
    }
    setTabChangesFocus(false);
    connect(document(), &QTextDocument::contentsChange, this, &TextBox::onContentsChange);
    connect(document(), &QTextDocument::undoCommandAdded, this, &TextBox::onUndoStepAdded);
    connect(this, &QPlainTextEdit::textChanged, this, &TextBox::change);
    // Before anything else that follows the burst looks at the caret.
    connect(&platform::keys::Burst::instance(), &platform::keys::Burst::finished, this, &TextBox::catchUpTypedAhead);
    setEncoding(m_encoding);
    useUnshapedFont();
}

void TextBox::followScrollRange()
{
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        QStyleOptionSlider option;
        option.initFrom(bar);
        if (bar->style()->styleHint(QStyle::SH_ScrollBar_Transient, &option, bar)) {
            QEvent placeBars(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(this, &placeBars);
            return;
        }
    }
}

void TextBox::changeEvent(QEvent *event)
{
    // The plain widget gives its document the new font as it is, which
    // lays out every line again (even for the same font, as a window hands
    // its font on when the box is shown), and the box then sets its own
    // again: all that it does for a font is done here, once.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        QAbstractScrollArea::changeEvent(event);
        useUnshapedFont();
        return;
    }
    QPlainTextEdit::changeEvent(event);
}

void TextBox::useUnshapedFont()
{
    // Source text needs no ligatures or kerning, and shaping each line again
    // after every key is most of the cost of typing (and of macros) in a
    // long line. Scripts that need shaping to be legible still get it.
    QFont f = font();
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
    // The document lays every line out again for a new font, even an equal
    // one, and a window sends its font on to the box more than once.
    const QFont now = document()->defaultFont();
    if (f == now && f.resolveMask() == now.resolveMask())
        return;
    document()->setDefaultFont(f);
}

QString TextBox::text() const
{
    // The raw text in one piece is far cheaper than a string per line.
    const QString raw = document()->toRawText();
    QString out;
    out.reserve(raw.size() + document()->blockCount());
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = raw.indexOf(kParagraph, from);
        if (at < 0) {
            out += QStringView(raw).mid(from);
            break;
        }
        out += QStringView(raw).mid(from, at - from);
        out += QLatin1String("\r\n");
        from = at + 1;
    }
    return out;
}

void TextBox::setText(const QString &text)
{
    // A UTF-16 page keeps its one mark, however the new text begins.
    if (!m_mark.isEmpty() && text.startsWith(kByteOrderMark))
        assign(text.mid(1), false, QByteArray());
    else
        assign(text, false, QByteArray());
}

int TextBox::length() const
{
    return document()->characterCount() - 1 + document()->blockCount() - 1;
}

int TextBox::toProgram(int position) const
{
    const QTextBlock b = document()->findBlock(position);
    return position + (b.isValid() ? b.blockNumber() : document()->blockCount() - 1);
}

int TextBox::toWidget(int offset) const
{
    if (offset <= 0)
        return 0;
    // The last block whose program start is at or before the offset.
    int lo = 0;
    int hi = document()->blockCount() - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        const QTextBlock b = document()->findBlockByNumber(mid);
        if (b.position() + mid <= offset)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock b = document()->findBlockByNumber(lo);
    const int within = std::min(offset - (b.position() + lo), b.length() - 1);
    return b.position() + within;
}

QList<TextBox::LineInSight> TextBox::linesInSight(int last) const
{
    // As the widget places a line: the heights of the lines from the first
    // in sight summed in order, rounded, less the whole pixels scrolled.
    const int scrolled = int(-contentOffset().y());
    const QTextBlock first = firstVisibleBlock();
    qreal y = blockBoundingGeometry(first).top();
    QList<LineInSight> lines;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        if (!b.isVisible())
            continue;
        const int top = qRound(y) - scrolled;
        if (top > last)
            break;
        lines.append({b, top});
        y += blockBoundingRect(b).height();
    }
    return lines;
}

void TextBox::paintEvent(QPaintEvent *event)
{
    if (!paintLongLines(event))
        QPlainTextEdit::paintEvent(event);
}

bool TextBox::paintLongLines(const QPaintEvent *event)
{
    // The lines in the area, placed as the widget's paint places them.
    struct Row {
        QTextBlock block;
        QPointF offset;
    };
    const QRect area = event->rect();
    const int viewHeight = viewport()->height();
    QPointF offset = contentOffset();
    QList<Row> rows;
    bool anyLong = false;
    for (QTextBlock b = firstVisibleBlock(); b.isValid(); b = b.next()) {
        const QRectF r = blockBoundingRect(b).translated(offset);
        if (b.isVisible() && r.bottom() >= area.top() && r.top() <= area.bottom()) {
            if (b.blockFormat().background() != Qt::NoBrush)
                return false;
            rows.append({b, offset});
            anyLong = anyLong || b.length() - 1 > LongLinePainter::LongLine;
        }
        offset.ry() += r.height();
        if (offset.y() > viewHeight)
            break;
    }
    if (!anyLong || backgroundVisible() || overwriteMode())
        return false;
    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    if (context.cursorPosition < -1)
        return false;
    for (const QAbstractTextDocumentLayout::Selection &s : context.selections) {
        if (!s.cursor.hasSelection() && s.format.hasProperty(QTextFormat::FullWidthSelection))
            return false;
    }

    // The widget's own paint, but for the lines drawn by the long-line
    // painter: the same clip (the right margin stays clean), pen, brush
    // origin, selections and caret.
    const qreal widest = document()->documentLayout()->documentSize().width();
    QRect clip = area;
    clip.setRight(std::min(clip.right(), int(contentOffset().x() + std::max(qreal(viewport()->width()), widest) -
                                             document()->documentMargin() + cursorWidth())));
    QPainter painter(viewport());
    painter.setBrushOrigin(contentOffset());
    painter.setClipRect(clip);
    painter.setPen(context.palette.text().color());
    m_longLines.setFont(document()->defaultFont(), viewport());
    const bool caretShown = !isReadOnly() || (textInteractionFlags() & Qt::TextSelectableByKeyboard);
    for (const Row &row : std::as_const(rows)) {
        LongLinePainter::Line line{row.block, row.offset, {}, -1};
        const int start = row.block.position();
        const int length = row.block.length();
        for (const QAbstractTextDocumentLayout::Selection &s : context.selections) {
            const int from = s.cursor.selectionStart() - start;
            const int to = s.cursor.selectionEnd() - start;
            if (from < length && to > 0 && to > from)
                line.selections.append({from, to - from, s.format});
        }
        if (caretShown && context.cursorPosition >= start && context.cursorPosition < start + length)
            line.caret = context.cursorPosition - start;
        if (length - 1 > LongLinePainter::LongLine && m_longLines.draw(painter, line, clip, cursorWidth()))
            continue;
        QTextLayout *layout = row.block.layout();
        layout->draw(&painter, row.offset, line.selections, clip);
        if (line.caret >= 0)
            layout->drawCursor(&painter, row.offset, line.caret, cursorWidth());
    }
    m_longLines.dropUnused();
    return true;
}

int TextBox::findText(const QString &term, int from) const
{
    if (term.isEmpty())
        return -1;
    const TermFinder finder(term, Qt::CaseInsensitive);
    if (HoldsLineBreak(term))
        return int(finder.find(text(), std::max(0, from)));
    // A term without a line break lies within a line: it is looked for in
    // the widget's own characters, line by line, whose breaks it cannot
    // match, without a copy of the page.
    const int start = toWidget(from);
    for (DocumentLines lines(document(), start); !lines.atEnd(); lines.next()) {
        const qsizetype at = finder.find(lines.line(), std::max(0, start - lines.position()));
        if (at >= 0)
            return toProgram(lines.position() + int(at));
    }
    return -1;
}

int TextBox::selStart() const
{
    return toProgram(textCursor().selectionStart());
}

int TextBox::selLength() const
{
    const QTextCursor c = textCursor();
    return toProgram(c.selectionEnd()) - toProgram(c.selectionStart());
}

QString TextBox::selText() const
{
    QString s = textCursor().selectedText();
    s.replace(kParagraph, QStringLiteral("\r\n"));
    return s;
}

void TextBox::setSelStart(int offset)
{
    QTextCursor c = textCursor();
    const int at = toWidget(std::clamp(offset, 0, length()));
    PlaceCursor(c, at, at);
    setTextCursor(c);
}

void TextBox::setSelLength(int length)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    const int end = toWidget(std::clamp(toProgram(start) + std::max(length, 0), 0, this->length()));
    PlaceCursor(c, start, end);
    setTextCursor(c);
}

void TextBox::setSelection(int start, int length)
{
    QTextCursor c = textCursor();
    const int from = toWidget(std::clamp(start, 0, this->length()));
    const int end = toWidget(std::clamp(toProgram(from) + std::max(length, 0), 0, this->length()));
    PlaceCursor(c, from, end);
    setTextCursor(c);
}

void TextBox::setEncoding(platform::TextEncoding encoding)
{
    m_encoding = encoding;
    for (int k = CrLf; k <= FrameEnd; ++k)
        m_breakBytes[k] = int(platform::encodedLength(breakText(BreakKind(k)), m_encoding));
}

int TextBox::lineBytes(QStringView line) const
{
    return int(std::min<qsizetype>(platform::encodedLength(line, m_encoding), std::numeric_limits<int>::max()));
}

int TextBox::savedLength() const
{
    if (m_pristine && !m_original.isEmpty())
        return int(m_original.size());
    qint64 bytes = m_mark.size() + m_textBytes;
    if (m_breakKind.size() == document()->blockCount() - 1) {
        for (int k = CrLf; k <= FrameEnd; ++k)
            bytes += m_kindCount[k] * qint64(m_breakBytes[k]);
    } else {
        bytes += lineBreakLength() * qint64(document()->blockCount() - 1); // saved as the page's kind
    }
    return int(std::min<qint64>(bytes, std::numeric_limits<int>::max()));
}

qsizetype TextBox::firstBreakFrom(int position) const
{
    const QTextBlock b = document()->findBlock(std::max(0, position));
    return b.isValid() ? b.blockNumber() : document()->blockCount() - 1;
}

int TextBox::selectionSavedLength() const
{
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return 0;
    // The separators of the selection are its line breaks, each of its kind.
    const QString selected = c.selectedText();
    qint64 bytes = 0;
    for (const QStringView line : QStringView(selected).split(kParagraph))
        bytes += platform::encodedLength(line, m_encoding);
    const qsizetype first = firstBreakFrom(c.selectionStart());
    const qsizetype last = firstBreakFrom(c.selectionEnd());
    const bool consistent = m_breakKind.size() == document()->blockCount() - 1;
    for (qsizetype i = first; i < last; ++i)
        bytes += m_breakBytes[consistent ? m_breakKind.at(i) : m_newBreak];
    return int(std::min<qint64>(bytes, std::numeric_limits<int>::max()));
}

int TextBox::savedLengthOf(QStringView text) const
{
    qint64 bytes = 0;
    qsizetype from = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        bytes += platform::encodedLength(text.mid(from, i - from), m_encoding) + lineBreakLength();
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        from = i + 1;
    }
    bytes += platform::encodedLength(text.mid(from), m_encoding);
    return int(std::min<qint64>(bytes, std::numeric_limits<int>::max()));
}

bool TextBox::lineBreakEndsAt(int position) const
{
    if (position <= 0)
        return false;
    const QTextBlock b = document()->findBlock(position - 1);
    if (!b.isValid() || !b.next().isValid() || b.position() + b.length() - 1 != position - 1)
        return false;
    if (m_breakKind.size() != document()->blockCount() - 1)
        return true; // saved as the page's kind
    const BreakKind kind = m_breakKind.at(b.blockNumber());
    return kind == CrLf || kind == Lf || kind == Cr;
}

bool TextBox::endsWithLineBreak() const { return lineBreakEndsAt(document()->characterCount() - 1); }

QString TextBox::newLineBreakText() const { return breakText(m_newBreak); }

QByteArray TextBox::finalLineBreak() const
{
    if (endsWithLineBreak())
        return QByteArray();
    return platform::encodeText(newLineBreakText(), m_encoding);
}

int TextBox::finalBreakAfter(QStringView insert) const
{
    const QTextCursor c = textCursor();
    bool ends = false;
    if (c.selectionEnd() < document()->characterCount() - 1)
        ends = endsWithLineBreak();
    else if (!insert.isEmpty())
        ends = insert.back() == QLatin1Char('\r') || insert.back() == QLatin1Char('\n');
    else
        ends = lineBreakEndsAt(c.selectionStart());
    return ends ? 0 : lineBreakLength();
}

int TextBox::limit()
{
    return DocumentLimit();
}

int TextBox::room() const
{
    return std::max(0, limit() - savedLength() - (endsWithLineBreak() ? 0 : lineBreakLength()));
}

bool TextBox::fits(QStringView text) const
{
    return qint64(savedLength()) - selectionSavedLength() + savedLengthOf(text) + finalBreakAfter(text) <= limit();
}

QVector<quint8> TextBox::lineBreakKinds(int first, int count) const
{
    QVector<quint8> kinds;
    for (int i = std::max(0, first); i < first + count && i < m_breakKind.size(); ++i)
        kinds.append(m_breakKind.at(i));
    return kinds;
}

void TextBox::setLineBreakKinds(int first, const QVector<quint8> &kinds)
{
    for (qsizetype k = 0; k < kinds.size(); ++k) {
        const qsizetype i = first + k;
        if (i >= 0 && i < m_breakKind.size() && kinds.at(k) <= FrameEnd) {
            --m_kindCount[m_breakKind.at(i)];
            m_breakKind[i] = BreakKind(kinds.at(k));
            ++m_kindCount[m_breakKind.at(i)];
        }
    }
}

void TextBox::setKinds(qsizetype first, qsizetype count, const QVector<BreakKind> &kinds)
{
    // Breaks [first, first + count) become `kinds`.
    for (qsizetype i = first; i < first + count; ++i)
        --m_kindCount[m_breakKind.at(i)];
    for (const BreakKind k : kinds)
        ++m_kindCount[k];
    if (count == kinds.size()) {
        std::copy(kinds.cbegin(), kinds.cend(), m_breakKind.begin() + first);
        return;
    }
    m_breakKind.remove(first, count);
    m_breakKind.insert(first, kinds.size(), m_newBreak);
    std::copy(kinds.cbegin(), kinds.cend(), m_breakKind.begin() + first);
}

void TextBox::recountKinds()
{
    std::fill(std::begin(m_kindCount), std::end(m_kindCount), 0);
    for (const BreakKind k : std::as_const(m_breakKind))
        ++m_kindCount[k];
}

int TextBox::setSelText(const QString &text)
{
    QString insert = text;
    const qint64 available = qint64(limit()) - savedLength() + selectionSavedLength();
    if (!fits(insert)) {
        // The longest start that fits, the final line break of a save included,
        // never ending inside a CR LF pair or a surrogate pair.
        qint64 bytes = 0;
        qsizetype end = 0;
        qsizetype best = 0;
        while (end < insert.size()) {
            qsizetype step = 1;
            if (insert.at(end).isHighSurrogate() && end + 1 < insert.size() && insert.at(end + 1).isLowSurrogate())
                step = 2;
            else if (insert.at(end) == QLatin1Char('\r') && end + 1 < insert.size() &&
                     insert.at(end + 1) == QLatin1Char('\n'))
                step = 2;
            const qint64 next = savedLengthOf(QStringView(insert).mid(end, step));
            if (bytes + next > available)
                break;
            bytes += next;
            end += step;
            if (bytes + finalBreakAfter(QStringView(insert).left(end)) <= available)
                best = end;
        }
        insert.truncate(best);
    }
    // Nothing to put in and nothing to take away: no edit, and the page
    // stays unchanged.
    if (insert.isEmpty() && !textCursor().hasSelection())
        return 0;
    joinCommand();
    const Split s = splitLines(insert, m_newBreak);
    QTextCursor c = textCursor();
    // The breaks the selection takes away give way to the ones the text
    // brings, each with its own kind.
    const qsizetype first = firstBreakFrom(c.selectionStart());
    const qsizetype last = firstBreakFrom(c.selectionEnd());
    const qsizetype before = m_breakKind.size();
    QVector<BreakKind> added;
    added.reserve(s.kinds.size());
    for (const quint8 k : s.kinds)
        added.append(BreakKind(k));
    const QVector<BreakKind> removed = m_breakKind.mid(first, last - first);
    c.beginEditBlock();
    c.insertText(s.widgetText);
    keepKindsForUndo(first, removed, added);
    c.endEditBlock();
    if (m_breakKind.size() == before - (last - first) + added.size() && first + added.size() <= m_breakKind.size())
        setKinds(first, added.size(), added);
    setTextCursor(c);
    return int(insert.size());
}

// A piece in widget positions, with the breaks it takes away:
// [firstBreak, lastBreak).
struct TextBox::Span {
    int from;
    int to;
    qsizetype firstBreak;
    qsizetype lastBreak;
    QString text;
    // The start and the end (its break) of the line the piece starts in.
    int lineStart;
    int lineEnd;
};

void TextBox::replacePieces(const QList<Piece> &pieces)
{
    if (pieces.isEmpty())
        return;
    // Widget positions in one walk over the blocks (the pieces are in order):
    // block n's text starts at program offset position() + n. The walk adds
    // up the blocks' lengths: a block's position() is a search of its own.
    QTextBlock block = document()->begin();
    int number = 0;
    int position = 0;
    auto widgetOf = [&](int offset) {
        for (QTextBlock n = block.next(); n.isValid() && position + block.length() + number + 1 <= offset;
             n = block.next()) {
            position += block.length();
            block = n;
            ++number;
        }
        // Between the CR and the LF: the break itself.
        return position + std::clamp(offset - (position + number), 0, block.length() - 1);
    };
    QVector<Span> spans;
    spans.reserve(pieces.size());
    for (const Piece &p : pieces) {
        const int from = widgetOf(p.start);
        const qsizetype firstBreak = number;
        const int lineStart = position;
        const int lineEnd = position + block.length() - 1;
        const int to = widgetOf(p.start + p.length);
        spans.append({from, to, firstBreak, number, p.text, lineStart, lineEnd});
    }
    replaceSpans(document()->toRawText(), spans);
}

void TextBox::replaceWidgetPieces(QString text, const QList<Piece> &pieces)
{
    if (pieces.isEmpty())
        return;
    // The lines of the pieces' ends, found in one pass over the text's own
    // separators: a walk over the document's blocks costs more than that.
    if (text.size() != document()->characterCount() - 1)
        text = widgetText();
    const QStringView all(text);
    qsizetype number = 0;
    qsizetype lineStart = 0;
    qsizetype lineEnd = all.indexOf(kParagraph);
    const auto lineOf = [&](int at) {
        while (lineEnd >= 0 && lineEnd < at) {
            ++number;
            lineStart = lineEnd + 1;
            lineEnd = all.indexOf(kParagraph, lineEnd + 1);
        }
        return number;
    };
    QVector<Span> spans;
    spans.reserve(pieces.size());
    for (const Piece &p : pieces) {
        const qsizetype firstBreak = lineOf(p.start);
        const int start = int(lineStart);
        const int end = int(lineEnd < 0 ? all.size() : lineEnd);
        spans.append({p.start, p.start + p.length, firstBreak, lineOf(p.start + p.length), p.text, start, end});
    }
    replaceSpans(std::move(text), spans);
}

void TextBox::replaceSpans(QString text, const QVector<Span> &spans)
{
    joinCommand();
    // Only pieces that bring line breaks are split into lines (a Replace All
    // within lines brings none): the others go in as they are.
    const bool bringsBreaks =
        std::any_of(spans.cbegin(), spans.cend(), [](const Span &s) { return HoldsLineBreak(s.text); });
    QVector<Split> splits;
    if (bringsBreaks) {
        splits.reserve(spans.size());
        for (const Span &s : spans)
            splits.append(splitLines(s.text, m_newBreak));
    }
    const QVector<quint8> noKinds;
    const auto widgetTextOf = [&](qsizetype i) -> const QString & {
        return bringsBreaks ? splits.at(i).widgetText : spans.at(i).text;
    };
    const auto kindsOf = [&](qsizetype i) -> const QVector<quint8> & {
        return bringsBreaks ? splits.at(i).kinds : noKinds;
    };
    qsizetype size = 0;
    for (qsizetype i = 0; i < spans.size(); ++i)
        size += widgetTextOf(i).size() - (spans.at(i).to - spans.at(i).from);
    // The kinds of the breaks after the change: the old ones outside the
    // pieces, and each piece's own.
    const bool tracked = m_breakKind.size() == document()->blockCount() - 1;
    QVector<BreakKind> kinds;
    qsizetype next = spans.first().firstBreak;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        for (; next < spans.at(i).firstBreak && next < m_breakKind.size(); ++next)
            kinds.append(m_breakKind.at(next));
        next = spans.at(i).lastBreak;
        for (const quint8 k : kindsOf(i))
            kinds.append(BreakKind(k));
    }
    const qsizetype first = spans.first().firstBreak;
    const qsizetype last = spans.last().lastBreak;

    // The document reports the change once, from the start of the first
    // piece to the end of the last, the text between the pieces as it was.
    // Put in as one replacement, that stretch takes away every line it spans
    // and builds each again; small edits inside one edit block leave the
    // lines between them as they are, and cost less while the pieces are not
    // many more than the lines (a line built again costs about one and a
    // half of them). A stretch of a few long lines goes in in one piece.
    QTextCursor whole(document());
    PlaceCursor(whole, spans.first().from, spans.last().to);
    const bool pieceByPiece = 2 * qint64(spans.size()) <= 3 * (qint64(last) - first + 1);
    // The new text in one piece, of its size from the start: a string that
    // grows would be copied as it goes. Its line breaks are the widget's own
    // separators, as in the document's text.
    QString middle;
    if (!pieceByPiece) {
        middle.reserve(spans.last().to - spans.first().from + size);
        int at = spans.first().from;
        for (qsizetype i = 0; i < spans.size(); ++i) {
            middle += QStringView(text).mid(at, spans.at(i).from - at);
            const qsizetype put = middle.size();
            middle += widgetTextOf(i);
            if (!kindsOf(i).isEmpty())
                std::replace(middle.begin() + put, middle.end(), QChar(QLatin1Char('\n')), kParagraph);
            at = spans.at(i).to;
        }
    }
    // Pieces within lines leave every line where it is: the lines they
    // change are counted here, from the text they come from, and not read
    // again from the document once it has them.
    const bool withinLines = !bringsBreaks && std::all_of(spans.cbegin(), spans.cend(),
                                                          [](const Span &s) { return s.firstBreak == s.lastBreak; });
    if (withinLines)
        followLines(text, spans);
    // The page's old text goes before the document takes in the new one.
    text = QString();
    const qsizetype before = m_breakKind.size();
    const QVector<BreakKind> removed = tracked ? m_breakKind.mid(first, last - first) : QVector<BreakKind>();
    // The edit block starts with the cursor at the end of the stretch, as
    // for one replacement: undo puts the caret back there either way.
    whole.beginEditBlock();
    if (pieceByPiece) {
        // Each piece's text takes the format one replacement would give it.
        QTextCharFormat format = whole.charFormat();
        format.clearProperty(QTextFormat::ObjectType);
        DocumentEdits edits(document(), format);
        int moved = 0; // by the pieces before
        for (qsizetype i = 0; i < spans.size(); ++i) {
            const Span &s = spans.at(i);
            const QString &put = widgetTextOf(i);
            if (kindsOf(i).isEmpty()) {
                edits.replace(s.from + moved, s.to - s.from, put);
            } else {
                // A text of several lines: the cursor makes its blocks.
                whole.setPosition(s.from + moved);
                whole.setPosition(s.to + moved, QTextCursor::KeepAnchor);
                whole.insertText(put, format);
            }
            moved += int(put.size()) - (s.to - s.from);
        }
        // After the last piece, as a cursor that put it in would be.
        whole.setPosition(spans.last().to + moved);
    } else {
        whole.insertText(middle);
    }
    keepKindsForUndo(first, removed, kinds);
    whole.endEditBlock();
    m_followed = {};
    m_lastWasUndo = false;
    if (tracked && m_breakKind.size() == before - (last - first) + kinds.size())
        setKinds(first, kinds.size(), kinds);
    setTextCursor(whole);
}

QString TextBox::takeEncoding(const QByteArray &bytes)
{
    platform::TextEncoding encoding = platform::TextEncoding::Utf8;
    QString text = platform::decodeText(bytes, &encoding);
    setEncoding(encoding);
    // The byte-order mark of a UTF-16 page stays out of the text, where no
    // edit can take it away: without it the page would no longer read as
    // UTF-16.
    m_mark.clear();
    if (platform::isUtf16(m_encoding) && text.startsWith(kByteOrderMark)) {
        m_mark = bytes.left(2);
        text.remove(0, 1);
    }
    return text;
}

void TextBox::loadBytes(const QByteArray &bytes)
{
    const QString text = takeEncoding(bytes);
    assign(text, true, bytes);
}

void TextBox::replaceAllBytes(const QByteArray &bytes)
{
    // The file's encoding and mark from now on, and the page's size counted
    // in them before the file's text takes its place.
    const QString text = takeEncoding(bytes);
    recountLines();
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    setTextCursor(all);
    setSelText(text);
    recountLines();
    setSelStart(0);
}

QByteArray TextBox::bytesForSave() const
{
    if (m_pristine && !m_original.isEmpty())
        return m_original;
    // The text with each break as its own characters, encoded in pieces of
    // many lines: a line at a time costs a string and an encoding per line,
    // the whole page at once a second copy of it.
    const bool consistent = m_breakKind.size() == document()->blockCount() - 1;
    QString breaks[FrameEnd + 1];
    for (int k = CrLf; k <= FrameEnd; ++k)
        breaks[k] = breakText(BreakKind(k));
    const QString raw = document()->toRawText();
    QByteArray out = m_mark;
    out.reserve(savedLength());
    constexpr qsizetype kPiece = 1 << 16;
    QString piece;
    piece.reserve(kPiece + 64);
    qsizetype from = 0;
    for (qsizetype index = 0;; ++index) {
        const qsizetype at = raw.indexOf(kParagraph, from);
        piece += QStringView(raw).mid(from, at < 0 ? -1 : at - from);
        if (at < 0)
            break;
        piece += breaks[consistent && index < m_breakKind.size() ? m_breakKind.at(index) : m_newBreak];
        from = at + 1;
        if (piece.size() >= kPiece) {
            out += platform::encodeText(piece, m_encoding);
            piece.resize(0);
        }
    }
    out += platform::encodeText(piece, m_encoding);
    return out;
}

void TextBox::assign(const QString &programText, bool keepOriginal, const QByteArray &original)
{
    const QVector<int> ends = countLines(programText);
    Q_EMIT textComing(int(ends.size()));
    m_assigning = true;
    putLines(programText, ends);
    m_assigning = false;
    // Each line a block, each character of a line and each break one
    // position: else the widget took the text otherwise, and it is counted
    // again from what the widget holds.
    const qsizetype crLf = m_kindCount[CrLf];
    const bool inStep =
        document()->blockCount() == ends.size() && document()->characterCount() == programText.size() - crLf + 1;
    if (!inStep) {
        rebuildBreaks();
        recountLines();
    }
    m_original.clear();
    m_pristine = false;
    // The file's own bytes are kept only when the text would not give them
    // back: most pages would cost their size twice for nothing. Decoding
    // gives every byte back when encoded again (a UTF-8 page is taken as
    // UTF-8 only when it does), and the document holds the text's own lines
    // with the kinds of their breaks: in step and of the file's size, the
    // text gives the bytes back without being encoded to see.
    if (keepOriginal && (!inStep || savedLength() != original.size()) && bytesForSave() != original)
        m_original = original;
    m_pristine = keepOriginal;
    m_lastWasUndo = false;
    m_undoneFirst = -1;
    // A new text starts with no history.
    m_units.clear();
    m_unitsDone = 0;
    m_unitsDropped = false;
    m_unitOpen = false;
    // Read in, with no history yet: the storage need not keep the room it
    // grew into.
    CompactDocumentStorage(document());
}

void TextBox::rebuildBreaks()
{
    m_breakKind = QVector<BreakKind>(std::max(0, document()->blockCount() - 1), m_newBreak);
    recountKinds();
}

void TextBox::keepKindsForUndo(qsizetype first, const QVector<BreakKind> &removed, const QVector<BreakKind> &added)
{
    // Without an item, undo and redo give every break they bring back the
    // page's kind.
    const auto pageKind = [this](BreakKind k) { return k == m_newBreak; };
    if (std::all_of(removed.cbegin(), removed.cend(), pageKind) && std::all_of(added.cbegin(), added.cend(), pageKind))
        return;
    document()->appendUndoItem(new BreakKindsUndo(this, first, removed, added));
}

void TextBox::applyUndoneKinds()
{
    if (m_undoneFirst < 0)
        return;
    for (qsizetype k = 0; k < m_undoneKinds.size(); ++k) {
        const qsizetype i = m_undoneFirst + k;
        if (i < m_breakKind.size()) {
            --m_kindCount[m_breakKind.at(i)];
            m_breakKind[i] = m_undoneKinds.at(k);
            ++m_kindCount[m_breakKind.at(i)];
        }
    }
    m_undoneFirst = -1;
    m_undoneKinds.clear();
}

void TextBox::onContentsChange(int position, int removed, int added)
{
    if (m_assigning)
        return;
    if (m_followed.position >= 0 && position == m_followed.position && removed == m_followed.removed &&
        added == m_followed.added)
        takeFollowedLines();
    else
        updateLines(position, removed, added);
    m_followed = {};
    applyUndoneKinds();
}

namespace {
// Four bytes a line: with the line's byte count it tells a line that
// changed from one that did not, and a large page has many lines.
quint32 digestOf(QStringView line)
{
    const size_t hash = qHash(line, size_t(0x9e3779b97f4a7c15ULL));
    return quint32(hash ^ (quint64(hash) >> 32));
}

} // namespace

void TextBox::followLines(QStringView text, const QVector<Span> &spans)
{
    m_followed = {};
    if (m_lineBytes.size() != document()->blockCount() || m_lineDigest.size() != m_lineBytes.size())
        return;
    m_followed.lines.reserve(spans.size());
    m_followed.bytes.reserve(spans.size());
    m_followed.digests.reserve(spans.size());
    // A piece's bytes add to its line's, unless an end of it parts or joins
    // a surrogate pair: then the line is counted whole.
    const auto surrogateAt = [text](qsizetype at) { return at >= 0 && at < text.size() && text.at(at).isSurrogate(); };
    const auto pairEdge = [](QStringView piece) {
        return !piece.isEmpty() && (piece.front().isSurrogate() || piece.back().isSurrogate());
    };
    // Replace All puts the same text in everywhere: its bytes are counted once.
    QString counted;
    int countedBytes = 0;
    // Each changed line as it will read, put together in one buffer that
    // keeps its room from line to line, for its digest.
    QVarLengthArray<QChar, 1024> line;
    const auto put = [&line](QStringView part) { line.append(part.data(), part.size()); };
    int growth = 0;
    for (qsizetype i = 0; i < spans.size();) {
        const qsizetype number = spans.at(i).firstBreak;
        const int end = spans.at(i).lineEnd;
        int at = spans.at(i).lineStart;
        qint64 bytes = m_lineBytes.at(number);
        bool whole = false;
        line.clear();
        for (; i < spans.size() && spans.at(i).firstBreak == number; ++i) {
            const Span &s = spans.at(i);
            put(text.mid(at, s.from - at));
            put(s.text);
            growth += int(s.text.size()) - (s.to - s.from);
            at = s.to;
            whole = whole || surrogateAt(s.from - 1) || surrogateAt(s.from) || surrogateAt(s.to - 1) ||
                    surrogateAt(s.to) || pairEdge(s.text);
            if (whole)
                continue;
            if (counted.constData() != s.text.constData() || counted.size() != s.text.size()) {
                counted = s.text;
                countedBytes = lineBytes(counted);
            }
            bytes += countedBytes - lineBytes(text.mid(s.from, s.to - s.from));
        }
        put(text.mid(at, end - at));
        const QStringView changed(line.constData(), line.size());
        m_followed.lines.append(number);
        m_followed.bytes.append(whole ? lineBytes(changed) : int(bytes));
        m_followed.digests.append(digestOf(changed));
    }
    // The document reports the edits as one change from the first piece's
    // start to the last one's end.
    m_followed.position = spans.first().from;
    m_followed.removed = spans.last().to - spans.first().from;
    m_followed.added = m_followed.removed + growth;
}

void TextBox::takeFollowedLines()
{
    m_pristine = false;
    m_original = QByteArray();
    if (m_lineBytes.size() != document()->blockCount()) {
        recountLines();
        return;
    }
    for (qsizetype k = 0; k < m_followed.lines.size(); ++k) {
        const qsizetype i = m_followed.lines.at(k);
        m_textBytes += m_followed.bytes.at(k) - m_lineBytes.at(i);
        m_lineBytes[i] = m_followed.bytes.at(k);
        m_lineDigest[i] = m_followed.digests.at(k);
    }
}

void TextBox::recountLines()
{
    m_lineBytes.clear();
    m_lineDigest.clear();
    m_lineBytes.reserve(document()->blockCount());
    m_lineDigest.reserve(document()->blockCount());
    m_textBytes = 0;
    for (DocumentLines lines(document()->begin()); !lines.atEnd(); lines.next()) {
        const int bytes = lineBytes(lines.line());
        m_lineBytes.append(bytes);
        m_lineDigest.append(digestOf(lines.line()));
        m_textBytes += bytes;
    }
}

QVector<int> TextBox::countLines(const QString &text)
{
    // Where the widget breaks its lines: at a CR LF, a lone CR or LF and the
    // characters it takes for breaks (as splitLines() does).
    m_breakKind.clear();
    m_lineBytes.clear();
    m_lineDigest.clear();
    m_textBytes = 0;
    m_newBreak = CrLf;
    bool pageKind = false;
    QVector<int> ends;
    const auto *chars = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    qsizetype start = 0;
    // The bits of every character of the line so far: a line of ASCII alone
    // takes a byte a character in every encoding but UTF-16.
    char16_t seen = 0;
    const auto endLine = [&](qsizetype end) {
        const QStringView line(chars + start, end - start);
        const int bytes = (seen & 0xFF80) == 0 && !platform::isUtf16(m_encoding) ? int(line.size()) : lineBytes(line);
        m_lineBytes.append(bytes);
        m_lineDigest.append(digestOf(line));
        m_textBytes += bytes;
        ends.append(int(end));
        seen = 0;
    };
    for (qsizetype i = 0; i < n; ++i) {
        i = passPlain(chars, i, n, seen);
        if (i == n)
            break;
        const std::optional<BreakKind> found = breakAt(chars, i, n);
        if (!found) {
            seen |= chars[i];
            continue;
        }
        const BreakKind kind = *found;
        endLine(i);
        m_breakKind.append(kind);
        // The page's kind: that of its first line break.
        if (!pageKind && kind <= Cr) {
            m_newBreak = kind;
            pageKind = true;
        }
        if (kind == CrLf)
            ++i;
        start = i + 1;
    }
    endLine(n);
    // Counted as they came, the lists may have doubled past their lines:
    // they are kept for as long as the page is open.
    m_breakKind.squeeze();
    m_lineBytes.squeeze();
    m_lineDigest.squeeze();
    recountKinds();
    return ends;
}

void TextBox::putLines(const QString &text, const QVector<int> &ends)
{
    if (text.isEmpty()) {
        setPlainText(text);
        return;
    }
    // What setPlainText() does, step by step, but for two things. Its
    // insertion moves every cursor of the document on after each line and
    // each break (a walk of all the buckets of the document's set of them,
    // however few they are); here no cursor moves, each line being put at
    // its position: those left from the old text stay at the start, where
    // the caret goes too, instead of following the new text to its end.
    // And the text takes the caret's format as it goes in, instead of its
    // own once it is in and then the caret's over the whole of it.
    QTextDocument *doc = document();
    QTextDocumentPrivate *page = QTextDocumentPrivate::get(doc);
    const QTextCharFormat format = textCursor().charFormat();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    page->beginEditBlock();
    page->clear();
    // The lines' characters, one for each break (a CR LF too), and the end.
    ReserveDocumentCharacters(doc, text.size() - m_kindCount[CrLf] + 1);
    {
        struct CursorsStill {
            explicit CursorsStill(QTextDocumentPrivate *p) : page(p) { page->blockCursorAdjustment = true; }
            ~CursorsStill() { page->blockCursorAdjustment = false; }
            CursorsStill(const CursorsStill &) = delete;
            CursorsStill &operator=(const CursorsStill &) = delete;
            QTextDocumentPrivate *page;
        } still(page);
        QTextFormatCollection *formats = page->formatCollection();
        const int charFormat = formats->indexForFormat(format);
        const int blockFormat = formats->indexForFormat(doc->firstBlock().blockFormat());
        int position = 0;
        qsizetype from = 0;
        for (qsizetype i = 0;; ++i) {
            const int end = ends.at(i);
            if (end > from) {
                page->insert(position, QString::fromRawData(text.constData() + from, end - from), charFormat);
                position += end - int(from);
            }
            if (i + 1 == ends.size())
                break;
            page->insertBlock(position, blockFormat, charFormat);
            ++position;
            from = end + (m_breakKind.at(i) == CrLf ? 2 : 1);
        }
    }
    page->endEditBlock();
    doc->setUndoRedoEnabled(undo);
    QTextCursor start(doc);
    start.setCharFormat(format);
    setTextCursor(start);
    doc->setModified(false);
    // The caret stayed where it was put: the widget hears it moved, as
    // after its own load.
    Q_EMIT doc->cursorPositionChanged(textCursor());
}

void TextBox::updateLines(int position, int removed, int added)
{
    m_pristine = false;
    m_original = QByteArray();
    const int blocks = document()->blockCount();
    const qsizetype oldBreaks = m_breakKind.size();
    const int count = document()->characterCount();
    // The breaks the change brought, from `first` on: those before its end.
    const qsizetype first = firstBreakFrom(position);
    const qsizetype newBreaks = position < 0 || added < 0 ? -1 : firstBreakFrom(position + added) - first;
    // Breaks outside the change stay: it took away as many as it brought
    // and the count changed by.
    const qsizetype oldInRange = oldBreaks - (blocks - 1) + newBreaks;
    if (position < 0 || removed < 0 || position + added > count || newBreaks < 0 || oldInRange < 0 ||
        first + oldInRange > oldBreaks || m_lineBytes.size() != oldBreaks + 1 ||
        m_lineDigest.size() != oldBreaks + 1) {
        // Out of step: counted again, the kinds kept as far as they go.
        QVector<BreakKind> kept = m_breakKind;
        kept.resize(std::max(0, blocks - 1), m_newBreak);
        m_breakKind = kept;
        recountKinds();
        recountLines();
        return;
    }
    // The lines of the change as they are now.
    QVector<int> bytes;
    QVector<quint32> digests;
    bytes.reserve(newBreaks + 1);
    digests.reserve(newBreaks + 1);
    const QTextBlock b = document()->findBlockByNumber(int(first));
    const auto countLine = [&](QStringView line) {
        bytes.append(lineBytes(line));
        digests.append(digestOf(line));
    };
    // Read where the document keeps them: no copy of the page, and none of
    // a line that lies in one piece.
    for (DocumentLines lines(b); bytes.size() <= newBreaks && !lines.atEnd(); lines.next())
        countLine(lines.line());
    if (bytes.size() != newBreaks + 1) {
        recountLines();
        return;
    }
    // Lines that read as they did, from either end of the change, keep the
    // kinds of the breaks between them.
    const qsizetype most = std::min(oldInRange, newBreaks);
    qsizetype prefix = 0;
    while (prefix < most && m_lineDigest.at(first + prefix) == digests.at(prefix) &&
           m_lineBytes.at(first + prefix) == bytes.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < most - prefix && m_lineDigest.at(first + oldInRange - suffix) == digests.at(newBreaks - suffix) &&
           m_lineBytes.at(first + oldInRange - suffix) == bytes.at(newBreaks - suffix))
        ++suffix;
    if (oldInRange != newBreaks || prefix + suffix < newBreaks) {
        QVector<BreakKind> kinds;
        kinds.reserve(newBreaks);
        kinds += m_breakKind.mid(first, prefix);
        kinds.insert(kinds.size(), newBreaks - prefix - suffix, m_newBreak);
        kinds += m_breakKind.mid(first + oldInRange - suffix, suffix);
        setKinds(first, oldInRange, kinds);
    }
    // The lines' counts and digests.
    for (qsizetype i = first; i <= first + oldInRange; ++i)
        m_textBytes -= m_lineBytes.at(i);
    for (const int n : std::as_const(bytes))
        m_textBytes += n;
    if (oldInRange == newBreaks) {
        // Typing within a line: the common case, in place.
        std::copy(bytes.cbegin(), bytes.cend(), m_lineBytes.begin() + first);
        std::copy(digests.cbegin(), digests.cend(), m_lineDigest.begin() + first);
        return;
    }
    m_lineBytes.remove(first, oldInRange + 1);
    m_lineBytes.insert(first, bytes.size(), 0);
    std::copy(bytes.cbegin(), bytes.cend(), m_lineBytes.begin() + first);
    m_lineDigest.remove(first, oldInRange + 1);
    m_lineDigest.insert(first, digests.size(), 0);
    std::copy(digests.cbegin(), digests.cend(), m_lineDigest.begin() + first);
}

void TextBox::undoOrRedo()
{
    if (m_lastWasUndo && document()->isRedoAvailable())
        redoUnit();
    else if (document()->isUndoAvailable())
        undoUnit();
}

void TextBox::onUndoStepAdded()
{
    if (m_assigning)
        return;
    // A new step ends what was undone: the widget drops those steps too.
    m_units.resize(m_unitsDone);
    if (m_unitOpen && !m_units.isEmpty()) {
        ++m_units.last().steps;
    } else {
        m_units.append(Unit{1, false});
        // The history keeps its newest units; the oldest is never undone again.
        if (m_units.size() > MaxUndoUnits) {
            m_units.removeFirst();
            m_unitsDropped = true;
        }
        m_unitsDone = m_units.size();
        if (CommandUndoStep::active()) {
            m_unitOpen = true;
            runningCommands().open.append(this);
        }
    }
    if (!m_marking)
        m_units.last().edits = true;
}

void TextBox::appendMark()
{
    m_marking = true;
    document()->appendUndoItem(new UnitMark);
    m_marking = false;
}

void TextBox::joinCommand()
{
    if (!m_unitOpen && CommandUndoStep::active())
        appendMark();
}

void TextBox::endUnit()
{
    if (!m_unitOpen)
        return;
    appendMark();
    m_unitOpen = false;
}

void TextBox::undoUnit()
{
    stepUnit(true);
}

void TextBox::redoUnit()
{
    stepUnit(false);
}

void TextBox::stepUnit(bool back)
{
    endUnit();
    const auto available = [this, back] {
        return back ? document()->isUndoAvailable() : document()->isRedoAvailable();
    };
    // A unit of marks alone changed nothing: the next one goes with it.
    bool edits = false;
    while (!edits && available()) {
        int steps = 1;
        edits = true;
        if (back ? m_unitsDone > 0 : m_unitsDone < m_units.size()) {
            const Unit &u = m_units.at(back ? --m_unitsDone : m_unitsDone++);
            steps = u.steps;
            edits = u.edits;
        } else if (back && m_unitsDropped) {
            break;
        }
        for (int i = 0; i < steps && available(); ++i) {
            if (back)
                undo();
            else
                redo();
        }
    }
    m_lastWasUndo = back;
}

void TextBox::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    if (auto *spelling = findChild<SpellingMarks *>(QString(), Qt::FindDirectChildrenOnly))
        spelling->offerCorrections(menu.get(), event->pos());
    // The menu's Undo and Redo take whole units, like the keys.
    for (QAction *a : menu->actions()) {
        if (a->objectName() == QLatin1String("edit-undo")) {
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, &TextBox::undoUnit);
        } else if (a->objectName() == QLatin1String("edit-redo")) {
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, &TextBox::redoUnit);
        }
    }
    menu->exec(event->globalPos());
}

bool TextBox::event(QEvent *event)
{
    // The keys of a burst come as a shortcut's override, the press and the
    // release, and the input method asks where the caret is; anything else
    // sees the widget's caret as the keys left it.
    if (m_typedAhead) {
        const QEvent::Type type = event->type();
        if (type == QEvent::ShortcutOverride
                ? !typesAhead(static_cast<QKeyEvent *>(event))
                : type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::InputMethodQuery)
            catchUpTypedAhead();
    }
    return QPlainTextEdit::event(event);
}

bool TextBox::typesAhead(const QKeyEvent *event) const
{
    // One printable character on a character key, Shift at most: no key
    // binding of the widget takes such a key, which it would only insert.
    if (!platform::keys::Burst::running() || (event->modifiers() & ~Qt::ShiftModifier) ||
        event->key() >= Qt::Key_Escape || event->text().size() != 1)
        return false;
    const QChar c = event->text().at(0);
    // Line and paragraph separators would end the line.
    if (!c.isPrint() || c.isSurrogate() || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
        return false;
    return !overwriteMode() && (textInteractionFlags() & Qt::TextEditable) && hasFocus() &&
           !textCursor().hasSelection();
}

void TextBox::catchUpTypedAhead()
{
    if (!std::exchange(m_typedAhead, false))
        return;
    // The caret set as it is: the widget's own bookkeeping of it, as a key
    // it handled would have left it.
    setTextCursor(textCursor());
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    const bool ahead = typesAhead(event);
    if (!ahead)
        catchUpTypedAhead();
    // Ctrl+Z toggles like Edit > Undo/Redo rather than walking back step by
    // step; with the limits lifted (as they are when the key is pressed) it
    // walks back through the history, and Ctrl+Shift+Z or Ctrl+Y forward.
    const bool history = LimitsLifted();
    if (event->matches(QKeySequence::Undo)) {
        if (history)
            undoUnit();
        else
            undoOrRedo();
        event->accept();
        return;
    }
    const QKeyCombination keys = event->keyCombination();
    const bool redoKey =
        keys == (Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z) || keys == (Qt::ControlModifier | Qt::Key_Y);
    if (event->matches(QKeySequence::Redo) || (history && redoKey)) {
        if (document()->isRedoAvailable())
            redoUnit();
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).unicode() >= 0x20 && typed.at(0).unicode() != 0x7f &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // An Enter is a break of the page's kind.
    const bool adds = enter || ((printable || event->key() == Qt::Key_Tab) && !typed.isEmpty());
    if (adds && !fits(enter ? QStringLiteral("\r\n") : typed)) {
        // A macro typing past the room stops here rather than beeping on.
        platform::keys::stopSending();
        QApplication::beep();
        event->accept();
        return;
    }
    if (adds || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        m_lastWasUndo = false;
    if (adds || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
        event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste))
        joinCommand();
    if (ahead) {
        // The widget would try the key against some forty key bindings and
        // mark for repainting what does not paint while the burst runs. It
        // goes into the text as the widget puts it there, and the caret is
        // kept in sight as the widget keeps it.
        {
            const ShapingKept shaping(this);
            insertPlainText(typed);
        }
        ensureCursorVisible();
        m_typedAhead = true;
        event->accept();
        return;
    }
    if (replaceOwnBreaksByKey(event, enter ? QStringLiteral("\r\n") : (printable || event->key() == Qt::Key_Tab ? typed : QString())))
        return;
    if (enter && (event->modifiers() & Qt::ShiftModifier)) {
        // Shift+Enter would put a line separator inside the line, which no
        // file line break stands for: it is an ordinary line break here.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    std::optional<ShapingKept> shaping;
    if (adds && !enter && !textCursor().hasSelection())
        shaping.emplace(this);
    QPlainTextEdit::keyPressEvent(event);
}

bool TextBox::replaceOwnBreaksByKey(QKeyEvent *event, const QString &typed)
{
    // Keys that take away a line break of a file's own kind (LF, CR...) go
    // through setSelText, which keeps the kinds in the undo step: undoing
    // the edit then gives the file's bytes back.
    QTextCursor c = textCursor();
    int from = c.selectionStart();
    int to = c.selectionEnd();
    const bool plainKey = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool cut = event->matches(QKeySequence::Cut);
    if (cut) {
        if (!c.hasSelection())
            return false;
    } else if (plainKey && event->key() == Qt::Key_Backspace) {
        if (!c.hasSelection())
            from = std::max(0, to - 1);
    } else if (plainKey && event->key() == Qt::Key_Delete) {
        if (!c.hasSelection())
            to = std::min(to + 1, document()->characterCount() - 1);
    } else if (!(c.hasSelection() && !typed.isEmpty())) {
        return false;
    }
    if (from >= to)
        return false;
    bool own = false;
    const qsizetype last = std::min(firstBreakFrom(to), m_breakKind.size());
    for (qsizetype i = firstBreakFrom(from); i < last && !own; ++i)
        own = m_breakKind.at(i) != m_newBreak;
    if (!own)
        return false;
    PlaceCursor(c, from, to);
    setTextCursor(c);
    if (cut)
        platform::clipboard::setText(selText());
    setSelText(cut ? QString() : typed);
    ensureCursorVisible();
    event->accept();
    return true;
}

QMimeData *TextBox::createMimeDataFromSelection() const
{
    // The widget's own copy would turn no-break spaces into blanks and every
    // line break into a bare LF; copy and cut hand over the text as it is.
    auto *data = new QMimeData;
    data->setText(selText());
    return data;
}

void TextBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (!DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QPlainTextEdit::dragEnterEvent(event);
}

void TextBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (!DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QPlainTextEdit::dragMoveEvent(event);
}

void TextBox::dropEvent(QDropEvent *event)
{
    const QStringList files = DroppedFiles(event->mimeData());
    if (files.isEmpty()) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    DocumentWindow *doc = nullptr;
    for (QWidget *w = parentWidget(); w && !doc; w = w->parentWidget())
        doc = qobject_cast<DocumentWindow *>(w);
    DropFiles(files, doc);
}

void TextBox::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText()) {
        m_lastWasUndo = false;
        setSelText(source->text());
        ensureCursorVisible();
    }
}
