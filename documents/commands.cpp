/*
 * Keeps a table of functions by command name and runs them on request.
 */
#include "documents/commands.h"

#include "platform/run_error.h"

#include <QHash>

namespace {
QHash<QString, Command> &commands()
{
    // Built on first use, so registrations made during static initialization find it ready in any
    // order.
    static QHash<QString, Command> map;
    return map;
}
} // namespace

// A name registered again replaces the earlier command.
void RegisterCommand(const QString &name, Command command) { commands().insert(name, std::move(command)); }

bool CommandAvailable(const QString &name) { return commands().contains(name); }

void RunNamedCommand(const QString &name)
{
    const auto it = commands().constFind(name);
    if (it == commands().constEnd())
        throw platform::RunError(platform::ErrInvalidCall);
    const Command command = *it; // the command may register others
    command();
}
