#pragma once

// The main window while a dialog is open: its menus and bars are disabled
// and enabled again as a whole.

void DisableMainWindow();
void EnableMainWindow();
// The tool bar alone: enabled while a document is open.
void SetToolBarEnabled(bool enabled);
