/*
 * Draws wavy lines under misspelt words in a text box and offers corrections for them in a menu.
 * The results are stored on the text blocks, stamped with what they were found from, and wordsOf
 * refills them when a stamp no longer fits. An edit flags its lines and starts a timer, whose
 * short slices work down from the first line that may have changed; painting asks wordsOf too, so
 * lines in sight need not wait for a slice. Nothing is marked until the shared checker has been
 * opened.
 */
#include "documents/spelling_marks.h"

#include "documents/error_report.h"
#include "documents/html_highlighter.h"
#include "documents/text_box.h"
#include "platform/keystrokes.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextBlockUserData>

#include <algorithm>

namespace {

// What a line's marks were found with: they hold while the line, the state
// it starts in and the checker's words stay as they were.
class LineMarks : public QTextBlockUserData {
public:
    // New marks are out of date from the start: this flag is set, and -1 is below any revision a
    // checker has.
    bool changed = true;
    html::LineState start = -1;
    int revision = -1;
    QList<WordRange> words;
};

LineMarks *marksOf(const QTextBlock &block)
{
    // The cast is right just as long as nothing else stores another kind of user data on this
    // document's blocks.
    return static_cast<LineMarks *>(block.userData());
}

// The start state is compared as well as the text: opening a comment on one line changes what
// counts as text on the lines below, though these were not edited.
bool upToDate(const QTextBlock &block, const SpellChecker &checker, html::LineState start)
{
    const LineMarks *m = marksOf(block);
    return m && !m->changed && m->revision == checker.revision() && m->start == start;
}

QList<QPointer<SpellingMarks>> &everyWindowsMarks()
{
    static QList<QPointer<SpellingMarks>> all;
    return all;
}

// A wavy line under the text from x1 to x2, its crests two pixels above
// `y`.
void drawWave(QPainter &painter, int x1, int x2, int y)
{
    if (x2 <= x1)
        return;
    QPainterPath path(QPointF(x1, y));
    bool up = true;
    // From 10 to 15 at y 20 the path runs (10,20), (12,18), (14,20), (15,18): steps of two pixels,
    // with the last cut off at x2.
    for (int x = x1 + 2; x < x2 + 2; x += 2, up = !up)
        path.lineTo(std::min(x, x2), up ? y - 2 : y);
    painter.drawPath(path);
}

// Takes whichever red stands out more against the background, so the wave stays visible on light
// and dark pages.
QColor waveColour(const QColor &base)
{
    const QColor dark(0xd0, 0x10, 0x10);
    const QColor light(0xff, 0x70, 0x70);
    return ContrastRatio(dark, base) >= ContrastRatio(light, base) ? dark : light;
}

// A single "&" in a menu caption would mark an access key; doubled, it shows as itself.
QString menuText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

SpellingMarks::SpellingMarks(TextBox *box, HtmlHighlighter *states) : QObject(box), m_box(box), m_states(states)
{
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, &SpellingMarks::checkSlice);
    // After the colours, which so have the states right when the marks
    // read them.
    connect(box->document(), &QTextDocument::contentsChange, this, &SpellingMarks::onContentsChange);
    // The viewport is what receives the paint events, so the filter sits there and not on the box.
    box->viewport()->installEventFilter(this);
    everyWindowsMarks().append(this);
}

html::LineState SpellingMarks::startOf(const QTextBlock &block)
{
    // Without a highlighter there are no line states to ask for, and a line is read as if it began
    // in plain text.
    return m_states ? m_states->stateAtStart(block) : html::TextState;
}

SpellingMarks::~SpellingMarks()
{
    everyWindowsMarks().removeAll(this);
}

void SpellingMarks::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    // Asked for before the recheck below, because the checks read the state at the start of a
    // line.
    if (m_states)
        m_states->keepLineStates(shown);
    if (shown) {
        recheck();
    } else {
        m_idle.stop();
        forgetAll();
        m_box->viewport()->update();
    }
}

void SpellingMarks::forgetAll()
{
    for (QTextBlock b = m_box->document()->begin(); b.isValid(); b = b.next()) {
        // The block owns its user data, so setting null deletes the marks.
        if (b.userData())
            b.setUserData(nullptr);
    }
}

void SpellingMarks::recheck()
{
    m_idleFrom = 0;
    // A zero interval runs the first slice when control returns to the event loop, not inside this
    // call.
    m_idle.start(0);
    m_box->viewport()->update();
}

void SpellingMarks::recheckAll()
{
    for (const QPointer<SpellingMarks> &marks : std::as_const(everyWindowsMarks())) {
        if (marks && marks->m_shown)
            marks->recheck();
    }
}

QList<WordRange> SpellingMarks::wordsOf(const QTextBlock &block)
{
    const SpellChecker *checker = LoadedSpellChecker();
    if (!m_shown || !checker || !block.isValid())
        return {};
    if (upToDate(block, *checker, startOf(block)))
        return marksOf(block)->words;
    LineMarks *m = marksOf(block);
    if (!m) {
        m = new LineMarks;
        // A QTextBlock is a handle, so the copy reaches the same block while getting round the
        // const reference; the block then owns the new marks.
        QTextBlock(block).setUserData(m);
    }
    m->changed = false;
    m->start = startOf(block);
    m->revision = checker->revision();
    const QString text = block.text();
    // An overlong line gets an empty list but is stamped like the others, so it counts as checked
    // and is not tried again at the next paint.
    m->words =
        text.size() > HtmlHighlighter::LongestColouredLine ? QList<WordRange>() : checker->misspelt(text, m->start);
    return m->words;
}

void SpellingMarks::onContentsChange(int position, int removed, int added)
{
    Q_UNUSED(removed);
    if (!m_shown)
        return;
    QTextDocument *document = m_box->document();
    const QTextBlock first = document->findBlock(position);
    // The end is held to the last position in the document: "abc" has a character count of 4, its
    // closing separator included, so the last position is 3.
    const QTextBlock last = document->findBlock(std::min(position + added, document->characterCount() - 1));
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        if (LineMarks *m = marksOf(b))
            m->changed = true;
        if (b == last)
            break;
    }
    // The lines after it may start in another state now: the slices look.
    m_idleFrom = std::min(m_idleFrom, first.blockNumber());
    // Starting a running timer sets it back, so while the user types the check waits for a pause
    // of 200 ms.
    m_idle.start(200);
}

// Checks lines from m_idleFrom until the time is used up, then arms the timer for the rest. The
// walk does not stop at the first line that is up to date, since a later one may still be flagged.
void SpellingMarks::checkSlice()
{
    const SpellChecker *checker = LoadedSpellChecker();
    if (!m_shown || !checker)
        return;
    // A burst's lines have their states once it ends.
    if (platform::keys::Burst::running()) {
        m_idle.start(50);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    QTextBlock b = m_box->document()->findBlockByNumber(m_idleFrom);
    // The clock is read after each line checked, and now and then while
    // lines already checked are passed over (a large page has many).
    for (int passed = 0; b.isValid(); b = b.next()) {
        const bool check = !upToDate(b, *checker, startOf(b));
        // Called for its effect of storing the marks; the list it returns is not needed.
        if (check)
            wordsOf(b);
        if ((check || ++passed % 512 == 0) && clock.hasExpired(SliceMilliseconds)) {
            // The line just handled is finished, so the next slice begins at the one after it.
            b = b.next();
            break;
        }
    }
    if (!b.isValid()) {
        // One past the last line means that nothing is left; the minimum taken at the next edit
        // brings it back into range.
        m_idleFrom = m_box->document()->blockCount();
        return;
    }
    m_idleFrom = b.blockNumber();
    // The gap lets waiting keys and paints through between two slices.
    m_idle.start(10);
}

bool SpellingMarks::eventFilter(QObject *watched, QEvent *event)
{
    // m_painting lets the paint event sent again below pass straight through; without it the
    // filter would call itself without end.
    if (event->type() != QEvent::Paint || m_painting || !m_shown || !m_box || watched != m_box->viewport() ||
        !LoadedSpellChecker())
        return QObject::eventFilter(watched, event);
    // The text paints first, then the marks go over it.
    m_painting = true;
    QCoreApplication::sendEvent(watched, event);
    m_painting = false;
    QPainter painter(m_box->viewport());
    paintMarks(painter, static_cast<QPaintEvent *>(event)->rect());
    // The box has already painted through sendEvent. Letting the event go on would paint the text
    // a second time, over the marks.
    return true;
}

void SpellingMarks::paintMarks(QPainter &painter, const QRect &area)
{
    const SpellChecker *checker = LoadedSpellChecker();
    const bool burst = platform::keys::Burst::running();
    painter.setPen(QPen(waveColour(m_box->palette().color(QPalette::Base)), 1));
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int bottom = std::min(area.bottom(), m_box->viewport()->height());
    for (const TextBox::LineInSight &line : m_box->linesInSight(bottom)) {
        const QTextBlock &b = line.block;
        QTextCursor c(b);
        // While a burst runs only the lines it left alone show their marks.
        if (burst && !upToDate(b, *checker, startOf(b)))
            continue;
        for (const WordRange &w : wordsOf(b)) {
            c.setPosition(b.position() + w.start);
            const QRect from = m_box->cursorRect(c);
            c.setPosition(b.position() + w.start + w.length);
            const QRect to = m_box->cursorRect(c);
            // The caret rectangles at both ends of the word share a top when the word lies on one
            // row, and the wave then runs between their left edges.
            if (from.top() == to.top()) {
                drawWave(painter, from.left(), to.left(), from.bottom());
            } else {
                // A word wrapped onto the next row.
                drawWave(painter, from.left(), m_box->viewport()->width(), from.bottom());
                drawWave(painter, int(m_box->document()->documentMargin()), to.left(), to.bottom());
            }
        }
    }
}

// Puts the suggestions, Add to Dictionary and Ignore at the top of `menu` when `point` lies on a
// marked word, and otherwise leaves the menu as it was.
void SpellingMarks::offerCorrections(QMenu *menu, const QPoint &point)
{
    SpellChecker *checker = LoadedSpellChecker();
    if (!m_shown || !checker)
        return;
    const QTextCursor at = m_box->cursorForPosition(point);
    const QTextBlock block = at.block();
    const int inLine = at.position() - block.position();
    const QList<WordRange> words = wordsOf(block);
    const auto word = std::find_if(words.begin(), words.end(), [inLine](const WordRange &w) {
        // Both ends count, because a click on the right half of the last letter gives the position
        // after it: a word at 4 of length 3 takes 4 to 7.
        return w.start <= inLine && inLine <= w.start + w.length;
    });
    if (word == words.end())
        return;
    const int position = block.position() + word->start;
    // The nearest place to a point past the end of a line, or below the
    // last one, may be a word's end: the point must be on the word.
    QTextCursor c(block);
    c.setPosition(position);
    const QRect from = m_box->cursorRect(c);
    c.setPosition(position + word->length);
    const QRect to = m_box->cursorRect(c);
    // One pixel of slack is allowed at the sides. A word wrapped over two rows skips this test, as
    // its two caret rectangles do not enclose it.
    if (from.top() == to.top() && (point.y() < from.top() || point.y() > from.bottom() || point.x() < from.left() - 1 ||
                                   point.x() > to.left() + 1))
        return;
    const QString text = block.text().mid(word->start, word->length);
    // The new entries go before what was the first action; for an empty menu the null makes
    // insertActions append them.
    QAction *first = menu->actions().isEmpty() ? nullptr : menu->actions().constFirst();
    QList<QAction *> actions;
    const QStringList suggestions = checker->suggestions(text);
    for (const QString &suggestion : suggestions) {
        auto *a = new QAction(menuText(suggestion), menu);
        // The values are captured by copy, since the action fires after this function may have
        // returned. The position may be out of date by then, which is why replaceWord gets the
        // word as well.
        connect(a, &QAction::triggered, this, [this, position, text, suggestion] {
            RunCommand([this, position, &text, &suggestion] { replaceWord(position, text, suggestion); });
        });
        actions.append(a);
    }
    if (suggestions.isEmpty()) {
        auto *none = new QAction(QStringLiteral("(No Suggestions)"), menu);
        none->setEnabled(false);
        actions.append(none);
    }
    auto *add = new QAction(QStringLiteral("Add to Dictionary"), menu);
    connect(add, &QAction::triggered, this, [text] {
        // Looked up afresh rather than captured: the checker seen when the menu was built may have
        // been closed since.
        if (SpellChecker *c = LoadedSpellChecker()) {
            RunCommand([c, &text] { c->addToDictionary(text); });
            // The checker is shared by the windows, so the marks for this word have to go in the
            // others too.
            recheckAll();
        }
    });
    auto *ignore = new QAction(QStringLiteral("Ignore"), menu);
    connect(ignore, &QAction::triggered, this, [text] {
        if (SpellChecker *c = LoadedSpellChecker()) {
            c->ignore(text);
            recheckAll();
        }
    });
    actions << add << ignore;
    menu->insertActions(first, actions);
    if (first)
        menu->insertSeparator(first);
}

void SpellingMarks::replaceWord(int position, const QString &word, const QString &replacement)
{
    QTextDocument *document = m_box->document();
    // The page is as it was when the menu opened, unless something came
    // between: then the word is left alone.
    if (position + word.size() >= document->characterCount())
        return;
    QTextCursor c(document);
    c.setPosition(position);
    c.setPosition(position + int(word.size()), QTextCursor::KeepAnchor);
    if (c.selectedText() != word)
        return;
    // The box counts positions its own way, so both ends are converted and the length is taken
    // from their difference, not from word.size().
    const int start = m_box->toProgram(position);
    m_box->setSelStart(start);
    m_box->setSelLength(m_box->toProgram(position + int(word.size())) - start);
    // Tested after the selection is set and before the text is changed; on a refusal the word
    // stays as it was, selected.
    if (!m_box->fits(replacement)) {
        QApplication::beep();
        return;
    }
    m_box->setSelText(replacement);
}
