/*
 * Start-up wiring that runs the registration functions of the builder dialogs in turn, behind one
 * call.
 */
#include "builders/builder_commands.h"

void registerBuilderCommands()
{
    registerListForm();
    registerRuleForm();
    registerBodyForm();
    registerHeadForm();
    registerFontForm();
    registerFormBuilder();
    registerUrlForm();
    registerImageForm();
    registerBulletForm();
    registerTableForm();
    registerTableTemplateForm();
}
