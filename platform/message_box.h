#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace platform {

// YesNo waits for one of its two buttons. YesNoEscapeCancels shows the same
// two, but Escape and the close box take the question back: Cancel.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, YesNoEscapeCancels };
enum class Icon { None, Stop, Question, Exclamation, Information };
enum class Answer { Ok, Cancel, Yes, No };

// A message box as the user sees it: modal, centred on the active window.
Answer messageBox(const QString &text, Buttons buttons, Icon icon, const QString &title);

// A question whose buttons say what they do ("Reload", "Keep mine"). The
// answer is the index of the button pressed; Escape and the close box give
// -1, which callers take as the answer that loses nothing.
int choiceBox(const QString &text, const QStringList &captions, Icon icon, const QString &title);

// A text input box with a prompt and a title. Returns the typed text, or an
// empty string when the user cancels.
QString inputBox(const QString &prompt, const QString &title, const QString &defaultText = QString());

// Tests answer message boxes and input boxes from a script instead of showing
// them. While the script is on, every box is recorded and answered at once
// with the next scripted answer; with none left, `defaultAnswer` answers it,
// so that nothing ever blocks.
struct ShownBox {
    QString title;
    QString text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    bool isInput = false;
    QString defaultText;
    QStringList captions; // a choice box's buttons
};

class DialogScript {
public:
    static void enable();
    static void disable();
    static bool enabled();

    static void answer(Answer answer);
    static void input(const QString &text);
    // Presses the button of the next choice box that has this caption. A
    // scripted Cancel is Escape there; with no answer left it gets -1.
    static void choose(const QString &caption);
    static void clear();

    static const QList<ShownBox> &shown();
    static QString lastText();
    static int pendingAnswers();

    // The answer given when the script runs out: Ok for Ok boxes, No for
    // Yes/No questions (with or without Escape), Cancel otherwise; an input
    // box gets "". A scripted Cancel to a YesNoEscapeCancels question is the
    // user pressing Escape.
    static Answer defaultAnswer(Buttons buttons);

    // Work run while each scripted box is up, in place of the events a real
    // box lets run under it (the main window's timers); none by default.
    static void setWhileShown(std::function<void()> work);
};

} // namespace platform
