#pragma once

#include <QString>

#include <functional>

// The open project's own operations, which live above the documents: the
// project library fills them in when it registers its commands, and a test
// may put stubs in their place. The document routines of the same names
// (SaveCurrentProject, OpenProjectFile, ...) run them; one left empty does
// nothing (AddProjectFile then refuses).
struct ProjectOperations {
    std::function<void()> save;                                                 // SaveCurrentProject
    std::function<void()> close;                                                // CloseCurrentProject
    std::function<void(const QString &path)> open;                              // OpenProjectFile
    std::function<bool(const QString &directory, const QString &name)> addFile; // AddProjectFile
    std::function<void()> newFile;                                              // NewProjectFile: New File in a project
};

void SetProjectOperations(ProjectOperations operations);
const ProjectOperations &projectOperations();
