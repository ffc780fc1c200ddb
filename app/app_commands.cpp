#include "app/app_commands.h"

#include "builders/builder_commands.h"
#include "custom/custom_commands.h"
#include "documents/document_commands.h"
#include "projects/project_commands.h"

void registerAppCommands()
{
    registerBrowser();
    registerHistoryWindow();
    registerMenuCommands();
    registerPrinting();
    registerTagStripper();
}

void registerAllCommands()
{
    registerDocumentCommands();
    registerProjectCommands();
    registerBuilderCommands();
    registerCustomCommands();
    registerAppCommands();
}
