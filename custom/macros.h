#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

// Macros: named keystroke strings in macro.fle beside the program, a
// name-and-text list file (documents/list_files.h) of NAME|keys lines, played
// into the current document as real key presses through the keystroke service
// (platform/keystrokes.h: "Hello~World", "<B></B>{Left 4}"). Fifteen of them
// can sit on the macro bar's numbered buttons (section Macro, keys
// MacroButton1 ... MacroButton15, the macro's name as the value); Combo2 on
// the same bar lists them all.

QString MacroFile();
// The macro names of the file, in file order; none when it is missing or
// cannot be read.
QStringList MacroNames();
// `LoadMacroList` for the macro bar: Combo2 filled again with the names, its
// first entry selected (the program's own changes to the list play nothing).
void LoadMacroList(QComboBox *combo);

// `PlayMacro`: types the keys of the first macro of that name into the
// current document. Refuses with a message when the name is empty or no such
// macro exists ("This Button does not have a Macro assigned to it."), when no
// document is open, and when the keys cannot be read (nothing is typed then).
// Keys past the document's room are not typed.
void PlayMacro(const QString &name);

// The settings key of macro button `number` (1 to 15): "MacroButton7".
QString MacroButtonKey(int number);
// The button number an answer to the assign box asks for: its leading number
// when that is 1 to 15, otherwise 0 (ask again).
int MacroButtonNumber(const QString &answer);

// The tool tip and accessible name of a macro button playing `macro`:
// "Assigned Macro Button: SIGNATURE", or "Assigned Macro Button." when none
// is assigned. (The status line keeps " Assigned Macro Button.".)
QString MacroButtonHint(const QString &macro);
// Gives each numbered button of the macro bar the hint and accessible name
// of the macro assigned to it now.
void ShowMacroAssignments();

// Messages.
QString NoMacroMessage();
QString MacroNeedsFileMessage();
QString AssignPrompt();
QString AssignRetryMessage();
