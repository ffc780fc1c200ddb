#pragma once

// Registers the commands and shared dialogs of this folder (core/commands.h).
// The program's start-up and every test's set-up call it once.
void registerDocumentCommands();

// Each file's own share.
void registerBookmarkForm();
void registerChangeDialog();
void registerFileDialog();
void registerFindForm();
void registerHtmlCheckForm();
void registerMergeForm();
