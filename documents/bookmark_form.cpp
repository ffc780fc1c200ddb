/*
 * Shows the bookmarks of the current document and adds, deletes or goes to one. Bookmarks are
 * comments in the document's text: load() scans them into the list, add() inserts a new one, and
 * remove() and goTo() find the chosen one again through selectChosen(). The main window is
 * disabled once the scan succeeds and enabled again in closeEvent(), so every way out has to go
 * through close(). The form deletes itself after closing.
 */
#include "documents/bookmark_form.h"

#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "core/program.h"
#include "documents/bookmarks.h"
#include "documents/document_commands.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "documents/tool_window.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/run_error.h"
#include "platform/screen.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

using platform::Buttons;
using platform::Icon;

namespace {

// A dialog with a title and a close box, no minimize or maximize.

void errorMessage(const QString &text)
{
    // Used for failures caught as exceptions; the refusals in add() carry MessageTitle instead.
    platform::messageBox(text, Buttons::Ok, Icon::Stop, ErrorMessageTitle);
}

// Never returns null: a missing text box becomes a RunError, so callers can use the result
// directly and leave the failure to their surrounding handler.
TextBox *requireText()
{
    TextBox *text = CurrentText();
    if (!text)
        throw platform::RunError(platform::ErrInvalidCall);
    return text;
}

} // namespace

BookMarkForm::BookMarkForm(QWidget *parent) : QWidget(parent, ToolWindowFlags)
{
    setObjectName(QStringLiteral("BookMark"));
    setWindowTitle(QStringLiteral("Bookmark"));
    setAccessibleName(QStringLiteral("Bookmark"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_nameLabel = new QLabel(QStringLiteral("Bookmark Name:"), this);
    m_nameLabel->setObjectName(QStringLiteral("Label1"));
    m_nameLabel->setAccessibleName(QStringLiteral("Bookmark Name:"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Text1"));
    m_name->setAccessibleName(QStringLiteral("Bookmark Name:"));
    m_name->setMaxLength(bookmarks::MaxNameLength);
    m_nameLabel->setBuddy(m_name);
    m_bookmarks = new QListWidget(this);
    m_bookmarks->setObjectName(QStringLiteral("List1"));
    m_bookmarks->setAccessibleName(QStringLiteral("Bookmarks"));

    // The order fixes the indexes used below and in keyPressEvent(): 0 Add, 1 Cancel, 2 Delete, 3
    // Go To, 4 Help.
    const char *captions[5] = {"Add", "Cancel", "Delete", "Go To", "Help"};
    auto *buttons = new QVBoxLayout;
    for (int i = 0; i < 5; ++i) {
        m_command[i] = new QPushButton(QLatin1String(captions[i]), this);
        m_command[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        m_command[i]->setAccessibleName(QLatin1String(captions[i]));
        buttons->addWidget(m_command[i]);
    }
    buttons->addStretch();
    m_command[0]->setDefault(true);
    // Add waits for a name, Delete and Go To for a chosen row; nameChanged() and entryClicked()
    // enable them.
    m_command[0]->setEnabled(false);
    m_command[2]->setEnabled(false);
    m_command[3]->setEnabled(false);
    m_command[4]->setEnabled(CommandAvailable(cmd::ShowDialogHelp));

    auto *left = new QVBoxLayout;
    left->addWidget(m_nameLabel);
    left->addWidget(m_name);
    left->addWidget(m_bookmarks);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(m_name, &QLineEdit::textChanged, this, &BookMarkForm::nameChanged);
    connect(m_bookmarks, &QListWidget::itemClicked, this, &BookMarkForm::entryClicked);
    // Covers a row change made without the mouse. The handler reads the current row itself, so it
    // does not matter that a click can call it twice.
    connect(m_bookmarks, &QListWidget::currentRowChanged, this, &BookMarkForm::entryClicked);
    connect(m_command[0], &QPushButton::clicked, this, &BookMarkForm::add);
    connect(m_command[1], &QPushButton::clicked, this, &QWidget::close);
    connect(m_command[2], &QPushButton::clicked, this, &BookMarkForm::remove);
    connect(m_command[3], &QPushButton::clicked, this, &BookMarkForm::goTo);
    connect(m_command[4], &QPushButton::clicked, this,
            [] { RunCommand([] { RunNamedCommand(cmd::ShowDialogHelp); }); });

    resize(360, 240);
    platform::Forms::load(this);
    platform::screen::centre(this);
}

BookMarkForm::~BookMarkForm()
{
    platform::Forms::forget(this);
}

// Must run before the form is shown. On false the form has already closed itself and is due for
// deletion, so the caller must not use it again.
bool BookMarkForm::load()
{
    try {
        platform::screen::Hourglass busy;
        m_bookmarks->addItems(bookmarks::Scan(requireText()->text()));
        // Comes after the scan, so a document that cannot be scanned never gets the main window
        // disabled.
        DisableMainWindow();
        return true;
    } catch (...) {
        platform::screen::restorePointer();
        errorMessage(QStringLiteral("Cant use Bookmark on this file!"));
        EnableMainWindow();
        close();
        return false;
    }
}

void BookMarkForm::nameChanged()
{
    m_command[0]->setEnabled(!m_name->text().isEmpty());
}

void BookMarkForm::entryClicked()
{
    const bool chosen = m_bookmarks->currentRow() >= 0;
    m_command[2]->setEnabled(chosen);
    m_command[3]->setEnabled(chosen);
}

void BookMarkForm::add()
{
    const QString name = bookmarks::CleanName(m_name->text());
    // The typed text can be non-empty, and Add enabled, while the cleaned name is empty; the form
    // then stays open unchanged.
    if (name.isEmpty())
        return;
    // A name is refused when the list would show it twice: as typed, or as
    // it reads back from its comment (up to a hyphen).
    for (int i = 0; i < m_bookmarks->count(); ++i) {
        const QString entry = m_bookmarks->item(i)->text();
        // The comparison is case-sensitive: "Top" and "top" count as two names.
        if (entry == name || entry == bookmarks::ReadBackName(name)) {
            platform::messageBox(QStringLiteral("Cant use the name (") + name +
                                     QStringLiteral(") it already exists as a Bookmark in this file."),
                                 Buttons::Ok, Icon::Stop, MessageTitle);
            return;
        }
    }
    RunCommand([&name] {
        FocusCurrentDocument();
        TextBox *text = requireText();
        const QString comment = bookmarks::Comment(name);
        // Half a comment would be worse than none.
        if (!text->fits(comment)) {
            platform::messageBox(QStringLiteral("The file (") + CurrentDocument()->windowTitle() +
                                     QStringLiteral(") is to big for Tagsmith."),
                                 Buttons::Ok, Icon::Stop, MessageTitle);
            // Leaves only the lambda: the form still closes below, with the text unchanged.
            return;
        }
        text->setSelText(comment);
    });
    close();
}

// Selects the chosen bookmark's comment in the document. False means that no row is chosen or the
// comment is not found, and the selection is then untouched; a missing text box throws.
bool BookMarkForm::selectChosen()
{
    QListWidgetItem *item = m_bookmarks->currentItem();
    if (!item)
        return false;
    platform::screen::Hourglass busy;
    TextBox *text = requireText();
    const QString entry = item->text();
    // Position and length are both worked out from this one copy of the text, so they belong
    // together.
    const QString all = text->text();
    const int at = bookmarks::Find(all, entry);
    // Zero is a valid position, a comment at the very start of the text.
    if (at < 0)
        return false;
    text->setSelStart(at);
    text->setSelLength(bookmarks::SelectionLength(all, at, entry));
    return true;
}

void BookMarkForm::goTo()
{
    try {
        // The result is ignored on purpose: with no comment found, the document gets the focus
        // with its selection as it was.
        selectChosen();
        FocusCurrentDocument();
    } catch (...) {
        platform::screen::restorePointer();
        errorMessage(QStringLiteral("Cant complete search."));
    }
    close();
}

void BookMarkForm::remove()
{
    try {
        // A comment that is no longer there leaves the text alone.
        if (selectChosen()) {
            FocusCurrentDocument();
            requireText()->setSelText(QStringLiteral(" "));
        }
    } catch (...) {
        platform::screen::restorePointer();
        errorMessage(QStringLiteral("Cant complete search."));
    }
    close();
}

void BookMarkForm::keyPressEvent(QKeyEvent *event)
{
    // The form is a plain QWidget, and Qt acts on a default button only inside a QDialog, so keys
    // for Add and Cancel are handled here.
    if (!PressDialogButtonForKey(event, m_command[0], m_command[1]))
        QWidget::keyPressEvent(event);
}

void BookMarkForm::closeEvent(QCloseEvent *event)
{
    EnableMainWindow();
    // Deletion on close happens later, from the event loop, so the form is forgotten now; the
    // destructor covers a form destroyed without being closed.
    platform::Forms::forget(this);
    QWidget::closeEvent(event);
}

void ShowBookMarkForm()
{
    // The text is the window title set in the constructor, which is spelled differently from the
    // object name "BookMark".
    CloseEarlierToolWindow({QStringLiteral("Bookmark")});
    auto *form = new BookMarkForm(program().frame.mainForm);
    if (!form->load())
        return;
    form->show();
    form->activateWindow();
    // Last, once the form is visible and active, so that typing goes straight into the name field.
    form->focusName();
}

void BookMarkForm::focusName()
{
    m_name->setFocus();
}

void registerBookmarkForm()
{
    RegisterCommands({
        {cmd::BookMark, &ShowBookMarkForm},
    });
}
