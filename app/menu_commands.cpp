// The commands the menus carry out themselves: files and projects through the
// shared routines, the Edit commands on the current text box, the bars, the
// font size, fixed form buttons, Convert Text and the about box.

#include "app/menus.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/clipboard.h"
#include "platform/message_box.h"

#include <QAction>
#include <QMainWindow>

using platform::Buttons;
using platform::Icon;

namespace {

// The entry of a recent-list item: its caption without "&k ".
QString recentEntry(const QString &caption)
{
    // The prefix has to be exactly three characters: "&1 notes.htm" gives "notes.htm". A caption
    // of three characters or fewer gives an empty string, which openRecent takes as nothing to
    // open.
    return caption.mid(3);
}

void openRecent(const QString &caption)
{
    const QString entry = recentEntry(caption);
    if (!entry.isEmpty())
        OpenDocumentFile(entry);
}

void closeFile()
{
    // The window's own close handling asks about unsaved changes.
    if (DocumentWindow *doc = CurrentDocument())
        doc->close();
}

// Goes through the main window's closeEvent, which closes the documents one by one and gives up
// when one stays open. Quitting the application directly would skip those questions and the saving
// of the recent lists and the window's place.
void exitProgram()
{
    if (QMainWindow *main = program().frame.mainForm)
        main->close();
}

void cut()
{
    // The selection is copied before it is replaced with nothing; the other way round there would
    // be no text left to copy.
    if (TextBox *text = CurrentText()) {
        platform::clipboard::setText(text->selText());
        text->setSelText(QString());
    }
}

void copy()
{
    if (TextBox *text = CurrentText())
        platform::clipboard::setText(text->selText());
}

void paste()
{
    if (TextBox *text = CurrentText())
        text->setSelText(platform::clipboard::text());
}

// Like the Del key: the selection, or else the one character after the caret.
void deleteSelection()
{
    TextBox *text = CurrentText();
    if (!text)
        return;
    if (text->selLength() == 0) {
        const int caret = text->selStart();
        if (caret >= text->length())
            return;
        // Text box and widget count positions differently, so the step of one character is made in
        // widget positions and converted back. If caret 10 is widget position 9, and widget
        // position 10 converts back to 12, the length is 2 and the whole character goes.
        text->setSelLength(text->toProgram(text->toWidget(caret) + 1) - caret);
    }
    text->setSelText(QString());
}

// The one-step toggle, or with the limits lifted one step back through the
// history (Redo then goes forward).
void undoRedo()
{
    if (TextBox *text = CurrentText()) {
        if (LimitsLifted())
            text->undoUnit();
        else
            text->undoOrRedo();
    }
}

void redo()
{
    if (TextBox *text = CurrentText())
        text->redoUnit();
}

// Searches for the text now selected, starting from that selection. A hit becomes the new
// selection and so the term and the starting point of the next call.
void findNext()
{
    TextBox *text = CurrentText();
    if (!text)
        return;
    const QString term = text->selText();
    const int start = text->selStart();
    const int found = FindNextPosition(text, start, term);
    // Position 0 is a valid hit; only a negative result means not found. The caret then goes just
    // behind the old selection: start 40 with a term of 5 characters gives 45.
    if (found < 0) {
        text->setSelStart(start + int(term.size()));
        platform::messageBox(QStringLiteral("Cant find (") + term +
                                 QStringLiteral(").\n\nPlease try a different search term."),
                             Buttons::Ok, Icon::Exclamation, MessageTitle);
        return;
    }
    text->setSelection(found, int(term.size()));
}

void toggleBar(QWidget *bar, int item)
{
    if (!bar)
        return;
    // isHidden tells whether the bar itself was hidden; isVisible would also be false while only
    // the main window is not shown.
    const bool show = bar->isHidden();
    bar->setVisible(show);
    // The check mark must follow the bar: applyDocumentsOpenState in main_window.cpp reads the
    // tool bar's mark to decide whether to show it again once documents are open.
    if (QAction *a = MenuItem(QStringLiteral("MnuView"), item))
        a->setChecked(show);
}

// Every open document's text box takes the size.
void fontSize(const QString &caption)
{
    const int points = caption.toInt();
    // toInt gives 0 for a caption that is not a number, so this also stops those.
    if (points <= 0)
        return;
    for (DocumentWindow *window : DocumentWindows()) {
        // Errors are caught for each window separately, so a failure in one does not keep the
        // others from getting the size.
        IgnoreErrors([window, points] {
            if (TextBox *text = window ? window->textBox() : nullptr) {
                QFont font = text->font();
                font.setPointSize(points);
                text->setFont(font);
            }
        });
    }
}

void insertText(const QString &text)
{
    FocusCurrentDocument();
    if (TextBox *box = CurrentText())
        box->setSelText(text);
}

void convertText()
{
    // The mark and the mode are set before the dialog is shown, so both are in place when it
    // starts.
    program().marks.convertText = true;
    SetDialogMode(DialogMode::OpenFile);
    ShowDialog(cmd::FileDialog);
}

void about()
{
    platform::messageBox(QStringLiteral("Tagsmith ") + GetIni(ini::General, ini::Version), Buttons::Ok,
                         Icon::Information, QStringLiteral("About Tagsmith"));
}

} // namespace

void registerMenuCommands()
{
    // CommandWithText wraps the handlers that take a string, such as an item's caption; the others
    // take no argument. The numbers given to toggleBar are positions in MnuView and must match
    // those MainWindow::load uses for the same bars.
    RegisterCommands({
        {QStringLiteral("NewFile"), &NewDocument},
        {QStringLiteral("CloseFile"), &closeFile},
        {QStringLiteral("SaveFile"), &SaveCurrentDocument},
        {QStringLiteral("SaveFileAs"), &StartSaveFileAs},
        {QStringLiteral("SaveAll"), &SaveAllDocuments},
        {QStringLiteral("OpenRecentFile"), CommandWithText(&openRecent)},
        {QStringLiteral("Exit"), &exitProgram},
        {QStringLiteral("SaveProject"), &SaveCurrentProject},
        {QStringLiteral("SaveProjectAs"), &StartSaveProjectAs},
        {QStringLiteral("OpenRecentProject"), CommandWithText(&openRecent)},
        {QStringLiteral("CloseProject"), &CloseCurrentProject},
        {QStringLiteral("UndoRedo"), &undoRedo},
        {QStringLiteral("Redo"), &redo},
        {QStringLiteral("Cut"), &cut},
        {QStringLiteral("Copy"), &copy},
        {QStringLiteral("Paste"), &paste},
        {QStringLiteral("Delete"), &deleteSelection},
        {QStringLiteral("FindNext"), &findNext},
        {QStringLiteral("ToggleButtonBar"), [] { toggleBar(program().frame.buttonBar, 0); }},
        {QStringLiteral("ToggleToolBar"), [] { toggleBar(program().frame.toolBar, 1); }},
        {QStringLiteral("ToggleStatusBar"), [] { toggleBar(program().frame.statusBar, 2); }},
        {QStringLiteral("FontSize"), CommandWithText(&fontSize)},
        {QStringLiteral("InsertText"), CommandWithText(&insertText)},
        {QStringLiteral("ConvertText"), &convertText},
        {QStringLiteral("About"), &about},
        {cmd::LoadUserToolItems, &LoadUserToolItems},
    });
}
