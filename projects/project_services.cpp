// The project routines that documents and the main window call. The project
// itself is held by the project bar (see documents/program.h).

#include "documents/document_services.h"

#include "platform/run_error.h"

// Reading, saving and closing a project belong to the project bar's commands;
// until they are wired, asking for them is an error the caller reports.
void OpenProjectFile(const QString &)
{
    throw platform::RunError(platform::ErrInvalidCall);
}

bool AddProjectFile(const QString &, const QString &) { throw platform::RunError(platform::ErrInvalidCall); }

void SaveCurrentProject() { throw platform::RunError(platform::ErrInvalidCall); }

void CloseCurrentProject() { throw platform::RunError(platform::ErrInvalidCall); }
