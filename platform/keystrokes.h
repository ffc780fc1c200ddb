#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <Qt>

class QWidget;

// The keystroke service: keys typed into the focused window as if the user
// pressed them, in the classic notation of macros:
//   ordinary characters     typed as they are
//   ~                       Enter
//   + ^ %                   Shift, Ctrl, Alt held for the next key or for a
//                           group in parentheses: +(abc), ^{Home}
//   {Name} {Name n}         a named key, n times: {Enter} {Tab} {Left 7} {F4}
//   {c} {c n}               the character c itself, n times: {+} {~} {{} {}} {% 3}
// Named keys: Enter, Tab, Backspace (BS, BkSp), Delete (Del), Insert (Ins),
// Home, End, Up, Down, Left, Right, PgUp, PgDn, Esc, Break, CapsLock, NumLock,
// ScrollLock, Help, PrtSc, F1 to F16 (names in any case).
namespace platform::keys {

// The most keys one string may expand to (the text box's room), and the
// deepest nesting of groups and Shift, Ctrl and Alt signs it may have (far
// beyond any real macro, and far short of what would exhaust the stack). A
// string beyond either is refused like any other fault.
inline constexpr qsizetype kMaxKeys = 64000;
inline constexpr int kMaxDepth = 64;

struct KeyStroke {
    int key = 0; // Qt::Key
    Qt::KeyboardModifiers modifiers;
    QString text; // what the key types, empty for keys that type nothing
    bool operator==(const KeyStroke &other) const = default;
};

struct Parsed {
    QList<KeyStroke> strokes; // the keys before the first fault
    QString error;            // empty when the whole string was read
    bool ok() const { return error.isEmpty(); }
};

Parsed parse(const QString &keys);

// Types the keys into the focused widget (an open popup menu takes them
// first; with nothing focused, `fallback`) and returns when every key has been
// processed. Each key is a real key press and release, so shortcuts, menus and
// the text box's own editing (Shift selections, Ctrl+Home, clipboard keys)
// behave as under the fingers. A string that cannot be read is typed up to
// the fault, then the fault is shown in a message and false returned.
//
// Pending events run only where a typist's next key would wait for them: when
// a key moved the focus, changed the active window or a popup, or went to a
// shortcut instead of the focused widget. The first widget typed into does
// not paint until the keys are done.
bool send(const QString &keys, QWidget *fallback = nullptr);

// Reads the keys without typing them: false, with the fault shown in the same
// message as send() shows, when the string cannot be read.
bool check(const QString &keys);

// For a widget that refuses a key it cannot take (a text box with no room
// left): while send() is typing, the keys still to come are dropped. At any
// other time it does nothing.
void stopSending();

// The keys of one send() (and of any send() its keys set off) are a burst.
// What only shows the text (its colours, the line numbers, a matched tag)
// may wait while a burst runs and catch up once at its end, rather than
// follow each of thousands of keys.
class Burst : public QObject {
    Q_OBJECT

public:
    static Burst &instance();
    // True while send() is typing.
    static bool running();

Q_SIGNALS:
    // After the last key of the outermost send(), before what the keys
    // posted (the repaint) is handled.
    void finished();
};

} // namespace platform::keys
