/*
 * Runs the folder's six registration functions in a fixed order.
 */
#include "custom/custom_commands.h"

void registerCustomCommands()
{
    registerCustomTags();
    registerGeneralOptions();
    registerHeaderFooter();
    registerMacroForm();
    registerMacros();
    registerUserToolForm();
}
