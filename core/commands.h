#pragma once

#include <QString>

#include <functional>
#include <initializer_list>

// Commands and shared dialogs by name ("FileDialog", "FindForm",
// "PrintCurrentFile"). Each library registers what it offers from one
// explicit call at start-up (registerDocumentCommands() ...); menu items and
// buttons run commands by name, and an item whose command is not registered is
// disabled rather than doing nothing.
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
inline bool DialogAvailable(const QString &name)
{
    return CommandAvailable(name);
}
inline void ShowDialog(const QString &name)
{
    RunNamedCommand(name);
}

// One entry of a feature's table of commands.
struct CommandEntry {
    CommandEntry(const QString &n, Command c) : name(n), command([c = std::move(c)](const QString &) { c(); }) {}
    CommandEntry(const QString &n, CommandWithText c) : name(n), command(std::move(c)) {}
    QString name;
    CommandWithText command;
};
void RegisterCommands(std::initializer_list<CommandEntry> entries);

// Forgets every command (tests start from none).
void ClearCommands();
