#pragma once

#include <QString>
#include <QStringList>

// The project commands. A project is held by the project bar: its labels
// (file name, directory) and its file list Combo1; see core/program.h.
// Opening, saving and closing are reached through the shared routines of
// documents/document_services.h, which run the operations of namespace
// `project` (documents/project_link.h).

// Project > New Project: an untitled project that was never saved.
void NewProject();

// The project bar list's click handler: brings the selected member's window
// to the front, or opens the member from the project directory. Connect it to
// the list's `activated` signal (a pick by the user); it ignores selections
// made while the dialog mode is "NewFile" or "OpenProject" and consumes the
// project list lock "ChangeCombo".
void ProjectListClick();

// Project > New File, Remove File, Rename File (Add File is AddProjectFile,
// called by the file dialog).
void NewProjectFile();
void RemoveProjectFile();
void RenameProjectFile();

// The names in the project bar list, in order.
QStringList ProjectMembers();

// The operations the document routines hand over to.
namespace project {
void Save();                                                 // SaveCurrentProject
void Close();                                                // CloseCurrentProject
void Open(const QString &path);                              // OpenProjectFile
bool AddFile(const QString &directory, const QString &name); // AddProjectFile
} // namespace project
