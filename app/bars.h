#pragma once

class MainForm;

// The five bars of the main window: the button bar, the tool bar and the
// project bar along the top, the macro bar and the status bar along the
// bottom. Building them publishes their controls in program().frame.
void BuildBars(MainForm *mainForm);

// The button bar's click handler (`Buttons_Click`).
void ButtonsClick(int index);
