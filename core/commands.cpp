/*
 * Keeps one program-wide map from names to callables, so menus and buttons can run a feature
 * knowing only its name; commands without an argument are wrapped to ignore one, which lets the
 * map hold a single type.
 */
#include "core/commands.h"

#include "platform/run_error.h"

#include <QHash>

namespace {
QHash<QString, CommandWithText> &commands()
{
    static QHash<QString, CommandWithText> map;
    return map;
}
} // namespace

void RegisterCommand(const QString &name, Command command)
{
    commands().insert(name, [command = std::move(command)](const QString &) { command(); });
}

void RegisterCommand(const QString &name, CommandWithText command)
{
    // Inserting under a name already present replaces the earlier command, so the last
    // registration wins.
    commands().insert(name, std::move(command));
}

void RegisterCommands(std::initializer_list<CommandEntry> entries)
{
    for (const CommandEntry &entry : entries)
        commands().insert(entry.name, entry.command);
}

void ClearCommands()
{
    commands().clear();
}

bool CommandAvailable(const QString &name)
{
    return commands().contains(name);
}

void RunNamedCommand(const QString &name)
{
    RunNamedCommand(name, QString());
}

void RunNamedCommand(const QString &name, const QString &argument)
{
    const auto it = commands().constFind(name);
    if (it == commands().constEnd())
        throw platform::RunError(platform::ErrInvalidCall);
    const CommandWithText command = *it; // the command may register others
    command(argument);
}
