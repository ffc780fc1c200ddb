#pragma once

// One command, one undo step. While a CommandUndoStep lives, every change a
// page's text box takes, made by the program or by keys the command types
// into it, joins one unit of that box's undo history: Undo takes the unit
// back whole and Redo brings it back whole, as they do for a run of typing.
// Scopes nest; the outermost one ends the units. RunCommand opens one around
// every command handler, so a builder's OK, a macro or a table script is one
// unit however many edits it makes.
class CommandUndoStep {
public:
    CommandUndoStep();
    ~CommandUndoStep();
    CommandUndoStep(const CommandUndoStep &) = delete;
    CommandUndoStep &operator=(const CommandUndoStep &) = delete;

    // Whether a command is running: its edits join the units.
    static bool active();
};
