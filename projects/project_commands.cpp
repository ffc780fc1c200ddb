/*
 * Runs each registration function of the folder, then hands the project operations to
 * SetProjectOperations() as function addresses.
 */
#include "projects/project_commands.h"

#include "documents/project_link.h"
#include "projects/projects.h"

void registerProjectCommands()
{
    registerProjectServices();
    registerProjectFiles();
    registerLinkCheckForm();
    SetProjectOperations({&project::Save, &project::Close, &project::Open, &project::AddFile, &NewProjectFile});
}
