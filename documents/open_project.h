#pragma once

// The open project as the documents see it (the project bar holds it).

#include "core/program.h"

#include <QString>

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

bool ProjectClosing();
// The project closing flag "CloseProject": document windows close without
// their own question while it is set.
void SetProjectClosing(bool closing);
