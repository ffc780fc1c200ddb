/*
 * Carries a builder dialog from construction to close, so that derived dialogs supply only their
 * fields and the text to insert. showBuilder centres and locks, shows the window, then reports any
 * reading error held back from construction. The OK paths unlock before they write, because a
 * disabled widget cannot take the focus, and then call accept. Accepting, rejecting and the close
 * box end in done, which runs closing, unlocks and forgets the form. m_locked and m_closed let
 * these steps be reached twice while acting once.
 */
#include "builders/builder_dialog.h"

#include "builders/insertion.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/program.h"
#include "core/spin_pictures.h"
#include "documents/document_services.h"
#include "documents/text_box.h"
#include "platform/accessibility.h"
#include "platform/forms.h"
#include "platform/screen.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QToolButton>

#include <utility>

// Without a parent the dialog belongs to the main form. It is still hidden and unlocked after
// construction, which leaves room for setTarget before showBuilder.
BuilderDialog::BuilderDialog(const QString &name, const QString &title, QWidget *parent)
    : QDialog(parent ? parent : program().frame.mainForm.data())
{
    setObjectName(name);
    setWindowTitle(title);
    setAccessibleName(title);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    platform::Forms::load(this);
}

// Covers a dialog destroyed without passing through done, for instance along with its parent.
// After a normal close unlock returns at once. closing() does not run on this path.
BuilderDialog::~BuilderDialog()
{
    unlock();
    platform::Forms::forget(this);
}

void BuilderDialog::showBuilder()
{
    // Placed before it shows, so it never appears elsewhere first.
    adjustSize();
    platform::screen::centre(this);
    lock();
    show();
    raise();
    activateWindow();
    // The member is emptied before the report, so showing the dialog again cannot repeat the
    // error. Rethrowing inside runKeepingLock gives it the same handling as an error in the
    // dialog's later work.
    if (const std::exception_ptr error = std::exchange(m_readError, nullptr))
        runKeepingLock([error] { std::rethrow_exception(error); });
}

// Holds one error: a later failing read replaces an earlier one. Something thrown that is not a
// std::exception passes through to the constructor.
void BuilderDialog::readWhileBuilding(const std::function<void()> &read)
{
    try {
        read();
    } catch (const std::exception &) {
        m_readError = std::current_exception();
    }
}

// May run again on a locked dialog, as runKeepingLock does. The owner's focus is recorded only the
// first time; by the second the owner is disabled and its focus has already moved.
void BuilderDialog::lock()
{
    DisableMainWindow();
    // A builder also keeps the documents from input (the merge dialog, by
    // contrast, lets the user change documents).
    if (QWidget *documents = program().frame.mdi)
        documents->setEnabled(false);
    if (m_hasTarget) {
        if (QWidget *owner = m_target.owner) {
            // Disabling the owner moves its focus on; it comes back on close.
            if (!m_locked)
                m_ownerFocus = owner->focusWidget();
            owner->setEnabled(false);
        }
    }
    m_locked = true;
}

// Acts once per lock: insertAndClose, done and the destructor can follow one another, and the
// later calls stop at the flag.
void BuilderDialog::unlock()
{
    if (!m_locked)
        return;
    m_locked = false;
    if (m_hasTarget) {
        // The owner keeps the main window disabled until it closes.
        if (QWidget *owner = m_target.owner) {
            owner->setEnabled(true);
            owner->activateWindow();
            // The pointer is null if the control was destroyed meanwhile, and the window test
            // skips one that no longer belongs to the owner.
            if (QWidget *focus = m_ownerFocus; focus && focus->window() == owner)
                focus->setFocus();
        }
        return;
    }
    EnableMainWindow();
    if (QWidget *documents = program().frame.mdi)
        documents->setEnabled(true);
}

void BuilderDialog::done(int result)
{
    if (!m_closed) {
        // Set before closing() runs, so a nested done cannot run it twice and runKeepingLock no
        // longer locks again.
        m_closed = true;
        RunCommand([this] { closing(); });
    }
    unlock();
    platform::Forms::forget(this);
    QDialog::done(result);
    // Deletion waits for the event loop, so code still on the stack, such as insertAndClose after
    // accept, can return through the object.
    deleteLater();
}

void BuilderDialog::closeEvent(QCloseEvent *event)
{
    if (!isEnabled()) {
        QApplication::beep();
        event->ignore();
        return;
    }
    // QDialog answers by calling reject, so the close box goes through done just as Cancel does.
    QDialog::closeEvent(event);
}

void BuilderDialog::insertAndClose(const std::function<void()> &insert)
{
    {
        platform::screen::Hourglass busy;
        unlock();
        // Has to follow unlock, since the documents were disabled until then.
        FocusCurrentDocument();
        RunCommand(insert);
    }
    accept();
}

void BuilderDialog::runKeepingLock(const std::function<void()> &work)
{
    // The work may itself close the dialog. Locking after that would leave the main window
    // disabled with no dialog left to enable it, hence the test of m_closed below.
    RunCommand(work);
    // An error report enables the main window.
    if (m_locked && !m_closed)
        lock();
}

void BuilderDialog::insertElementAndClose(const QString &element)
{
    if (!m_hasTarget) {
        // Typing an element that holds no keys and replacing the selection
        // with it come to the same.
        insertAndClose([element] { ReplaceSelection(element); });
        return;
    }
    {
        platform::screen::Hourglass busy;
        unlock();
        if (QWidget *owner = m_target.owner)
            owner->activateWindow();
        // If the editor was destroyed while the builder was open, the element is dropped and the
        // dialog still closes. Otherwise insert replaces the editor's selection, as
        // ReplaceSelection does in a document.
        if (QLineEdit *editor = m_target.editor) {
            editor->setFocus();
            editor->insert(element);
        }
    }
    accept();
}

// Reads the selection at the moment of the call and keeps no copy. Called before setTarget, it
// looks at the document and not at the target's editor.
QString BuilderDialog::selectionAtOpening() const
{
    if (m_hasTarget) {
        const QLineEdit *editor = m_target.editor;
        return editor ? editor->selectedText() : QString();
    }
    const TextBox *box = ActiveTextBox();
    return box ? box->selText() : QString();
}

BuilderDialog::Spin BuilderDialog::makeSpin(QWidget *parent, const QString &upName, const QString &downName,
                                            std::function<void()> up, std::function<void()> down)
{
    auto make = [parent](const QString &name, const QIcon &icon, const QString &caption) {
        auto *b = new QToolButton(parent);
        b->setObjectName(name);
        b->setAccessibleName(caption);
        b->setToolTip(caption);
        b->setIcon(icon);
        b->setIconSize(QSize(10, 6));
        b->setFixedSize(18, 12);
        // Reached with Tab and pressed with Space, so a value can be set
        // without the mouse.
        b->setFocusPolicy(Qt::TabFocus);
        // Holding the button down emits clicked repeatedly, so the callback runs once for each
        // step.
        b->setAutoRepeat(true);
        return b;
    };
    // Braced initialisers are evaluated left to right, so the up button is created before the down
    // one.
    Spin s{make(upName, ArrowUpPicture(), QStringLiteral("Up")),
           make(downName, ArrowDownPicture(), QStringLiteral("Down"))};
    connect(s.up, &QToolButton::clicked, this, [up = std::move(up)] { up(); });
    connect(s.down, &QToolButton::clicked, this, [down = std::move(down)] { down(); });
    return s;
}

QPushButton *BuilderDialog::makeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // The ampersand only marks the shortcut letter: "&Insert" is read as "Insert".
    b->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    // Push buttons in a QDialog are auto-default otherwise, and Enter would press the one with the
    // focus instead of the button chosen with setDefault.
    b->setAutoDefault(false);
    return b;
}

QPushButton *BuilderDialog::makeHelpButton(QWidget *parent, const QString &name)
{
    QPushButton *b = makeButton(parent, name, QStringLiteral("Help"));
    // Availability is looked up once, when the button is made.
    b->setEnabled(CommandAvailable(cmd::ShowDialogHelp));
    connect(b, &QPushButton::clicked, this, [] { RunCommand([] { RunNamedCommand(cmd::ShowDialogHelp); }); });
    return b;
}

QLabel *BuilderDialog::makeSpinValue(QWidget *parent, const QString &name, const QString &text, const QString &caption,
                                     int minimumWidth)
{
    auto *l = new platform::ValueLabel(caption, parent);
    l->setObjectName(name);
    l->setText(text);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(minimumWidth);
    l->setFixedHeight(24);
    return l;
}

QComboBox *BuilderDialog::makeUrlBox(QWidget *parent, const QString &caption)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("Combo1"));
    c->setAccessibleName(caption);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    // The line edit exists only once the box is editable, so this must come after setEditable.
    c->lineEdit()->setAccessibleName(caption);
    return c;
}

QWidget *BuilderDialog::spinRow(QLabel *value, const Spin &spin)
{
    // The row is created under the label's present parent, then becomes the parent of the label
    // and, through the layout, of both arrows.
    auto *w = new QWidget(value->parentWidget());
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    value->setParent(w);
    h->addWidget(value);
    auto *arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(spin.up);
    arrows->addWidget(spin.down);
    h->addLayout(arrows);
    h->addStretch();
    return w;
}

QGroupBox *BuilderDialog::makeFrame(QWidget *parent, const QString &name, const QString &caption)
{
    auto *f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    f->setAccessibleName(caption);
    return f;
}

// Only a platform::RunError is reported here; other exceptions go on to the caller. Neither case
// reaches accept.
void BuilderDialog::saveAndAccept(const std::function<void()> &save)
{
    try {
        save();
    } catch (const platform::RunError &error) {
        ReportError(error);
        return;
    }
    accept();
}
