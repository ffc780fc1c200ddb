#pragma once

// Registers the commands and shared dialogs of this folder (core/commands.h).
// The program's start-up and every test's set-up call it once.
void registerAppCommands();

// Each file's own share.
void registerBrowser();
void registerHistoryWindow();
void registerMenuCommands();
void registerPrinting();
void registerTagStripper();

// Every library's commands, in layer order: what the program registers at
// start-up.
void registerAllCommands();
