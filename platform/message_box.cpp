/*
 * Puts up modal message, choice and input boxes, or answers them from a script without any window.
 * Each of the three box functions first looks at the shared script() state: when it is on, the box
 * is recorded and answered from the head of a single queue. Otherwise a Qt dialog is run over the
 * active window and its result turned into an Answer, an index or a text. The queue is first in,
 * first out, so answers must be queued in the order the boxes come up.
 */
#include "platform/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>

#include <utility>
#include <variant>

namespace platform {

namespace {

// A type of its own, so that a caption in the queue is told apart from the text for an input box,
// a plain QString.
struct Choice {
    QString caption;
};

struct Script {
    bool on = false;
    QQueue<std::variant<Answer, QString, Choice>> answers;
    QList<ShownBox> shown;
    std::function<void()> whileShown;
};

Script &script()
{
    static Script s;
    return s;
}

void runWhileShown()
{
    // Taken out while it runs: a box it raises runs no work of its own.
    if (std::function<void()> work = std::exchange(script().whileShown, nullptr)) {
        work();
        script().whileShown = std::move(work);
    }
}

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Stop: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A Yes/No question has no way out but its two buttons: Escape or the close
// box would otherwise answer No, and "No" to "Do you wish to save changes."
// throws the user's edits away.
class NoEscape : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the event before the box sees it. Only a spontaneous Close, one from
    // the window system, is refused; a close made by the program goes through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel))
            return true;
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// A short message ("Search complete.") makes a box narrower than its title,
// which the window manager then cuts ("Tags... age"). The box is kept wide
// enough for the title and the frame's buttons beside it.
void keepTitleVisible(QMessageBox &box, const QString &title)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    QFont bold = box.font();
    bold.setBold(true);
    // Room for four buttons, each one and a half text heights wide: a height of 16 gives 4 * 16 *
    // 3 / 2 = 96 pixels. Dividing last keeps the half.
    const int frameButtons = 4 * QFontMetrics(bold).height() * 3 / 2;
    const int wide = QFontMetrics(bold).horizontalAdvance(title) + frameButtons;
    // An empty item of no height, in a new last row across all columns, forces the width; the
    // layout owns it.
    grid->addItem(new QSpacerItem(wide, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

Answer DialogScript::defaultAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoEscapeCancels: return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel: return Answer::Cancel;
    }
    return Answer::Cancel;
}

void DialogScript::enable() { script().on = true; }
// Also drops the work, the queue and the record, so nothing carries over to the next enable(),
// which clears nothing itself.
void DialogScript::disable()
{
    script().on = false;
    script().whileShown = nullptr;
    clear();
}
void DialogScript::setWhileShown(std::function<void()> work) { script().whileShown = std::move(work); }
bool DialogScript::enabled() { return script().on; }
void DialogScript::answer(Answer a) { script().answers.enqueue(a); }
void DialogScript::input(const QString &text) { script().answers.enqueue(text); }
void DialogScript::choose(const QString &caption) { script().answers.enqueue(Choice{caption}); }
void DialogScript::clear()
{
    script().answers.clear();
    script().shown.clear();
}
const QList<ShownBox> &DialogScript::shown() { return script().shown; }
QString DialogScript::lastText() { return script().shown.isEmpty() ? QString() : script().shown.last().text; }
int DialogScript::pendingAnswers() { return int(script().answers.size()); }

Answer messageBox(const QString &text, Buttons buttons, Icon icon, const QString &title)
{
    if (script().on) {
        // Recorded before the work runs, so that the work can already find this box through
        // shown().
        script().shown.append(ShownBox{title, text, buttons, icon, false, QString(), {}});
        runWhileShown();
        // Looked at after the work, which may thus queue the answer to this very box. A head of
        // another kind stays queued: with a text ahead of a Yes, this box gets its default answer,
        // and Yes is reached only once an input box has taken the text.
        if (!script().answers.isEmpty() && std::holds_alternative<Answer>(script().answers.head()))
            return std::get<Answer>(script().answers.dequeue());
        return DialogScript::defaultAnswer(buttons);
    }
    QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, QApplication::activeWindow());
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setWindowFlag(Qt::WindowCloseButtonHint, false);
        box.installEventFilter(new NoEscape(&box));
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case Buttons::YesNoEscapeCancels:
        // Escape and the close box press the box's escape button, a Cancel
        // the box does not show (a Yes/No box would take them for No).
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        box.button(QMessageBox::Cancel)->hide();
        break;
    }
    box.setAccessibleName(title);
    keepTitleVisible(box, title);
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Cancel, shown or hidden, ends here. A YesNo box has no Cancel to report, so anything but Yes
    // counts as No.
    default: return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

int choiceBox(const QString &text, const QStringList &captions, Icon icon, const QString &title)
{
    if (script().on) {
        script().shown.append(ShownBox{title, text, Buttons::Ok, icon, false, QString(), captions});
        if (script().answers.isEmpty())
            return -1;
        if (const auto *choice = std::get_if<Choice>(&script().answers.head())) {
            // A caption the box does not have gives -1, like Escape, and is still taken off the
            // queue.
            const int index = int(captions.indexOf(choice->caption));
            script().answers.dequeue();
            return index;
        }
        // Of the plain answers only Cancel fits a choice box; any other stays queued for a message
        // box, and this one gets -1.
        if (const auto *answer = std::get_if<Answer>(&script().answers.head()); answer && *answer == Answer::Cancel) {
            script().answers.dequeue();
            return -1;
        }
        return -1;
    }
    QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, QApplication::activeWindow());
    QList<QAbstractButton *> buttons;
    for (const QString &caption : captions)
        buttons.append(box.addButton(caption, QMessageBox::AcceptRole));
    // Escape and the close box press a Cancel the box does not show.
    QAbstractButton *escape = box.addButton(QMessageBox::Cancel);
    escape->hide();
    box.setEscapeButton(escape);
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
    box.setAccessibleName(title);
    keepTitleVisible(box, title);
    box.exec();
    // The buttons were added in the order of the captions, so the position is the caller's index:
    // the second caption gives 1. The hidden Cancel is not in the list and gives -1.
    return int(buttons.indexOf(box.clickedButton()));
}

QString inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    if (script().on) {
        script().shown.append(ShownBox{title, prompt, Buttons::OkCancel, Icon::None, true, defaultText, {}});
        runWhileShown();
        if (!script().answers.isEmpty() && std::holds_alternative<QString>(script().answers.head()))
            return std::get<QString>(script().answers.dequeue());
        return QString();
    }
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setAccessibleName(title);
    // To the caller, a cancelled box and an accepted empty text look the same.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

} // namespace platform
