#pragma once

// Registers the commands and shared dialogs of this folder (core/commands.h).
// The program's start-up and every test's set-up call it once.
void registerProjectCommands();

// Each file's own share.
void registerProjectServices();
void registerProjectFiles();
void registerLinkCheckForm();
