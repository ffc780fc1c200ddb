/*
 * Turns a string of characters, signs, groups and braced names into key strokes and delivers them
 * as press and release events to whichever widget would receive typing. Parsing is finished before
 * the first key goes out; its result holds the strokes read before the first fault, and send
 * delivers those before it reports the fault, while check only parses and reports. Sends may nest
 * when a key starts a command that types: g_sending marks the outermost one, and g_stopped ends
 * all of them. These flags have no lock, so everything here belongs on the GUI thread.
 */
#include "platform/keystrokes.h"

#include "platform/message_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace platform::keys {

namespace {

// A larger count is lowered to this, not refused: "{a 70000}" asks for 65536 keys, which the
// budget in add may still turn down.
constexpr int kMaxRepeat = 65536;

// The text is what the key event carries as typed characters; it is empty for keys that type
// nothing.
struct NamedKey {
    const char *name;
    int key;
    const char *text;
};

const NamedKey kNamedKeys[] = {
    {"enter", Qt::Key_Return, "\r"},
    {"tab", Qt::Key_Tab, "\t"},
    {"backspace", Qt::Key_Backspace, ""},
    {"bs", Qt::Key_Backspace, ""},
    {"bksp", Qt::Key_Backspace, ""},
    {"delete", Qt::Key_Delete, ""},
    {"del", Qt::Key_Delete, ""},
    {"insert", Qt::Key_Insert, ""},
    {"ins", Qt::Key_Insert, ""},
    {"home", Qt::Key_Home, ""},
    {"end", Qt::Key_End, ""},
    {"up", Qt::Key_Up, ""},
    {"down", Qt::Key_Down, ""},
    {"left", Qt::Key_Left, ""},
    {"right", Qt::Key_Right, ""},
    {"pgup", Qt::Key_PageUp, ""},
    {"pgdn", Qt::Key_PageDown, ""},
    {"esc", Qt::Key_Escape, "\x1b"},
    {"escape", Qt::Key_Escape, "\x1b"},
    {"break", Qt::Key_Pause, ""},
    {"capslock", Qt::Key_CapsLock, ""},
    {"numlock", Qt::Key_NumLock, ""},
    {"scrolllock", Qt::Key_ScrollLock, ""},
    {"help", Qt::Key_Help, ""},
    {"prtsc", Qt::Key_Print, ""},
};

// Looks up the part inside braces, ignoring case. On false the stroke is left untouched.
bool namedKey(const QString &name, KeyStroke &stroke)
{
    for (const NamedKey &k : kNamedKeys) {
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) {
            stroke.key = k.key;
            stroke.text = QLatin1String(k.text);
            return true;
        }
    }
    if (name.size() >= 2 && (name.at(0) == QLatin1Char('f') || name.at(0) == QLatin1Char('F'))) {
        bool ok = false;
        const int n = name.mid(1).toInt(&ok);
        // "f12" gives 12 and so Key_F1 + 11, while "F17" and "F01" are unknown names.
        if (ok && n >= 1 && n <= 16 && !name.mid(1).startsWith(QLatin1Char('0'))) {
            stroke.key = Qt::Key_F1 + n - 1;
            return true;
        }
    }
    return false;
}

// For "a" the key is 0x41 and the text "a". An upper-case letter adds no Shift here; only its text
// differs. A character whose upper case lies beyond Latin-1, such as "ÿ", gets Key_unknown and is
// carried by its text alone.
KeyStroke charStroke(QChar c)
{
    KeyStroke s;
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
        s.key = Qt::Key_Return;
        s.text = QStringLiteral("\r");
    } else if (c == QLatin1Char('\t')) {
        s.key = Qt::Key_Tab;
        s.text = QStringLiteral("\t");
    } else {
        // Qt's key codes for Latin-1 are the upper-case characters.
        const QChar upper = c.toUpper();
        s.key = upper.unicode() <= 0xff ? int(upper.unicode()) : int(Qt::Key_unknown);
        s.text = c;
    }
    return s;
}

// Held Shift turns the text "a" into "A"; Ctrl together with Shift leaves no text, as the Ctrl
// test comes first.
KeyStroke withModifiers(KeyStroke s, Qt::KeyboardModifiers held)
{
    if (!held)
        return s;
    s.modifiers |= held;
    if (held & (Qt::ControlModifier | Qt::AltModifier)) {
        // A held Ctrl or Alt makes a command, not a character.
        s.text.clear();
    } else if (held & Qt::ShiftModifier) {
        s.text = s.text.toUpper();
    }
    return s;
}

// A recursive-descent reader with one cursor, m_at, that the methods move forward. The first fault
// ends all the loops, and the strokes gathered until then stay in the result. It holds the string
// by reference, so the string must outlive it.
class Parser {
public:
    explicit Parser(const QString &keys) : m_keys(keys) {}

    Parsed run()
    {
        readSequence(Qt::NoModifier, false);
        if (m_result.ok() && m_at < m_keys.size())
            fail(QStringLiteral("unbalanced parentheses"));
        return m_result;
    }

private:
    void fail(const QString &why)
    {
        // Only the first reason is kept: while the recursion unwinds, an enclosing group also
        // fails for want of its closing sign, and that must not hide the real cause.
        if (m_result.ok())
            m_result.error = why;
    }

    void add(const KeyStroke &s, Qt::KeyboardModifiers held, int count = 1)
    {
        // Repeat counts are capped one by one, but many of them could still
        // ask for millions of keys: the whole string has one budget.
        if (count > kMaxKeys - m_result.strokes.size()) {
            fail(QStringLiteral("more than %1 keys").arg(kMaxKeys));
            return;
        }
        const KeyStroke stroke = withModifiers(s, held);
        for (int i = 0; i < count; ++i)
            m_result.strokes.append(stroke);
    }

    // Groups and held modifiers are read by recursion, one level each.
    bool enter()
    {
        // On false the depth has not been raised, so the caller must not call leave.
        if (m_depth >= kMaxDepth) {
            fail(QStringLiteral("groups or Shift, Ctrl and Alt signs nested more than %1 deep").arg(kMaxDepth));
            return false;
        }
        ++m_depth;
        return true;
    }
    void leave() { --m_depth; }

    // Reads keys until the end, or until the ")" that closes a group.
    void readSequence(Qt::KeyboardModifiers held, bool inGroup)
    {
        while (m_result.ok() && m_at < m_keys.size()) {
            // The closing sign is left under the cursor; readItem, which opened the group, steps
            // over it.
            if (m_keys.at(m_at) == QLatin1Char(')')) {
                if (!inGroup)
                    fail(QStringLiteral("unbalanced parentheses"));
                return;
            }
            // Each item moves the cursor by at least one character, so this loop comes to an end.
            readItem(held);
        }
        if (inGroup)
            fail(QStringLiteral("unbalanced parentheses"));
    }

    // One key, group or modified item.
    void readItem(Qt::KeyboardModifiers held)
    {
        const QChar c = m_keys.at(m_at);
        Qt::KeyboardModifiers modifier;
        if (c == QLatin1Char('+'))
            modifier = Qt::ShiftModifier;
        else if (c == QLatin1Char('^'))
            modifier = Qt::ControlModifier;
        else if (c == QLatin1Char('%'))
            modifier = Qt::AltModifier;
        if (modifier) {
            ++m_at;
            if (m_at >= m_keys.size() || m_keys.at(m_at) == QLatin1Char(')')) {
                fail(QStringLiteral("a Shift, Ctrl or Alt sign without a key after it"));
            } else if (enter()) {
                // The sign covers just the next item, which may be a group or another sign. In
                // "+(ab)c" Shift is handed down to a and b, and c is read with the old modifiers
                // again.
                readItem(held | modifier);
                leave();
            }
            return;
        }
        ++m_at;
        if (c == QLatin1Char('(')) {
            if (!enter())
                return;
            readSequence(held, true);
            leave();
            // After a fault the cursor need not be on a closing sign, so it is moved only when the
            // group was read in full.
            if (m_result.ok())
                ++m_at; // the ")"
        } else if (c == QLatin1Char('{')) {
            readBraced(held);
        } else if (c == QLatin1Char('}')) {
            fail(QStringLiteral("a \"}\" without its \"{\""));
        } else if (c == QLatin1Char('~')) {
            // The tilde is the Enter key; to type the character itself it must stand in braces.
            add(charStroke(QLatin1Char('\r')), held);
        } else {
            add(charStroke(c), held);
        }
    }

    void readBraced(Qt::KeyboardModifiers held)
    {
        // The body runs to the next "}", except that "{}}" protects a brace.
        const bool protectsBrace = m_at < m_keys.size() && m_keys.at(m_at) == QLatin1Char('}');
        // In "{} 3}" the search skips the first "}", so the body is "} 3" and three closing braces
        // are typed.
        const qsizetype close = m_keys.indexOf(QLatin1Char('}'), m_at + (protectsBrace ? 1 : 0));
        if (close < 0) {
            fail(QStringLiteral("a \"{\" without its \"}\""));
            return;
        }
        const QString body = m_keys.mid(m_at, close - m_at);
        m_at = close + 1;
        if (body.isEmpty()) {
            fail(QStringLiteral("empty braces"));
            return;
        }
        QString name = body;
        int count = 1;
        const qsizetype blank = body.lastIndexOf(QLatin1Char(' '));
        // A blank in first place is the key itself and not a separator: "{ }" types one space, and
        // with two blanks and a 5 in the braces the name is a space and the count 5.
        if (blank > 0) {
            bool ok = false;
            count = body.mid(blank + 1).toInt(&ok);
            // Zero is a valid count that adds no keys, though the name is still checked.
            if (!ok || count < 0) {
                fail(QStringLiteral("a bad repeat count in {") + body + QLatin1Char('}'));
                return;
            }
            count = std::min(count, kMaxRepeat);
            name = body.left(blank);
        }
        // A single character needs no name, which is how signs such as "+" or "(" are typed as
        // themselves.
        if (name.size() == 1) {
            add(charStroke(name.at(0)), held, count);
            return;
        }
        KeyStroke s;
        if (!namedKey(name, s)) {
            fail(QStringLiteral("the unknown key {") + name + QLatin1Char('}'));
            return;
        }
        add(s, held, count);
    }

    const QString &m_keys;
    qsizetype m_at = 0;
    int m_depth = 0;
    Parsed m_result;
};

// An open menu or other popup comes before the focus widget, and the fallback serves only when
// neither exists. Asked again for every stroke, since the previous one may have moved the focus.
QWidget *receiver(QWidget *fallback)
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget *focused = QApplication::focusWidget())
        return focused;
    return fallback;
}

void reportFault(const QString &keys, const QString &error)
{
    // A hostile string may be megabytes long: the message quotes its start.
    constexpr qsizetype kQuoted = 200;
    const QString quoted = keys.size() > kQuoted ? keys.left(kQuoted) + QStringLiteral("...") : keys;
    // The full stop is added here, so the parser's reasons are written without one.
    messageBox(QStringLiteral("Tagsmith cannot type the keys \"") + quoted + QStringLiteral("\":\n\n") + error +
                   QLatin1Char('.'),
               Buttons::Ok, Icon::Exclamation, QStringLiteral("Tagsmith Message"));
}

// Where the keys go: what decides whether the next key must wait for events.
struct Focus {
    QWidget *focused = QApplication::focusWidget();
    QWidget *active = QApplication::activeWindow();
    QWidget *popup = QApplication::activePopupWidget();
    // Compares addresses only and does not follow them, so a widget deleted in the meantime does
    // no harm.
    bool operator==(const Focus &other) const = default;
};

// Sees whether a key press reached a widget at all: a key that a shortcut
// takes is never delivered.
class DeliveryWatch : public QObject {
public:
    // A filter on the application sees events before the objects they are sent to. With nested
    // sends several watches are installed, each matching only its own event.
    DeliveryWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~DeliveryWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    void expect(const QEvent *event)
    {
        m_expected = event;
        m_delivered = false;
    }
    bool delivered() const { return m_delivered; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event == m_expected)
            m_delivered = true;
        // Only watches; returning true would swallow the event.
        return false;
    }

private:
    const QEvent *m_expected = nullptr;
    bool m_delivered = false;
};

// A widget that does not paint while it lives; painted once at the end.
class PaintingSuspended {
public:
    explicit PaintingSuspended(QWidget *widget)
    {
        // A widget whose updates are already off is left alone, so a nested send cannot turn
        // painting back on before the outer one is done.
        if (widget && widget->updatesEnabled()) {
            m_widget = widget;
            widget->setUpdatesEnabled(false);
        }
    }
    ~PaintingSuspended()
    {
        if (m_widget)
            m_widget->setUpdatesEnabled(true);
    }
    PaintingSuspended(const PaintingSuspended &) = delete;
    PaintingSuspended &operator=(const PaintingSuspended &) = delete;

private:
    // A key may close and delete the widget; the pointer is then null and the destructor does
    // nothing.
    QPointer<QWidget> m_widget;
};

bool g_sending = false;
// Looked at before each stroke, so the stroke being delivered is completed first.
bool g_stopped = false;

} // namespace

Parsed parse(const QString &keys)
{
    return Parser(keys).run();
}

bool check(const QString &keys)
{
    const Parsed parsed = parse(keys);
    if (!parsed.ok())
        reportFault(keys, parsed.error);
    return parsed.ok();
}

void stopSending()
{
    // A request made while nothing is being sent is dropped, so it cannot cut short the next
    // string.
    if (g_sending)
        g_stopped = true;
}

Burst &Burst::instance()
{
    static Burst burst;
    return burst;
}

bool Burst::running()
{
    return g_sending;
}

// Delivers the strokes one by one. The result tells whether the string was well formed, not
// whether all of it was delivered: a stop or a missing receiver also ends the loop.
bool send(const QString &keys, QWidget *fallback)
{
    const Parsed parsed = parse(keys);
    const QPointer<QWidget> fallbackGuard(fallback);
    {
        // Keys sent while keys are being sent (a command that types) share
        // the outer string's stop.
        const bool outer = !g_sending;
        if (outer) {
            g_sending = true;
            g_stopped = false;
        }
        DeliveryWatch watch;
        std::optional<PaintingSuspended> suspended;
        for (const KeyStroke &s : parsed.strokes) {
            QWidget *target = receiver(fallbackGuard);
            if (!target || g_stopped)
                break;
            // Waits for a stroke with no popup open, so that the first target suspended is an
            // ordinary widget; after that the same widget stays suspended to the end of the block.
            if (!suspended && !QApplication::activePopupWidget())
                suspended.emplace(target);
            const Focus before;
            // The press may delete its target, for example by closing a dialog; the release is
            // then left out.
            QPointer<QWidget> guard(target);
            QKeyEvent press(QEvent::KeyPress, s.key, s.modifiers, s.text);
            watch.expect(&press);
            QCoreApplication::sendEvent(target, &press);
            const bool toShortcut = !watch.delivered();
            // The event lives on the stack, and a later one could have the same address, so the
            // watch forgets it at once.
            watch.expect(nullptr);
            if (guard) {
                QKeyEvent release(QEvent::KeyRelease, s.key, s.modifiers, s.text);
                QCoreApplication::sendEvent(guard, &release);
            }
            // What the key set off (a menu opening or closing, a window
            // changing, a command) settles before the next key, so that it
            // goes where a typist's would. Typing, caret and clipboard keys are
            // done when the event returns; what they posted (repaints) is left
            // for the end.
            if (toShortcut || QApplication::activePopupWidget() || !(Focus() == before))
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        // Only the outermost send clears the flags, so a stop during a nested one ends the outer
        // string as well. The signal comes once per outer string, also after a stop, and running()
        // is already false by then.
        if (outer) {
            g_sending = false;
            g_stopped = false;
            Q_EMIT Burst::instance().finished();
        }
    }
    // Must stay outside the block: painting is enabled again only when the block ends, and the
    // repaints left waiting are carried out here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!parsed.ok()) {
        // Reported after the keys before the fault have been typed: "ab{foo}" types a and b, then
        // shows the message.
        reportFault(keys, parsed.error);
        return false;
    }
    return true;
}

} // namespace platform::keys
