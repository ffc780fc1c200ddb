#pragma once

#include <QString>

#include <functional>

// Commands and shared dialogs by name ("FileDialog", "FindForm",
// "PrintCurrentFile"). Each feature registers what it offers when the program
// starts, with a CommandRegistration at namespace scope in its own file; menu
// items and buttons run commands by name, and an item whose command is not
// registered is disabled rather than doing nothing.
using Command = std::function<void()>;
// A command that takes one text argument (a page, a program path).
using CommandWithText = std::function<void(const QString &)>;

void RegisterCommand(const QString &name, Command command);
void RegisterCommand(const QString &name, CommandWithText command);
bool CommandAvailable(const QString &name);
// Runs the command; throws RunError 5 when no such command is registered. A
// command without an argument ignores `argument`; one with an argument run
// without it gets "".
void RunNamedCommand(const QString &name);
void RunNamedCommand(const QString &name, const QString &argument);

// Shared dialogs are commands that show the dialog.
inline bool DialogAvailable(const QString &name) { return CommandAvailable(name); }
inline void ShowDialog(const QString &name) { RunNamedCommand(name); }

struct CommandRegistration {
    CommandRegistration(const QString &name, Command command) { RegisterCommand(name, std::move(command)); }
    CommandRegistration(const QString &name, CommandWithText command) { RegisterCommand(name, std::move(command)); }
};
