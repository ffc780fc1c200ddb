/*
 * Registers this folder's commands and, through registerAllCommands, the libraries' commands
 * before them; the bars ask CommandAvailable while they are being built, so registration has to
 * come before BuildBars.
 */
#include "app/app_commands.h"

#include "app/file_opening.h"
#include "builders/builder_commands.h"
#include "custom/custom_commands.h"
#include "documents/document_commands.h"
#include "documents/file_drops.h"
#include "projects/project_commands.h"

void registerAppCommands()
{
    registerBrowser();
    registerHistoryWindow();
    registerMenuCommands();
    registerPrinting();
    registerTagStripper();
    // Files dropped on a document open as the command line's do.
    SetFileDropHandler(&OpenDroppedFiles);
}

void registerAllCommands()
{
    registerDocumentCommands();
    registerProjectCommands();
    registerBuilderCommands();
    registerCustomCommands();
    registerAppCommands();
}
