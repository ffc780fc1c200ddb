/*
 * Calls each feature's registration in turn to make its commands available.
 */
#include "documents/document_commands.h"

void registerDocumentCommands()
{
    registerBookmarkForm();
    registerChangeDialog();
    registerFileDialog();
    registerFindForm();
    registerHtmlCheckForm();
    registerMergeForm();
}
