#pragma once

// Registers the commands and shared dialogs of this folder (core/commands.h).
// The program's start-up and every test's set-up call it once.
void registerBuilderCommands();

// Each file's own share.
void registerListForm();
void registerRuleForm();
void registerBodyForm();
void registerHeadForm();
void registerFontForm();
void registerFormBuilder();
void registerUrlForm();
void registerImageForm();
void registerBulletForm();
void registerTableForm();
void registerTableTemplateForm();
