#pragma once

// The document windows: which are open and which is current, creating,
// opening and saving them, and a close that waits for a save.

#include "core/program.h"

#include <QByteArray>
#include <QList>
#include <QString>

class DocumentWindow;
class TextBox;

// The bytes a save writes: the text as it is, with a CR LF added only when
// it does not already end with a line break, so saving again changes nothing,
// and only within the limit, so that the page always opens again.
QByteArray FileBytes(const DocumentWindow *doc);
// The file a page is saved to: its title, or for a member of a saved project
// the project directory joined with its name.
QString DocumentFilePath(const DocumentWindow *doc);
// "The file (" + path + ") was changed by another program."
QString ChangedElsewhereMessage(const QString &path);
// Writes the page to `path` and records what the file then holds. Over the
// page's own file, when another program changed it since the page last read
// or wrote it, the user is asked first (Overwrite / Cancel; a file that
// changes while the question is up is asked about again): false, with
// nothing written, for Cancel. A file that has gone is written back.
bool WritePage(DocumentWindow *doc, const QString &path);
// While one lives (auto-save), WritePage passes over a page whose file
// another program changed without asking: the question waits for the user.
class QuietSaves {
public:
    QuietSaves();
    ~QuietSaves();
    QuietSaves(const QuietSaves &) = delete;
    QuietSaves &operator=(const QuietSaves &) = delete;
    static bool on();
};
// The current page's file looked at again (the program became active).
void CheckCurrentFileOnDisk();
DocumentWindow *CreateDocumentWindow();
void NewDocument();
void OpenDocumentFile(const QString &path);
// Before a page is read: when a save in place of it did not finish (the
// program ended in the middle of the write), the copy of its old content it
// left beside the page is named to the user, who may have it put back. The
// copy stays unless it was put back.
void OfferLeftCopy(const QString &path);
QString LeftCopyQuestion(const QString &path, const QString &copy);
// A path OpenDocumentFile opens as a project ("*.tsp*").
bool IsProjectPath(const QString &path);
void SaveCurrentDocument();
void StartSaveFileAs();
// Shows the file dialog for a save in `mode` (SaveFileAs, SaveProjectAs); a
// pending close waits for that dialog alone, so it goes if the dialog cannot
// be shown.
void StartSaveDialog(DialogMode mode);
void SaveAllDocuments();
// A page that names its file: a full path outside a project, a member's
// name inside one, with or without a dot ("c:\web\readme"); never a new
// page ("Untitled", saved only through Save As) nor a window being made.
bool IsTitledPage(const DocumentWindow *doc);
void ContinuePendingClose();

// The document windows and the current one.
DocumentWindow *CurrentDocument(); // the window that carries "OnTop"
TextBox *CurrentText();            // its Text1
QList<DocumentWindow *> DocumentWindows();
// The open document, other than `except`, whose file `path` names: by its
// title in any letter case, or by another spelling of the same file on disk
// (a link, a ".." in the path). Null when there is none.
DocumentWindow *DocumentForFile(const QString &path, const DocumentWindow *except = nullptr);
// The directory the current page's pictures lie in: the project directory,
// or the directory part of the current document's title, with its
// backslash ("c:\web\"); empty for an untitled page outside a project.
QString PageDirectory();
// More than one window loaded: the main window and at least one other.
bool DocumentIsOpen();
void ClearOnTop();
// The current document's text box takes the keys.
void FocusCurrentDocument();

// A close that waits for a Save As dialog.
PendingClose PendingCloseAction();
void SetPendingCloseAction(PendingClose action);
