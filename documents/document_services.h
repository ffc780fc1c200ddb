#pragma once

// The routines every window of the program calls: the error report, file and
// name checks, the path rule, creating, opening, saving and closing documents
// and projects, the recent lists and histories, and the main window's
// enabling. The names are the program's own (`SaveCurrentDocument`, ...).

#include "core/dialog_mode.h"
#include "core/program.h"
#include "documents/undo_step.h"
#include "platform/run_error.h"

#include <QList>
#include <QString>

class QWidget;
class DocumentWindow;
class TextBox;

// Shows "A critical-error has occured." with the error's number and text,
// restores the pointer and enables the main window. Never ends the program.
// A file too large to read (platform::fs::FileTooBig) gets the refusal
// "The file (" + path + ") is to big for Tagsmith." instead.
void ReportError(const platform::RunError &error);
// For errors that are not run-time errors (out of memory...): number 7 or 5.
void ReportError(const std::exception &error);

bool FileExists(const QString &path);
bool HasInvalidNameChars(const QString &name);
QString JoinPath(const QString &directory, const QString &name);
// JoinPath(AppDir, name): a file beside the program.
QString ProgramFile(const QString &name);

// Runs a command handler: any error it raises goes to ReportError and the
// command ends there. Whatever it changes in a page is one undo step.
template <typename F> void RunCommand(F &&command)
{
    const CommandUndoStep oneUndoStep;
    try {
        command();
    } catch (const platform::RunError &error) {
        ReportError(error);
    } catch (const std::exception &error) {
        ReportError(error);
    }
}

// Runs display-only work: errors are ignored.
template <typename F> void IgnoreErrors(F &&work)
{
    try {
        work();
    } catch (...) {
    }
}

// Documents.
// The bytes a save writes: the text as it is, with a CR LF added only when
// it does not already end with a line break, so saving again changes nothing,
// and only within the limit, so that the page always opens again.
QByteArray FileBytes(const DocumentWindow *doc);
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
void SaveAllDocuments();
void ContinuePendingClose();

// Projects (the project bar holds the project).
bool ProjectIsOpen();
// Makes `project` the open project (or none) and shows it on the project bar.
void ShowProject(const OpenProject &project);
bool ProjectIsSaved();
QString ProjectDirectory();
QString ProjectFileName();
void SaveCurrentProject();
void StartSaveProjectAs();
void CloseCurrentProject();
// The project steps the file dialog hands over to. OpenProjectFile loads the
// project file at `path` into the project bar. AddProjectFile adds the file
// `name` of `directory` to the open project in a new document window; false
// when it refused (the message is shown) and the dialog stays open.
void OpenProjectFile(const QString &path);
bool AddProjectFile(const QString &directory, const QString &name);

// The main window while a dialog is open.
void DisableMainWindow();
void EnableMainWindow();
void FocusCurrentDocument();

// Lists beside the program.
// `RecordUrl`: adds the URL a builder inserted (trailing blanks removed) to
// urllist.fle as an "AUTO SAVED" entry and to Combo3, unless it is empty, a
// line of the list holds it already or the list has 500 lines (url_list.h).
// Throws RunError when the list cannot be written; the list stays whole.
void RecordUrl(const QString &url);
void AddToRecentFiles();
void AddToRecentProjects();
void LoadRecentLists();
void SaveRecentLists();
void AppendHistory();

// The document windows and the current one.
DocumentWindow *CurrentDocument(); // the window that carries "OnTop"
TextBox *CurrentText();            // its Text1
QList<DocumentWindow *> DocumentWindows();
// The open document, other than `except`, whose file `path` names: by its
// title in any letter case, or by another spelling of the same file on disk
// (a link, a ".." in the path). Null when there is none.
DocumentWindow *DocumentForFile(const QString &path, const DocumentWindow *except = nullptr);
// More than one window loaded: the main window and at least one other.
bool DocumentIsOpen();
void ClearOnTop();

// Shared marks.
PendingClose PendingCloseAction();
void SetPendingCloseAction(PendingClose action);
bool ProjectClosing();
// The project closing flag "CloseProject": document windows close without
// their own question while it is set.
void SetProjectClosing(bool closing);
void SetStatusMessage(const QString &text);
void SetToolBarEnabled(bool enabled);
