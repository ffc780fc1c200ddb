#pragma once

// Registers the commands and shared dialogs of this folder (core/commands.h).
// The program's start-up and every test's set-up call it once.
void registerCustomCommands();

// Each file's own share.
void registerCustomTags();
void registerGeneralOptions();
void registerHeaderFooter();
void registerMacroForm();
void registerMacros();
void registerUserToolForm();
