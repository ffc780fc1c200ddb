/*
 * Keeps the open project's record in the program state and passes project commands on to a table
 * of operations registered from elsewhere. ShowProject replaces the record and refreshes the
 * project bar, and the query functions read the record back. The table is looked up at the moment
 * of a call, so a command does nothing until SetProjectOperations has filled it.
 */
#include "documents/open_project.h"

#include "core/program.h"
#include "documents/open_documents.h"
#include "documents/project_link.h"

#include <QComboBox>
#include <QLabel>

bool ProjectIsOpen()
{
    return program().project.open;
}

QString ProjectDirectory()
{
    return program().project.directory;
}

QString ProjectFileName()
{
    return program().project.fileName;
}

void ShowProject(const OpenProject &project)
{
    program().project = project;
    MainFrame &f = program().frame;
    if (f.projLabels[3])
        f.projLabels[3]->setText(project.fileName);
    if (f.projLabels[4])
        f.projLabels[4]->setText(project.directory);
    if (f.projectBar)
        f.projectBar->setVisible(project.open);
}

bool ProjectIsSaved()
{
    return ProjectIsOpen() && ProjectDirectory().contains(QLatin1String(":\\"));
}

void StartSaveProjectAs()
{
    StartSaveDialog(DialogMode::SaveProjectAs);
}

namespace {
ProjectOperations &operations()
{
    // Built at first use, so that registering does not depend on the order in which static objects
    // are set up.
    static ProjectOperations ops;
    return ops;
}
} // namespace

void SetProjectOperations(ProjectOperations ops)
{
    operations() = std::move(ops);
}

const ProjectOperations &projectOperations()
{
    return operations();
}

void SaveCurrentProject()
{
    if (operations().save)
        operations().save();
}

void CloseCurrentProject()
{
    if (operations().close)
        operations().close();
}

void OpenProjectFile(const QString &path)
{
    if (operations().open)
        operations().open(path);
}

bool AddProjectFile(const QString &directory, const QString &name)
{
    // Calling an empty std::function would throw; the test turns that case into a refusal.
    return operations().addFile && operations().addFile(directory, name);
}

bool ProjectClosing()
{
    return program().projectClosing;
}

void SetProjectClosing(bool closing)
{
    program().projectClosing = closing;
}
