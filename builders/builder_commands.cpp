#include "builders/builder_commands.h"

void registerBuilderCommands()
{
    registerListForm();
    registerRuleForm();
}
